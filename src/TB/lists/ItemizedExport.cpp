#include "TB/lists/ItemizedExport.h"

#include "TB/document/Document.h"
#include "TB/document/DocumentTotals.h"
#include "TB/listframework/ExportWriter.h"
#include "TB/lists/DocumentSearchQuery.h"
#include "TB/numbers/DecimalText.h"
#include "TB/numbers/Money.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QSqlQuery>
#include <QSqlRecord>

namespace TB {
namespace ItemizedExport {

namespace {
constexpr int chunkSize = 500;

QString tr(const char* text) { return QCoreApplication::translate("TB::ItemizedExport", text); }

// "yyyy-MM-dd" by Qt's own quick form rather than a format read again for every date.
QString dateText(const QDate& date) { return date.isValid() ? date.toString(Qt::ISODate) : QString(); }

QString writeFailure(const QString& fileName, const QString& reason)
{
    return QCoreApplication::translate("TB::ExportWriter", "The file %1 cannot be written: %2")
        .arg(QDir::toNativeSeparators(fileName), reason);
}
}

QStringList header()
{
    return {tr("Invoice number"),
            tr("Order number"),
            tr("Customer"),
            tr("Created"),
            tr("Fulfilment"),
            tr("Due date"),
            tr("Payment method"),
            tr("Inv. Net Price"),
            tr("Inv. VAT Value"),
            tr("Inv. Gross value"),
            tr("Currency"),
            tr("Invoice type"),
            tr("Invoice cancelled/to Refit"),
            tr("Item number"),
            tr("Name"),
            tr("Unit"),
            tr("Quantity"),
            tr("Unit price"),
            tr("Item price"),
            tr("VAT"),
            tr("Item VAT Amount"),
            tr("Item Gross value"),
            tr("Information")};
}

void appendInvoice(CsvWriter& csv, const Document& invoice)
{
    if (invoice.items().isEmpty())
        return;
    // The lines' VAT as the invoice states it (none under the reverse charge), and its totals as
    // shown for an invoice with lines: worked out once.
    const DocumentTotals stated = invoice.totals();
    const DocumentSearchQuery::Amounts totals{stated.net(), stated.vat(), stated.gross()};
    const QString linked = invoice.stornoReferenceText();
    // The invoice's own columns repeat on each of its lines: made once.
    const QString head[] = {csv.field(invoice.numberText()),
                            csv.field(invoice.orderNumber()),
                            csv.field(invoice.customer().name),
                            csv.field(dateText(invoice.issueDate())),
                            csv.field(dateText(invoice.fulfilmentDate())),
                            csv.field(dateText(invoice.paymentDueDate())),
                            csv.field(invoice.paymentMethod()),
                            CsvWriter::money(totals.net),
                            CsvWriter::money(totals.vat),
                            CsvWriter::money(totals.gross),
                            csv.field(invoice.currencyCode()),
                            csv.field(DocumentSearchQuery::invoiceTypeText(invoice.type(), invoice.subtype())),
                            csv.field(linked)};
    for (const DocumentItem& line : invoice.items()) {
        for (const QString& field : head)
            csv.addEscaped(field);
        csv.addText(line.itemCode());
        csv.addText(line.getName());
        csv.addText(line.unit());
        // With the decimals the invoice carries, so that the row multiplies out to its net.
        csv.addText(decimalText(line.quantity(), 2, maxQuantityDecimals));
        csv.addText(decimalText(line.unitPrice(false), 2, maxQuantityDecimals));
        csv.addMoney(line.netAmount());
        // A number for the programs that read the file; the grid shows an exempt rate by name.
        csv.addMoney(stated.lineVatPercentage(line));
        const qint64 vatCents = stated.lineVatCents(line);
        csv.addMoney(fromCents(vatCents));
        csv.addMoney(fromCents(line.netCents() + vatCents));
        csv.addText(line.remarkLines().join(QLatin1Char(' ')));
        csv.endRow();
    }
}

bool write(const QSqlDatabase& db, QSqlQuery& query, const QString& fileName, QChar separator, QString& error,
           const std::function<bool(int, int)>& progress)
{
    error.clear();
    const int idColumn = query.record().indexOf(QStringLiteral("FAZONOSITO"));
    QList<int> ids;
    while (query.next())
        ids << query.value(idColumn < 0 ? 0 : idColumn).toInt();
    query.finish();
    if (ids.isEmpty()) {
        error = QCoreApplication::translate("TB::SearchWidget", "Empty content");
        return false;
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        error = writeFailure(fileName, file.errorString());
        return false;
    }
    CsvWriter head(separator);
    head.addRow(header());
    if (file.write(head.data()) < 0) {
        error = writeFailure(fileName, file.errorString());
        file.cancelWriting();
        return false;
    }
    // Chunks keep the memory flat however many invoices the list holds.
    for (int start = 0; start < ids.size(); start += chunkSize) {
        DocumentList invoices;
        // The totals are worked out from the lines where they are written.
        if (!invoices.loadByIds(db, ids.mid(start, chunkSize), true, false, error, DocumentList::Fields::Listed)) {
            file.cancelWriting();
            return false;
        }
        CsvWriter csv(separator);
        for (const Document& invoice : std::as_const(invoices))
            appendInvoice(csv, invoice);
        if (file.write(csv.data()) < 0) {
            error = writeFailure(fileName, file.errorString());
            file.cancelWriting();
            return false;
        }
        if (progress && !progress(int(qMin(ids.size(), qsizetype(start + chunkSize))), int(ids.size()))) {
            file.cancelWriting();
            return false;
        }
    }
    if (!file.commit()) {
        error = writeFailure(fileName, file.errorString());
        return false;
    }
    return true;
}

} // namespace ItemizedExport
} // namespace TB

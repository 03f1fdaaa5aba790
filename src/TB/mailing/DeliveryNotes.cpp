/*
 * Finds delivery notes that still wait for an invoice and builds one invoice from a chosen set of
 * them. The two queries share one meaning of "open": a business document of the delivery note type
 * with a serial number above zero and a status other than invoiced. A caller first picks a
 * partner, then reads that partner's notes, and finally passes the loaded notes to buildInvoice.
 * Nothing here writes to the database; the result is filled into the objects passed in.
 */
#include "TB/mailing/DeliveryNotes.h"

#include "TB/document/Document.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/Statement.h"
#include "TB/mailing/InvoiceParties.h"
#include "TB/partners/Partner.h"
#include "TB/shell/User.h"

#include <QCoreApplication>
#include <QSqlError>

namespace TB {

namespace DeliveryNotes {

namespace {
// Binds the three values that both queries compare with. Each statement given to it must contain
// all three placeholder names; the partner's id is bound separately.
void bindOpen(Statement& statement)
{
    statement.bind(QStringLiteral(":BIZTIP"), int(Document::BusinessDocument))
        .bind(QStringLiteral(":STATUS"), int(Document::Invoiced))
        .bind(QStringLiteral(":TIPUS"), int(Document::DeliveryNote));
}
} // namespace

bool partnersWithOpenNotes(const QSqlDatabase& db, QList<QPair<int, QString>>& partners, QString& error)
{
    partners.clear();
    Statement select(
        db,
        QStringLiteral("SELECT P.FAZONOSITO, P.FNEV FROM TBIZONYLATFEJ BF, TPARTNEREK P WHERE BF.FVEVOAZONOSITO = P.FAZONOSITO "
                       "AND BF.FBIZTIP = :BIZTIP AND BF.FSTATUS <> :STATUS AND BF.FTIPUS = :TIPUS AND BF.FSZSZAM > 0 "
                       "GROUP BY P.FAZONOSITO, P.FNEV ORDER BY P.FNEV, P.FAZONOSITO"));
    bindOpen(select);
    if (!select.exec(error))
        return false;
    while (select.next())
        partners.append(qMakePair(select.value(0).toInt(), select.value(1).toString()));
    return true;
}

// Works in two passes: a query finds the notes with rough sums, then the documents are loaded and
// their printed totals replace those sums. If the second pass fails, the result is false but the
// list still holds the rows of the first, so callers must go by the return value.
bool openNotes(const QSqlDatabase& db, int partnerId, QList<DeliveryNoteRow>& notes, QString& error)
{
    notes.clear();
    Statement select(
        db, QStringLiteral("SELECT BF.FAZONOSITO, BF.FSZSZAMELOTAG, BF.FKIALLDATUM, BF.FSZSZAM, BF.FSZEV, BF.FSZSZAMSZOVEG, "
                           "SUM(BT.FMENNY * BT.FEGYSEGAR * (100.0 - COALESCE(BT.FKEDVEZMENY, 0)) / 100.0), "
                           "SUM(BT.FMENNY * BT.FEGYSEGAR * (100.0 - COALESCE(BT.FKEDVEZMENY, 0)) / 100.0 * BT.FAFA / 100.0) "
                           "FROM TBIZONYLATFEJ BF LEFT JOIN TBIZONYLATTETEL BT ON BT.FBIZONYLATFEJ = BF.FAZONOSITO "
                           "WHERE BF.FVEVOAZONOSITO = :VEVOAZONOSITO AND BF.FSTATUS <> :STATUS AND BF.FTIPUS = :TIPUS "
                           "AND BF.FSZSZAM > 0 AND BF.FBIZTIP = :BIZTIP "
                           "GROUP BY BF.FAZONOSITO, BF.FSZSZAMELOTAG, BF.FKIALLDATUM, BF.FSZSZAM, BF.FSZEV, BF.FSZSZAMSZOVEG "
                           "ORDER BY BF.FAZONOSITO"));
    select.bind(QStringLiteral(":VEVOAZONOSITO"), partnerId);
    bindOpen(select);
    if (!select.exec(error))
        return false;
    while (select.next()) {
        DeliveryNoteRow row;
        row.id = select.value(0).toInt();
        row.issueDate = select.value(2).toDate();
        row.serialNumber = select.value(3).toInt();
        row.number = Document::issuedNumberText(select.value(5), select.value(1).toString(), select.value(4), row.serialNumber);
        row.net = select.value(6).toDouble();
        row.vat = select.value(7).toDouble();
        row.gross = row.net + row.vat;
        notes.append(row);
    }
    // The query is closed before the same connection is used to load the documents.
    select.finish();
    // Each note's sums as it prints them, as the lists and the search show them.
    QList<int> ids;
    for (const DeliveryNoteRow& row : std::as_const(notes))
        ids << row.id;
    DocumentList loaded;
    // With no open notes there is nothing to load, and the empty list is a success.
    if (!ids.isEmpty() && !loaded.loadByIds(db, ids, true, true, error, DocumentList::Fields::Amounts))
        return false;
    for (const Document& document : std::as_const(loaded)) {
        for (DeliveryNoteRow& row : notes) {
            // Rows are matched by id, so the order in which the documents were loaded does not
            // matter.
            if (row.id != document.getId())
                continue;
            const Document::PrintedTotals totals = document.printedTotals();
            row.net = totals.net;
            row.vat = totals.vat;
            row.gross = totals.gross;
        }
    }
    return true;
}

void buildInvoice(const DocumentList& notes, const Partner& partner, Document& invoice)
{
    // Lines already in the invoice are dropped, so building twice into the same object does not
    // double them.
    invoice.items().clear();
    invoice.setSeller(sellerFromSettings(settings));
    QStringList numbers;
    for (const Document& note : notes) {
        for (const DocumentItem& line : note.items()) {
            DocumentItem copy(line);
            // The copy must not keep the id of the note's own line, as it is a new line of another
            // document.
            copy.setId(0);
            invoice.items().append(copy);
        }
        numbers << note.numberText();
    }
    // Without notes there is no first date to start from, so dates and remark keep what the
    // invoice already had.
    if (!notes.isEmpty()) {
        // The period runs from the earliest to the latest delivery, whatever order the notes were
        // made or ticked in.
        QDate first = notes.first().issueDate();
        QDate last = first;
        // Notes issued on the 12th, 5th and 20th of a month, in that order, give a period from the
        // 5th to the 20th, and the 20th as fulfilment.
        for (const Document& note : notes) {
            first = qMin(first, note.issueDate());
            last = qMax(last, note.issueDate());
        }
        const QString format = QStringLiteral("yyyy.MM.dd.");
        const QString period = QCoreApplication::translate("TB::InvoiceFromDeliveryNotesDialog", "Invoicing period: %1 - %2")
                                   .arg(first.toString(format), last.toString(format));
        invoice.setPeriodStart(first);
        invoice.setPeriodEnd(last);
        invoice.setAccountingFulfilmentDate(last);
        // The goods were delivered when the notes were issued: the latest delivery decides the
        // VAT period, never the due date the editor works out.
        invoice.setFulfilmentDate(last);
        invoice.setRemark(QCoreApplication::translate("TB::InvoiceFromDeliveryNotesDialog",
                                                      "The invoice is based on the following delivery notes:\n%1\n%2")
                              .arg(numbers.join(QStringLiteral(", ")), period));
    }
    invoice.setCustomer(customerFromPartner(partner));
    invoice.setElectronicInvoice(partner.isElectronicDataService());
}

} // namespace DeliveryNotes

} // namespace TB

/*
 * Runs the document search and fills the result grid in two passes. The first pass reads the
 * matching header rows into memory; the second loads the same documents in chunks through the
 * document model, which supplies the amounts. While rows are written, the amounts are added up per
 * kind and currency, and these sums become the last rows. The query text must be generated before
 * its values are bound, because both come from the same build step. The last column holds the
 * record id, which leads from a clicked cell back to its document.
 */
#include "TB/lists/gui/DocumentSearchDlg.h"

#include "TB/document/Document.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Statement.h"
#include "TB/listframework/Numbers.h"
#include "TB/listframework/gui/StaleRecord.h"
#include "TB/lists/DocumentSearchQuery.h"
#include "TB/lists/gui/DocumentListsDlg.h"
#include "TB/lists/gui/DocumentSearchWidget.h"
#include "TB/numbers/Money.h"
#include "TB/partners/PartnerList.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QHeaderView>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <vector>

namespace TB {

using namespace DocumentSearchQuery;

namespace {
// Columns 0 to 20. The header labels and the column numbers in fillResultTable must agree with
// this count, and the record id must stay in the last column, where showResultTableItem looks for
// it.
constexpr int resultColumns = 21;
// Documents loaded per call: 1200 hits are loaded as 500, 500 and 200.
constexpr int chunkSize = 500;

// One row of the search query, kept in memory so that the query can be finished before the
// documents are loaded over the same connection.
struct Head
{
    // Indexed by the column names of DocumentSearchQuery, so the order of the selected columns
    // must match them.
    QVariant values[ColumnCount];
};

// The sums of the shown amounts of one kind of document in one currency, in cents.
struct Sums
{
    // Net, VAT and gross, in the order of the shown array in fillResultTable.
    qint64 cents[3] = {0, 0, 0};
};
// A kind of document and a currency: amounts of two currencies are never added together.
using SumKey = QPair<int, QString>;

// The currency a row's amounts are in: its code, or the name where a document has no code.
QString currencyOf(const Document& document, const QVariant& shownName)
{
    // Trimming and upper case let " eur" and "EUR" fall into one sum. The name used in place of a
    // missing code is only trimmed.
    const QString code = document.currencyCode().trimmed().toUpper();
    return code.isEmpty() ? shownName.toString().trimmed() : code;
}
}

// The partner list is created here because createSearchWidget hands its pointer to the panel. The
// dialog owns the list and deletes it in the destructor.
DocumentSearchDlg::DocumentSearchDlg(QWidget* parent, Qt::WindowFlags flags) : SearchDlg(parent, flags)
{
    setWindowTitle(QCoreApplication::translate("Search", "Search Documents"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/searchdocuments.png")));
    partnerList = new PartnerList;
    partnerList->loadFromDB(mainDatabase());
}

DocumentSearchDlg::~DocumentSearchDlg()
{
    // The panel and its delegate go before the partner list they borrow.
    setWidget(nullptr);
    // The panel has this dialog as its parent. Left to Qt's child cleanup it would go only after
    // this body, when the partner list is already deleted. The pointer is cleared because the base
    // class destructor still runs afterwards.
    delete searchWidget;
    searchWidget = nullptr;
    delete partnerList;
}

void DocumentSearchDlg::createSearchWidget() { searchWidget = new DocumentSearchWidget(partnerList, this); }

// Returns the SQL text and passes queryValues to be filled for it, so call this before
// bindQueryValues; the values belong to the latest text only.
QString DocumentSearchDlg::genQuery() { return build(searchWidget->properties, queryValues); }

// Binds by placeholder name, so the order of the map does not matter. The query must already be
// prepared with the text from genQuery.
void DocumentSearchDlg::bindQueryValues(QSqlQuery& query) const
{
    for (auto it = queryValues.cbegin(); it != queryValues.cend(); ++it)
        query.bindValue(it.key(), it.value());
}

// Reads all header rows first, then writes the grid chunk by chunk and adds the summary rows at
// the end. A failure in the second pass keeps the rows written so far and sums only those.
void DocumentSearchDlg::fillResultTable()
{
    QTableWidget* table = searchWidget->twResult;
    // Sorting stays off while rows are added: a sorted table moves rows under the filler.
    table->setSortingEnabled(false);
    // Painting is off during the fill, so every way out of this method has to turn it on again.
    table->setUpdatesEnabled(false);
    // This drops the header labels along with the cells, which is why they are set again after the
    // query has run.
    table->clear();
    table->setRowCount(0);
    QSqlQuery query(mainDatabase());
    // Has to be set before the query runs. The rows are read once from first to last, so the
    // driver need not cache them for going back.
    query.setForwardOnly(true);
    // Covers prepare and exec only. It is ended before an error message is shown, so the time the
    // user takes to close the message does not count.
    DBConnection::BoundedWait wait(mainDatabase());
    if (!query.prepare(genQuery())) {
        wait.end();
        critical(tr("Error"), Statement::describe(query.lastError(), mainDatabase()));
        table->setUpdatesEnabled(true);
        return;
    }
    bindQueryValues(query);
    const bool found = query.exec();
    wait.end();
    if (!found) {
        critical(tr("Error"), Statement::describe(query.lastError(), mainDatabase()));
        table->setUpdatesEnabled(true);
        return;
    }
    table->setColumnCount(resultColumns);
    searchWidget->setResultHeaderLabels({tr("Document type"),
                                         tr("Year"),
                                         tr("Document number"),
                                         tr("Customer"),
                                         tr("Fulfilment"),
                                         tr("Created"),
                                         tr("Due date"),
                                         tr("Payment method"),
                                         tr("Net Price"),
                                         tr("VAT Value"),
                                         tr("Brutto price"),
                                         tr("Currency"),
                                         tr("Invoice type"),
                                         tr("Invoice canceled/to Refit"),
                                         tr("Date canceled/to Refit"),
                                         tr("Payed"),
                                         tr("Copy"),
                                         tr("Printed"),
                                         tr("Timestamp"),
                                         tr("Username"),
                                         tr("Record Id")});
    // Filled in place and moved when the vector grows: a copy of every row's values on each
    // growth would cost as much as reading them.
    std::vector<Head> heads;
    while (query.next()) {
        Head& head = heads.emplace_back();
        for (int column = 0; column < ColumnCount; ++column)
            head.values[column] = query.value(column);
    }
    // Releases the result set before loadByIds uses the same connection.
    query.finish();
    // Without hits the grid keeps its headers and gets no summary row.
    if (heads.empty()) {
        table->setUpdatesEnabled(true);
        table->setSortingEnabled(true);
        return;
    }
    // A summary row per kind of document and currency: a delivery note and the invoice made of
    // it are not added together, nor euros to forints. The rows are made once the currencies are
    // known.
    QMap<SumKey, Sums> sums;
    searchWidget->progressBar->setRange(0, int(heads.size()));
    // Room for the document rows only; the number of summary rows is not known yet.
    searchWidget->initResultRows(int(heads.size()));

    // Translated once, not for every row.
    const QString invalidType = tr("Invalid document type!");
    const QString invalidState = tr("Invalid document status!");
    QHash<QPair<int, int>, QString> invoiceTypes;
    // Looks up each pair of type and subtype once and then answers from the hash. The returned
    // reference points into the hash and a later insert may move it, so use it at once.
    const auto invoiceType = [&invoiceTypes](int type, int subtype) -> const QString& {
        const QPair<int, int> key(type, subtype);
        auto found = invoiceTypes.find(key);
        if (found == invoiceTypes.end())
            found = invoiceTypes.insert(key, invoiceTypeText(type, subtype));
        return *found;
    };
    const auto setDateItem = [this](int row, int column, const QDate& date) {
        searchWidget->setResultItem(row, column, shownDate(date), date);
    };
    QElapsedTimer progress;
    progress.start();
    int row = 0;
    // A break in the inner loop leaves only that loop; this flag stops the chunk loop as well.
    bool failed = false;
    // The totals come from the document model in chunks, so that a list, a printout and a
    // report never differ by a filler.
    for (int start = 0; start < int(heads.size()) && !failed; start += chunkSize) {
        QList<int> ids;
        for (int i = start; i < int(heads.size()) && i < start + chunkSize; ++i)
            ids << heads.at(i).values[Id].toInt();
        DocumentList documents;
        QString error;
        if (!documents.loadByIds(mainDatabase(), ids, true, true, error, DocumentList::Fields::Amounts)) {
            critical(tr("Critical error"), QStringLiteral("doc.loadFromDB:\n") + error);
            break;
        }
        // Finds the loaded document by id, so the order of the loaded list does not matter and a
        // missing one shows up as null. The pointers refer to elements of documents and hold only
        // for this chunk.
        QHash<int, const Document*> byId;
        for (const Document& document : std::as_const(documents))
            byId.insert(document.getId(), &document);
        for (int i = start; i < int(heads.size()) && i < start + chunkSize; ++i, ++row) {
            const Head& head = heads.at(i);
            const Document* document = byId.value(head.values[Id].toInt());
            // The header row was read earlier than the document, so the document can be gone by
            // now. Breaking here skips the row increment, and row stays the number of completed
            // rows.
            if (!document) {
                warning(staleTitle(StaleRecord::Deleted), tr("The document was deleted meanwhile."));
                failed = true;
                break;
            }
            const int type = head.values[DocumentType].toInt();
            const int serial = head.values[Serial].toInt();
            searchWidget->setResultItem(row, 0, documentTypeNames.value(type, invalidType), type);
            searchWidget->setResultItem(row, 1, head.values[Year].toString());
            // A serial below 1 means there is no number to show, and the cell stays empty.
            searchWidget->setResultItem(row, 2,
                                        serial >= 1 ? Document::issuedNumberText(head.values[IssuedNumber],
                                                                                 head.values[Prefix].toString(),
                                                                                 head.values[Year], serial)
                                                    : QString());
            searchWidget->setResultItem(row, 3, head.values[Customer].toString());
            setDateItem(row, 4, head.values[Fulfilment].toDate());
            setDateItem(row, 5, head.values[Created].toDate());
            setDateItem(row, 6, head.values[Due].toDate());
            searchWidget->setResultItem(row, 7, head.values[PaymentMethod].toString());
            const Amounts amounts = shownAmounts(*document);
            const double shown[3] = {amounts.net, amounts.vat, amounts.gross};
            // The first document of a kind and currency creates its entry, starting at zero.
            Sums& sum = sums[SumKey(type, currencyOf(*document, head.values[CurrencyColumn]))];
            for (int m = 0; m < 3; ++m) {
                searchWidget->setResultItem(row, 8 + m, moneyText(shown[m]), shown[m]);
                // Adding whole cents keeps binary fractions out of the totals: 0.10 and 0.20 add
                // up as 10 + 20 = 30 cents.
                sum.cents[m] += toCents(shown[m]);
            }
            searchWidget->setResultItem(row, 11, head.values[CurrencyColumn].toString());
            searchWidget->setResultItem(row, 12, invoiceType(type, head.values[Subtype].toInt()));
            searchWidget->setResultItem(row, 13,
                                        Document::linkedNumberText(type, head.values[Subtype].toInt(),
                                                                   head.values[Prefix].toString(), head.values[Year],
                                                                   head.values[LinkedNumber], head.values[IssuedLinkedNumber]));
            setDateItem(row, 14, head.values[LinkedDate].toDate());
            const int state = head.values[StateColumn].toInt();
            searchWidget->setResultItem(row, 15, documentStateNames.value(state, invalidState), state);
            searchWidget->setResultItem(row, 16, head.values[Copies].toString());
            searchWidget->setResultItem(row, 17, head.values[Printed].toString());
            searchWidget->setResultItem(row, 18, head.values[Timestamp].toString());
            searchWidget->setResultItem(row, 19, head.values[UserName].toString());
            searchWidget->setResultItem(row, 20, head.values[Id].toString());
            // At most ten progress updates a second.
            if (progress.elapsed() >= 100 || row + 1 == int(heads.size())) {
                // The last row updates the bar even within the 100 ms, so a complete fill ends at
                // the full range. The repaint draws at once, as the event loop does not run during
                // the fill.
                searchWidget->progressBar->setValue(row + 1);
                searchWidget->progressBar->repaint();
                progress.restart();
            }
        }
    }
    // Named by what tells them apart: the kind where there are several, the currency where
    // there are several; the currency column names it in any case.
    QSet<int> kinds;
    QSet<QString> currencies;
    for (auto sum = sums.cbegin(); sum != sums.cend(); ++sum) {
        kinds.insert(sum.key().first);
        currencies.insert(sum.key().second);
    }
    // Uses the rows actually written, not the hits: if the document at index 700 of 1200 is gone
    // and there are 3 sums, the grid gets 703 rows.
    searchWidget->initResultRows(row + int(sums.size()));
    for (auto sum = sums.cbegin(); sum != sums.cend(); ++sum, ++row) {
        // One kind in EUR and HUF gives "Summary: EUR" and "Summary: HUF"; a single sum is plain
        // "Summary".
        QStringList parts;
        if (kinds.size() > 1)
            parts << documentTypeNames.value(sum.key().first, tr("Invalid document type!"));
        if (currencies.size() > 1)
            parts << sum.key().second;
        searchWidget->setResultItem(row, 0,
                                    parts.isEmpty() ? tr("Summary") : tr("Summary: %1").arg(parts.join(QStringLiteral(", "))));
        for (int m = 0; m < 3; ++m)
            searchWidget->setResultItem(row, 8 + m, moneyText(fromCents(sum->cents[m])), fromCents(sum->cents[m]));
        searchWidget->setResultItem(row, 11, sum.key().second);
    }
    table->setUpdatesEnabled(true);
    table->resizeColumnsToContents();
    table->repaint();
}

// Opens the preview of the clicked row's document. The id is reset first, so a click that hits no
// row does not leave the previous one behind.
void DocumentSearchDlg::showResultTableItem(QTableWidgetItem* item)
{
    currentDocumentId = -1;
    if (!item || !item->tableWidget())
        return;
    const QTableWidgetItem* key = item->tableWidget()->item(item->row(), resultColumns - 1);
    if (!key)
        return;
    // The fill writes no record id into a summary row, so such a row ends at the missing cell or
    // here and opens nothing.
    bool number = false;
    currentDocumentId = key->text().toInt(&number);
    if (!number)
        return;
    // Loaded for its type, which the preview needs besides the id.
    Document document;
    QString error;
    if (!document.loadFromDB(currentDocumentId, false, false, mainDatabase(), error)) {
        critical(tr("Critical error"), QStringLiteral("doc.loadFromDB:\n") + error);
        return;
    }
    DocumentListsDlg::openPreview(this, currentDocumentId, document.type());
}

} // namespace TB

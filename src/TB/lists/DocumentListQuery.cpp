/*
 * Builds the one SELECT behind the document list pages and leaves it prepared and bound on the
 * caller's query. buildWhere joins three pieces in a fixed order: selectText, which ends inside an
 * open WHERE clause, the conditions the filter asks for, and the tail with the number condition
 * and ORDER BY. The page decides the document type, the tail and which filter fields count. Values
 * travel as named placeholders, so each condition added to the text has its bind further down
 * under the same test.
 */
#include "TB/lists/DocumentListQuery.h"

#include "TB/document/Document.h"
#include "TB/foundation/Statement.h"

#include <QSqlError>

namespace TB {
namespace DocumentListQuery {

namespace {
// Both number tails begin with AND because they continue the WHERE clause of selectText. A
// positive FSZSZAM puts a document on the closed page and a negative one on the opened page; zero
// or NULL is on neither.
const QString closedTail =
    QStringLiteral(" AND TBIZONYLATFEJ.FSZSZAM > 0 ORDER BY TBIZONYLATFEJ.FSZEV DESC, TBIZONYLATFEJ.FSZSZAM DESC");
const QString openedTail =
    QStringLiteral(" AND TBIZONYLATFEJ.FSZSZAM < 0 ORDER BY TBIZONYLATFEJ.FSZEV DESC, TBIZONYLATFEJ.FIDO DESC");
const QString patternTail = QStringLiteral(" ORDER BY TBIZONYLATFEJ.FSZEV DESC, TBIZONYLATFEJ.FIDO DESC");
}

int documentTypeOf(Page page)
{
    switch (page) {
    case ClosedInvoices:
    case OpenedInvoices:
        return 1;
    case ClosedBusinessDocs:
    case OpenedBusinessDocs:
        return 2;
    default:
        return 99;
    }
}

QString tailOf(Page page)
{
    switch (page) {
    case ClosedInvoices:
    case ClosedBusinessDocs:
        return closedTail;
    case OpenedInvoices:
    case OpenedBusinessDocs:
        return openedTail;
    default:
        return patternTail;
    }
}

QString selectText()
{
    // The order must match enum Column, since the model reads by position; FTIPUS therefore stands
    // twice, as Subtype and StoredSubtype. The outer join keeps documents without a
    // TNAVONLINESZAMLA row, whose reporting columns are then NULL.
    return QStringLiteral(
        "SELECT TBIZONYLATFEJ.FSZEV, TBIZONYLATFEJ.FSZSZAM, TBIZONYLATFEJ.FELEKTRONIKUSADATSZOLG, "
        "TBIZONYLATFEJ.FVEVONEV, TBIZONYLATFEJ.FMEGJEGYZES, TBIZONYLATFEJ.FKIALLDATUM, TBIZONYLATFEJ.FFIZMOD, "
        "TBIZONYLATFEJ.FVALUTA, TBIZONYLATFEJ.FTIPUS, TBIZONYLATFEJ.FSTORNOSZLA, TBIZONYLATFEJ.FSTORNOKIALLDATUM, "
        "TBIZONYLATFEJ.FSTATUS, TBIZONYLATFEJ.FPELDANY, TBIZONYLATFEJ.FNYOMTATVA, TBIZONYLATFEJ.FIDO, "
        "TBIZONYLATFEJ.FUSER, TBIZONYLATFEJ.FAZONOSITO, TBIZONYLATFEJ.FBIZTIP, TBIZONYLATFEJ.FFORMATUM, "
        "TBIZONYLATFEJ.FTIPUS, TBIZONYLATFEJ.FSZSZAMELOTAG, TNAVONLINESZAMLA.FSTATUSZ, TNAVONLINESZAMLA.FUZENET, "
        "TNAVONLINESZAMLA.FSZOLGALTATAS, TNAVONLINESZAMLA.FPROBALKOZAS, TNAVONLINESZAMLA.FTECHNIKAIFELHASZNALO, "
        "TBIZONYLATFEJ.FSZSZAMSZOVEG, "
        "TBIZONYLATFEJ.FSTORNOSZLASZOVEG "
        "FROM TBIZONYLATFEJ LEFT OUTER JOIN TNAVONLINESZAMLA ON TBIZONYLATFEJ.FAZONOSITO = TNAVONLINESZAMLA.FSZAMLA "
        "WHERE TBIZONYLATFEJ.FBIZTIP = :BIZTIP ");
}

bool buildWhere(QSqlQuery& query, const Filter& filter, QString& error, const QString& tail)
{
    QString text = selectText();
    // Patterns ignores the dates and the customer, even when the filter carries them.
    const bool dated = filter.page != Patterns;
    const bool byCustomer = dated && filter.customerId > 0;
    const bool overdue = filter.page == ClosedInvoices && filter.overdueOnly;
    // Whole days, half-open: a document of the last day at 23:59:59 is in, on every database.
    if (dated && filter.createdFrom.isValid())
        text += QStringLiteral(" AND TBIZONYLATFEJ.FKIALLDATUM >= :CREATED1");
    if (dated && filter.createdTo.isValid())
        text += QStringLiteral(" AND TBIZONYLATFEJ.FKIALLDATUM < :CREATED2");
    if (byCustomer)
        text += QStringLiteral(" AND ((TBIZONYLATFEJ.FVEVOAZONOSITO = :CUSTOMERID) OR (TBIZONYLATFEJ.FVEVONEV = :CUSTOMERNAME))");
    // Due before today (an invoice due today is not late yet); no state is not paid either. A
    // cancelled invoice and its storno are no debt.
    if (overdue)
        text += QStringLiteral(" AND TBIZONYLATFEJ.FFIZDATUM < :FIZDATUM"
                               " AND (TBIZONYLATFEJ.FSTATUS IS NULL OR TBIZONYLATFEJ.FSTATUS <> :STATUS)"
                               " AND (TBIZONYLATFEJ.FTIPUS IS NULL OR TBIZONYLATFEJ.FTIPUS = :NORMAL)");
    text += tail;

    error.clear();
    if (!query.prepare(text)) {
        error = Statement::describe(query.lastError());
        return false;
    }
    query.bindValue(QStringLiteral(":BIZTIP"), documentTypeOf(filter.page));
    if (dated && filter.createdFrom.isValid())
        query.bindValue(QStringLiteral(":CREATED1"), filter.createdFrom);
    // A last day of 31 March is bound as 1 April and compared with <, which keeps all of 31 March.
    if (dated && filter.createdTo.isValid())
        query.bindValue(QStringLiteral(":CREATED2"), filter.createdTo.addDays(1));
    if (byCustomer) {
        query.bindValue(QStringLiteral(":CUSTOMERID"), filter.customerId);
        query.bindValue(QStringLiteral(":CUSTOMERNAME"), filter.customerName);
    }
    if (overdue) {
        query.bindValue(QStringLiteral(":FIZDATUM"), filter.today);
        // State 1 is what DocumentSqlQueryModel shows as "Paid".
        query.bindValue(QStringLiteral(":STATUS"), 1);
        query.bindValue(QStringLiteral(":NORMAL"), int(Document::Normal));
    }
    return true;
}

} // namespace DocumentListQuery
} // namespace TB

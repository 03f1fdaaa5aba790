/*
 * Keeps recurring invoice definitions in the database and works out the period that the next
 * invoice of a definition covers. The column map in table() also builds the list's select and
 * reads its rows, so both follow one column order. Saving and deleting check the user's right
 * first, leave the work to StoredRecord and supply a text where a failure came without one. The
 * list load joins customer and pattern to sort by them and to mark definitions pointing at a
 * missing one.
 */
#include "TB/mailing/AutoInvoice.h"

#include "TB/foundation/MessageService.h"
#include "TB/foundation/Statement.h"
#include "TB/shell/User.h"

#include <QCoreApplication>

namespace TB {

// A new definition is due today until another date is set, so its first period begins on the first
// of the current month.
AutoInvoice::AutoInvoice(int id, const QString& name)
    : KM::TAbstractID<int, QString>(id, name), nextGeneration(currentDateTime().date())
{
}

// periodOf relies on the 0: it makes an unknown code fail instead of yielding a period of no
// length.
int AutoInvoice::monthsOf(int frequency)
{
    switch (frequency) {
    case Monthly:
        return 1;
    case Quarterly:
        return 3;
    case SemiAnnual:
        return 6;
    case Annual:
        return 12;
    default:
        return 0;
    }
}

// The day of nextGeneration does not matter, only its month. Quarterly with 2024-05-17 gives start
// 2024-05-01, next 2024-08-01 and end 2024-07-31. On false the period is left untouched, so
// callers must check the result before using it.
bool AutoInvoice::periodOf(const QDate& nextGeneration, int frequency, BillingPeriod& period)
{
    const int months = monthsOf(frequency);
    if (months == 0 || !nextGeneration.isValid())
        return false;
    // From a first day adding months never meets a shorter month.
    period.start = QDate(nextGeneration.year(), nextGeneration.month(), 1);
    period.next = period.start.addMonths(months);
    period.end = period.next.addDays(-1);
    return true;
}

QString AutoInvoice::missingText() { return QCoreApplication::translate("AutoDocs", "The definition no longer exists"); }

QString AutoInvoice::goneCustomerText(int customerId)
{
    return QCoreApplication::translate("AutoDocs", "Deleted customer (id %1)").arg(customerId);
}

QString AutoInvoice::gonePatternText(int patternId)
{
    return QCoreApplication::translate("AutoDocs", "Deleted pattern (id %1)").arg(patternId);
}

// The case with both gone is tested first; otherwise the customer's text would hide the missing
// pattern.
QString AutoInvoice::notMadeText(int definitionId, bool customerGone, bool patternGone)
{
    if (customerGone && patternGone)
        return QCoreApplication::translate("AutoDocs", "Recurring invoice %1: neither its customer nor its pattern exists any "
                                                       "more. Choose them again in the recurring invoice, or delete it.")
            .arg(definitionId);
    if (customerGone)
        return QCoreApplication::translate("AutoDocs", "Recurring invoice %1: its customer no longer exists. Choose another "
                                                       "customer in the recurring invoice, or delete it.")
            .arg(definitionId);
    if (patternGone)
        return QCoreApplication::translate("AutoDocs", "Recurring invoice %1: its pattern no longer exists. Choose another "
                                                       "pattern in the recurring invoice, or delete it.")
            .arg(definitionId);
    return QString();
}

// Built once, on the first call, and shared from then on. Code that selects with selectList and
// reads with readRow depends on the column order given here.
const SqlTable<AutoInvoice>& AutoInvoice::table()
{
    using A = AutoInvoice;
    static const auto table =
        SqlTable<AutoInvoice>(QStringLiteral("TAUTOBIZONYLAT"))
            .generatedKey(QStringLiteral("FAZONOSITO"), &A::getId, &A::setId)
            .column(QStringLiteral("FSZLAVEVO"), &A::customerId)
            .column(QStringLiteral("FSZLAMINTA"), &A::patternId)
            .column(QStringLiteral("FSZLARENDSZAM"), &A::registrationCode)
            .column(QStringLiteral("FSZLAMEGRENDELES"), &A::orderId)
            .column(QStringLiteral("FSZLAHIVATKOZAS"), &A::referenceNumber)
            .column(QStringLiteral("FSZLAGYAKORISAG"), &A::frequency)
            .column(QStringLiteral("FSZLAGENNEXT"), &A::nextGeneration)
            .versioned()
            // The name is the id as a text.
            .afterLoad([](A& definition, const QSqlQuery&) { definition.setName(QString::number(definition.getId())); });
    return table;
}

// Each reference carries its own message and the place where the stored value can be found, so a
// save can tell a newly chosen id from one the record already held.
References AutoInvoice::references() const
{
    // A definition stored with a customer or pattern gone before saves checked them stays
    // editable; the list and the generation name what is missing.
    const auto stored = [this](const char* column) {
        return References::StoredAs{table().name(), table().keyName(), getId(), QLatin1String(column)};
    };
    return References()
        .require(References::partner, customerId,
                 QCoreApplication::translate("AutoDocs", "The customer chosen for the recurring invoice was deleted on another "
                                                         "workstation, so the recurring invoice was not saved. Choose another "
                                                         "customer."),
                 stored("FSZLAVEVO"))
        .require(References::pattern, patternId,
                 QCoreApplication::translate("AutoDocs", "The pattern chosen for the recurring invoice was deleted on another "
                                                         "workstation, so the recurring invoice was not saved. Choose another "
                                                         "pattern."),
                 stored("FSZLAMINTA"));
}

bool AutoInvoice::saveToDB(const QSqlDatabase& db, const QString& userId, QString& error)
{
    error.clear();
    if (!currentUserHas(User::RIGHT_DOCUMENTS, error))
        return false;
    // Noted before the save, because a successful insert gives the record its key. The value is
    // needed afterwards to choose between the two texts.
    const bool isNew = getId() <= 0;
    if (StoredRecord<AutoInvoice>::saveToDB(db, userId, error))
        return true;
    // A failure with an empty error means that the database reported nothing: a new record got no
    // key, or a stored one was not there. A text already given is kept.
    if (error.isEmpty())
        error = isNew ? QCoreApplication::translate("AutoDocs", "The database gave the new definition no key") : missingText();
    return false;
}

bool AutoInvoice::deleteFromDB(const QSqlDatabase& db, QString& error) const
{
    error.clear();
    if (!currentUserHas(User::RIGHT_DOCUMENTS, error))
        return false;
    if (StoredRecord<AutoInvoice>::deleteFromDB(db, error))
        return true;
    if (error.isEmpty())
        error = missingText();
    return false;
}

bool AutoInvoiceList::loadFromDB(const QSqlDatabase& db, QString& error)
{
    clear();
    error.clear();
    // The conditions on the pattern's type and state stand in the join, not in a WHERE. There they
    // only leave the joined key null, while a WHERE would drop the definition itself from the
    // list.
    const SqlTable<AutoInvoice>& rows = AutoInvoice::table();
    // A definition whose customer or pattern is gone is listed too, first, so that it is seen; a
    // deleted pattern keeps its row with the state Deleted (5).
    Statement select(db,
                     QStringLiteral("SELECT ") + rows.selectList(QStringLiteral("AB")) +
                         QStringLiteral(",P.FAZONOSITO,BF.FAZONOSITO FROM TAUTOBIZONYLAT AB"
                                        " LEFT JOIN TBIZONYLATFEJ BF ON BF.FAZONOSITO = AB.FSZLAMINTA AND BF.FBIZTIP = :BIZTIP"
                                        " AND (BF.FSTATUS IS NULL OR BF.FSTATUS <> 5)"
                                        " LEFT JOIN TPARTNEREK P ON P.FAZONOSITO = AB.FSZLAVEVO"
                                        " ORDER BY CASE WHEN P.FAZONOSITO IS NULL OR BF.FAZONOSITO IS NULL THEN 0 ELSE 1 END,"
                                        " P.FNEV, BF.FMEGJEGYZES, AB.FAZONOSITO"));
    select.bind(QStringLiteral(":BIZTIP"), 99);
    if (!select.exec(error))
        return false;
    // After the table's columns, its stamps and its change number.
    const int found = int(rows.columnNames().size()) + 3;
    while (select.next()) {
        AutoInvoice definition;
        rows.readRow(select.sqlQuery(), definition);
        // A left join without a match gives a null key, and that is the mark of a missing record.
        // With 8 column names the customer's key would be at position 11 and the pattern's at 12,
        // so a column added to the select before them must be counted in found.
        definition.customerGone = select.value(found).isNull();
        definition.patternGone = select.value(found + 1).isNull();
        append(definition);
    }
    return true;
}

// For callers that have no error handling of their own; the generator uses the other overload and
// reports the failure itself.
void AutoInvoiceList::loadFromDB(const QSqlDatabase& db)
{
    QString error;
    if (!loadFromDB(db, error)) {
        clear();
        critical(QCoreApplication::translate("Basic", "Critical error"), QStringLiteral("AutoInvoiceList.loadFromDB:\n") + error);
    }
}

} // namespace TB

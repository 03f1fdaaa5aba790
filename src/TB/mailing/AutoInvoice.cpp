#include "TB/mailing/AutoInvoice.h"

#include "TB/foundation/MessageService.h"
#include "TB/foundation/Statement.h"
#include "TB/shell/User.h"

#include <QCoreApplication>

namespace TB {

AutoInvoice::AutoInvoice(int id, const QString& name)
    : KM::TAbstractID<int, QString>(id, name), nextGeneration(currentDateTime().date())
{
}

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

bool AutoInvoice::saveToDB(const QSqlDatabase& db, const QString& userId, QString& error)
{
    error.clear();
    if (!currentUserHas(User::RIGHT_DOCUMENTS, error))
        return false;
    const bool isNew = getId() <= 0;
    if (StoredRecord<AutoInvoice>::saveToDB(db, userId, error))
        return true;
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
    const SqlTable<AutoInvoice>& rows = AutoInvoice::table();
    Statement select(db, QStringLiteral("SELECT ") + rows.selectList(QStringLiteral("AB")) +
                             QStringLiteral(" FROM TAUTOBIZONYLAT AB, TBIZONYLATFEJ BF, TPARTNEREK P "
                                            "WHERE BF.FBIZTIP = :BIZTIP AND AB.FSZLAMINTA = BF.FAZONOSITO AND AB.FSZLAVEVO = "
                                            "P.FAZONOSITO ORDER BY P.FNEV, BF.FMEGJEGYZES, AB.FAZONOSITO"));
    select.bind(QStringLiteral(":BIZTIP"), 99);
    if (!select.exec(error))
        return false;
    while (select.next()) {
        AutoInvoice definition;
        rows.readRow(select.sqlQuery(), definition);
        append(definition);
    }
    return true;
}

void AutoInvoiceList::loadFromDB(const QSqlDatabase& db)
{
    QString error;
    if (!loadFromDB(db, error)) {
        clear();
        critical(QCoreApplication::translate("Basic", "Critical error"), QStringLiteral("AutoInvoiceList.loadFromDB:\n") + error);
    }
}

} // namespace TB

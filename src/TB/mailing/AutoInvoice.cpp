#include "TB/mailing/AutoInvoice.h"

#include "TB/foundation/DatabaseKind.h"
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

namespace {

void bindFields(Statement& statement, const AutoInvoice& definition, const QString& userId)
{
    statement.bind(QStringLiteral(":SZLAVEVO"), definition.customerId)
        .bind(QStringLiteral(":SZLAMINTA"), definition.patternId)
        .bind(QStringLiteral(":SZLARENDSZAM"), definition.registrationCode)
        .bind(QStringLiteral(":SZLAMEGRENDELES"), definition.orderId)
        .bind(QStringLiteral(":SZLAHIVATKOZAS"), definition.referenceNumber)
        .bind(QStringLiteral(":SZLAGYAKORISAG"), definition.frequency)
        .bind(QStringLiteral(":SZLAGENNEXT"), definition.nextGeneration)
        .bind(QStringLiteral(":IDO"), currentDateTime())
        .bind(QStringLiteral(":USERID"), userId);
}

} // namespace

bool AutoInvoice::saveToDB(const QSqlDatabase& db, const QString& userId, QString& error)
{
    error.clear();
    if (!currentUserHas(User::RIGHT_DOCUMENTS, error))
        return false;
    if (getId() > 0) {
        Statement update(
            db, QStringLiteral(
                    "UPDATE TAUTOBIZONYLAT SET FSZLAVEVO = :SZLAVEVO, FSZLAMINTA = :SZLAMINTA, FSZLARENDSZAM = :SZLARENDSZAM, "
                    "FSZLAMEGRENDELES = :SZLAMEGRENDELES, FSZLAHIVATKOZAS = :SZLAHIVATKOZAS, FSZLAGYAKORISAG = :SZLAGYAKORISAG, "
                    "FSZLAGENNEXT = :SZLAGENNEXT, FIDO = :IDO, FUSER = :USERID WHERE FAZONOSITO = :AZONOSITO"));
        bindFields(update, *this, userId);
        update.bind(QStringLiteral(":AZONOSITO"), getId());
        if (update.execChanging(error))
            return true;
        // Deleted on another workstation: saving must not bring it back under a new key.
        if (error.isEmpty())
            error = missingText();
        return false;
    }
    const DatabaseKind* kind = DatabaseKind::of(db.driverName());
    const QString insert = QStringLiteral(
        "INSERT INTO TAUTOBIZONYLAT (FSZLAVEVO, FSZLAMINTA, FSZLARENDSZAM, FSZLAMEGRENDELES, FSZLAHIVATKOZAS, "
        "FSZLAGYAKORISAG, FSZLAGENNEXT, FIDO, FUSER) VALUES (:SZLAVEVO, :SZLAMINTA, :SZLARENDSZAM, :SZLAMEGRENDELES, "
        ":SZLAHIVATKOZAS, :SZLAGYAKORISAG, :SZLAGENNEXT, :IDO, :USERID)");
    Statement statement(db, kind ? kind->insertReturning(insert, QStringLiteral("FAZONOSITO")) : insert);
    bindFields(statement, *this, userId);
    if (!statement.exec(error))
        return false;
    const QVariant id = kind ? kind->newId(statement.sqlQuery()) : QVariant();
    if (!id.isValid() || id.isNull() || id.toInt() <= 0) {
        error = QCoreApplication::translate("AutoDocs", "The database gave the new definition no key");
        return false;
    }
    setId(id.toInt());
    return true;
}

bool AutoInvoice::deleteFromDB(const QSqlDatabase& db, QString& error) const
{
    error.clear();
    if (!currentUserHas(User::RIGHT_DOCUMENTS, error))
        return false;
    Statement statement(db, QStringLiteral("DELETE FROM TAUTOBIZONYLAT WHERE FAZONOSITO = :AZONOSITO"));
    statement.bind(QStringLiteral(":AZONOSITO"), getId());
    if (statement.execChanging(error))
        return true;
    if (error.isEmpty())
        error = missingText();
    return false;
}

bool AutoInvoiceList::loadFromDB(const QSqlDatabase& db, QString& error)
{
    clear();
    error.clear();
    Statement select(
        db, QStringLiteral(
                "SELECT AB.FAZONOSITO, AB.FSZLAVEVO, AB.FSZLAMINTA, AB.FSZLARENDSZAM, AB.FSZLAMEGRENDELES, AB.FSZLAHIVATKOZAS, "
                "AB.FSZLAGYAKORISAG, AB.FSZLAGENNEXT FROM TAUTOBIZONYLAT AB, TBIZONYLATFEJ BF, TPARTNEREK P "
                "WHERE BF.FBIZTIP = :BIZTIP AND AB.FSZLAMINTA = BF.FAZONOSITO AND AB.FSZLAVEVO = P.FAZONOSITO "
                "ORDER BY P.FNEV, BF.FMEGJEGYZES, AB.FAZONOSITO"));
    select.bind(QStringLiteral(":BIZTIP"), 99);
    if (!select.exec(error))
        return false;
    while (select.next()) {
        AutoInvoice definition(select.value(0).toInt(), select.value(0).toString());
        definition.customerId = select.value(1).toInt();
        definition.patternId = select.value(2).toInt();
        definition.registrationCode = select.value(3).toString();
        definition.orderId = select.value(4).toString();
        definition.referenceNumber = select.value(5).toString();
        definition.frequency = select.value(6).toInt();
        definition.nextGeneration = select.value(7).toDate();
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

#include "TB/document/NAVOnlineInvoice.h"

#include "TB/foundation/MessageService.h"
#include "TB/foundation/Statement.h"
#include "TB/shell/User.h"

#include <QCoreApplication>
#include <QMutex>
#include <QUuid>

namespace TB {

const QString programInstanceId = QUuid::createUuid().toString();

namespace {
QMutex modeMutex;
bool testMode = true;
std::function<bool()> productionModeRule;
}

bool isProductionMode()
{
    std::function<bool()> rule;
    bool test = true;
    {
        QMutexLocker lock(&modeMutex);
        rule = productionModeRule;
        test = testMode;
    }
    if (rule)
        return rule();
    return !test && currentDateTime().date() >= QDate(2021, 1, 1);
}

void setReportingTestMode(bool value)
{
    QMutexLocker lock(&modeMutex);
    testMode = value;
}

void setProductionModeRule(std::function<bool()> rule)
{
    QMutexLocker lock(&modeMutex);
    productionModeRule = std::move(rule);
}

const QString NAVOnlineInvoice::statusCreated = QStringLiteral("_CREATED");
const QString NAVOnlineInvoice::statusSent = QStringLiteral("_SENT");
const QString NAVOnlineInvoice::statusDone = QStringLiteral("DONE");
const QString NAVOnlineInvoice::statusAborted = QStringLiteral("ABORTED");

NAVOnlineInvoice::NAVOnlineInvoice(void* owner)
    : KM::TAbstractID<int, QString>(-1, QUuid::createUuid().toString(), owner), statusText(statusCreated),
      messageText(QStringLiteral("-")), ownerInstance(QStringLiteral("-")), leaseEnd(currentDateTime())
{
}

NAVOnlineInvoice::NAVOnlineInvoice(int id, const QString& transactionId, const QString& xmlInvoice,
                                   const QString& invoiceHash, const QString& xmlResponse, const QString& status,
                                   const QString& message, const QString& programInstance, const QDateTime& validUntil,
                                   void* owner)
    : KM::TAbstractID<int, QString>(id, transactionId, owner), xmlText(xmlInvoice), hashText(invoiceHash),
      responseText(xmlResponse), statusText(status), messageText(message), ownerInstance(programInstance),
      leaseEnd(validUntil)
{
    text = currentUserId.value().toStdString();
    value = currentDateTime().toSecsSinceEpoch();
}

NAVOnlineInvoice::NAVOnlineInvoice(const NAVOnlineInvoice& other)
    : KM::TAbstractID<int, QString>(other), xmlText(other.xmlText), hashText(other.hashText),
      responseText(other.responseText), statusText(other.statusText), messageText(other.messageText),
      ownerInstance(other.ownerInstance), leaseEnd(other.leaseEnd)
{
    text = other.text;
    value = other.value;
}

NAVOnlineInvoice& NAVOnlineInvoice::operator=(const NAVOnlineInvoice& other)
{
    if (this == &other)
        return *this;
    KM::TAbstractID<int, QString>::operator=(other);
    text = other.text;
    value = other.value;
    xmlText = other.xmlText;
    hashText = other.hashText;
    responseText = other.responseText;
    statusText = other.statusText;
    messageText = other.messageText;
    ownerInstance = other.ownerInstance;
    leaseEnd = other.leaseEnd;
    return *this;
}

NAVOnlineInvoice::~NAVOnlineInvoice() = default;

const SqlTable<NAVOnlineInvoice>& NAVOnlineInvoice::table()
{
    using R = NAVOnlineInvoice;
    // Status and message are stored cut to their columns; the record keeps the whole texts.
    static const auto table =
        SqlTable<R>(QStringLiteral("TNAVONLINESZAMLA"))
            .givenKey(QStringLiteral("FSZAMLA"), &R::getId, &R::setId)
            .column(QStringLiteral("FNAVTRANACTIONID"), &R::transactionId, &R::setTransactionId)
            .column(QStringLiteral("FXMLSZAMLA"), &R::xmlInvoice, &R::setXmlInvoice)
            .column(QStringLiteral("FELEKTRONIKUSSZAMLAHASH"), &R::invoiceHash, &R::setInvoiceHash)
            .column(QStringLiteral("FXMLVALASZ"), &R::xmlResponse, &R::setXmlResponse)
            .column(
                QStringLiteral("FSTATUSZ"), [](const R& r) { return QVariant(r.statusText.left(50)); },
                [](R& r, const QVariant& v) { r.statusText = v.toString(); })
            .column(
                QStringLiteral("FUZENET"), [](const R& r) { return QVariant(r.messageText.left(255)); },
                [](R& r, const QVariant& v) { r.messageText = v.toString(); })
            .column(QStringLiteral("FPROGPELDANY"), &R::programInstance, &R::setProgramInstance)
            .column(QStringLiteral("FERVENYESSEG"), &R::validUntil, &R::setValidUntil)
            .stamped();
    return table;
}

bool NAVOnlineInvoice::loadFromDB(int invoiceId, const QSqlDatabase& db, QString& error)
{
    NAVOnlineInvoice loaded(*this);
    loaded.setId(invoiceId);
    if (table().load(db, loaded, error)) {
        *this = loaded;
        return true;
    }
    if (error.isEmpty())
        error = QCoreApplication::translate("Basic", "Empty result!");
    return false;
}

bool NAVOnlineInvoice::loadNextPending(const QString& instanceId, const QSqlDatabase& db, QString& error)
{
    error.clear();
    Statement select(db, table().selectStatement(
                             QStringLiteral("WHERE FSTATUSZ <> :STATUSZ_DONE AND FSTATUSZ <> :STATUSZ_ABORTED"
                                            " AND ((FPROGPELDANY <> :PROGPELDANY1 AND FERVENYESSEG < :ERVENYESSEG)"
                                            " OR FPROGPELDANY = :PROGPELDANY2) ORDER BY FIDO ASC")));
    select.bind(QStringLiteral(":STATUSZ_DONE"), statusDone)
        .bind(QStringLiteral(":STATUSZ_ABORTED"), statusAborted)
        .bind(QStringLiteral(":PROGPELDANY1"), instanceId)
        .bind(QStringLiteral(":PROGPELDANY2"), instanceId)
        .bind(QStringLiteral(":ERVENYESSEG"), currentDateTime());
    if (!select.exec(error) || !select.next())
        return false;
    table().readRow(select.sqlQuery(), *this);
    return true;
}

bool NAVOnlineInvoice::saveToDB(const QSqlDatabase& db, QString& error)
{
    return table().save(db, *this, currentUserId.value(), error);
}

bool NAVOnlineInvoice::insertToDB(const QSqlDatabase& db, QString& error)
{
    error.clear();
    Statement exists(db, QStringLiteral("SELECT FSZAMLA FROM TNAVONLINESZAMLA WHERE FSZAMLA = :SZAMLA"));
    exists.bind(QStringLiteral(":SZAMLA"), getId());
    if (!exists.exec(error))
        return false;
    if (exists.next()) {
        error = QCoreApplication::translate("Document", "The invoice is already queued for reporting or reported.");
        return false;
    }
    exists.finish();
    if (table().insert(db, *this, currentUserId.value(), error))
        return true;
    if (error.isEmpty())
        error = QCoreApplication::translate("Document", "The invoice could not be queued for reporting.");
    return false;
}

bool NAVOnlineInvoice::deleteFromDB(const QSqlDatabase& db, QString& error)
{
    return table().remove(db, *this, error);
}

} // namespace TB

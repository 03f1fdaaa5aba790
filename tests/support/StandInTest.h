#pragma once

#include "NavStandIn.h"
#include "TestSupport.h"

#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/reporting/NAVOnlineCommunicator.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>
#include <memory>

// A text member of a ledger entry or an account.
inline QString field(const QJsonObject& entry, const char* name) { return entry.value(QLatin1String(name)).toString(); }

// The ledger's entries of one operation, in the order received.
inline QList<QJsonObject> entriesOf(const QList<QJsonObject>& ledger, const QString& operation)
{
    QList<QJsonObject> entries;
    for (const QJsonObject& entry : ledger) {
        if (field(entry, "operation") == operation)
            entries << entry;
    }
    return entries;
}

// Every value of the element in the text, e.g. all passwordHash contents of a request.
inline QStringList elementValues(const QString& xml, const QString& name)
{
    QStringList values;
    const QRegularExpression pattern(QStringLiteral("<(?:\\w+:)?%1(?:\\s[^>]*)?>([^<]+)<").arg(name));
    for (auto it = pattern.globalMatch(xml); it.hasNext();)
        values << it.next().captured(1).trimmed();
    return values;
}

// The invoice data a manageInvoice request carried, decoded.
inline QString submittedInvoiceData(const QJsonObject& entry)
{
    QDomDocument request;
    request.setContent(field(entry, "request"), true);
    return QString::fromUtf8(QByteArray::fromBase64(
        request.elementsByTagNameNS(QStringLiteral("http://schemas.nav.gov.hu/OSA/3.0/api"), QStringLiteral("invoiceData"))
            .at(0)
            .toElement()
            .text()
            .toLatin1()));
}

// Whatever the test did, every request that reached the service was valid.
inline void verifyRequestsValid(const QList<QJsonObject>& ledger)
{
    for (const QJsonObject& entry : ledger)
        QVERIFY2(entry.value(QStringLiteral("schemaValid")).toBool(),
                 qPrintable(entry.value(QStringLiteral("schemaErrors")).toVariant().toStringList().join(QLatin1Char('\n'))));
}

// Base of the test classes that speak to the stand-in: a scratch settings folder, the client set
// up as the first account's technical user, the stand-in reset for that user before each test and
// every request it received checked for validity after it. Skipped function by function without
// the stand-in: a skip in initTestCase would also silence the test classes after this one.
class StandInTest : public QObject
{
    Q_OBJECT

public:
    StandInTest(bool logging, int transferTimeout, int requestDeadline)
        : logging(logging), transferTimeout(transferTimeout), requestDeadline(requestDeadline)
    {
    }

protected:
    QString skipReason;
    QJsonObject account;
    NavStandIn standIn;

private slots:
    void initTestCase()
    {
        skipReason = TestServers::missing({"TB_NAVSTANDIN_URL", "TB_TEST_CA"});
        if (!skipReason.isEmpty())
            return;
        QVERIFY(TestServers::trustTestCa());
        account = NavStandIn::account(0);
        QVERIFY(!account.isEmpty());
        standIn.setLogin(field(account, "login"));
        ini = std::make_unique<QSettings>(home.path() + QStringLiteral("/qttallow.ini"), QSettings::IniFormat);
        TB::settings.iniSettings = ini.get();
        TB::settings.initPropertyCatalogue();
    }

    void init()
    {
        if (!skipReason.isEmpty())
            QSKIP(qPrintable(skipReason));
        TestServers::trustTestCa(true);
        TB::settings.setLoggingAllowed(logging);
        NavStandIn::useAccount(account, transferTimeout, requestDeadline);
        QVERIFY(standIn.reset());
    }

    // Whatever the test did, every request that reached the service was valid.
    void cleanup()
    {
        if (!skipReason.isEmpty())
            return;
        TB::resetSeam(&TB::Seams::clock);
        TestServers::trustTestCa(true);
        verifyRequestsValid(standIn.ledger());
    }

    void cleanupTestCase()
    {
        TB::settings.iniSettings = nullptr;
        TB::NAVOnlineCommunicator::setConfiguration(TB::NAVOnlineConfiguration());
    }

private:
    bool logging;
    int transferTimeout;
    int requestDeadline;
    ScratchHome home;
    std::unique_ptr<QSettings> ini;
};

#pragma once

#include "NavStandIn.h"
#include "TestServers.h"

#include "SettingsFixture.h"

#include <QJsonObject>
#include <QtTest>

// The tax authority stand-in for one test: skipped without it, the database ready, the client
// speaking as the technical user of the settings tests' own account (the stand-in keeps each
// account's ledger apart, so these tests run beside the reporting tests) and the stand-in reset
// for that user.
struct StandInSession
{
    QJsonObject account;
    NavStandIn standIn;

    QString text(const char* name) const { return account.value(QLatin1String(name)).toString(); }

    // False when the test was skipped or has failed.
    bool start(int transferTimeout = 5000)
    {
        const QString skip = TestServers::missing({"TB_NAVSTANDIN_URL", "TB_TEST_CA"});
        if (!skip.isEmpty()) {
            QTest::qSkip(qPrintable(skip), __FILE__, __LINE__);
            return false;
        }
        if (!TestServers::trustTestCa()) {
            QTest::qFail("the test CA cannot be read", __FILE__, __LINE__);
            return false;
        }
        if (!SettingsFixture::useDatabase())
            return false;
        account = NavStandIn::account(2);
        standIn.setLogin(text("login"));
        if (!standIn.reset()) {
            QTest::qFail("the stand-in cannot be reset", __FILE__, __LINE__);
            return false;
        }
        NavStandIn::useAccount(account, transferTimeout);
        return true;
    }
};

// A second workstation for the tests: opens the database named in its arguments, says "ready",
// waits for a line on its input (sent to every workstation at once) and then does one thing to
// the users, as the program would.
//
//   tst_actor DRIVER HOST PORT DATABASE USER ACTION ARGS...
//   ACTION: delete ACTOR TARGET | demote ACTOR TARGET | firstadmin NAME PASSWORD |
//           invoices COUNT VATID [LIMIT_MS] (final saves of invoices of 2024 in the stored mode,
//           each trying again for LIMIT_MS at most while others take its number; default: the
//           program's) |
//           settings ACTOR FIELD VALUE (a save of the settings loaded at start with one field
//           changed: "phone", "fax" or a property key) |
//           renew ACTOR (the secrets of the settings loaded at start stored in the current form) |
//           smtppassword ACTOR VALUE (a save of the settings loaded at start with the SMTP password
//           typed) |
//           afresh ACTOR (a new key of the stored secrets for the one the settings loaded at start
//           name, lost here) |
//           upgrade (the schema check of a start, each question answered "Yes"; prints
//           "ok ran=N waited=W": the statements it ran, 1 when it waited for another workstation;
//           the messages it was shown after "refused: ") |
//           reference CASE save|delete KEY (a save pointing at a record, or the delete of that
//           record: see ReferenceCases)
// The database password comes in the environment (TB_ACTOR_PASSWORD), not on the command line.
//
// Prints "ok" (exit 0), "refused: <text>" (exit 1) or "setup: <text>" (exit 2). After "ok",
// invoices adds what the saves needed: "ok retried=R attempts=A longest=MS" (saves that took
// more than one attempt, the most attempts of one save, the longest save in milliseconds), and
// renew how many secrets it wrote: "ok renewed=N".
#include "ReferenceCases.h"
#include "SampleDocument.h"
#include "TB/app/Wiring.h"
#include "TB/document/Document.h"
#include "TB/document/DocumentMigration.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/AppGlobals.h"
#include "TB/foundation/ChoiceLists.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/DbVersion.h"
#include "TB/foundation/Seams.h"
#include "TB/foundation/Settings.h"
#include "TB/issuing/Issuer.h"
#include "TB/masterdata/StarterMasterData.h"
#include "TB/shell/User.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QThread>
#include <cstdio>

namespace {
int finish(int code, const QString& text)
{
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
    return code;
}

TB::Document invoice(int vatId, int index)
{
    TB::Document document = sampleDocument(TB::Document::Invoice, TB::Document::Normal);
    for (int i = 0; i < 2; ++i) {
        TB::DocumentItem line;
        line.setName(QStringLiteral("Gyertya %1/%2").arg(index).arg(i));
        line.setUnit(QStringLiteral("db"));
        line.setPrice(1000 + index);
        line.setQuantity(1 + i);
        line.setVat(TB::Vat(vatId, QStringLiteral("27%"), 0, 27));
        document.items().append(line);
    }
    return document;
}

// Final saves one after the other, as a busy workstation makes them.
int saveInvoices(int count, int vatId, int limitMs)
{
    // The production mode and the registration are the company's, as the test stored them: each
    // invoice is queued; this process never sends.
    int retried = 0;
    int mostAttempts = 0;
    qint64 longest = 0;
    for (int i = 0; i < count; ++i) {
        TB::Document document = invoice(vatId, i);
        TB::IssueRequest request(false, false, false);
        request.retryLimitMs = limitMs;
        TB::RetryOutcome retry;
        QString error;
        QElapsedTimer took;
        took.start();
        if (!TB::Issuer::save(document, request, TB::mainDatabase(), error, &retry))
            return finish(1, QStringLiteral("refused: ") + error);
        longest = qMax(longest, took.elapsed());
        const int attempts = retry.attempts;
        retried += attempts > 1 ? 1 : 0;
        mostAttempts = qMax(mostAttempts, attempts);
    }
    return finish(0, QStringLiteral("ok retried=%1 attempts=%2 longest=%3").arg(retried).arg(mostAttempts).arg(longest));
}

// A start's schema check, as a user who answers every question "Yes" (a new database is set up
// with its starting master data).
int upgrade()
{
    QStringList said;
    bool waited = false;
    TB::setSeam(&TB::Seams::messages, [&said](TB::MessageKind kind, const QString&, const QString& text, int, int) {
        if (kind == TB::MessageKind::Question)
            return TB::Button::Yes;
        said << text;
        return TB::Button::Ok;
    });
    TB::setSeam(&TB::Seams::waitNotice, [&waited](const QString& text) {
        waited = waited || !text.isEmpty();
        return true;
    });
    TB::DbVersion::DataSteps steps = TB::documentDataSteps();
    steps.setUp = TB::setUpNewDatabase;
    TB::DbVersion version(steps);
    const bool upgraded = version.checkDbVersion();
    TB::mainDbConnection.close();
    if (!upgraded || !said.isEmpty())
        return finish(1, QStringLiteral("refused: ") + said.join(QStringLiteral(" | ")));
    return finish(0, QStringLiteral("ok ran=%1 waited=%2").arg(version.statementsRun).arg(waited ? 1 : 0));
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The upgrade scripts are installed beside the program, as the tests' are.
    TB::applicationDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    const QStringList args = app.arguments();
    if (args.size() < 7 || (args.at(6) != QLatin1String("upgrade") && args.size() < 8))
        return finish(2, QStringLiteral("setup: too few arguments"));
    TB::wireLayers();
    TB::initUserRightNames();
    QString error;
    if (!TB::mainDbConnection.open(args.at(1), args.at(2), args.at(3).toInt(), args.at(4), args.at(5),
                                   qEnvironmentVariable("TB_ACTOR_PASSWORD"), QStringLiteral("QtTallowbridge"), error))
        return finish(2, QStringLiteral("setup: ") + error);
    const QString action = args.at(6);
    // The schema is not the program's yet where it is to be upgraded.
    if (action != QLatin1String("upgrade") && !TB::settings.loadFromDB(TB::mainDatabase(), error))
        return finish(2, QStringLiteral("setup: ") + error);

    const auto actAs = [](const QString& id) {
        TB::currentUser = TB::User(id, QString(), QString(), TB::User::allRights());
        TB::currentUserId = id;
    };
    // Everything is ready: the workstations act when they are all released together.
    finish(0, QStringLiteral("ready"));
    char go[16];
    if (!std::fgets(go, sizeof go, stdin))
        return finish(2, QStringLiteral("setup: never released"));
    bool done = false;
    if (action == QLatin1String("upgrade")) {
        return upgrade();
    } else if (action == QLatin1String("delete")) {
        actAs(args.at(7));
        TB::User target(args.value(8), QString(), QString(), QString());
        done = target.deleteFromDB(TB::mainDatabase(), error);
    } else if (action == QLatin1String("demote")) {
        actAs(args.at(7));
        TB::User target(args.value(8), QString(), QString(), TB::User::RIGHT_QUERY);
        done = target.saveToDB(TB::mainDatabase(), args.at(7), error);
    } else if (action == QLatin1String("invoices")) {
        actAs(QStringLiteral("anna"));
        const int code = saveInvoices(args.at(7).toInt(), args.value(8).toInt(),
                                      args.value(9, QString::number(TB::defaultRetryLimitMs)).toInt());
        TB::mainDbConnection.close();
        return code;
    } else if (action == QLatin1String("settings")) {
        actAs(args.at(7));
        const QString field = args.value(8);
        if (field == QLatin1String("phone"))
            TB::settings.phone = args.value(9);
        else if (field == QLatin1String("fax"))
            TB::settings.fax = args.value(9);
        else if (!TB::settings.setProperty(field, args.value(9)))
            return finish(2, QStringLiteral("setup: unknown field ") + field);
        done = TB::settings.saveToDB(TB::mainDatabase(), args.at(7), error);
    } else if (action == QLatin1String("smtppassword")) {
        actAs(args.at(7));
        TB::settings.setSmtpPassword(args.value(8));
        done = TB::settings.saveToDB(TB::mainDatabase(), args.at(7), error);
    } else if (action == QLatin1String("afresh")) {
        actAs(args.at(7));
        done = TB::settings.startAfreshWithNewKey(TB::mainDatabase(), error);
    } else if (action == QLatin1String("renew")) {
        actAs(args.at(7));
        int renewed = 0;
        done = TB::settings.renewStoredSecretForms(TB::mainDatabase(), renewed, error);
        if (done) {
            TB::mainDbConnection.close();
            return finish(0, QStringLiteral("ok renewed=%1").arg(renewed));
        }
    } else if (action == QLatin1String("reference")) {
        actAs(QStringLiteral("anna"));
        const QString which = args.value(8);
        done = which == QLatin1String("save") ? ReferenceCases::save(args.at(7), args.value(9), error)
                                              : ReferenceCases::remove(args.at(7), args.value(9), error);
    } else if (action == QLatin1String("firstadmin")) {
        done = TB::User::createFirstAdministrator(TB::mainDatabase(), args.at(7), args.value(8), args.value(8), error);
    } else {
        return finish(2, QStringLiteral("setup: unknown action ") + action);
    }
    TB::mainDbConnection.close();
    return done ? finish(0, QStringLiteral("ok")) : finish(1, QStringLiteral("refused: ") + error);
}

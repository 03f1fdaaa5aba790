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
//           record: see ReferenceCases) |
//           vximport ACTOR STEP PDRIVER PHOST PPORT PDATABASE PUSER ORDER... (the partner system's
//           orders of those ids imported one after the other, as the import window does, the tax
//           numbers taken as valid and the clock at TB_ACTOR_CLOCK when it is given; the import
//           stops at the step of that name (see Seams::importStep), saying "at STEP", until a line
//           comes on the input, or the process is killed there; "-" stops nowhere. Prints
//           "ok imported=IDS refused=IDS", each reason of a refusal on the error output)
// The database password comes in the environment (TB_ACTOR_PASSWORD), not on the command line;
// the partner system's in TB_ACTOR_PARTNER_PASSWORD.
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
#include "TB/foundation/Currency.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/DbVersion.h"
#include "TB/foundation/Seams.h"
#include "TB/foundation/Settings.h"
#include "TB/issuing/Issuer.h"
#include "TB/masterdata/StarterMasterData.h"
#include "TB/masterdata/Vat.h"
#include "TB/partners/PartnerList.h"
#include "TB/printing/DocumentFormats.h"
#include "TB/shell/User.h"
#include "VX/Order.h"
#include "VX/VexoPainters.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QThread>
#include <cstdio>
#include <cstring>
#include <memory>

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

// The partner system's orders, as an import window holds them.
struct PartnerImport
{
    QString stop;
    QList<int> orders;
    TB::PartnerList partners;
    TB::CurrencyList currencies;
    TB::VatList vats;
};

bool prepareImport(const QStringList& args, PartnerImport& import, QString& error)
{
    if (args.size() < 15) {
        error = QStringLiteral("too few arguments");
        return false;
    }
    import.stop = args.at(8);
    if (!TB::vexoDbConnection.open(args.at(9), args.at(10), args.at(11).toInt(), args.at(12), args.at(13),
                                   qEnvironmentVariable("TB_ACTOR_PARTNER_PASSWORD"), QStringLiteral("VEXO"), error))
        return false;
    for (qsizetype i = 14; i < args.size(); ++i)
        import.orders << args.at(i).toInt();
    TB::Document::initTypeNames();
    TB::DocumentFormats::registerBuiltIn();
    VX::registerDocumentFormats();
    const QDateTime clock = QDateTime::fromString(qEnvironmentVariable("TB_ACTOR_CLOCK"), Qt::ISODate);
    if (clock.isValid())
        TB::setSeam(&TB::Seams::clock, [clock] { return clock; });
    return TB::reloadVatList(TB::mainDatabase(), error) && import.partners.load(TB::mainDatabase(), error) &&
           import.currencies.load(TB::mainDatabase(), error) && import.vats.load(TB::mainDatabase(), error);
}

int importOrders(const PartnerImport& import)
{
    TB::setSeam(&TB::Seams::importStep, [stop = import.stop](const QString& step) {
        if (step != stop)
            return;
        finish(0, QStringLiteral("at ") + step);
        char line[16];
        if (!std::fgets(line, sizeof line, stdin))
            std::fprintf(stderr, "never released at %s\n", step.toUtf8().constData());
    });
    const auto valid = [](const QStringList& numbers) {
        return QList<TB::TaxNumberCheck>(numbers.size(), {TB::TaxNumberCheck::Outcome::Valid, {}});
    };
    const QSqlDatabase partnerDb = *TB::vexoDbConnection.database();
    QStringList imported, refused;
    for (int id : import.orders) {
        VX::Order order;
        QString error;
        VX::ImportWarnings warnings;
        if (order.loadById(id, true, partnerDb, error) && order.import(TB::mainDatabase(), partnerDb, import.partners,
                                                                       import.currencies, import.vats, error, warnings, valid)) {
            imported << QString::number(id);
            continue;
        }
        refused << QString::number(id);
        std::fprintf(stderr, "%d: %s\n", id, error.toUtf8().constData());
    }
    TB::vexoDbConnection.close();
    TB::mainDbConnection.close();
    return finish(
        0, QStringLiteral("ok imported=%1 refused=%2").arg(imported.join(QLatin1Char(',')), refused.join(QLatin1Char(','))));
}
}

int main(int argc, char** argv)
{
    // An import writes the invoice's PDF, which needs the fonts of a GUI application.
    const bool importing = argc > 6 && std::strcmp(argv[6], "vximport") == 0;
    if (importing)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app =
        importing ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    // The upgrade scripts are installed beside the program, as the tests' are.
    TB::applicationDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    const QStringList args = app->arguments();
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
    PartnerImport partnerImport;
    if (action == QLatin1String("vximport") && !prepareImport(args, partnerImport, error))
        return finish(2, QStringLiteral("setup: ") + error);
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
    } else if (action == QLatin1String("vximport")) {
        actAs(args.at(7));
        return importOrders(partnerImport);
    } else if (action == QLatin1String("firstadmin")) {
        done = TB::User::createFirstAdministrator(TB::mainDatabase(), args.at(7), args.value(8), args.value(8), error);
    } else {
        return finish(2, QStringLiteral("setup: unknown action ") + action);
    }
    TB::mainDbConnection.close();
    return done ? finish(0, QStringLiteral("ok")) : finish(1, QStringLiteral("refused: ") + error);
}

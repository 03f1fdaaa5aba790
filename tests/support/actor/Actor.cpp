// A second workstation for the tests: opens the database named in its arguments, says "ready",
// waits for a line on its input (sent to every workstation at once) and then does one thing to
// the users, as the program would.
//
//   tst_actor DRIVER HOST PORT DATABASE USER ACTION ARGS...
//   ACTION: delete ACTOR TARGET | demote ACTOR TARGET | firstadmin NAME PASSWORD
// The database password comes in the environment (TB_ACTOR_PASSWORD), not on the command line.
//
// Prints "ok" (exit 0), "refused: <text>" (exit 1) or "setup: <text>" (exit 2).
#include "TB/app/Wiring.h"
#include "TB/foundation/ChoiceLists.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Settings.h"
#include "TB/shell/User.h"

#include <QCoreApplication>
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
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    const QStringList args = app.arguments();
    if (args.size() < 8)
        return finish(2, QStringLiteral("setup: too few arguments"));
    TB::wireLayers();
    TB::initUserRightNames();
    QString error;
    if (!TB::mainDbConnection.open(args.at(1), args.at(2), args.at(3).toInt(), args.at(4), args.at(5),
                                   qEnvironmentVariable("TB_ACTOR_PASSWORD"), QStringLiteral("QtTallowbridge"), error))
        return finish(2, QStringLiteral("setup: ") + error);
    if (!TB::settings.loadFromDB(TB::mainDatabase(), error))
        return finish(2, QStringLiteral("setup: ") + error);

    const QString action = args.at(6);
    const auto actAs = [](const QString& id) {
        TB::currentUser = TB::User(id, QString(), QString(), TB::User::RIGHT_ADMIN);
        TB::currentUserId = id;
    };
    // Everything is ready: the workstations act when they are all released together.
    finish(0, QStringLiteral("ready"));
    char go[16];
    if (!std::fgets(go, sizeof go, stdin))
        return finish(2, QStringLiteral("setup: never released"));
    bool done = false;
    if (action == QLatin1String("delete")) {
        actAs(args.at(7));
        TB::User target(args.value(8), QString(), QString(), QString());
        done = target.deleteFromDB(TB::mainDatabase(), error);
    } else if (action == QLatin1String("demote")) {
        actAs(args.at(7));
        TB::User target(args.value(8), QString(), QString(), TB::User::RIGHT_QUERY);
        done = target.saveToDB(TB::mainDatabase(), args.at(7), error);
    } else if (action == QLatin1String("firstadmin")) {
        done = TB::User::createFirstAdministrator(TB::mainDatabase(), args.at(7), args.value(8), args.value(8), error);
    } else {
        return finish(2, QStringLiteral("setup: unknown action ") + action);
    }
    TB::mainDbConnection.close();
    return done ? finish(0, QStringLiteral("ok")) : finish(1, QStringLiteral("refused: ") + error);
}

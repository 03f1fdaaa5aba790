// Start-up of the program to its painted main window against a bare program (bench_startup_bare:
// QApplication, the same SQLite file opened and queried, a QMainWindow of the same size painted)
// that shows the text of the program's first window in the same fonts (its menus, the status
// bar's labels, the banner and its address: every font a window shows costs the font system as
// much in any program), and, for comparison only, against the bare window without text. All are
// spawned as new processes, in turn, on the same home folder and platform plugin; each is timed
// from its spawn to its "painted" line on the logging category tallowbridge.startup, and the
// program also to its "finished" line, when the work it leaves for after the paint is done. The
// first start (template copy, new key file) is reported apart.
// With --against, another build of the program (one without a step of its start, or a copy of the
// same build for the method's own spread) is started in the same rounds, for paired figures.
// Run it pinned, as the figures are meant:
// taskset -c 2,3 bench_startup [--short] [rounds] [--against OTHER_PROGRAM]
#include "ShortMode.h"
#include "TB/foundation/Version.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sched.h>

namespace {

const QByteArray paintedLine = "The main window is painted";
const QByteArray finishedLine = "Start-up finished";

struct Run
{
    double painted = -1;
    double finished = -1;
};

// Spawns the program, waits for the lines wanted and stops it.
Run runOnce(const QString& program, const QStringList& arguments, const QString& home, bool waitForFinished)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tallowbridge.startup.debug=true"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    Run run;
    QByteArray output;
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    while (run.painted < 0 || (waitForFinished && run.finished < 0)) {
        if (!process.canReadLine() && !process.waitForReadyRead(60000))
            break;
        while (process.canReadLine()) {
            const QByteArray line = process.readLine();
            output += line;
            if (run.painted < 0 && line.contains(paintedLine))
                run.painted = timer.nsecsElapsed() / 1e6;
            if (run.finished < 0 && line.contains(finishedLine))
                run.finished = timer.nsecsElapsed() / 1e6;
        }
    }
    if (run.painted < 0 || (waitForFinished && run.finished < 0))
        std::fprintf(stderr, "%s gave no painted line:\n%s\n", qPrintable(program), output.constData());
    process.kill();
    process.waitForFinished();
    return run;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

void printSeries(const char* name, QList<double> values, const char* unit)
{
    std::sort(values.begin(), values.end());
    std::printf("%-34s median %8.3f %s (min %.3f, max %.3f, %lld runs)\n", name, median(values), unit, values.first(),
                values.last(), static_cast<long long>(values.size()));
}

QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray("unknown");
}

int coresAllowed()
{
    cpu_set_t set;
    return sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : -1;
}

} // namespace

int main(int argc, char** argv)
{
    const bool shortMode = Bench::takeShortMode(argc, argv);
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    QString other;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--against")); at >= 0 && at + 1 < arguments.size()) {
        other = arguments.at(at + 1);
        arguments.remove(at, 2);
    }
    const int rounds = shortMode ? 1 : !arguments.isEmpty() ? std::max(1, arguments.first().toInt()) : 21;
    const QString bin = QCoreApplication::applicationDirPath();
    const QString program = bin + QStringLiteral("/tallowbridge");
    const QString bare = bin + QStringLiteral("/bench_startup_bare");

    QTemporaryDir home;
    const QString settingsDir = home.path() + QStringLiteral("/.tallowbridge/");
    const QString database = settingsDir + TB::sqliteTemplateName();
    QDir().mkpath(settingsDir);
    QFile::setPermissions(settingsDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    {
        // What the connection dialog of a first start writes for the SQLite file of the user.
        QSettings ini(settingsDir + QStringLiteral("qttallow.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Database/Type"), QStringLiteral("QSQLITE"));
        ini.setValue(QStringLiteral("Database/Name"), database);
    }

    std::printf("cores allowed %d, load average before: %s\n", coresAllowed(), loadAverage().constData());
    const Run first = runOnce(program, {}, home.path(), true);
    if (first.painted < 0 || !QFile::exists(database))
        return 1;
    std::printf("%-34s painted %8.3f ms, finished %8.3f ms\n", "first start (template copied)", first.painted, first.finished);

    QList<double> programPainted, programFinished, barePainted, textPainted, ratios, textRatios, otherPainted, otherRatios;
    const int runners = other.isEmpty() ? 3 : 4;
    int otherSlower = 0;
    for (int i = 0; i < rounds; ++i) {
        // The order turns round each time, so that none always follows the same one.
        Run own, base, withText, against;
        for (int step = 0; step < runners; ++step) {
            switch ((i + step) % runners) {
            case 0:
                own = runOnce(program, {}, home.path(), true);
                break;
            case 1:
                base = runOnce(bare, {database}, home.path(), false);
                break;
            case 2:
                withText = runOnce(bare, {database, QStringLiteral("--text")}, home.path(), false);
                break;
            default:
                against = runOnce(other, {}, home.path(), false);
            }
        }
        if (own.painted < 0 || base.painted < 0 || withText.painted < 0 || (runners == 4 && against.painted < 0))
            return 1;
        if (runners == 4) {
            otherPainted << against.painted;
            otherRatios << against.painted / own.painted;
            otherSlower += against.painted > own.painted ? 1 : 0;
        }
        programPainted << own.painted;
        programFinished << own.finished;
        barePainted << base.painted;
        textPainted << withText.painted;
        ratios << own.painted / base.painted;
        textRatios << own.painted / withText.painted;
    }
    printSeries("program, to the painted window", programPainted, "ms");
    printSeries("program, to the finished start-up", programFinished, "ms");
    printSeries("bare window with text, painted", textPainted, "ms");
    printSeries("bare window, to the painted window", barePainted, "ms");
    // The goal is against the window with the program's text: what the program adds beyond what
    // its window shows.
    const double goal = 1.1;
    const double ratio = median(programPainted) / median(textPainted);
    printSeries("ratio to the window with text", textRatios, "x");
    std::printf("%-34s %8.3f x (goal <= %.1f)%s\n", "ratio of the medians, with text", ratio, goal,
                ratio <= goal ? "" : "  OVER");
    printSeries("ratio to the bare window, each run", ratios, "x");
    std::printf("%-34s %8.3f x\n", "ratio of the medians, without text", median(programPainted) / median(barePainted));
    if (!other.isEmpty()) {
        printSeries("other build, to the painted window", otherPainted, "ms");
        printSeries("other build / program, each round", otherRatios, "x");
        std::printf("%-34s %d of %d rounds\n", "other build slower in", otherSlower, rounds);
    }
    std::printf("load average after: %s\n", loadAverage().constData());
    return 0;
}

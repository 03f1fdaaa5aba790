// A user's morning and the memory it leaves: the document lists on 100,000 invoices opened and
// closed 20 times, the editor opened on an invoice 50 times and 20 PDFs written, in between one
// another, and the resident size at the end; with each step that the program's start takes (the
// font thread) against the same morning without it. A step is worth keeping
// only where its morning stays within 1.1 of the morning without it. Each morning runs in a
// process of its own, this program started again on the database it seeded, with and without
// the step in turn; per figure the median and the range (min - max) of the rounds.
// Usage: taskset -c 2,3 bench_morning [--short] [rounds]
#include "TestSupport.h"

#include "DocumentFixture.h"
#include "InvoiceSeed.h"
#include "Measures.h"
#include "PrintFixture.h"
#include "ShortMode.h"
#include "TB/app/FontWarmUp.h"
#include "TB/document/Document.h"
#include "TB/editor/gui/DocumentEditorDlg.h"
#include "TB/foundation/DBConnection.h"
#include "TB/issuing/OutputFiles.h"
#include "TB/lists/gui/DocumentListsDlg.h"
#include "TB/masterdata/Vat.h"
#include "TB/printing/DocumentFormats.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// A step of the program's start: begun first thing in main, before the application object, and
// told when that exists, as the program's main does.
struct Step
{
    const char* name;
    void (*begin)();
    void (*applicationMade)();
    void (*end)();
};

std::unique_ptr<TB::FontWarmUp> fonts;

const Step steps[] = {{"font thread", [] { fonts = std::make_unique<TB::FontWarmUp>(); },
                       [] {
                           fonts->applicationMade();
                           fonts->waitForFontList();
                       },
                       [] { fonts.reset(); }}};
const char* const withoutSteps = "none";

const Step* stepNamed(const char* name)
{
    for (const Step& step : steps)
        if (std::strcmp(step.name, name) == 0)
            return &step;
    return nullptr;
}

// How much of a morning.
struct Morning
{
    int invoices = 100000;
    int lists = 20;
    int editors = 50;
    int pdfs = 20;
};

// The lists window opened on the invoices to its first painted page, then closed.
bool openAndCloseLists()
{
    QMdiArea area;
    auto* window = new TB::DocumentListsDlg;
    area.addSubWindow(window);
    area.resize(1280, 700);
    area.show();
    window->showMaximized();
    area.setActiveSubWindow(window);
    QElapsedTimer waited;
    waited.start();
    while (!window->tvClosedInvoices->model()) {
        if (waited.elapsed() > 600000) {
            std::fprintf(stderr, "the lists showed no invoices\n");
            return false;
        }
        QApplication::processEvents();
    }
    window->tvClosedInvoices->viewport()->repaint();
    QApplication::processEvents();
    return true;
}

// The editor opened on the invoice as the program opens it from its lists, shown, then closed.
bool openAndCloseEditor(int invoiceId)
{
    std::unique_ptr<TB::DocumentEditorDlg> editor(
        TB::DocumentEditorDlg::open(TB::Document::Invoice, TB::Document::Normal, nullptr, nullptr, true));
    if (!editor->loadDocument(invoiceId, false, TB::Document::Invoice)) {
        std::fprintf(stderr, "the editor did not open the invoice\n");
        return false;
    }
    editor->show();
    QApplication::processEvents();
    return true;
}

bool writePdf(int invoiceId, const QString& folder, int index)
{
    TB::Document document;
    QString error;
    QString name = QDir(folder).filePath(QStringLiteral("morning-%1.pdf").arg(index));
    if (!document.loadFromDB(invoiceId, true, true, TB::mainDatabase(), error) ||
        !TB::OutputFiles::exportPdf(document, name, 1, error)) {
        std::fprintf(stderr, "PDF: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

// One morning in this process, on the database the first run seeded; prints the resident size
// and its peak at the end, in MB.
int morning(const QStringList& arguments)
{
    const QString database = arguments.at(3);
    const int invoiceId = arguments.at(4).toInt();
    const int lists = arguments.at(5).toInt();
    const int editors = arguments.at(6).toInt();
    const int pdfs = arguments.at(7).toInt();
    resetGlobals();
    Docs::setUpCompany();
    QString error;
    if (!TB::mainDbConnection.open(QStringLiteral("QSQLITE"), QString(), 0, database, QString(), QString(),
                                   QStringLiteral("QtTallowbridge"), error) ||
        !TB::reloadVatList(TB::mainDatabase(), error)) {
        std::fprintf(stderr, "morning: %s\n", qPrintable(error));
        return 1;
    }
    TB::Document::initTypeNames();
    TB::DocumentFormats::registerBuiltIn();
    QTemporaryDir folder;
    // The editors and PDFs spread over the lists' openings, as they come in a working morning.
    int editorsDone = 0;
    int pdfsDone = 0;
    for (int list = 0; list < lists; ++list) {
        if (!openAndCloseLists())
            return 1;
        for (; editorsDone < editors * (list + 1) / lists; ++editorsDone)
            if (!openAndCloseEditor(invoiceId))
                return 1;
        for (; pdfsDone < pdfs * (list + 1) / lists; ++pdfsDone)
            if (!writePdf(invoiceId, folder.path(), pdfsDone))
                return 1;
    }
    TB::DocumentEditorDlg::dropSpare();
    QApplication::processEvents();
    std::printf("%.1f %.1f\n", Bench::statusMegabytes("VmRSS:"), Bench::statusMegabytes("VmHWM:"));
    Docs::tearDown();
    return 0;
}

struct Resident
{
    double end = -1;
    double peak = -1;
};

Resident morningAlone(const char* step, const QString& database, int invoiceId, const Morning& size)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--morning"), QString::fromLatin1(step), database, QString::number(invoiceId),
                   QString::number(size.lists), QString::number(size.editors), QString::number(size.pdfs)});
    Resident resident;
    if (!process.waitForFinished(3600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "the morning %s was not measured\n", step);
        process.kill();
        process.waitForFinished();
        return resident;
    }
    const QList<QByteArray> figures = process.readAllStandardOutput().trimmed().split(' ');
    if (figures.size() == 2) {
        resident.end = figures.at(0).toDouble();
        resident.peak = figures.at(1).toDouble();
    }
    return resident;
}

QString spread(const Bench::Series& series)
{
    return QStringLiteral("%1 MB (%2-%3)")
        .arg(series.median(), 0, 'f', 1)
        .arg(series.min(), 0, 'f', 1)
        .arg(series.max(), 0, 'f', 1);
}

} // namespace

int main(int argc, char** argv)
{
    // A morning begins its step before anything else of the process, as the program's start does.
    const Step* step = argc > 2 && std::strcmp(argv[1], "--morning") == 0 ? stepNamed(argv[2]) : nullptr;
    if (step)
        step->begin();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool shortMode = Bench::takeShortMode(argc, argv);
    QApplication app(argc, argv);
    if (step)
        step->applicationMade();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    const QStringList arguments = app.arguments();
    if (arguments.size() > 7 && arguments.at(1) == QLatin1String("--morning")) {
        const int result = morning(arguments);
        if (step)
            step->end();
        return result;
    }

    const int rounds = shortMode ? 1 : argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    Morning size;
    if (shortMode)
        size = {200, 2, 3, 2};
    resetGlobals();
    if (!Print::open()) {
        std::fprintf(stderr, "no SQLite database\n");
        return 1;
    }
    QElapsedTimer seeding;
    seeding.start();
    if (!Bench::seedInvoices(size.invoices)) {
        Print::close();
        return 1;
    }
    const QString database = TB::mainDatabase().databaseName();
    const int invoiceId = Docs::value(QStringLiteral("SELECT MIN(FAZONOSITO) FROM TBIZONYLATFEJ")).toInt();
    std::printf("%d invoices seeded in %.1f s; a morning: the lists opened and closed %d times, the editor opened %d "
                "times, %d PDFs; %d rounds, each step in turn with a morning without it\n",
                size.invoices, seeding.elapsed() / 1000.0, size.lists, size.editors, size.pdfs, rounds);
    std::printf("load average before: %s\n", qPrintable(Bench::loadAverage()));
    bool measured = true;
    for (const Step& made : steps) {
        Bench::Series with, without, withPeak, withoutPeak, ratios;
        for (int round = 0; round < rounds && measured; ++round) {
            // The order turns round each time, so that neither always meets the same machine.
            const bool stepFirst = round % 2 == 0;
            const Resident first = morningAlone(stepFirst ? made.name : withoutSteps, database, invoiceId, size);
            const Resident second = morningAlone(stepFirst ? withoutSteps : made.name, database, invoiceId, size);
            const Resident& stepped = stepFirst ? first : second;
            const Resident& plain = stepFirst ? second : first;
            measured = stepped.end > 0 && plain.end > 0;
            with.values << stepped.end;
            without.values << plain.end;
            withPeak.values << stepped.peak;
            withoutPeak.values << plain.peak;
            ratios.values << stepped.end / plain.end;
        }
        if (!measured)
            break;
        std::printf("%s: resident at the end %s, without it %s, ratio %.3f (%.3f-%.3f, goal <= 1.1)%s; peak %s, "
                    "without it %s\n",
                    made.name, qPrintable(spread(with)), qPrintable(spread(without)), ratios.median(), ratios.min(), ratios.max(),
                    ratios.median() <= 1.1 ? "" : "  OVER", qPrintable(spread(withPeak)), qPrintable(spread(withoutPeak)));
    }
    std::printf("load average after: %s\n", qPrintable(Bench::loadAverage()));
    Print::close();
    return measured ? 0 : 1;
}

// Opening a stored 100-line invoice in the editor against loading it through the document model
// alone, the bare baseline: as the program opens it from its lists (the window's widgets built
// ahead while the program was idle, the data read at the opening; the window closed apart), and
// with the window built anew and torn down, as the first editor of a kind is. Each opening
// alternates with its own model load within every round, so that both meet the same machine; per
// figure the median and the range (min - max) of the rounds, and the ratio as the median of the
// rounds' own ratios. Measured with 1,000 and with 50,000 partners stored, on SQLite and on
// PostgreSQL when scripts/dbservers.sh runs (TB_PSQL_*). Beside it: the empty editor, the first
// open after another workstation changed a partner (as the program opens it, that partner alone
// read again into the shared customer list), Qt's building of the bare form (the floor under every
// window built anew) and typing a quantity into the grid. Each ratio is printed with its goal;
// OVER marks a median past it.
// Run pinned (taskset -c 2,3) with QT_QPA_PLATFORM=offscreen. Usage: bench_editor [--short] [rounds]

#include "TestSupport.h"

#include "DocumentFixture.h"
#include "Measures.h"
#include "SharedDatabases.h"
#include "ShortMode.h"
#include "TB/document/Document.h"
#include "TB/editor/DocumentItemListTableModel.h"
#include "TB/editor/gui/DocumentEditorDlg.h"
#include "TB/foundation/DBConnection.h"
#include "TB/issuing/Issuer.h"
#include "TB/masterdata/Vat.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMdiSubWindow>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

int rounds = 21;
// The partners stored for the first measure, then for the second.
int fewPartners = 1000;
int manyPartners = 50000;
// Seconds past the stamp of the stored rows that the next change elsewhere carries.
int laterStamp = 0;
constexpr int lineCount = 100;

struct Series : Bench::Series
{
    QString text(const char* unit = " ms") const
    {
        return QStringLiteral("%1%4 (range %2 - %3)")
            .arg(median(), 8, 'f', 3)
            .arg(min(), 0, 'f', 3)
            .arg(max(), 0, 'f', 3)
            .arg(QLatin1String(unit));
    }
};

// "  OVER" where the median is past the goal.
const char* over(const Series& series, double goal) { return series.median() <= goal ? "" : "  OVER"; }

double timeMs(const std::function<bool()>& run, bool& ok)
{
    QElapsedTimer timer;
    timer.start();
    ok = run() && ok;
    return timer.nsecsElapsed() / 1e6;
}

using Bench::loadAverage;

// Partners stored in one transaction, every third one a supplier.
bool storePartners(int from, int to)
{
    QSqlDatabase& db = TB::mainDatabase();
    if (!db.transaction())
        return false;
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO TPARTNEREK (FNEV, FTIPUS, FORSZAGKOD, FIRSZ, FTELEPULES, FADOSZAM, FIDO) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (int i = from; i < to; ++i) {
        insert.addBindValue(QStringLiteral("Partner %1 Kft.").arg(to - i, 5, 10, QLatin1Char('0')));
        insert.addBindValue(i % 3);
        insert.addBindValue(QStringLiteral("HU"));
        insert.addBindValue(QStringLiteral("4025"));
        insert.addBindValue(QStringLiteral("Debrecen"));
        insert.addBindValue(QStringLiteral("87654321-1-09"));
        insert.addBindValue(SharedDatabases::stampTime());
        if (!insert.exec()) {
            std::printf("  storing partners: %s\n", qPrintable(insert.lastError().text()));
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

bool opensInvoice(int id)
{
    TB::DocumentEditorDlg editor(TB::Document::Invoice, TB::Document::Normal, nullptr);
    return editor.loadDocument(id, false, TB::Document::Invoice) && editor.cboCustomer->count() > 0;
}

// As the program opens an invoice from its lists: through open(), which takes the window whose
// widgets were built ahead while the program was idle. The window is closed apart.
std::unique_ptr<TB::DocumentEditorDlg> openedEditor;
bool opensPrepared(int id)
{
    openedEditor.reset(TB::DocumentEditorDlg::open(TB::Document::Invoice, TB::Document::Normal, nullptr, nullptr, true));
    return openedEditor->loadDocument(id, false, TB::Document::Invoice) && openedEditor->cboCustomer->count() > 0;
}

bool measure(int id, int partners)
{
    bool ok = true;
    const auto model = [id] {
        TB::Document document;
        QString text;
        return document.loadFromDB(id, true, true, TB::mainDatabase(), text);
    };
    opensInvoice(id); // the shared customer list read once, as by the first editor of the day
    Series bare, opened, ratio, empty, form, changedBare, changed, changedRatio, prepared, preparedRatio, closing;
    const QString loadBefore = loadAverage();
    for (int round = 0; round < rounds; ++round) {
        const double b = timeMs(model, ok);
        const double o = timeMs([id] { return opensInvoice(id); }, ok);
        bare.values << b;
        opened.values << o;
        ratio.values << o / b;
        // The idle time between two opens builds the next window; then the user opens it.
        TB::DocumentEditorDlg::prepareSpare();
        // Its own model load beside it, first in every other round.
        double b2 = 0;
        if (round % 2 == 0)
            b2 = timeMs(model, ok);
        const double p = timeMs([id] { return opensPrepared(id); }, ok);
        if (round % 2 != 0)
            b2 = timeMs(model, ok);
        prepared.values << p;
        preparedRatio.values << p / b2;
        closing.values << timeMs(
            [] {
                openedEditor.reset();
                return true;
            },
            ok);
        empty.values << timeMs(
            [] {
                TB::DocumentEditorDlg editor(TB::Document::Invoice, TB::Document::Normal, nullptr);
                return editor.cboCustomer->count() > 0;
            },
            ok);
        // The floor under the window: Qt building the same form with no data.
        form.values << timeMs(
            [] {
                QMdiSubWindow window;
                auto* central = new QWidget(&window);
                Ui_DocumentEditorDlg ui;
                ui.setupUi(central);
                window.setWidget(central);
                return true;
            },
            ok);
        // Another workstation renames a partner: its stamp is later than any before.
        ok = SharedDatabases::exec(QStringLiteral("UPDATE TPARTNEREK SET FNEV = ?, FIDO = ? WHERE FAZONOSITO = ?"),
                                   {QStringLiteral("Partner %1 Kft.").arg(round),
                                    SharedDatabases::stampTime().addSecs(++laterStamp),
                                    SharedDatabases::value(QStringLiteral("SELECT MAX(FAZONOSITO) FROM TPARTNEREK"))}) &&
             ok;
        // Opened as the program opens it: its window built ahead while idle, the choices read at
        // the opening.
        TB::DocumentEditorDlg::prepareSpare();
        const double cb = timeMs(model, ok);
        const double c = timeMs([id] { return opensPrepared(id); }, ok);
        openedEditor.reset();
        changedBare.values << cb;
        changed.values << c;
        changedRatio.values << c / cb;
    }
    std::printf("  %d partners, %d alternating rounds, load average %s before, %s after\n", partners, rounds,
                qPrintable(loadBefore), qPrintable(loadAverage()));
    std::printf("    model load (bare)          %s\n", qPrintable(bare.text()));
    std::printf("    editor opening the invoice, its window built ahead while idle (as the program opens it)\n"
                "                               %s\n",
                qPrintable(prepared.text()));
    std::printf("    ratio editor / model       %s   goal <= 2%s\n", qPrintable(preparedRatio.text("x")), over(preparedRatio, 2));
    std::printf("    editor built anew and opening the invoice, with its teardown (the first of a kind)\n"
                "                               %s, ratio %s\n",
                qPrintable(opened.text()), qPrintable(ratio.text("x")));
    std::printf("    closing the opened editor  %s\n", qPrintable(closing.text()));
    std::printf("    empty editor window        %s\n", qPrintable(empty.text()));
    std::printf("    of it Qt's form alone      %s\n", qPrintable(form.text()));
    // A partner changed elsewhere costs what the change is, not a read of every partner: the
    // opening stays within the goal of any other.
    std::printf("    first open after a partner changed elsewhere, its window built ahead while idle\n"
                "                               %s\n"
                "    ratio to the model load    %s   goal <= 2%s\n",
                qPrintable(changed.text()), qPrintable(changedRatio.text("x")), over(changedRatio, 2));
    return ok;
}

bool benchmark(const QString& driver)
{
    QString skip, failure;
    auto database = TestDatabase::make(driver, TestDatabase::State::Current, skip, failure);
    if (!database) {
        std::printf("%s: %s\n", qPrintable(driver),
                    qPrintable(failure.isEmpty() ? QStringLiteral("skipped (") + skip + QLatin1Char(')') : failure));
        return failure.isEmpty();
    }
    QString error;
    // An invoice is issued with the company and what it points at as stored.
    const int standardRate = Docs::storePointedAt();
    if (standardRate <= 0 || !storeSettings(TB::settings)) {
        std::printf("%s: the VAT rates or the company's settings cannot be stored\n", qPrintable(driver));
        return false;
    }
    if (!storePartners(0, fewPartners)) {
        std::printf("%s: the partners cannot be stored\n", qPrintable(driver));
        return false;
    }
    // Issued to one of the stored buyers, as an invoice is: the editor finds it by its id.
    TB::Document invoice = Docs::invoice(lineCount);
    QSqlQuery buyer(TB::mainDatabase());
    if (!buyer.exec(QStringLiteral("SELECT FAZONOSITO, FNEV FROM TPARTNEREK WHERE FAZONOSITO = "
                                   "(SELECT MIN(FAZONOSITO) FROM TPARTNEREK WHERE FTIPUS <> 1)")) ||
        !buyer.next()) {
        std::printf("%s: no stored buyer\n", qPrintable(driver));
        return false;
    }
    invoice.customer().id = buyer.value(0).toInt();
    invoice.customer().name = buyer.value(1).toString();
    buyer.finish();
    for (TB::DocumentItem& line : invoice.items())
        line.vat().setId(standardRate);
    if (!TB::Issuer::save(invoice, {false, false, false}, TB::mainDatabase(), error)) {
        std::printf("%s: %s\n", qPrintable(driver), qPrintable(error));
        return false;
    }
    const int id = invoice.getId();
    std::printf("%s, an invoice of %d lines\n", qPrintable(driver), lineCount);
    bool ok = measure(id, fewPartners);
    ok = ok && storePartners(fewPartners, manyPartners) && measure(id, manyPartners);

    TB::DocumentEditorDlg editor(TB::Document::Invoice, TB::Document::Normal, nullptr);
    editor.loadDocument(id, true, TB::Document::Invoice);
    TB::DocumentItemListTableModel* grid = editor.gridModel();
    int quantity = 1;
    Series typing;
    for (int round = 0; round < rounds; ++round)
        typing.values << timeMs(
            [&] {
                return grid->setData(grid->index(lineCount / 2, TB::DocumentItemListTableModel::Amount),
                                     double(++quantity % 7 + 1));
            },
            ok);
    std::printf("  typing a quantity            %s (line and totals, no database read)\n", qPrintable(typing.text()));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    const bool shortMode = Bench::takeShortMode(argc, argv);
    QApplication app(argc, argv);
    if (shortMode) {
        rounds = 1;
        fewPartners = 10;
        manyPartners = 100;
    } else if (argc > 1) {
        rounds = qMax(1, QString::fromLocal8Bit(argv[1]).toInt());
    }
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    resetGlobals();
    Docs::setUpCompany();
    MessageRecorder quiet;
    bool good = true;
    for (const QString& driver : {QStringLiteral("QSQLITE"), QStringLiteral("QPSQL")})
        good = benchmark(driver) && good;
    Docs::tearDown();
    return good ? 0 : 1;
}

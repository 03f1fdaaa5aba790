// Opening a stored 100-line invoice in the editor against loading it through the model alone,
// and typing a quantity into that grid (line and totals recomputed, no database read). Beside
// them: what Qt's building of the bare form costs, and the window over 1000 partners, empty and
// opening the invoice.
// Run with QT_QPA_PLATFORM=offscreen; SQLite, and PostgreSQL when scripts/dbservers.sh runs.

#include "TestSupport.h"

#include "DocumentFixture.h"
#include "SharedDatabases.h"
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
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int rounds = 15;
constexpr int lineCount = 100;
constexpr int partnerCount = 1000;

double medianMs(const std::function<bool()>& run)
{
    QList<double> times;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        if (!run())
            return -1;
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

bool benchmark(const QString& driver)
{
    QString skip, failure;
    auto database = TestDatabase::make(driver, TestDatabase::State::Current, skip, failure);
    if (!database) {
        std::printf("%s: %s\n", qPrintable(driver), qPrintable(failure.isEmpty() ? skip : failure));
        return failure.isEmpty();
    }
    QString error;
    TB::reloadVatList(TB::mainDatabase(), error);
    TB::Document invoice = Docs::invoice(lineCount);
    if (!TB::Issuer::save(invoice, {false, false, false}, TB::mainDatabase(), error)) {
        std::printf("%s: %s\n", qPrintable(driver), qPrintable(error));
        return false;
    }
    const int id = invoice.getId();
    const double model = medianMs([&] {
        TB::Document document;
        QString text;
        return document.loadFromDB(id, true, true, TB::mainDatabase(), text);
    });
    // The window itself (lists, form) is built once per editor whatever it opens: measured apart.
    const double window = medianMs([&] {
        TB::DocumentEditorDlg editor(TB::Document::Invoice, TB::Document::Normal, nullptr);
        return true;
    });
    const double opened = medianMs([&] {
        TB::DocumentEditorDlg editor(TB::Document::Invoice, TB::Document::Normal, nullptr);
        return editor.loadDocument(id, false, TB::Document::Invoice);
    });
    TB::DocumentEditorDlg editor(TB::Document::Invoice, TB::Document::Normal, nullptr);
    editor.loadDocument(id, true, TB::Document::Invoice);
    TB::DocumentItemListTableModel* grid = editor.gridModel();
    int quantity = 1;
    const double typing = medianMs([&] {
        return grid->setData(grid->index(lineCount / 2, TB::DocumentItemListTableModel::Amount), double(++quantity % 7 + 1));
    });
    // Beside the measure: Qt's own building of the same form with no data (the floor under the
    // window figure), and the window over a partner list of a realistic size.
    const double form = medianMs([] {
        QMdiSubWindow window;
        auto* central = new QWidget(&window);
        Ui_DocumentEditorDlg ui;
        ui.setupUi(central);
        window.setWidget(central);
        return true;
    });
    for (int i = 0; i < partnerCount; ++i)
        if (SharedDatabases::insert(QStringLiteral("TPARTNEREK"),
                                    {QStringLiteral("FNEV"), QStringLiteral("FTIPUS"), QStringLiteral("FORSZAGKOD"),
                                     QStringLiteral("FIRSZ"), QStringLiteral("FTELEPULES"), QStringLiteral("FADOSZAM")},
                                    {QStringLiteral("Partner %1 Kft.").arg(partnerCount - i, 4, 10, QLatin1Char('0')), i % 3,
                                     QStringLiteral("HU"), QStringLiteral("4025"), QStringLiteral("Debrecen"),
                                     QStringLiteral("87654321-1-09")}) < 1)
            return false;
    const double withPartners = medianMs([&] {
        TB::DocumentEditorDlg editor(TB::Document::Invoice, TB::Document::Normal, nullptr);
        return editor.cboCustomer->count() > 0;
    });
    const double openedWithPartners = medianMs([&] {
        TB::DocumentEditorDlg editor(TB::Document::Invoice, TB::Document::Normal, nullptr);
        return editor.loadDocument(id, false, TB::Document::Invoice);
    });
    std::printf("%s (median of %d runs, %d lines)\n", qPrintable(driver), rounds, lineCount);
    std::printf("  model load                 %8.3f ms\n", model);
    std::printf("  empty editor window        %8.3f ms   of it Qt's form alone %8.3f ms\n", window, form);
    std::printf("  editor opening the invoice %8.3f ms   ratio to model %5.2f (limit 2.0)   load part %8.3f ms (%4.2f)\n", opened,
                opened / model, opened - window, (opened - window) / model);
    std::printf("  typing a quantity          %8.3f ms (line and totals, no database read)\n", typing);
    std::printf("  empty editor window        %8.3f ms with %d partners\n", withPartners, partnerCount);
    std::printf("  editor opening the invoice %8.3f ms with %d partners\n", openedWithPartners, partnerCount);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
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

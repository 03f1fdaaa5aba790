/*
 * Tests how a search panel exports its result table to CSV and HTML, together with the column
 * chooser and the file dialog that the export goes through. No dialog waits for a user: each test
 * puts a lambda into the runChooser or saveFile seam, and that lambda plays the user's answer.
 * Tests then either call toCsv() and toHtml() and compare the text, or go through onClickExport()
 * and check the files on disk and the recorded messages. init() and cleanup() surround every test
 * and data row, giving each an empty settings store and taking the seams out again.
 */
#include "TestRegistry.h"
#include "TestSupport.h"

#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/listframework/gui/FileExportDialog.h"
#include "TB/listframework/gui/ListboxDlg.h"
#include "TB/listframework/gui/SearchWidget.h"

#include <QFile>
#include <QListWidgetItem>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// A panel with two conditions and a result table of the given rows (name, note, amount).
class SamplePanel : public TB::SearchWidget
{
public:
    // Called here because a virtual call made in the base constructor would not yet reach the
    // initProperties() below.
    SamplePanel() { setupProperties(); }

protected:
    void initProperties() override
    {
        properties.clear();
        properties << new TB::SearchWidgetProperty(0, QVariant(), QStringLiteral("Name"), QString(),
                                                   QStringLiteral("Part of the name"), nullptr);
        // The angle brackets are deliberate: html() looks for this text as &lt;year&gt;.
        properties << new TB::SearchWidgetProperty(0, QVariant(), QStringLiteral("Year"), QString(), QStringLiteral("<year>"),
                                                   nullptr);
    }
};

// Each cell tests one export rule: padding that must be trimmed, a leading "=" and a semicolon
// that need guarding and quoting, and an amount whose shown text differs from its value. The
// amount text is the same in every row while the value grows, 1234.5 then 2469, so CSV output
// reveals which of the two was used.
void fill(TB::SearchWidget& panel, int rows)
{
    panel.twResult->setColumnCount(3);
    panel.setResultHeaderLabels({QStringLiteral("A"), QStringLiteral(" B "), QStringLiteral("C")});
    panel.initResultRows(rows);
    for (int row = 0; row < rows; ++row) {
        panel.setResultItem(row, 0, QStringLiteral("  name %1 ").arg(row));
        panel.setResultItem(row, 1, QStringLiteral("=note;%1").arg(row));
        panel.setResultItem(row, 2, QStringLiteral("1 234,5"), 1234.5 * (row + 1));
    }
}

// The marker keeps a file that cannot be opened distinct from an empty one.
QByteArray readExport(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}

// The search panel's export, and the two small dialogs it uses.
class SearchExportTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> environment;
    std::unique_ptr<QSettings> ini;
    // Lives as long as the test object, so files in it outlast a single test.
    QTemporaryDir dir;

private Q_SLOTS:
    void init()
    {
        environment = std::make_unique<TestEnvironment>();
        ini = std::make_unique<QSettings>(dir.filePath(QStringLiteral("tb.ini")), QSettings::IniFormat);
        // The ini file has the same path in every test, so column choices stored by an earlier one
        // must be wiped.
        ini->clear();
        TB::settings.iniSettings = ini.get();
    }
    void cleanup()
    {
        // The lambdas capture locals of the test by reference, and those are gone once it returns.
        // Resetting here rather than in the tests also covers a failed QCOMPARE, which leaves the
        // test early.
        TB::resetSeam(&TB::Seams::runChooser);
        TB::resetSeam(&TB::Seams::saveFile);
        // The settings hold a raw pointer, so it is cleared before the object behind it is
        // destroyed.
        TB::settings.iniSettings = nullptr;
        ini.reset();
        environment.reset();
    }

    // Two cases look alike but differ: with no current entry the data is -1, while a current entry
    // that carries no data gives an invalid QVariant. Adding entries does not make one current.
    void chooserWithoutCurrentEntry()
    {
        TB::ListboxDlg chooser;
        QCOMPARE(chooser.currentIndex(), -1);
        QCOMPARE(chooser.currentData(), QVariant(-1));
        QCOMPARE(chooser.currentText(), QString());
        chooser.addDataItem(QStringLiteral("Invoice"), 1005);
        chooser.addItem(new QListWidgetItem(QStringLiteral("No data")));
        QCOMPARE(chooser.currentIndex(), -1);
        chooser.lwItems->setCurrentRow(0);
        QCOMPARE(chooser.currentData(), QVariant(1005));
        QCOMPARE(chooser.currentText(), QStringLiteral("Invoice"));
        chooser.lwItems->setCurrentRow(1);
        QVERIFY(!chooser.currentData().isValid());
        chooser.clear();
        QCOMPARE(chooser.currentIndex(), -1);
    }

    void exportDialogSuffix_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("csv") << "CSV Files (*.csv)"
                             << "csv";
        QTest::newRow("html") << "HTML Files (*.html *.htm)"
                              << "html";
        // Pins the match as case-sensitive: "*.CSV" is not taken for csv and ends up as html.
        QTest::newRow("capitals") << "CSV Files (*.CSV)"
                                  << "html";
    }
    void exportDialogSuffix()
    {
        QFETCH(QString, filter);
        QFETCH(QString, suffix);
        TB::FileExportDialog dialog;
        dialog.onFileDlgFilterSelected(filter);
        QCOMPARE(dialog.defaultSuffix(), suffix);
    }

    // The file each chosen name and filter ends in, and what the user is told.
    void exportByName_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("message");
        const QString csv = QStringLiteral("CSV Files (*.csv)");
        const QString html = QStringLiteral("HTML Files (*.html *.htm)");
        QTest::newRow("no row") << 0 << "out.csv" << csv << ""
                                << "Empty content";
        // A single row is still refused as empty, so tests that expect output fill two.
        QTest::newRow("one row") << 1 << "out.csv" << csv << ""
                                 << "Empty content";
        QTest::newRow("two rows") << 2 << "out.csv" << csv << "out.csv"
                                  << "";
        QTest::newRow("csv filter completes") << 2 << "out" << csv << "out.csv"
                                              << "";
        // An extension already in the name wins over the chosen filter, and its capitals are kept.
        QTest::newRow("capital HTML") << 2 << "out.HTML" << csv << "out.HTML"
                                      << "";
        // Refused even though the HTML filter itself lists *.htm.
        QTest::newRow("htm refused") << 2 << "out.htm" << html << ""
                                     << "Invalid file extension";
        // An empty name stands for a cancelled file dialog, which must pass without a message.
        QTest::newRow("cancelled") << 2 << "" << csv << ""
                                   << "";
    }
    void exportByName()
    {
        QFETCH(int, rows);
        QFETCH(QString, chosen);
        QFETCH(QString, filter);
        QFETCH(QString, written);
        QFETCH(QString, message);
        // A fresh directory for each row, so the listing at the end holds just what this export
        // wrote.
        QTemporaryDir out;
        TB::setSeam(&TB::Seams::runChooser, [](QDialog*) { return int(QDialog::Accepted); });
        // The chosen filter goes back through the last parameter, the name through the return
        // value.
        TB::setSeam(&TB::Seams::saveFile, [&](QWidget*, const QString&, const QString&, QString& selected) {
            selected = filter;
            return chosen.isEmpty() ? QString() : out.filePath(chosen);
        });
        MessageRecorder messages;
        SamplePanel panel;
        fill(panel, rows);
        panel.onClickExport();
        if (message.isEmpty()) {
            QCOMPARE(messages.all(), QString());
        } else {
            QVERIFY2(messages.contains(message), qPrintable(messages.all()));
            // Nothing to export, a name the export cannot write: refusals, told as warnings.
            QCOMPARE(messages.messages.size(), 1);
            QCOMPARE(messages.messages.first().kind, TB::MessageKind::Warning);
            QCOMPARE(messages.messages.first().title, QStringLiteral("Warning"));
        }
        // Comparing the whole listing also catches a stray file, such as one left behind by a
        // refused export.
        const QStringList files = QDir(out.path()).entryList(QDir::Files);
        QCOMPARE(files, written.isEmpty() ? QStringList() : QStringList{written});
    }

    // The first export offers every column; the choice is remembered per panel and offered again.
    void csvColumnsRemembered()
    {
        QList<QStringList> offered;
        // Index of the column the chooser unticks; -1 leaves the ticks as offered.
        int unticked = 1;
        TB::setSeam(&TB::Seams::runChooser, [&](QDialog* shown) {
            auto* dialog = qobject_cast<TB::ListboxDlg*>(shown);
            QStringList ticks;
            for (int i = 0; i < dialog->lwItems->count(); ++i)
                ticks << (dialog->lwItems->item(i)->checkState() == Qt::Checked ? QStringLiteral("x") : QStringLiteral("-"));
            offered << ticks;
            if (unticked >= 0)
                dialog->lwItems->item(unticked)->setCheckState(Qt::Unchecked);
            return int(QDialog::Accepted);
        });
        SamplePanel panel;
        panel.settingsName = QStringLiteral("DocumentSearch");
        fill(panel, 2);
        const QString first = panel.toCsv(panel.twResult, QLatin1Char(';'));
        // Column B is gone, names are trimmed, and amounts come from the values with two decimals:
        // 1234.5 * 2 gives 2469.00.
        QCOMPARE(first, QStringLiteral("A;C\r\nname 0;1234.50\r\nname 1;2469.00\r\n"));
        // The choice is stored as the header texts of the ticked columns, under the panel's
        // settingsName.
        QCOMPARE(ini->value(QStringLiteral("Export Columns/DocumentSearch")).toString(), QStringLiteral("A;C"));
        unticked = -1;
        panel.toCsv(panel.twResult, QLatin1Char(';'));
        // The second call starts from the stored choice, so B is offered unticked.
        QCOMPARE(offered, (QList<QStringList>{{"x", "x", "x"}, {"x", "-", "x"}}));
        QVERIFY(!ini->contains(QStringLiteral("Export Columns/default")));
    }

    // Escape goes on with the ticks as they stand and remembers nothing; no column writes no file.
    void csvColumnsRejected()
    {
        TB::setSeam(&TB::Seams::runChooser, [](QDialog* shown) {
            auto* dialog = qobject_cast<TB::ListboxDlg*>(shown);
            dialog->lwItems->item(0)->setCheckState(Qt::Unchecked);
            return int(QDialog::Rejected);
        });
        SamplePanel panel;
        fill(panel, 2);
        // A is left out although the chooser was rejected. "=note;0" gets an apostrophe in front,
        // so a spreadsheet does not read it as a formula, and quotes because it contains the
        // separator.
        QCOMPARE(panel.toCsv(panel.twResult, QLatin1Char(';')),
                 QStringLiteral("B;C\r\n\"'=note;0\";1234.50\r\n\"'=note;1\";2469.00\r\n"));
        QVERIFY(!ini->contains(QStringLiteral("Export Columns/default")));

        TB::setSeam(&TB::Seams::runChooser, [](QDialog* shown) {
            auto* dialog = qobject_cast<TB::ListboxDlg*>(shown);
            for (int i = 0; i < dialog->lwItems->count(); ++i)
                dialog->lwItems->item(i)->setCheckState(Qt::Unchecked);
            return int(QDialog::Accepted);
        });
        const QString name = dir.filePath(QStringLiteral("kept.csv"));
        QString error;
        QFile old(name);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Known content shows whether the refused export touched the file.
        old.write("previous");
        old.close();
        MessageRecorder messages;
        panel.onClickRefresh();
        fill(panel, 2);
        TB::setSeam(&TB::Seams::saveFile, [&](QWidget*, const QString&, const QString&, QString& selected) {
            selected = QStringLiteral("CSV Files (*.csv)");
            return name;
        });
        panel.onClickExport();
        QVERIFY(messages.contains(QStringLiteral("Empty content")));
        // Holds only if the export finds out that there is nothing to write before it truncates
        // the target.
        QCOMPARE(readExport(name), QByteArray("previous"));
    }

    void html_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::newRow("no condition") << false;
        QTest::newRow("one condition") << true;
    }
    void html()
    {
        QFETCH(bool, ticked);
        SamplePanel panel;
        if (ticked)
            panel.twProperties->item(0, 1)->setText(QStringLiteral("<b>&\"x\"</b>"));
        fill(panel, 2);
        // Must follow fill(), which would overwrite this cell.
        panel.setResultItem(1, 0, QStringLiteral(" <i>Kft</i> "));
        const QString html = panel.toHtml(QStringLiteral("A & B"));
        QVERIFY(html.startsWith(QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\"")));
        QVERIFY(html.contains(QStringLiteral("<title>A &amp; B</title>")));
        QCOMPARE(html.contains(QStringLiteral("<h2>Felt\u00e9telek</h2>")), ticked);
        QCOMPARE(html.contains(QStringLiteral("<br />")), ticked);
        QCOMPARE(html.contains(QStringLiteral("&lt;b&gt;&amp;&quot;x&quot;&lt;/b&gt;")), ticked);
        // Every condition is listed once one is ticked, the unticked one too.
        QCOMPARE(html.contains(QStringLiteral("&lt;year&gt;")), ticked);
        QVERIFY(html.contains(
            QStringLiteral("<td style=\"border: 1px solid #C3C3C3; border-collapse: collapse;\">&lt;i&gt;Kft&lt;/i&gt;</td>")));
        // The check above finds one escaped cell; this one rules out an unescaped copy anywhere
        // else.
        QVERIFY(!html.contains(QStringLiteral("<i>")));
        QVERIFY(html.endsWith(QStringLiteral("</tbody></table></body></html>")));
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
TB_REGISTER_TEST(SearchExportTest)
#include "tst_SearchExport.moc"

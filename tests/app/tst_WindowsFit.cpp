/*
 * Opens the program's windows one after another and compares the smallest size each can take with
 * the room that a 1024 x 768 screen leaves. The windows travel through the data table as
 * functions, so that a window is built inside the test, after the database and the user's rights
 * are set. For a window of the workspace the room is first measured in a real main window; a
 * free-standing one must also open whole on the screen. Two further tests let the connection
 * dialog grow and search the settings dialog for overlapping or squeezed fields. Tests that
 * compare with the screen are skipped on one of another size.
 */
#include "TestPaths.h"
#include "TestRegistry.h"

#include "KM/PrintPreview.h"
#include "SettingsFixture.h"
#include "TB/app/ImgWorkspace.h"
#include "TB/app/MainWindows.h"
#include "TB/app/SettingsDlg.h"
#include "TB/audit/gui/TaxOfficeExportDialog.h"
#include "TB/editor/gui/DocumentEditorDlg.h"
#include "TB/editor/gui/DocumentItemEditorDlg.h"
#include "TB/foundation/ConnectionParameters.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/SystemProperty.h"
#include "TB/foundation/gui/ConnSettingsDlg.h"
#include "TB/items/gui/TrunkItemEditorDlg.h"
#include "TB/items/gui/TrunkPropertyItemEditorDlg.h"
#include "TB/items/gui/TrunkPropertyListDlg.h"
#include "TB/listframework/gui/ListboxDlg.h"
#include "TB/lists/gui/DocumentListsDlg.h"
#include "TB/lists/gui/DocumentSearchDlg.h"
#include "TB/mailing/gui/AutoInvoiceWindows.h"
#include "TB/mailing/gui/GenAutoInvoice.h"
#include "TB/mailing/gui/InvoiceFromDeliveryNotesDialog.h"
#include "TB/masterdata/Vat.h"
#include "TB/masterdata/gui/CountryWindows.h"
#include "TB/masterdata/gui/GroupWindows.h"
#include "TB/masterdata/gui/PaymentMethodWindows.h"
#include "TB/masterdata/gui/StorageWindows.h"
#include "TB/masterdata/gui/VatWindows.h"
#include "TB/partners/gui/AddressFixDialog.h"
#include "TB/partners/gui/NewPartnerFromTaxNumberWizard.h"
#include "TB/partners/gui/PartnerItemEditorDlg.h"
#include "TB/partners/gui/PartnerItemListDlg.h"
#include "TB/secrets/CipherKeys.h"
#include "TB/shell/gui/AboutDlg.h"
#include "TB/shell/gui/FirstAdminDlg.h"
#include "TB/shell/gui/LoginDlg.h"
#include "TB/shell/gui/UserEditorDlg.h"
#include "TB/shell/gui/UserListDlg.h"
#include "VX/gui/ImportInvoiceDlg.h"

#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTranslator>
#include <QtTest>
#include <functional>
#include <memory>

using namespace SettingsFixture;

namespace {

// A small screen and what a window manager puts around a window on it (openbox: a 20 pixel title
// bar, a border of 1 and a handle of 5; a few pixels more for thicker themes).
const QSize screen(1024, 768);
// In the order left, top, right, bottom: 8 pixels of the width and 36 of the height go to the
// frame, so a window may need at most 1016 x 732.
const QMargins frame(4, 28, 4, 8);

using Maker = std::function<std::shared_ptr<QWidget>()>;

// Packs a constructor call into a function for the data table. The arguments are taken by value
// and copied into the closure, because it runs long after the data function has returned. Of a
// pointer only the address is copied: what it points to must still be alive when the window is
// made.
template <typename Window, typename... Arguments>
Maker made(Arguments... arguments)
{
    // Each call builds a new window; the shared pointer takes it over from the unique one and
    // deletes it when the test lets go.
    return [=]() -> std::shared_ptr<QWidget> { return std::make_unique<Window>(arguments...); };
}

// The least size the window can be given: its layout's minimum, or the one set on it.
QSize leastSize(QWidget& window)
{
    // Style and fonts change the size hints, and a layout keeps a minimum it worked out earlier.
    // Both are brought up to date before the sizes are read, otherwise a stale, smaller minimum
    // could pass.
    window.ensurePolished();
    if (QLayout* layout = window.layout())
        layout->activate();
    // The larger value is taken for width and height separately: a set minimum of 600 x 0 and a
    // hint of 500 x 400 give 600 x 400.
    return window.minimumSize().expandedTo(window.minimumSizeHint());
}

// Sizes as the failure messages show them, such as "1016 x 732"; the second form adds the top left
// corner, such as "1016 x 732 at 4, 28".
QString describe(const QSize& size) { return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()); }
QString describe(const QPoint& at, const QSize& size)
{
    return describe(size) + QStringLiteral(" at %1, %2").arg(at.x()).arg(at.y());
}

} // namespace

// Every window of the program fits a 1024 x 768 screen with its frame: the free-standing ones on
// the screen, where they also open whole, the ones of the workspace in the workspace of a main
// window that fills the screen. Measured with the Hungarian texts, which are the longer ones.
class WindowsFitTest : public QObject
{
    Q_OBJECT

    QTranslator translator;

private slots:
    void initTestCase()
    {
        // A failure here ends initTestCase(), and Qt Test then runs none of the test functions:
        // without the translation the shorter texts would be measured and the result would say
        // little.
        QVERIFY(translator.load(TestPaths::runtimeDir() + QStringLiteral("/tallowbridge_hu.qm")));
        QCoreApplication::installTranslator(&translator);
    }
    // Whatever runs later in the same process gets the untranslated texts again.
    void cleanupTestCase() { QCoreApplication::removeTranslator(&translator); }
    // The order import tries the partner system's connection, which no setting names here.
    void cleanup() { TB::vexoDbConnection.close(); }

    // Runs once before the rows of windowFits() and builds no window itself: there is neither a
    // database nor a user with rights at this point.
    void windowFits_data()
    {
        // The values of a row follow in the order of these columns, and their types must be the
        // ones that windowFits() fetches. An empty rights text means that the window is made
        // without actAs(), as for the login.
        QTest::addColumn<Maker>("make");
        QTest::addColumn<bool>("inWorkspace");
        QTest::addColumn<QString>("rights");
        const QString admin = QStringLiteral("Admin");
        const QString documents = QStringLiteral("Documents");
        // One long path without blanks, which the connection dialog has to cope with without
        // growing beyond the screen.
        const QString longPath = QStringLiteral("/home/kovacs.janos.konyvelo/Dokumentumok/Ugyfelek/Kovacs-es-Tarsa-Kft/Konyveles/"
                                                "2026/masodik-felev/.tallowbridge/tallowbridge126.sqlite");
        QTest::newRow("main window") << made<TB::MainWindows>(&ini()) << false << admin;
        QTest::newRow("settings, administrator") << made<TB::SettingsDlg>(&ini()) << false << admin;
        QTest::newRow("settings, documents right") << made<TB::SettingsDlg>(&ini()) << false << documents;
        // The widest state of the settings dialog, set by hand instead of by losing a key: the
        // button for a new key is shown, and the note holds six lines of 120 characters. Both must
        // be changed before the size is measured, hence a function of its own in place of made().
        QTest::newRow("settings, key lost") << Maker([]() -> std::shared_ptr<QWidget> {
            auto dialog = std::make_unique<TB::SettingsDlg>(&ini());
            dialog->form().pushButtonNewSecretsKey->show();
            dialog->form().labelNAVOnlineSecretNote->setText(QStringList(6, QString(120, QLatin1Char('x'))).join('\n'));
            dialog->form().labelNAVOnlineSecretNote->show();
            return dialog;
        }) << false << admin;
        // The path is captured by value, since the local variable is gone by the time the function
        // runs.
        QTest::newRow("connection, long SQLite path") << Maker([longPath]() -> std::shared_ptr<QWidget> {
            TB::ConnectionParameters stored;
            stored.driver = QStringLiteral("QSQLITE");
            stored.databaseName = longPath;
            return std::make_unique<TB::ConnSettingsDlg>(stored);
        }) << false << admin;
        // A server driver with a host and a database name, the other kind of connection beside the
        // file path of the row above.
        QTest::newRow("connection, server") << Maker([]() -> std::shared_ptr<QWidget> {
            TB::ConnectionParameters stored;
            stored.driver = QStringLiteral("QPSQL");
            stored.host = QStringLiteral("localhost");
            stored.databaseName = QStringLiteral("Tallowbridge");
            return std::make_unique<TB::ConnSettingsDlg>(stored);
        }) << false << admin;
        QTest::newRow("login") << made<TB::LoginDlg>() << false << QString();
        QTest::newRow("first administrator") << made<TB::FirstAdminDlg>() << false << QString();
        QTest::newRow("about") << made<TB::AboutDlg>() << false << QString();
        QTest::newRow("tax office export") << made<TB::TaxOfficeExportDialog>(&TB::mainDbConnection) << false << admin;
        // The deleter does nothing because the dialog is not the test's to delete: dropping the
        // pointer at the end of the row must leave it alive for its owner.
        QTest::newRow("invoice from delivery notes") << Maker([]() -> std::shared_ptr<QWidget> {
            // The one the program keeps.
            return std::shared_ptr<QWidget>(TB::InvoiceFromDeliveryNotesDialog::instance(nullptr), [](QWidget*) {});
        }) << false << documents;
        QTest::newRow("partner from tax number") << made<TB::NewPartnerFromTaxNumberWizard>() << false << documents;
        QTest::newRow("address separation") << made<AddressFixDialog>() << false << documents;
        QTest::newRow("list chooser") << made<TB::ListboxDlg>() << false << documents;
        QTest::newRow("print preview") << Maker([]() -> std::shared_ptr<QWidget> {
            return std::make_unique<KM::PrintPreview>(nullptr);
        }) << false << documents;
        QTest::newRow("item picker") << made<TB::TrunkItemEditorDlg>(&TB::mainDbConnection) << false << documents;
        QTest::newRow("partner editor") << made<TB::PartnerItemEditorDlg>() << false << documents;
        QTest::newRow("VAT editor") << made<TB::VatItemEditorDlg>() << false << documents;
        QTest::newRow("group editor") << made<TB::GroupItemEditorDlg>() << false << admin;
        QTest::newRow("group type editor") << made<TB::GroupTypeItemEditorDlg>() << false << admin;
        QTest::newRow("storage editor") << made<TB::StorageItemEditorDlg>() << false << admin;
        QTest::newRow("payment method editor") << made<TB::PaymentMethodItemEditorDlg>() << false << documents;
        QTest::newRow("country editor") << made<TB::CountryItemEditorDlg>() << false << admin;
        QTest::newRow("currency editor") << made<TB::CurrencyItemEditorDlg>() << false << admin;
        QTest::newRow("user editor") << made<TB::UserEditorDlg>() << false << admin;
        QTest::newRow("property editor") << made<TB::TrunkPropertyItemEditorDlg>() << false << admin;
        QTest::newRow("recurring invoice editor") << made<TB::AutoInvoiceItemEditorDlg>() << false << documents;
        // The line editor gets a VAT list that holds nothing yet, which is enough to measure its
        // layout.
        QTest::newRow("line editor") << Maker([]() -> std::shared_ptr<QWidget> {
            return std::make_unique<TB::DocumentItemEditorDlg>(std::make_shared<TB::VatList>());
        }) << false << documents;

        // Makes the windows below sub-windows, the form they have in the workspace. They are still
        // made without a parent: their least size is compared with the workspace's room, they are
        // not placed in it.
        const Qt::WindowFlags sub = Qt::SubWindow;
        // The editor comes from a static function and not from a constructor, so made() cannot
        // build it. Here the shared pointer does own the window and deletes it after the row.
        QTest::newRow("invoice editor") << Maker([]() -> std::shared_ptr<QWidget> {
            return std::shared_ptr<QWidget>(
                TB::DocumentEditorDlg::open(TB::Document::Invoice, TB::Document::Normal, nullptr, nullptr));
        }) << true << documents;
        QTest::newRow("document lists") << made<TB::DocumentListsDlg>(nullptr, sub) << true << documents;
        // The search window needs init() after its constructor, a second step that made() has no
        // place for.
        QTest::newRow("document search") << Maker([sub]() -> std::shared_ptr<QWidget> {
            auto search = std::make_unique<TB::DocumentSearchDlg>(nullptr, sub);
            search->init();
            return search;
        }) << true << admin + QStringLiteral("Query");
        QTest::newRow("items") << made<TB::TrunkItemEditorDlg>(&TB::mainDbConnection, nullptr, sub) << true << admin;
        QTest::newRow("recurring invoice generation") << made<TB::GenAutoInvoice>(nullptr, nullptr, sub) << true << documents;
        QTest::newRow("recurring invoices") << made<TB::AutoInvoiceItemListDlg>(nullptr, sub) << true << documents;
        QTest::newRow("partners") << made<TB::PartnerItemListDlg>(nullptr, sub) << true << documents;
        QTest::newRow("VAT rates") << made<TB::VatItemListDlg>(nullptr, sub) << true << documents;
        QTest::newRow("groups") << made<TB::GroupItemListDlg>(nullptr, sub) << true << admin;
        QTest::newRow("group types") << made<TB::GroupTypeItemListDlg>(nullptr, sub) << true << admin;
        QTest::newRow("storages") << made<TB::StorageItemListDlg>(nullptr, sub) << true << admin;
        QTest::newRow("payment methods") << made<TB::PaymentMethodItemListDlg>(nullptr, sub) << true << documents;
        QTest::newRow("countries") << made<TB::CountryItemListDlg>(nullptr, sub) << true << admin;
        QTest::newRow("currencies") << made<TB::CurrencyItemListDlg>(nullptr, sub) << true << admin;
        QTest::newRow("users") << made<TB::UserListDlg>(nullptr, sub) << true << admin;
        QTest::newRow("properties") << made<TB::TrunkPropertyListDlg>(nullptr, sub) << true << admin;
        QTest::newRow("order import") << made<VX::ImportInvoiceDlg>(nullptr, sub) << true << documents;
    }
    void windowFits()
    {
        QFETCH(Maker, make);
        QFETCH(bool, inWorkspace);
        QFETCH(QString, rights);
        // The expected sizes hold for this one screen size. On another the row is reported as
        // skipped instead of failing or passing for the wrong reason.
        const QScreen* shownOn = QGuiApplication::primaryScreen();
        if (shownOn->geometry().size() != screen)
            QSKIP("Measured on a screen of 1024 x 768 (the test app_windows gives it one).");
        if (!useDatabase())
            return;
        // Must come before make(): a window built earlier would not be the one that a user with
        // these rights sees.
        if (!rights.isEmpty())
            actAs(QStringLiteral("anna"), rights);
        // The screen less the assumed frame, 1016 x 732. A window of the workspace gets less than
        // this, worked out in the block below.
        QSize room = screen.shrunkBy(frame);
        if (inWorkspace) {
            // The workspace of a main window that fills the screen.
            TB::MainWindows main(&ini());
            // The main window is given the whole room and shown, because its menus, bars and
            // workspace get their real sizes from the layout of the shown window.
            main.resize(room);
            main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&main));
            auto* workspace = main.findChild<TB::ImgWorkspace*>();
            QVERIFY(workspace);
            // The viewport is the part of the workspace where sub-windows can lie. Only its size
            // is kept: the main window is destroyed at the end of this block, before the window
            // under test is made.
            room = workspace->viewport()->size();
        }
        std::shared_ptr<QWidget> window = make();
        // Some windows finish their layout when they are shown (a wizard its pages).
        window->show();
        // Waits until the window is really on the screen, so that its late layout and its frame
        // are in place before either is measured.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The least size is compared, not the present one: a window that opens larger but can be
        // made small enough passes this check. Width and height must both fit, 1000 x 740 would
        // fail in a room of 1016 x 732.
        const QSize least = leastSize(*window);
        QVERIFY2(least.width() <= room.width() && least.height() <= room.height(),
                 qPrintable(describe(least) + QStringLiteral(" does not fit ") + describe(room)));
        // Where it opens, with the frame the platform put around it: whole on the screen.
        if (!inWorkspace)
            QVERIFY2(shownOn->availableGeometry().contains(window->frameGeometry()),
                     qPrintable(describe(window->frameGeometry().topLeft(), window->frameGeometry().size())));
    }

    // A database file chosen or typed while the connection dialog is open: it grows to show the
    // path, and stays whole on the screen.
    void connectionDialogGrowsOnTheScreen()
    {
        // The same condition as in windowFits(): the positions checked at the end mean something
        // on this screen size only.
        const QScreen* shownOn = QGuiApplication::primaryScreen();
        if (shownOn->geometry().size() != screen)
            QSKIP("Measured on a screen of 1024 x 768 (the test app_windows gives it one).");
        // Starts from a short path, so that the dialog opens narrow and has something to grow to.
        // The connection is handed over in the constructor, so this test asks for no database.
        TB::ConnectionParameters stored;
        stored.driver = QStringLiteral("QSQLITE");
        stored.databaseName = QStringLiteral("/tmp/a.sqlite");
        TB::ConnSettingsDlg dialog(stored);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Read after the window is exposed; before that the width would not yet be the one the
        // dialog opened with.
        const int before = dialog.width();
        // The field is found by its object name, which must stay the same in the dialog's form and
        // here.
        auto* path = dialog.findChild<QLineEdit*>(QStringLiteral("edDatabase"));
        // Setting the text from code emits textChanged() but not textEdited(), so the growth has
        // to hang on the former to be seen here.
        path->setText(QStringLiteral("/home/kovacs.janos.konyvelo/Dokumentumok/Ugyfelek/Kovacs-es-Tarsa-Kft/Konyveles/2026/"
                                     "masodik-felev/.tallowbridge/tallowbridge126.sqlite"));
        // The event loop runs while this waits, since the dialog may resize in a later event and
        // not within setText().
        QTRY_VERIFY(dialog.width() > before);
        // Growing can push the right or lower edge off the screen, so the position is checked
        // again with the frame included.
        QVERIFY2(shownOn->availableGeometry().contains(dialog.frameGeometry()),
                 qPrintable(describe(dialog.frameGeometry().topLeft(), dialog.frameGeometry().size())));
    }

    // The settings' notes of secrets this workstation cannot read (every one of them) take rows of
    // their own: on no tab do two fields overlap or is one squeezed, at the size the dialog opens
    // at nor at its least, for an administrator nor for a user who may not change the secrets.
    void settingsFieldsOverlapNothing_data()
    {
        // The two users and the two sizes are combined into four rows.
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("atLeast");
        QTest::newRow("administrator, opened") << QStringLiteral("Admin") << false;
        QTest::newRow("administrator, least") << QStringLiteral("Admin") << true;
        QTest::newRow("documents right, opened") << QStringLiteral("Documents") << false;
        QTest::newRow("documents right, least") << QStringLiteral("Documents") << true;
    }
    void settingsFieldsOverlapNothing()
    {
        QFETCH(QString, rights);
        QFETCH(bool, atLeast);
        if (!useDatabase())
            return;
        using Part = TB::Settings::CredentialPart;
        // Seven settings in all: the mail password, and three credentials for each of the two
        // services.
        QStringList keys{TB::SMTP_PASWORD};
        for (const bool testService : {false, true})
            for (const Part part : {Part::Password, Part::SigningKey, Part::ExchangeKey})
                keys << TB::settings.credentialKey(testService, part);
        for (const QString& key : std::as_const(keys)) {
            // Changed behind the program's back: it cannot be read.
            QString stored = TB::encipherSecret(TB::CipherKey::TechnicalUser, QStringLiteral("titok"));
            // The character at position 20 is changed below, so the enciphered text must have at
            // least 21.
            QVERIFY2(stored.size() > 20, qPrintable(stored));
            // An A becomes a B and anything else becomes an A, so the stored text differs from the
            // original whatever it held there.
            stored[20] = stored.at(20) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
            // Written straight into the table, past the program's own settings code. An UPDATE
            // changes rows that exist and adds none.
            QVERIFY(exec(QStringLiteral("UPDATE TRENDSZERTULAJDONSAGOK SET FSZOVEG = ? WHERE FKOD = ?"), {stored, key}));
        }
        // Rights and spoilt secrets are both in place before the dialog is built, which is what
        // makes it show its notes.
        actAs(QStringLiteral("anna"), rights);
        TB::SettingsDlg dialog(&ini());
        QTabWidget* tabs = dialog.form().tabWidget;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Proves that the unreadable secrets were noticed, without which the rest would measure
        // the ordinary layout. isHidden() is asked because a label on a tab that is not in front
        // is not visible, though nobody has hidden it.
        QVERIFY(!dialog.form().labelNAVOnlineSecretNote->isHidden());
        // Done after the dialog is shown with its notes, so that the minimum counts their rows
        // too.
        if (atLeast)
            dialog.resize(dialog.minimumSize());
        // Findings are gathered over the tabs and reported together at the end, so one run names
        // them all.
        QStringList overlaps;
        for (int i = 0; i < tabs->count(); ++i) {
            // A page behind another is not laid out for its final size. It is brought to the front
            // and the pending events are handled before its geometry is read.
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            QWidget* page = tabs->currentWidget();
            QList<QWidget*> shown;
            // The fields laid out on the page and in its boxes (not the parts of a scroll area).
            for (QWidget* field : page->findChildren<QWidget*>()) {
                // A field counts when it is visible and stands in its parent's own layout. This
                // leaves out the inner parts of compound widgets, which may lie over one another
                // by design.
                const QWidget* holder = field->parentWidget();
                if (field->isVisible() && holder && holder->layout() && holder->layout()->indexOf(field) >= 0 &&
                    !qobject_cast<QScrollArea*>(field) && !field->inherits("QScrollBar"))
                    shown << field;
            }
            for (QWidget* field : std::as_const(shown)) {
                // A label that wraps its text needs more height the narrower it is, so it is asked
                // for the height at its present width. Other fields answer with their minimum
                // hint.
                const int needed =
                    field->hasHeightForWidth() ? field->heightForWidth(field->width()) : field->minimumSizeHint().height();
                // The message gives the tab, the field and both heights, such as "squeezed to 17
                // of 34".
                if (field->height() < needed)
                    overlaps << tabs->tabText(i) + QStringLiteral(": ") + field->objectName() +
                                    QStringLiteral(" squeezed to %1 of %2").arg(field->height()).arg(needed);
            }
            // Each pair is looked at once, as b starts after a. Only fields of one parent are
            // compared, because geometry() counts from the parent's corner. Neighbours that touch
            // are fine: rows 0 to 19 and rows 20 to 39 share no pixel.
            for (int a = 0; a < shown.size(); ++a)
                for (int b = a + 1; b < shown.size(); ++b)
                    if (shown[a]->parentWidget() == shown[b]->parentWidget() &&
                        shown[a]->geometry().intersects(shown[b]->geometry()))
                        overlaps << tabs->tabText(i) + QStringLiteral(": ") + shown[a]->objectName() + QStringLiteral(" / ") +
                                        shown[b]->objectName();
        }
        QVERIFY2(overlaps.isEmpty(), qPrintable(overlaps.join(QStringLiteral("; "))));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated moc code has to be included
// after it.
TB_REGISTER_TEST(WindowsFitTest)
#include "tst_WindowsFit.moc"

#include "ModalDriver.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include "NumberTyping.h"
#include "SharedDatabases.h"
#include "TB/document/DocumentItem.h"
#include "TB/editor/DocumentItemTableModel.h"
#include "TB/editor/gui/DocumentItemEditorDlg.h"
#include "TB/foundation/MessageService.h"
#include "TB/items/gui/TrunkPropertyListDlg.h"
#include "TB/listframework/gui/AbstractItemListDlg.h"
#include "TB/mailing/gui/AutoInvoiceWindows.h"
#include "TB/masterdata/Vat.h"
#include "TB/masterdata/gui/CountryWindows.h"
#include "TB/masterdata/gui/GroupWindows.h"
#include "TB/masterdata/gui/PaymentMethodWindows.h"
#include "TB/masterdata/gui/StorageWindows.h"
#include "TB/masterdata/gui/VatWindows.h"
#include "TB/partners/gui/PartnerItemListDlg.h"
#include "TB/shell/User.h"
#include "TB/shell/gui/UserListDlg.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

using LineRow = TB::DocumentItemTableModel::Row;

// An editor as the user opens it, the row typed into and the keys typed.
struct Editor
{
    // The list window whose "New" opens the editor; none for the line editor, shown on its own.
    std::function<std::unique_ptr<TB::AbstractItemListDlg>()> list;
    int row = 0;
    QString keys;
};

template <typename Window>
std::function<std::unique_ptr<TB::AbstractItemListDlg>()> listOf()
{
    return [] { return std::make_unique<Window>(); };
}

QMap<QString, Editor> editors()
{
    return {
        {"VAT rate", {listOf<TB::VatItemListDlg>(), 0, "Afa 5"}},
        {"group", {listOf<TB::GroupItemListDlg>(), 0, "Gyertyak"}},
        {"group type", {listOf<TB::GroupTypeItemListDlg>(), 0, "Illatos"}},
        {"storage", {listOf<TB::StorageItemListDlg>(), 0, "Foraktar"}},
        {"payment method", {listOf<TB::PaymentMethodItemListDlg>(), 0, "Banki atutalas"}},
        {"country", {listOf<TB::CountryItemListDlg>(), 0, "Ausztria"}},
        {"currency", {listOf<TB::CurrencyItemListDlg>(), 0, "Euro"}},
        {"partner", {listOf<TB::PartnerItemListDlg>(), 0, "Alfa Kft"}},
        {"user", {listOf<TB::UserListDlg>(), 0, "bela"}},
        {"item property", {listOf<TB::TrunkPropertyListDlg>(), 0, "Szin"}},
        {"recurring invoice", {listOf<TB::AutoInvoiceItemListDlg>(), 2, "RC-12"}},
        {"new line", {{}, LineRow::Name, "Kiszallas"}},
        {"stored line", {{}, LineRow::Amount, "7"}},
    };
}

// What the user saw of the editor after closing it.
struct Closing
{
    QString committed; // the row's text once the cell's editor closed
    QStringList asked;
    bool openAfter = false;
    QString rowAfter;
};

} // namespace

// Every editor of the list framework, the line editor among them, whatever roles its model
// answers: a change typed into a field and confirmed with Return or Tab (the cell's editor
// closed), then "Cancel", Escape or the window's close button asks before the change is dropped.
// "No" keeps the window open with the change; "Yes" closes it and nothing is saved. An editor left
// as it was shown closes without a question.
class EditorClosingTest : public QObject
{
    Q_OBJECT

    // One database for every row: no row saves anything into it.
    std::unique_ptr<TestDatabase> database;

private slots:
    void initTestCase()
    {
        QString skipReason;
        QString failure;
        database = TestDatabase::make(QStringLiteral("QSQLITE"), TestDatabase::State::Current, skipReason, failure);
        QVERIFY2(database, qPrintable(failure + skipReason));
    }
    void cleanupTestCase() { database.reset(); }
    void init() { SharedDatabases::actAs(QStringLiteral("anna"), TB::User::allRights()); }
    void cleanup() { TB::currentUser = TB::User(); }

    void committedChangeAsksBeforeClosing_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("key"); // confirms the typing: "Return", "Tab"; empty: nothing typed
        QTest::addColumn<QString>("how"); // "Cancel", "Escape", "close button"
        QTest::addColumn<int>("answer");
        const struct
        {
            const char* key;
            const char* how;
            int answer;
        } closings[] = {{"Return", "Cancel", TB::Button::No},
                        {"Tab", "Escape", TB::Button::No},
                        {"Return", "close button", TB::Button::No},
                        {"Tab", "Cancel", TB::Button::Yes},
                        {"", "Escape", TB::Button::No}};
        for (const QString& editor : editors().keys())
            for (const auto& closing : closings)
                QTest::addRow("%s, %s, %s, %s", qPrintable(editor), *closing.key ? closing.key : "nothing typed", closing.how,
                              closing.answer == TB::Button::No ? "No" : "Yes")
                    << editor << QString::fromLatin1(closing.key) << QString::fromLatin1(closing.how) << closing.answer;
    }
    void committedChangeAsksBeforeClosing()
    {
        QFETCH(QString, editor);
        QFETCH(QString, key);
        QFETCH(QString, how);
        QFETCH(int, answer);
        const Editor opened = editors().value(editor);
        const bool typed = !key.isEmpty();
        MessageRecorder messages;
        Closing seen;
        const auto run = [&](TB::AbstractItemEditorDlg* dialog) {
            QTableView* view = dialog->tviewItemEditor;
            const QModelIndex cell = view->model()->index(opened.row, 0);
            if (typed) {
                // Making the cell current opens its editor; Return or Tab closes it, the change
                // taken.
                view->setCurrentIndex(cell);
                QWidget* field = view->indexWidget(cell);
                QVERIFY(field);
                typeInto(field, opened.keys);
                QTest::keyClick(field, key == QLatin1String("Tab") ? Qt::Key_Tab : Qt::Key_Return);
                QCoreApplication::processEvents();
                QVERIFY(!field->isVisible());
            }
            seen.committed = cell.data().toString();
            messages.answers << answer;
            if (how == QLatin1String("Cancel")) {
                dialog->buttonBox->button(QDialogButtonBox::Cancel)->click();
            } else if (how == QLatin1String("Escape")) {
                // A field's editor still open (the next one after Tab, the first one of a new
                // record) takes the first Escape and only closes; the second closes the window.
                QWidget* field = view->indexWidget(view->currentIndex());
                const bool fieldOpen = field && field->isVisible();
                const auto escape = [dialog] {
                    QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
                };
                escape();
                if (fieldOpen) {
                    QVERIFY(dialog->isVisible());
                    QVERIFY(messages.messages.isEmpty());
                    escape();
                }
            } else {
                dialog->close();
            }
            for (const auto& message : std::as_const(messages.messages))
                if (message.kind == TB::MessageKind::Question)
                    seen.asked << message.text;
            seen.openAfter = dialog->isVisible();
            seen.rowAfter = cell.data().toString();
        };

        int storedBefore = -1;
        int storedAfter = -1;
        if (opened.list) {
            std::unique_ptr<TB::AbstractItemListDlg> window = opened.list();
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            storedBefore = window->tviewItemList->model()->rowCount();
            ModalDriver modal(run);
            QTest::mouseClick(window->btnNew, Qt::LeftButton);
            QCOMPARE(modal.shown, 1);
            storedAfter = window->tviewItemList->model()->rowCount();
        } else {
            TB::DocumentItem line;
            const bool stored = editor == QLatin1String("stored line");
            if (stored) {
                line.setItemCode(QStringLiteral("KI1"));
                line.setName(QStringLiteral("Kiszállás"));
                line.setUnit(QStringLiteral("alkalom"));
                line.setPrice(5000);
            }
            line.setQuantity(1);
            TB::DocumentItemEditorDlg dialog(std::make_shared<TB::VatList>());
            dialog.setWindowTitle(QStringLiteral("Document item editor"));
            dialog.editLine(&line, !stored);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            run(&dialog);
        }
        if (QTest::currentTestFailed())
            return;

        const bool asks = typed;
        const bool kept = asks && answer == int(TB::Button::No);
        if (typed)
            QVERIFY2(seen.committed.startsWith(opened.keys), qPrintable(seen.committed));
        QCOMPARE(seen.asked.size(), asks ? 1 : 0);
        if (asks)
            QVERIFY2(seen.asked.first().contains(QStringLiteral("has changes that are not saved")),
                     qPrintable(seen.asked.first()));
        QCOMPARE(seen.openAfter, kept);
        // "No" changes nothing: the window stays with what was typed.
        if (kept)
            QCOMPARE(seen.rowAfter, seen.committed);
        // Nothing was saved.
        QCOMPARE(storedAfter, storedBefore);
    }
};

TB_REGISTER_TEST(EditorClosingTest)
#include "tst_EditorClosing.moc"

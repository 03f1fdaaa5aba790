/*
 * Exercises the list framework's models, cell delegate, editor dialog and list window with a small
 * record type whose "database" is a global in memory. A list loads copies of the stored rows, a
 * model shows the list, the window edits through that model, and saves and deletes go back through
 * the record into the global. The tests therefore check three places: the shown list, the stored
 * rows and the signals or message boxes that came out. Each test starts from the same three rows,
 * and it must place refused rights in the global before it opens a window or dialog.
 */
#include "ModalDriver.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include "KM/StringValidator.h"
#include "KM/TAbstractID.h"
#include "TB/foundation/AbstractList.h"
#include "TB/listframework/ListTableModelT.h"
#include "TB/listframework/gui/FieldEditorDelegate.h"
#include "TB/listframework/gui/ItemListDlgT.h"
#include "TB/shell/User.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QtTest>

namespace {

// A small entity family on the framework; its "table" is kept in memory.
class Sample : public KM::TAbstractID<int, QString>
{
public:
    // The default id of -1 marks a record not yet stored: stored ids start at 1, so saveToDB finds
    // no match and appends it.
    explicit Sample(int id = -1, const QString& name = QString(), int quantity = 0)
        : KM::TAbstractID<int, QString>(id, name), amount(quantity)
    {
    }
    int quantity() const { return amount; }
    void setQuantity(int value) { amount = value; }

    bool saveToDB(QSqlDatabase& db, const QString& userId, QString& error);
    bool deleteFromDB(QSqlDatabase& db, QString& error);

private:
    int amount;
};

// Stands in for the database table and also carries the switches a test sets to make saving,
// deleting or changing fail.
struct SampleTable
{
    QList<Sample> rows;
    // The id the next new record gets; it stays above every id passed to reset().
    int nextId = 1;
    QString saveError;   // set: the next saves fail with it
    QString deleteError; // set: the next deletes fail with it
    // The user id handed to the last successful save; a failed save leaves it as it was.
    QString savedBy;
    bool mayChange = true;

    // Assigning a fresh object first also clears both error texts and savedBy and turns mayChange
    // back on, so nothing carries over from an earlier test. The next id ends one above the
    // highest given: ids 1, 2 and 3 raise it from 1 to 2, 3 and then 4.
    void reset(const QList<Sample>& initial)
    {
        *this = SampleTable();
        rows = initial;
        for (const Sample& s : initial)
            nextId = qMax(nextId, s.getId() + 1);
    }
};
// Shared by the record's save and delete, the list's loading, the family's right check and the
// tests themselves. init() resets it, so a test changes it only in its own body.
SampleTable table;

// Replaces the stored row with the same id, or appends the record as a new one. The error text is
// assigned in any case, so a successful save also empties whatever the caller had in it. On a
// forced error it returns before touching the rows or savedBy.
bool Sample::saveToDB(QSqlDatabase&, const QString& userId, QString& error)
{
    error = table.saveError;
    if (!error.isEmpty())
        return false;
    table.savedBy = userId;
    for (Sample& row : table.rows)
        if (row.getId() == id) {
            row = *this;
            return true;
        }
    // The id is set before the copy is appended, so the caller's record and the stored row carry
    // the same one.
    setId(table.nextId++);
    table.rows.append(*this);
    return true;
}

// Fails in two ways: with the forced text, or with an empty text when no stored row has this id.
// failuresWithoutTextAreExplained() depends on the second.
bool Sample::deleteFromDB(QSqlDatabase&, QString& error)
{
    error = table.deleteError;
    if (!error.isEmpty())
        return false;
    for (int i = 0; i < table.rows.size(); ++i)
        if (table.rows.at(i).getId() == id) {
            // Returning right after the removal matters, as the rows behind i have moved up by
            // one.
            table.rows.removeAt(i);
            return true;
        }
    return false;
}

class SampleList : public TB::AbstractList<Sample>
{
public:
    void loadFromDB(QSqlDatabase&)
    {
        // Without clearing first, a reload would add the stored rows behind the old ones instead
        // of replacing them.
        clear();
        append(table.rows);
    }
};

// One description serves both models: its fields are the columns of the list model and the rows of
// the item model, so their order decides the row numbers used in the tests. Only the two roles
// named here are answered. Quantity gives its negative for the user role, 9 becoming -9, so a test
// can tell which role reached the getter.
const TB::FieldTable<Sample> sampleFields{
    "Basic",
    {Qt::DisplayRole, Qt::UserRole},
    {TB::textField<Sample>("Name", &Sample::getName, &Sample::setName),
     {"Quantity",
      [](const Sample& s, int role) { return role == Qt::UserRole ? QVariant(-s.quantity()) : QVariant(s.quantity()); },
      [](Sample& s, const QVariant& v, int) {
          // The role is ignored, and text that is no number is stored as 0, since toInt() returns
          // 0 when it can't convert.
          s.setQuantity(v.toInt());
          return true;
      }}}};

// The tests hand in an empty SampleList and expect its rows to be there as soon as the model is
// constructed. They may pass a null connection because loadFromDB ignores its database argument.
class SampleListTableModel : public TB::ListTableModelT<SampleList>
{
    Q_OBJECT
public:
    SampleListTableModel(SampleList* list, TB::DBConnection* connection) : ListTableModelT(list, connection, sampleFields) {}
};

class SampleItemTableModel : public TB::ItemTableModelT<Sample>
{
    Q_OBJECT
public:
    explicit SampleItemTableModel(Sample* sample) : ItemTableModelT(sample, sampleFields) {}
};

class SampleItemEditorDelegate : public TB::FieldEditorDelegate
{
    Q_OBJECT
public:
    // The row editors must stand in the order of sampleFields: row 0 is the name, row 1 the
    // quantity. The validator is passed by address, which works in the constructor body because
    // members are constructed before it runs; it has to live as long as the delegate's editors.
    SampleItemEditorDelegate() { setRows({TB::RowEditor::lineEdit(&nameLength), TB::RowEditor::spinBox(0, 1000)}); }
    KM::StringValidator nameLength{nullptr, 0, 10};
};

// Declared ahead because the two types need each other: the family names the dialog as its editor,
// and the dialog derives from a template that takes the family.
class SampleItemEditorDlg;
struct SampleFamily : TB::FamilyTraits<SampleFamily, Sample, SampleList>
{
    using ListModel = SampleListTableModel;
    using ItemModel = SampleItemTableModel;
    using Delegate = SampleItemEditorDelegate;
    using EditorDlg = SampleItemEditorDlg;
    static constexpr const char* context = "Sample";
    static constexpr const char* listTitle = "Sample list";
    static constexpr const char* editorTitle = "Sample editor";
    // Read from the global at each call, so a test has to change the right before it creates the
    // dialog or window that asks for it.
    static bool mayChange() { return table.mayChange; }
};

class SampleItemEditorDlg : public TB::ItemEditorDlgT<SampleFamily>
{
    Q_OBJECT
public:
    using ItemEditorDlgT::ItemEditorDlgT;
    bool validate(QString& error) override
    {
        ++validations;
        // Refuses a record without a name; the text set here is what the user sees in the warning
        // box.
        if (record()->getName().isEmpty()) {
            error = QStringLiteral("Name can not be empty!");
            return false;
        }
        return true;
    }
    static int validations;
};
int SampleItemEditorDlg::validations = 0;

class SampleItemListDlg : public TB::ItemListDlgT<SampleFamily>
{
    Q_OBJECT
public:
    using ItemListDlgT::ItemListDlgT;
};

// Names ascend, so a descending sort that really moved rows would show at once. Ids are one higher
// than the row numbers, which keeps a mix-up of the two visible.
QList<Sample> threeSamples()
{
    return {Sample(1, QStringLiteral("apple"), 5), Sample(2, QStringLiteral("pear"), 7), Sample(3, QStringLiteral("plum"), 9)};
}

QStringList names(const QList<Sample>& samples)
{
    QStringList result;
    for (const Sample& s : samples)
        result << s.getName();
    return result;
}

// Records what a list window hands out, copied during the signal as a listener must.
struct SignalLog
{
    // The connections capture this object and last as long as the window, so the log must not be
    // copied or moved, and the window must emit nothing after the log is gone.
    explicit SignalLog(TB::AbstractItemListDlg& window)
    {
        // Builds one listener for each kind of signal; a saved "kiwi" is recorded as "added:kiwi".
        // The cast from void* holds only because the window under test hands out Sample records.
        const auto log = [this](const char* kind) {
            return [this, kind](void* item) {
                entries << QStringLiteral("%1:%2").arg(QLatin1String(kind), static_cast<Sample*>(item)->getName());
            };
        };
        QObject::connect(&window, &TB::AbstractItemListDlg::itemAdded, log("added"));
        QObject::connect(&window, &TB::AbstractItemListDlg::itemChanged, log("changed"));
        QObject::connect(&window, &TB::AbstractItemListDlg::itemDeleted, log("deleted"));
        QObject::connect(&window, &TB::AbstractItemListDlg::itemSelected, log("selected"));
    }
    QStringList entries;
};

// The click goes to the viewport, as visualRect() answers in viewport coordinates and the viewport
// receives an item view's mouse events. The window has to be shown and the row has to be in view.
void clickRow(TB::AbstractItemListDlg& window, int row)
{
    QTableView* view = window.tviewItemList;
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

void pressButton(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// The logged-in user may change the table, or only look at it.
void addRightRows()
{
    QTest::addColumn<bool>("mayChange");
    QTest::newRow("may change") << true;
    QTest::newRow("may only look") << false;
}
} // namespace

class ListFrameworkTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<SampleItemListDlg> openWindow()
    {
        // The rows and the right must be in the global before this call. The forced save and
        // delete errors are read only when a record is saved or deleted, so they may be set later.
        auto window = std::make_unique<SampleItemListDlg>();
        window->show();
        return window;
    }

private Q_SLOTS:
    // Qt Test calls this before every data row, not just once for each test function, so rows
    // can't influence each other. The user id set here is the one expected in savedBy after a
    // save.
    void init()
    {
        table.reset(threeSamples());
        TB::currentUserId = QStringLiteral("clerk");
        SampleItemEditorDlg::validations = 0;
    }
    void cleanup() { TB::currentUserId = QString(); }

    // Models

    void listModelPassesModelTester()
    {
        // The final refresh shows that the model's own changes stay in the list: "quince" is gone
        // again and "apple" is back, while "fig", added to the stored rows, appears.
        SampleList list;
        SampleListTableModel model(&list, nullptr);
        // The tester listens to the model's signals and fails the test when one breaks the model
        // contract, so it has to be attached before the first change.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 3);
        model.addItem(Sample(10, QStringLiteral("quince"), 1));
        model.storeItem(Sample(2, QStringLiteral("pear"), 70));
        model.refreshRow(1);
        model.sort(0, Qt::DescendingOrder);
        QVERIFY(model.removeRows(0, 2));
        // At most two rows are left from row 0 or so on, so a range of five from row 1 must be
        // refused whole rather than shortened.
        QVERIFY(!model.removeRows(1, 5));
        table.rows.append(Sample(4, QStringLiteral("fig"), 2));
        model.refresh();
        QCOMPARE(names(list), QStringList({"apple", "pear", "plum", "fig"}));
    }

    void listModelShowsFields_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("name") << 1 << 0 << int(Qt::DisplayRole) << QVariant(QStringLiteral("pear"));
        QTest::newRow("quantity") << 2 << 1 << int(Qt::DisplayRole) << QVariant(9);
        QTest::newRow("user role") << 2 << 1 << int(Qt::UserRole) << QVariant(-9);
        QTest::newRow("role not answered") << 0 << 0 << int(Qt::ToolTipRole) << QVariant();
        // Only the display and user roles are listed in sampleFields, so even the edit role yields
        // an invalid value.
        QTest::newRow("edit role not answered") << 0 << 0 << int(Qt::EditRole) << QVariant();
    }
    void listModelShowsFields()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, role);
        QFETCH(QVariant, expected);
        SampleList list;
        SampleListTableModel model(&list, nullptr);
        QCOMPARE(model.data(model.index(row, column), role), expected);
        QCOMPARE(model.headerData(1, Qt::Horizontal), QVariant(QStringLiteral("Quantity")));
        // The list itself is read only: records change through the editor dialog, never in the
        // list's cells.
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("x")));
    }

    void itemModelPassesModelTesterAndWritesRecord()
    {
        Sample sample(1, QStringLiteral("apple"), 5);
        SampleItemTableModel model(&sample);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Here the record is turned on its side: two fields give two rows, with the single column
        // holding the values and the field names in the vertical header.
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 1);
        QCOMPARE(model.headerData(0, Qt::Horizontal), QVariant(QStringLiteral("Value")));
        QCOMPARE(model.headerData(1, Qt::Vertical), QVariant(QStringLiteral("Quantity")));
        QVERIFY(model.flags(model.index(1, 0)) & Qt::ItemIsEditable);
        // The spy starts after the setup and is read before the refused writes below, so it counts
        // one dataChanged for each of the two successful ones.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QVERIFY(model.setData(model.index(0, 0), QStringLiteral("apricot")));
        QVERIFY(model.setData(model.index(1, 0), 12));
        QCOMPARE(sample.getName(), QStringLiteral("apricot"));
        QCOMPARE(sample.quantity(), 12);
        QCOMPARE(changed.count(), 2);
        // Row 2 lies just past the last field, rows 0 and 1 being the only ones; it is refused
        // like an index that was never valid.
        QVERIFY(!model.setData(model.index(2, 0), 1));
        QVERIFY(!model.setData(QModelIndex(), 1));
    }

    void baseModelDefaults()
    {
        TB::AbstractListTableModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.refresh();
        QCOMPARE(reset.count(), 1);
        // The base class holds no rows, yet its removeItem() reports success while removeRows() on
        // the same row does not. Derived models build on these defaults.
        QVERIFY(model.removeItem(0));
        QVERIFY(!model.removeRows(0, 1));
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.data(QModelIndex()), QVariant());
    }

    // Three rows are loaded, so valid rows are 0 to 2. "reaching past the end" starts on a valid
    // row, but 2 + 2 is 4 and exceeds 3. A count of zero is refused too.
    void removeRowsChecksBoundsFirst_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QStringList>("left");
        const QStringList all{"apple", "pear", "plum"};
        QTest::newRow("first") << 0 << 1 << true << QStringList({"pear", "plum"});
        QTest::newRow("last") << 2 << 1 << true << QStringList({"apple", "pear"});
        QTest::newRow("two in the middle") << 1 << 2 << true << QStringList({"apple"});
        QTest::newRow("all") << 0 << 3 << true << QStringList();
        QTest::newRow("past the end") << 3 << 1 << false << all;
        QTest::newRow("reaching past the end") << 2 << 2 << false << all;
        QTest::newRow("negative row") << -1 << 1 << false << all;
        QTest::newRow("no rows") << 0 << 0 << false << all;
    }
    void removeRowsChecksBoundsFirst()
    {
        QFETCH(int, row);
        QFETCH(int, count);
        QFETCH(bool, removed);
        QFETCH(QStringList, left);
        SampleList list;
        SampleListTableModel model(&list, nullptr);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A refused call must not even announce a removal, because attached views would then wait
        // for an end that never comes. That is why the bounds have to be checked before the
        // signal.
        QSignalSpy announced(&model, &QAbstractItemModel::rowsAboutToBeRemoved);
        QCOMPARE(model.removeRows(row, count), removed);
        QCOMPARE(announced.count(), removed ? 1 : 0);
        QCOMPARE(names(list), left);
        QCOMPARE(model.rowCount(), left.size());
    }

    // Sorting by the first column brings the list back in its loaded order with one layout change;
    // for the other column nothing is signalled. The descending order asked for has no effect in
    // either case.
    void sortKeepsLoadedOrder_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("layoutChanges");
        QTest::newRow("first column") << 0 << 1;
        QTest::newRow("other column") << 1 << 0;
    }
    void sortKeepsLoadedOrder()
    {
        QFETCH(int, column);
        QFETCH(int, layoutChanges);
        SampleList list;
        SampleListTableModel model(&list, nullptr);
        QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
        model.sort(column, Qt::DescendingOrder);
        QCOMPARE(layout.count(), layoutChanges);
        QCOMPARE(names(list), QStringList({"apple", "pear", "plum"}));
    }

    void refreshRowSpansTheRow()
    {
        SampleList list;
        SampleListTableModel model(&list, nullptr);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.refreshRow(1);
        // Only rows 0 to 2 exist, so this call must emit nothing and the count below stays at one.
        model.refreshRow(7);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(1, 0));
        // The changed range ends in the last column, 1, so that a view repaints both fields of the
        // row.
        QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(1, 1));
    }

    // Delegates

    void codeComboShowsAndWritesTheCode_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shownIndex");
        QTest::newRow("known code") << 20 << 1;
        // 15 is none of the offered codes 10, 20 and 30, so the box shows no entry, index -1.
        // Writing back from that state must leave 15 alone instead of storing an empty or first
        // code.
        QTest::newRow("code without text") << 15 << -1;
    }
    void codeComboShowsAndWritesTheCode()
    {
        QFETCH(int, stored);
        QFETCH(int, shownIndex);
        QStandardItemModel model(1, 1);
        // The code is kept under the user role, which is also where the delegate is expected to
        // write it.
        model.setData(model.index(0, 0), stored, Qt::UserRole);
        TB::FieldEditorDelegate delegate({TB::RowEditor::codeComboBox({{10, "ten"}, {20, "twenty"}, {30, "thirty"}})});
        QWidget parent;
        auto* combo = qobject_cast<QComboBox*>(delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0)));
        QVERIFY(combo);
        QCOMPARE(combo->count(), 3);
        delegate.setEditorData(combo, model.index(0, 0));
        QCOMPARE(combo->currentIndex(), shownIndex);
        // Untouched, the stored code stays.
        delegate.setModelData(combo, &model, model.index(0, 0));
        QCOMPARE(model.data(model.index(0, 0), Qt::UserRole).toInt(), stored);
        combo->setCurrentIndex(2);
        delegate.setModelData(combo, &model, model.index(0, 0));
        QCOMPARE(model.data(model.index(0, 0), Qt::UserRole).toInt(), 30);
    }

    // The editor dialog

    void editorOkFollowsTheRight_data() { addRightRows(); }
    void editorOkFollowsTheRight()
    {
        QFETCH(bool, mayChange);
        table.mayChange = mayChange;
        SampleItemEditorDlg dialog;
        QPushButton* ok = dialog.buttonBox->button(QDialogButtonBox::Ok);
        // A new dialog of the family starts as modified exactly when the user may change the
        // table, and OK follows that flag. Flipping the flag below shows that the button tracks it
        // in both directions.
        QCOMPARE(dialog.isModified(), mayChange);
        QCOMPARE(ok->isEnabled(), mayChange);
        dialog.setModified(!mayChange);
        QCOMPARE(ok->isEnabled(), !mayChange);
        QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
    }

    void baseEditorStartsWithOkDisabled()
    {
        // The right is granted on purpose: the base dialog knows nothing of the family and still
        // starts with OK disabled.
        table.mayChange = true;
        struct Plain : TB::AbstractItemEditorDlg
        {
            bool validate(QString&) override { return true; }
        } dialog;
        QVERIFY(!dialog.isModified());
        QVERIFY(!dialog.buttonBox->button(QDialogButtonBox::Ok)->isEnabled());
        QStandardItemModel model(2, 1);
        dialog.setModel(&model);
        // The header has a section to ask about only once a model with a column is set.
        QCOMPARE(dialog.tviewItemEditor->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
    }

    void failedValidationKeepsTheEditorOpen()
    {
        MessageRecorder messages;
        Sample sample(1, QString(), 5);
        SampleItemTableModel model(&sample);
        SampleItemEditorDlg dialog;
        dialog.setModel(&model);
        dialog.show();
        dialog.accept();
        QVERIFY(dialog.isVisible());
        // Rejected is also a dialog's initial result, so together with the visible window it shows
        // that accept() never went through.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(messages.messages.size(), 1);
        // Input to correct: a warning, as the title says.
        QCOMPARE(messages.messages.at(0).kind, TB::MessageKind::Warning);
        QCOMPARE(messages.messages.at(0).title, QStringLiteral("Invalid input data"));
        QCOMPARE(messages.messages.at(0).text, QStringLiteral("Name can not be empty!"));
    }

    void textStillBeingTypedIsCommittedBeforeValidation_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("first row") << 0;
        QTest::newRow("other row") << 1;
    }
    void textStillBeingTypedIsCommittedBeforeValidation()
    {
        QFETCH(int, row);
        MessageRecorder messages;
        Sample sample(1, QString(), 5);
        SampleItemTableModel model(&sample);
        // Declared before the dialog so that it is destroyed after it: the view uses a delegate
        // set this way without owning it.
        SampleItemEditorDelegate delegate;
        SampleItemEditorDlg dialog;
        dialog.setModel(&model);
        dialog.tviewItemEditor->setItemDelegate(&delegate);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QModelIndex index = model.index(row, 0);
        // Making the cell current opens its editor.
        dialog.tviewItemEditor->setCurrentIndex(index);
        QWidget* focus = dialog.tviewItemEditor->indexWidget(index);
        QVERIFY(focus);
        if (row == 0) {
            auto* edit = qobject_cast<QLineEdit*>(focus);
            QVERIFY(edit);
            edit->setText(QStringLiteral("banana"));
        } else {
            auto* spin = qobject_cast<QSpinBox*>(focus);
            QVERIFY(spin);
            // The text goes into the spin box's inner line edit, without Return or a change of
            // focus, so accept() has to take it over by itself.
            spin->findChild<QLineEdit*>()->setText(QStringLiteral("77"));
            // The record starts without a name, which validate() would refuse; this row types only
            // the quantity, so the name is set directly.
            sample.setName(QStringLiteral("banana"));
        }
        dialog.accept();
        QCOMPARE(sample.getName(), QStringLiteral("banana"));
        // Typing the name leaves the quantity at 5; typing the quantity gives 77.
        QCOMPARE(sample.quantity(), row == 0 ? 5 : 77);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(messages.messages.isEmpty());
    }

    // The list window

    void windowStartsFromTheList_data() { addRightRows(); }
    void windowStartsFromTheList()
    {
        QFETCH(bool, mayChange);
        table.mayChange = mayChange;
        auto window = openWindow();
        QCOMPARE(window->windowTitle(), QStringLiteral("Sample list"));
        QCOMPARE(window->tviewItemList->model()->rowCount(), 3);
        QCOMPARE(window->isEditable(), mayChange);
        QCOMPARE(window->btnNew->isEnabled(), mayChange);
        QCOMPARE(window->btnEdit->isEnabled(), mayChange);
        QCOMPARE(window->btnDelete->isEnabled(), mayChange);
        // Select starts disabled whatever the right is; tests that need it enable it themselves.
        QVERIFY(!window->btnSelect->isEnabled());
        QCOMPARE(window->selectedRow(), -1);
        QVERIFY(!window->currentItem());
        QCOMPARE(window->widget()->objectName(), QStringLiteral("AbstractItemListDlg"));
    }

    void addRunsEditorAndSave_data()
    {
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("saveError");
        QTest::addColumn<QStringList>("listAfter");
        QTest::addColumn<QStringList>("signalsAfter");
        QTest::addColumn<QString>("message");
        const QStringList three{"apple", "pear", "plum"};
        // The last column is the expected box as title and text joined by a bar; an empty one
        // means that no box may appear.
        QTest::newRow("saved") << "kiwi" << true << QString() << QStringList({"apple", "pear", "plum", "kiwi"})
                               << QStringList({"added:kiwi"}) << QString();
        QTest::newRow("cancelled") << "kiwi" << false << QString() << three << QStringList() << QString();
        QTest::newRow("refused by the check")
            << "" << true << QString() << three << QStringList() << "Invalid input data|Name can not be empty!";
        QTest::newRow("save fails") << "kiwi" << true << "disk full" << three << QStringList() << "Critical error|disk full";
    }
    void addRunsEditorAndSave()
    {
        QFETCH(QString, typedName);
        QFETCH(bool, accept);
        QFETCH(QString, saveError);
        QFETCH(QStringList, listAfter);
        QFETCH(QStringList, signalsAfter);
        QFETCH(QString, message);
        MessageRecorder messages;
        table.saveError = saveError;
        auto window = openWindow();
        SignalLog log(*window);
        // The driver must exist before the click on New, because the editor is filled and closed
        // while that click is being handled.
        ModalDriver driver([&](TB::AbstractItemEditorDlg* dialog) {
            setField(dialog, 0, typedName);
            setField(dialog, 1, 3);
            if (accept)
                pressOk(dialog);
        });
        pressButton(window->btnNew);
        QCOMPARE(driver.shown, 1);
        QCOMPARE(driver.titles, QStringList({"Sample editor"}));
        QCOMPARE(names(window->items()), listAfter);
        QCOMPARE(log.entries, signalsAfter);
        QStringList shown;
        for (const auto& m : messages.messages)
            shown << m.title + QLatin1Char('|') + m.text;
        QCOMPARE(shown.join(QLatin1Char('\n')), message);
        if (!signalsAfter.isEmpty()) {
            QCOMPARE(table.rows.last().getName(), typedName);
            QCOMPARE(table.savedBy, QStringLiteral("clerk"));
            // Ids 1 to 3 are taken, so the first new record gets 4; finding it here shows that the
            // id assigned during the save reached the window's list.
            QCOMPARE(window->items().last().getId(), 4);
        }
    }

    // Cancelling and a failed save must both leave "pear" in the list as well as in the stored
    // rows, although "pearl" was typed into the editor.
    void editChangesTheSelectedRecord_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("saveError");
        QTest::addColumn<QString>("pearAfter");
        QTest::addColumn<QStringList>("signalsAfter");
        QTest::newRow("saved") << true << QString() << "pearl" << QStringList({"changed:pearl"});
        QTest::newRow("cancelled") << false << QString() << "pear" << QStringList();
        QTest::newRow("save fails") << true << "locked"
                                    << "pear" << QStringList();
    }
    void editChangesTheSelectedRecord()
    {
        QFETCH(bool, accept);
        QFETCH(QString, saveError);
        QFETCH(QString, pearAfter);
        QFETCH(QStringList, signalsAfter);
        MessageRecorder messages;
        table.saveError = saveError;
        auto window = openWindow();
        SignalLog log(*window);
        ModalDriver driver([&](TB::AbstractItemEditorDlg* dialog) {
            setField(dialog, 0, QStringLiteral("pearl"));
            if (accept)
                pressOk(dialog);
        });
        clickRow(*window, 1);
        QCOMPARE(window->selectedRow(), 1);
        // Created after the row was clicked, so it counts only what Edit causes: one repaint for a
        // saved change, none otherwise.
        QSignalSpy repainted(window->listModel(), &QAbstractItemModel::dataChanged);
        pressButton(window->btnEdit);
        QCOMPARE(driver.shown, 1);
        QCOMPARE(window->items().at(1).getName(), pearAfter);
        QCOMPARE(window->items().size(), 3);
        QCOMPARE(table.rows.at(1).getName(), pearAfter);
        QCOMPARE(log.entries, signalsAfter);
        QCOMPARE(repainted.count(), signalsAfter.size());
        QCOMPARE(messages.contains(QStringLiteral("locked")), !saveError.isEmpty());
    }

    void editAndDeleteWithoutSelectionDoNothing()
    {
        MessageRecorder messages;
        auto window = openWindow();
        SignalLog log(*window);
        ModalDriver driver([](TB::AbstractItemEditorDlg* dialog) { pressOk(dialog); });
        // The button depends on the right and not on a selection, so the handlers themselves have
        // to cope with no row being selected.
        QVERIFY(window->btnEdit->isEnabled());
        pressButton(window->btnEdit);
        pressButton(window->btnDelete);
        // Called directly because the Select button is disabled here and a click would not reach
        // the handler.
        window->onSelectItem();
        // Gives an editor opened with a delay the time to appear before the count is checked for
        // zero.
        QTest::qWait(30);
        QCOMPARE(driver.shown, 0);
        QVERIFY(messages.messages.isEmpty());
        QVERIFY(log.entries.isEmpty());
        QCOMPARE(table.rows.size(), 3);
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("deleteError");
        QTest::addColumn<QStringList>("listAfter");
        QTest::addColumn<QStringList>("signalsAfter");
        QTest::addColumn<int>("selectedAfter");
        // After a delete no row is selected, -1; a refused or failed one keeps row 1 selected.
        QTest::newRow("yes") << TB::Button::Yes << QString() << QStringList({"apple", "plum"}) << QStringList({"deleted:pear"})
                             << -1;
        QTest::newRow("no") << TB::Button::No << QString() << QStringList({"apple", "pear", "plum"}) << QStringList() << 1;
        QTest::newRow("delete fails") << TB::Button::Yes << "in use" << QStringList({"apple", "pear", "plum"}) << QStringList()
                                      << 1;
    }
    void deleteAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(QString, deleteError);
        QFETCH(QStringList, listAfter);
        QFETCH(QStringList, signalsAfter);
        QFETCH(int, selectedAfter);
        MessageRecorder messages;
        // The answer must be queued before the click, as the question is asked and answered while
        // the click is handled.
        messages.answers << answer;
        table.deleteError = deleteError;
        auto window = openWindow();
        SignalLog log(*window);
        clickRow(*window, 1);
        pressButton(window->btnDelete);
        QCOMPARE(messages.messages.at(0).kind, TB::MessageKind::Question);
        QCOMPARE(messages.messages.at(0).title, QStringLiteral("Question"));
        QCOMPARE(messages.messages.at(0).text, QStringLiteral("Do your really want to delete the selected item?"));
        QCOMPARE(names(window->items()), listAfter);
        QCOMPARE(names(table.rows), listAfter);
        QCOMPARE(log.entries, signalsAfter);
        QCOMPARE(window->selectedRow(), selectedAfter);
        if (!deleteError.isEmpty()) {
            QCOMPARE(messages.messages.size(), 2);
            QCOMPARE(messages.messages.at(1).title, QStringLiteral("Sample list"));
            QCOMPARE(messages.messages.at(1).text, deleteError);
        }
    }

    // The record is already gone (another workstation): the box says so instead of showing
    // an empty text; the same for a save the database took without a word.
    void failuresWithoutTextAreExplained()
    {
        MessageRecorder messages;
        messages.answers << TB::Button::Yes;
        auto window = openWindow();
        clickRow(*window, 1);
        // Takes "pear" out of the stored rows behind the window's back. The list still shows it,
        // so the delete finds no row with id 2 and fails without a text.
        table.rows.removeAt(1);
        pressButton(window->btnDelete);
        QCOMPARE(messages.messages.size(), 2);
        QCOMPARE(messages.messages.at(1).text,
                 QCoreApplication::translate("TB::AbstractItemListDlg",
                                             "The record was not deleted: it is no longer in the database; "
                                             "another workstation may have deleted it."));
        // The vanished record stays in the list after the failure; only a refresh would remove it.
        QCOMPARE(names(window->items()), (QStringList{"apple", "pear", "plum"}));

        messages.messages.clear();
        TB::showMessage(TB::MessageKind::Critical, QStringLiteral("Critical error"), QString());
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY(!messages.messages.first().text.trimmed().isEmpty());
    }

    void afterDeleteNothingIsSelected()
    {
        MessageRecorder messages;
        auto window = openWindow();
        SignalLog log(*window);
        clickRow(*window, 0);
        pressButton(window->btnDelete);
        QCOMPARE(log.entries, QStringList({"deleted:apple"}));
        // A second Delete must not take whatever moved up into the row.
        pressButton(window->btnDelete);
        // "pear" now stands in row 0, where "apple" was. Had the window kept the row number, the
        // second click would have asked about "pear", and there would be two messages instead of
        // one.
        QCOMPARE(names(table.rows), QStringList({"pear", "plum"}));
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY(window->btnDelete->isEnabled());
    }

    void refreshForgetsTheSelectedRow_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("edit") << "edit";
        QTest::newRow("delete") << "delete";
        QTest::newRow("select") << "select";
    }
    void refreshForgetsTheSelectedRow()
    {
        QFETCH(QString, button);
        MessageRecorder messages;
        auto window = openWindow();
        // Without this, the "select" row would pass merely because a disabled button ignores
        // clicks.
        window->btnSelect->setEnabled(true);
        SignalLog log(*window);
        ModalDriver driver([](TB::AbstractItemEditorDlg* dialog) { pressOk(dialog); });
        clickRow(*window, 2);
        // Another workstation deletes the first record; the reload moves "plum" up a row.
        table.rows.removeFirst();
        pressButton(window->btnRefresh);
        QCOMPARE(window->items().size(), 2);
        QCOMPARE(window->selectedRow(), -1);
        QPushButton* pressed = button == QLatin1String("edit")     ? window->btnEdit
                               : button == QLatin1String("delete") ? window->btnDelete
                                                                   : window->btnSelect;
        pressButton(pressed);
        QTest::qWait(30);
        QCOMPARE(driver.shown, 0);
        QVERIFY(messages.messages.isEmpty());
        QVERIFY(log.entries.isEmpty());
        QCOMPARE(names(table.rows), QStringList({"pear", "plum"}));
        // Matters for the "select" row: Select normally closes the window, and it must not do so
        // with nothing to hand over.
        QVERIFY(window->isVisible());
    }

    void staleRowIsNeverLoaded()
    {
        auto window = openWindow();
        clickRow(*window, 2);
        table.rows.clear();
        // Refreshes the model directly and not through the Refresh button, so the remembered row 2
        // may outlive its record; each of the calls below must then check it against the empty
        // list.
        window->listModel()->refresh();
        window->loadSelectedItem();
        QVERIFY(!window->currentItem());
        QVERIFY(!window->editItem());
        QVERIFY(!window->deleteItem());
    }

    void selectHandsTheRecordOverAndCloses()
    {
        // A plain pointer, because the window deletes itself on closing and an owning pointer
        // would delete it a second time.
        auto* window = new SampleItemListDlg();
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        QPointer<SampleItemListDlg> alive(window);
        SignalLog log(*window);
        QVERIFY(!window->btnSelect->isEnabled());
        window->btnSelect->setEnabled(true);
        clickRow(*window, 2);
        pressButton(window->btnSelect);
        QCOMPARE(log.entries, QStringList({"selected:plum"}));
        // Deletion on close is deferred to the event loop, so the pointer turns null only while
        // this macro keeps processing events.
        QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), kWaitLimitMs);
    }

    void selectItemMarksTheRowOnly()
    {
        auto window = openWindow();
        // Carries nothing but the id, which shows that the row is found by id and not by name or
        // quantity.
        Sample wanted(3);
        window->selectItem(&wanted);
        const QModelIndexList rows = window->tviewItemList->selectionModel()->selectedRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).row(), 2);
        // Marking a row is not the same as the user clicking it: the window still has no selected
        // record.
        QCOMPARE(window->selectedRow(), -1);
        Sample unknown(99);
        window->selectItem(&unknown);
        // An unknown id leaves the earlier mark in place instead of clearing it.
        QCOMPARE(window->tviewItemList->selectionModel()->selectedRows().at(0).row(), 2);
    }

    // Without the right to change, a double click still opens the editor for viewing. The typed
    // name and the press on OK must have no effect, as OK is disabled.
    void doubleClickOpensTheEditorReadOnly()
    {
        table.mayChange = false;
        auto window = openWindow();
        SignalLog log(*window);
        ModalDriver driver([](TB::AbstractItemEditorDlg* dialog) {
            setField(dialog, 0, QStringLiteral("changed"));
            pressOk(dialog);
        });
        QTableView* view = window->tviewItemList;
        const QPoint cell = view->visualRect(view->model()->index(1, 0)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
        QVERIFY(driver.shown >= 1);
        QCOMPARE(driver.okEnabled.first(), false);
        QVERIFY(!window->btnEdit->isEnabled());
        QCOMPARE(table.rows.at(1).getName(), QStringLiteral("pear"));
        QVERIFY(log.entries.isEmpty());
    }

    void headerClickKeepsTheOrder()
    {
        auto window = openWindow();
        // Moving the indicator is what a click on the header does; a real descending sort would
        // bring "plum" to the top.
        window->tviewItemList->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
        QCOMPARE(window->tviewItemList->model()->index(0, 0).data().toString(), QStringLiteral("apple"));
        QVERIFY(window->tviewItemList->horizontalHeader()->isSortIndicatorShown());
    }

    void insertButtonGoesAmongTheButtons()
    {
        auto window = openWindow();
        auto* extra = new QPushButton(QStringLiteral("Extra"));
        window->insertButton(extra, 0);
        QCOMPARE(window->buttonFrameLayout->indexOf(extra), 0);
        // The new button takes position 0 and pushes New from there to 1; nothing is replaced.
        QCOMPARE(window->buttonFrameLayout->indexOf(window->btnNew), 1);
    }
};

TB_REGISTER_TEST(ListFrameworkTest)
#include "tst_ListFramework.moc"

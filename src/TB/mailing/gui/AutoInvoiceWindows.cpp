/*
 * Lists the recurring invoice definitions and edits one at a time in a grid whose cells open as
 * choosers, a date field or text lines. Editing works on copies: editItem reads the stored
 * definition again, runEditor lets the user change a copy of it, and saveItem writes the result
 * and puts it into its row, opening the editor again when the write was refused for a reason the
 * user can mend. The list window owns the definitions, patterns and partners; models, delegate and
 * choosers only point to them. A change told by TableChanges makes the list read again, with the
 * selection found by id.
 */
#include "TB/mailing/gui/AutoInvoiceWindows.h"

#include "TB/document/Document.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/TableChanges.h"
#include "TB/listframework/gui/StaleRecord.h"
#include "TB/mailing/AutoInvoice.h"
#include "TB/mailing/AutoInvoiceModels.h"
#include "TB/partners/Partner.h"
#include "TB/partners/PartnerList.h"
#include "TB/shell/User.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QtDebug>

namespace TB {

namespace {
// Row numbers of the edited grid, counted from 0: CustomerRow is 0, NextRow is 6. createEditor
// picks the editor by them, so their order has to be that of the item model's rows.
enum Row { CustomerRow, PatternRow, RegistrationRow, OrderRow, ReferenceRow, FrequencyRow, NextRow };

// A value that is not offered gives index -1, which leaves the chooser with nothing chosen.
// setModelData then writes nothing, so a deleted customer is not silently replaced by the first
// one in the list.
void selectByData(QComboBox* combo, const QVariant& value) { combo->setCurrentIndex(combo->findData(value)); }

// Reads into a list of its own and takes it over only on success. The PartnerList itself stays the
// same object, as models and delegates hold pointers to it.
void reloadCustomers(PartnerList& partners)
{
    // A failed read keeps the partners read before; one deleted meanwhile is no longer offered.
    PartnerList read;
    QString error;
    // The assignment goes through the QList base, so only the partners are replaced and the rest
    // of the PartnerList, such as its filter, is left alone.
    if (read.load(mainDatabase(), error))
        static_cast<QList<Partner>&>(partners) = read;
    else
        qWarning() << "reloadCustomers:" << error;
}
} // namespace

// Sets the filter of the list it is given and leaves it set, so a caller that shares the list
// finds it filtered to these two kinds afterwards. Each entry carries the partner's id as its
// data, which is what selectByData looks for and setModelData stores.
QComboBox* customerChooser(PartnerList& partners, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(false);
    partners.clearFilter();
    partners.addFilter(Partner::Buyer);
    partners.addFilter(Partner::Both);
    for (const Partner& partner : std::as_const(partners))
        if (partners.acceptsItem(partner))
            combo->addItem(partner.getName(), partner.getId());
    return combo;
}

// A pattern numbered 12 with the remark Rent is offered as "12 - Rent"; the entry's data is the
// pattern's id, so two patterns with the same text stay distinct.
QComboBox* patternChooser(const DocumentList& patterns, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(false);
    for (const Document& pattern : patterns)
        combo->addItem(pattern.numberText() + QStringLiteral(" - ") + pattern.remark(), pattern.getId());
    return combo;
}

void reloadPatterns(DocumentList& patterns)
{
    // A failed read keeps the patterns read before.
    DocumentList read;
    QString error;
    if (read.loadByType(mainDatabase(), Document::Pattern, error))
        patterns = read;
    else
        qWarning() << "reloadPatterns:" << error;
}

// Both lists are kept by pointer and not owned: they have to outlive the delegate. runEditor
// passes those of the list window.
AutoInvoiceItemEditorDelegate::AutoInvoiceItemEditorDelegate(PartnerList* partners, DocumentList* patterns, QObject* parent)
    : QItemDelegate(parent), partners(partners), patterns(patterns)
{
}

QWidget* AutoInvoiceItemEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // Values stand in column 0 only; the row decides the kind of editor just there.
    if (index.column() != 0)
        return new QLineEdit(parent);
    switch (index.row()) {
    case CustomerRow:
        return customerChooser(*partners, parent);
    case PatternRow:
        return patternChooser(*patterns, parent);
    // The period's name is shown and its key in periodNames is the data, so what reaches the model
    // is the key and not the translated text.
    case FrequencyRow: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(false);
        for (auto it = periodNames.constBegin(); it != periodNames.constEnd(); ++it)
            combo->addItem(it.value(), it.key());
        return combo;
    }
    // Today is only the starting value: setEditorData puts the model's date over it. QDateEdit
    // ignores an invalid date, so a definition without one opens on today.
    case NextRow: {
        auto* edit = new QDateEdit(currentDateTime().date(), parent);
        edit->setCalendarPopup(true);
        return edit;
    }
    default:
        return new QLineEdit(parent);
    }
}

void AutoInvoiceItemEditorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // The editor's class decides here, not the row, so the two functions need no change when a row
    // gets another of these three editors.
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        selectByData(combo, index.data(Qt::EditRole));
    else if (auto* date = qobject_cast<QDateEdit*>(editor))
        date->setDate(index.data(Qt::EditRole).toDate());
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(index.data(Qt::DisplayRole).toString());
}

void AutoInvoiceItemEditorDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // With nothing chosen the model keeps the value it had. A choice goes over as an id under
        // Qt::UserRole, while dates and texts go under Qt::EditRole.
        if (combo->currentIndex() >= 0)
            model->setData(index, combo->currentData(), Qt::UserRole);
    } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
        model->setData(index, date->date(), Qt::EditRole);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        model->setData(index, line->text(), Qt::EditRole);
    }
}

void AutoInvoiceItemEditorDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                         const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

AutoInvoiceItemEditorDlg::AutoInvoiceItemEditorDlg(QWidget* parent, Qt::WindowFlags flags) : AbstractItemEditorDlg(parent, flags)
{
    setModified(currentUser.hasRight(QStringLiteral("Documents")));
}

// Tells the first thing missing, customer before pattern, and leaves the error empty when there is
// no model or definition to check.
bool AutoInvoiceItemEditorDlg::validate(QString& error)
{
    auto* model = qobject_cast<AutoInvoiceItemTableModel*>(tviewItemEditor->model());
    if (!model || !model->definition())
        return false;
    if (model->definition()->customerId < 1) {
        error = tr("You should select a customer!");
        return false;
    }
    if (model->definition()->patternId <= 0) {
        // An empty pattern chooser gives the user nothing to select, so in that case the message
        // says how to make a pattern.
        error = model->hasPatterns()
                    ? tr("You should select an invoice pattern!")
                    : tr("There is no invoice pattern to choose yet. Make one at Documents > New > Pattern, with the "
                         "lines the invoices repeat, and save it; then choose it here.");
        return false;
    }
    return true;
}

AutoInvoiceItemListDlg::AutoInvoiceItemListDlg(QWidget* parent, Qt::WindowFlags flags)
    : AbstractItemListDlg(parent, flags), definitions(std::make_unique<AutoInvoiceList>()),
      patterns(std::make_unique<DocumentList>()), partners(std::make_unique<PartnerList>())
{
    // The model works on the three lists by raw pointer and is owned by this window as its child.
    model = new AutoInvoiceListTableModel(partners.get(), patterns.get(), definitions.get(), &mainDbConnection);
    model->setParent(this);
    tviewItemList->setModel(model);
    tviewItemList->resizeColumnsToContents();
    setWindowTitle(QCoreApplication::translate("AutoDocs", "Auto Document List"));
    setEditable(currentUser.hasRight(QStringLiteral("Documents")));
    connect(&TableChanges::instance(), &TableChanges::changed, this, &AutoInvoiceItemListDlg::followChanges);
}

int AutoInvoiceItemListDlg::rowOf(int id) const
{
    for (int row = 0; row < definitions->size(); ++row)
        if (definitions->at(row).getId() == id)
            return row;
    return -1;
}

void AutoInvoiceItemListDlg::followChanges(const QString& table)
{
    // The rows show the customers' names and the patterns.
    if (table != AutoInvoice::table().name() && table != Partner::table().name())
        return;
    const int row = selectedRow();
    // The selection is remembered by id, as the refresh may move rows: a definition at row 3 may
    // come back at row 2. The id 0 stands for no selection.
    const int id = row >= 0 && row < definitions->size() ? definitions->at(row).getId() : 0;
    onRefreshList();
    const int now = id > 0 ? rowOf(id) : -1;
    if (now < 0)
        return;
    tviewItemList->selectRow(now);
    onSelectTableItem(model->index(now, 0));
}

void AutoInvoiceItemListDlg::showStored(const AutoInvoice& stored)
{
    const int row = rowOf(stored.getId());
    if (row < 0)
        return;
    (*definitions)[row] = stored;
    model->refreshRow(row);
}

void AutoInvoiceItemListDlg::dropFromList(const AutoInvoice& gone)
{
    current = std::make_unique<AutoInvoice>(gone);
    const int row = rowOf(gone.getId());
    if (row >= 0)
        model->removeRows(row, 1, QModelIndex());
    forgetSelectedRow();
    emit itemDeleted(current.get());
}

// The lists are members and go before the QObject base deletes the child model, so the view lets
// go of the model while the lists still exist.
AutoInvoiceItemListDlg::~AutoInvoiceItemListDlg() { tviewItemList->setModel(nullptr); }

// The item is compared by id, so the caller may pass any copy of the definition; one not in the
// list leaves the selection alone.
void AutoInvoiceItemListDlg::selectItem(void* item)
{
    const auto* wanted = static_cast<AutoInvoice*>(item);
    if (!wanted)
        return;
    for (int row = 0; row < definitions->size(); ++row)
        if (definitions->at(row).getId() == wanted->getId()) {
            tviewItemList->selectRow(row);
            return;
        }
}

void AutoInvoiceItemListDlg::onRefreshList()
{
    model->refresh();
    AbstractItemListDlg::onRefreshList();
}

void AutoInvoiceItemListDlg::newItem() { current = std::make_unique<AutoInvoice>(-1, QString()); }

// Takes a copy, so nothing edited shows in the list before saveItem puts it there. Without a valid
// row current becomes null, which editItem, saveItem and deleteItem test for.
void AutoInvoiceItemListDlg::loadSelectedItem()
{
    const int row = selectedRow();
    if (row >= 0 && row < definitions->size())
        current = std::make_unique<AutoInvoice>(definitions->at(row));
    else
        current.reset();
}

// The window keeps ownership; the pointer holds only until current is replaced, which loading,
// editing and saving do.
void* AutoInvoiceItemListDlg::currentItem() { return current.get(); }

bool AutoInvoiceItemListDlg::editItem()
{
    if (!AbstractItemListDlg::editItem() || !current)
        return false;
    // The editor shows the stored definition, not the list's copy.
    if (current->rowStamp().isRead()) {
        AutoInvoice stored = *current;
        QString error;
        if (!AutoInvoice::table().load(mainDatabase(), stored, error)) {
            // load returns false for a missing row as well as for a failed read; only the second
            // leaves an error text.
            if (error.isEmpty()) {
                warning(staleTitle(StaleRecord::Deleted), goneFromListText());
                dropFromList(*current);
            } else {
                critical(QCoreApplication::translate("GroupType", "Critical error"), error);
            }
            return false;
        }
        current = std::make_unique<AutoInvoice>(stored);
        showStored(stored);
    }
    // Taken before the editor can change anything: saveItem needs it to tell this user's edits
    // from those made on another workstation.
    asRead = std::make_unique<AutoInvoice>(*current);
    return runEditor();
}

bool AutoInvoiceItemListDlg::runEditor()
{
    reloadPatterns(*patterns);
    reloadCustomers(*partners);
    // The list shows the patterns' remarks and the customers' names as they are now.
    tviewItemList->viewport()->update();
    // The editor changes this copy, so a cancel leaves current as it was.
    AutoInvoice copy(*current);
    AutoInvoiceItemEditorDlg dialog;
    dialog.setWindowTitle(QCoreApplication::translate("AutoDocs", "Auto Document editor"));
    AutoInvoiceItemTableModel itemModel(partners.get(), patterns.get(), &copy, &mainDbConnection);
    auto* delegate = new AutoInvoiceItemEditorDelegate(partners.get(), patterns.get(), &itemModel);
    dialog.setModel(&itemModel);
    dialog.tviewItemEditor->setItemDelegate(delegate);
    const QFont font = dialog.tviewItemEditor->font();
    // pixelSize is -1 for a font set in points, and then the point size serves. A 12 pixel font
    // makes the column 240 wide.
    const int unit = font.pixelSize() > 0 ? font.pixelSize() : font.pointSize();
    dialog.tviewItemEditor->setColumnWidth(0, 20 * unit);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // itemModel is declared after dialog and is destroyed before it, together with the delegate it
    // owns, so the view is taken off it first.
    dialog.tviewItemEditor->setModel(nullptr);
    if (accepted)
        current = std::make_unique<AutoInvoice>(copy);
    return accepted;
}

bool AutoInvoiceItemListDlg::saveItem()
{
    if (!AbstractItemListDlg::saveItem() || !current)
        return false;
    const QString title = QCoreApplication::translate("GroupType", "Critical error");
    // Each turn is one attempt to save. The loop ends with success, or with false when the user
    // cancels the editor or takeStoredOver gives up.
    for (;;) {
        QString error;
        if (current->saveToDB(mainDatabase(), currentUserId, error))
            break;
        // Refused because the customer or pattern chosen was deleted meanwhile: the editor opens
        // again with what this user entered, to choose another.
        bool refused = false;
        QString gone;
        // The texts are compared so that only a save refused for this very reason is handled here;
        // an error of another kind goes on to takeStoredOver.
        if (!current->references().check(mainDatabase(), gone, nullptr, &refused, false) && refused && gone == error) {
            warning(windowTitle(), error);
            if (!runEditor())
                return false;
            continue;
        }
        // Changed on another workstation since it was read: the editor opens again on the stored
        // definition with the fields this user edited; deleted meanwhile: it leaves the list.
        StoredRecordView<AutoInvoice> view;
        view.read = [](AutoInvoice& definition, QString& e) { return AutoInvoice::table().load(mainDatabase(), definition, e); };
        view.show = [this](const AutoInvoice& stored) { showStored(stored); };
        view.drop = [this](const AutoInvoice& gone) { dropFromList(gone); };
        view.edit = [this]() { return runEditor(); };
        // True means that current is ready for another attempt, so the loop saves again.
        if (!takeStoredOver(current, asRead, view, title, error))
            return false;
    }
    // An edited definition is found by its id and replaced in place; a new one has no row yet and
    // is added.
    const int row = rowOf(current->getId());
    if (row >= 0) {
        (*definitions)[row] = *current;
        model->refreshRow(row);
        return true;
    }
    model->addItem(*current);
    return true;
}

bool AutoInvoiceItemListDlg::deleteItem()
{
    if (!AbstractItemListDlg::deleteItem() || !current)
        return false;
    QString error;
    // The reason comes back only as text, so comparing it with missingText is what separates a
    // warning from a critical message.
    if (!current->deleteFromDB(mainDatabase(), error)) {
        // Gone already: the delete is refused, nothing failed.
        if (error == AutoInvoice::missingText())
            warning(windowTitle(), error);
        else
            critical(windowTitle(), error);
        return false;
    }
    return true;
}

} // namespace TB

#include "TB/editor/gui/DocumentItemEditorDlg.h"

#include "TB/document/DocumentItem.h"
#include "TB/editor/DocumentItemTableModel.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/gui/WindowSize.h"
#include "TB/items/Trunk.h"
#include "TB/items/gui/ItemCombos.h"
#include "TB/items/gui/TrunkItemEditorDlg.h"
#include "TB/masterdata/Vat.h"
#include "TB/numbers/gui/NumberFields.h"
#include "TB/shell/User.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtDebug>

namespace TB {

using Row = DocumentItemTableModel::Row;

namespace {
// What a number field showed when it was opened: a number the user left alone is not read back
// (a stored price of more decimals than can be typed stays as it is).
const char* const openedText = "tbOpenedText";

bool isNumberRow(int row) { return row == Row::Amount || row == Row::NetPrice || row == Row::Preference; }
} // namespace

DocumentItemEditorDlg::DocumentItemEditorDlg(std::shared_ptr<const VatList> vatList, QWidget* parent, Qt::WindowFlags flags)
    : AbstractItemEditorDlg(parent, flags), vatList(std::move(vatList))
{
    keepWindowSize(this, QStringLiteral("DocumentItemEditorDlg"), QSize(720, 455));
    setModified(currentUser.hasRight(User::RIGHT_DOCUMENTS));
}

DocumentItemEditorDlg::~DocumentItemEditorDlg() { setModel(nullptr); }

void DocumentItemEditorDlg::editLine(DocumentItem* line, bool isNew)
{
    model = std::make_unique<DocumentItemTableModel>(line, vatList);
    setModel(model.get());
    tviewItemEditor->setItemDelegate(new DocumentItemEditorDelegate(vatList, this, tviewItemEditor));
    if (isNew) {
        tviewItemEditor->setColumnWidth(0, 300);
        tviewItemEditor->setColumnWidth(1, 50);
    } else {
        tviewItemEditor->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        tviewItemEditor->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    }
    showItemPickerButton();
    // A reset of the model (a picked article, a refused OK) closes every cell editor: the
    // button comes back with the rows.
    connect(model.get(), &QAbstractItemModel::modelReset, this, &DocumentItemEditorDlg::showItemPickerButton);
}

void DocumentItemEditorDlg::showItemPickerButton()
{
    if (!model)
        return;
    tviewItemEditor->openPersistentEditor(model->index(Row::ItemCode, 1));
    tviewItemEditor->setRowHeight(Row::Description, 125);
}

QPushButton* DocumentItemEditorDlg::itemPickerButton() const
{
    return model ? qobject_cast<QPushButton*>(tviewItemEditor->indexWidget(model->index(Row::ItemCode, 1))) : nullptr;
}

QString DocumentItemEditorDlg::heldRefusal() const { return model ? model->refusal() : QString(); }

bool DocumentItemEditorDlg::validate(QString& error)
{
    if (!model)
        return false;
    // A number that was not taken: the line still holds the one before, which the user did not
    // choose to keep.
    error = model->refusal();
    if (!error.isEmpty() || !DocumentItemTableModel::validate(*model->line(), error))
        return false;
    // A rate deleted since the line took it is not replaced by another one behind the user's back.
    const Vat& rate = model->line()->vat();
    if (vatList) {
        for (const Vat& known : std::as_const(*vatList))
            if (known.getId() == rate.getId())
                return true;
        error = tr("The line's VAT rate \"%1\" no longer exists. Choose one of the VAT rates.").arg(rate.shownRate());
        return false;
    }
    return true;
}

void DocumentItemEditorDlg::onItemSelectInTrunkDlg(const Trunk& item)
{
    if (!model || !model->line())
        return;
    DocumentItem* line = model->line();
    // An article whose rate is gone is not taken with some other rate.
    const Vat* itemRate = nullptr;
    if (vatList)
        for (const Vat& rate : std::as_const(*vatList))
            if (rate.getId() == item.vatRate())
                itemRate = &rate;
    if (!itemRate) {
        warning(windowTitle(), tr("The VAT rate of the item \"%1\" no longer exists. Set the item's VAT rate in the "
                                  "item's window first.")
                                   .arg(item.getName()));
        return;
    }
    line->setItemCode(item.getId());
    line->setFromItemMaster(true);
    line->setStatisticalCode(item.statisticalCode());
    line->setName(item.getName());
    line->setPrice(line->priceFromMaster(item.salesPrice()));
    line->setUnit(item.unit());
    line->setIntermediatedService(item.isIntermediatedService());
    line->setVat(*itemRate);
    // The table shows the picked values at once.
    model->refresh();
    tviewItemEditor->viewport()->update();
}

void DocumentItemEditorDlg::takeTypedItemCode(const QString& typed)
{
    // Storage codes are kept in upper case.
    const QString code = typed.trimmed().toUpper();
    if (code.isEmpty())
        return;
    Trunk article;
    QString error;
    if (article.loadFromDB(code, mainDatabase(), error, false)) {
        // Filling resets the table: the cell the Tab or Return moved to stays the current one,
        // without opening its editor again (the table edits on every change of the current cell).
        const QModelIndex current = tviewItemEditor->currentIndex();
        onItemSelectInTrunkDlg(article);
        if (current.isValid() && model) {
            const QAbstractItemView::EditTriggers triggers = tviewItemEditor->editTriggers();
            tviewItemEditor->setEditTriggers(triggers & ~QAbstractItemView::CurrentChanged);
            tviewItemEditor->setCurrentIndex(model->index(current.row(), current.column()));
            tviewItemEditor->setEditTriggers(triggers);
        }
        return;
    }
    if (!error.isEmpty()) {
        qWarning().noquote() << "DocumentItemEditorDlg: the item" << code << "could not be read:" << error;
        warning(windowTitle(), tr("The item %1 could not be read from the database. The line keeps the code as typed; try "
                                  "again, or choose the item with the \"...\" button.")
                                   .arg(typed.trimmed()));
        return;
    }
    warning(windowTitle(), tr("No item has the storage code %1. The line keeps the code as typed: choose an item with the "
                              "\"...\" button, or fill in the line's name, unit and price.")
                               .arg(typed.trimmed()));
}

DocumentItemEditorDelegate::DocumentItemEditorDelegate(std::shared_ptr<const VatList> vatList, DocumentItemEditorDlg* dialog,
                                                       QObject* parent)
    : QItemDelegate(parent), vatList(std::move(vatList)), dialog(dialog)
{
}

QWidget* DocumentItemEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    if (index.column() == 1) {
        if (index.row() != Row::ItemCode)
            return nullptr;
        auto* button = new QPushButton(QStringLiteral("..."), parent);
        connect(button, &QPushButton::clicked, this, &DocumentItemEditorDelegate::onClickItemCodePushButton);
        return button;
    }
    switch (index.row()) {
    case Row::Unit: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        return combo;
    }
    case Row::Vat: {
        auto* combo = new QComboBox(parent);
        fillVatCombo(vatList.get(), combo, true);
        return combo;
    }
    case Row::Description: {
        auto* text = new QTextEdit(parent);
        text->setLineWrapMode(QTextEdit::NoWrap);
        return text;
    }
    case Row::Intermediated:
        return new QCheckBox(parent);
    case Row::Amount:
    case Row::NetPrice:
    case Row::Preference: {
        auto* edit = new QLineEdit(parent);
        if (const auto* lineModel = qobject_cast<const DocumentItemTableModel*>(index.model()))
            setNumberRule(edit, lineModel->numberRule(index.row()));
        return edit;
    }
    default:
        return new QLineEdit(parent);
    }
}

void DocumentItemEditorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (index.column() != 0)
        return;
    const QString text = index.data(Qt::DisplayRole).toString();
    switch (index.row()) {
    case Row::Unit:
        static_cast<QComboBox*>(editor)->setEditText(text);
        break;
    case Row::Vat: {
        auto* combo = static_cast<QComboBox*>(editor);
        const QVariant stored = index.data(Qt::UserRole);
        int at = combo->findData(stored);
        // A line without a rate starts at the general rate, not at the first name of the list,
        // which the box writes back unless it is changed. A line whose rate was deleted since
        // shows none: OK refuses it until the user chooses one.
        if (at < 0 && vatList && stored.toInt() < 1)
            at = combo->findData(vatList->generalRateId());
        // -1 also clears the first entry the box took when it was filled.
        combo->setCurrentIndex(at);
        break;
    }
    case Row::Description:
        static_cast<QTextEdit*>(editor)->setPlainText(text);
        break;
    case Row::Intermediated:
        static_cast<QCheckBox*>(editor)->setChecked(index.data(Qt::UserRole).toBool());
        break;
    default:
        static_cast<QLineEdit*>(editor)->setText(text);
        editor->setProperty(openedText, text);
        // A text typed before and not taken is typed on, refused as it was.
        if (const auto* lineModel = qobject_cast<const DocumentItemTableModel*>(index.model());
            lineModel && lineModel->holdsRefusal(index.row()))
            showTypedText(editor, text);
        break;
    }
}

void DocumentItemEditorDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (index.column() != 0)
        return;
    switch (index.row()) {
    case Row::Unit:
        // The typed unit counts, whether or not the user confirmed it with Return.
        model->setData(index, static_cast<QComboBox*>(editor)->currentText().trimmed(), Qt::EditRole);
        break;
    case Row::Vat: {
        auto* combo = static_cast<QComboBox*>(editor);
        if (combo->currentIndex() >= 0)
            model->setData(index, combo->currentData(), Qt::UserRole);
        break;
    }
    case Row::Description:
        model->setData(index, static_cast<QTextEdit*>(editor)->toPlainText(), Qt::EditRole);
        break;
    case Row::Intermediated:
        model->setData(index, static_cast<QCheckBox*>(editor)->isChecked(), Qt::UserRole);
        break;
    default: {
        const QString text = static_cast<QLineEdit*>(editor)->text();
        auto* lineModel = qobject_cast<DocumentItemTableModel*>(model);
        if (lineModel && isNumberRow(index.row()) && text == editor->property(openedText).toString() &&
            !lineModel->holdsRefusal(index.row())) {
            // Left as it was shown: the line keeps its number, as the user saw it.
            break;
        }
        if (!model->setData(index, text, Qt::EditRole) && lineModel)
            showRefusal(editor, lineModel->refusal(index.row()));
        // Once the cell's editor is closed: filling the line resets the model, which closes every
        // editor, and a box would come up in the middle of the key that ended the typing.
        if (lineModel && index.row() == Row::ItemCode && text != editor->property(openedText).toString()) {
            editor->setProperty(openedText, text);
            QMetaObject::invokeMethod(
                dialog, [dialog = dialog, text] { dialog->takeTypedItemCode(text); }, Qt::QueuedConnection);
        }
        break;
    }
    }
}

bool DocumentItemEditorDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        if (auto* edit = qobject_cast<QLineEdit*>(object); edit && !edit->hasAcceptableInput() && !numberRefusal(edit).isEmpty())
            emit commitData(edit);
    return QItemDelegate::eventFilter(object, event);
}

void DocumentItemEditorDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                      const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

void DocumentItemEditorDelegate::onClickItemCodePushButton(bool)
{
    auto* picker = new TrunkItemEditorDlg(&mainDbConnection, dialog->parentWidget(), Qt::Dialog);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->setWindowModality(Qt::ApplicationModal);
    // Free-standing, it opens as large as its fields need, or as the user left it.
    keepWindowSize(picker, QStringLiteral("ItemPicker"), QSize(1000, 720));
    connect(picker, &TrunkItemEditorDlg::itemSelect, dialog, &DocumentItemEditorDlg::onItemSelectInTrunkDlg);
    picker->show();
    const DocumentItemTableModel* lineModel = dialog->lineModel();
    picker->openForPicking(lineModel ? lineModel->data(lineModel->index(Row::ItemCode, 0)).toString() : QString());
}

} // namespace TB

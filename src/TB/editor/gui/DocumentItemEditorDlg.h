#pragma once

#include "TB/listframework/gui/AbstractItemEditorDlg.h"

#include <QItemDelegate>
#include <functional>
#include <memory>

class QPushButton;

namespace TB {

class DocumentItem;
class DocumentItemTableModel;
class Trunk;
class VatList;

// The modal editor of one document line. OK is enabled for users with the Documents right; it
// closes the dialog only when the line passes DocumentItemTableModel::validate.
class DocumentItemEditorDlg : public AbstractItemEditorDlg
{
    Q_OBJECT

public:
    explicit DocumentItemEditorDlg(std::shared_ptr<const VatList> vatList, QWidget* parent = nullptr,
                                   Qt::WindowFlags flags = Qt::WindowFlags());
    ~DocumentItemEditorDlg() override;

    // Shows the line (the caller's copy), with the item picker button beside the item code.
    void editLine(DocumentItem* line, bool isNew);
    bool validate(QString& error) override;
    QString heldRefusal() const override;
    DocumentItemTableModel* lineModel() const { return model.get(); }
    // The "..." beside the item code that opens the item window as picker.
    QPushButton* itemPickerButton() const;

public slots:
    // Fills the line from the article picked in the item window; quantity, discount and
    // description stay.
    void onItemSelectInTrunkDlg(const TB::Trunk& item);
    // An item code typed into the line: the article of that storage code fills the line as the
    // picker does; a code of no article is said so, the line keeping it as typed.
    void takeTypedItemCode(const QString& typed);

private:
    void showItemPickerButton();

    std::shared_ptr<const VatList> vatList;
    std::unique_ptr<DocumentItemTableModel> model;
};

class DocumentItemEditorDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    DocumentItemEditorDelegate(std::shared_ptr<const VatList> vatList, DocumentItemEditorDlg* dialog, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

public slots:
    void onClickItemCodePushButton(bool checked = false);

protected:
    // A number left unfinished as the field loses the focus (a click on OK) reaches the model,
    // which holds it as refused, instead of going with the editor unsaid.
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    std::shared_ptr<const VatList> vatList;
    DocumentItemEditorDlg* dialog;
};

} // namespace TB

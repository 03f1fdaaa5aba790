#pragma once

#include "TB/listframework/gui/AbstractItemEditorDlg.h"
#include "TB/listframework/gui/AbstractItemListDlg.h"

#include <QItemDelegate>
#include <memory>

class QComboBox;

namespace TB {

class AutoInvoice;
class AutoInvoiceList;
class AutoInvoiceListTableModel;
class DocumentList;
class PartnerList;

// Choosers of the definitions' windows: the customers (buyers and partners that are both, in
// the list's order) and the patterns ("number - remark").
QComboBox* customerChooser(PartnerList& partners, QWidget* parent);
QComboBox* patternChooser(const DocumentList& patterns, QWidget* parent);
// Reads the patterns again: they are documents, which have no change counter, so a chooser
// offers those stored when it opens.
void reloadPatterns(DocumentList& patterns);

// The editors of the definition rows: customer, pattern and frequency picked from lists, the
// texts typed, the month picked as a date.
class AutoInvoiceItemEditorDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    AutoInvoiceItemEditorDelegate(PartnerList* partners, DocumentList* patterns, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    PartnerList* partners;
    DocumentList* patterns;
};

class AutoInvoiceItemEditorDlg : public AbstractItemEditorDlg
{
    Q_OBJECT

public:
    explicit AutoInvoiceItemEditorDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    bool validate(QString& error) override;
};

// The recurring invoice definitions ("auto documents"): list, New, Edit, Delete.
class AutoInvoiceItemListDlg : public AbstractItemListDlg
{
    Q_OBJECT

public:
    explicit AutoInvoiceItemListDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~AutoInvoiceItemListDlg() override;

    void selectItem(void* item) override;
    void newItem() override;
    void loadSelectedItem() override;
    void* currentItem() override;
    bool editItem() override;
    bool saveItem() override;
    bool deleteItem() override;

public Q_SLOTS:
    void onRefreshList() override;

private:
    // The editor on a copy of the current definition; the copy replaces it when accepted.
    bool runEditor();
    // The row of the definition's id, -1 when none has it.
    int rowOf(int id) const;
    // Puts a definition as stored into its row.
    void showStored(const AutoInvoice& stored);
    // A definition another workstation deleted leaves the list as after a delete.
    void dropFromList(const AutoInvoice& gone);
    // Reads the list again after a change elsewhere; the definition chosen stays chosen.
    void followChanges(const QString& table);

    std::unique_ptr<AutoInvoiceList> definitions;
    std::unique_ptr<DocumentList> patterns;
    std::unique_ptr<PartnerList> partners;
    AutoInvoiceListTableModel* model = nullptr;
    std::unique_ptr<AutoInvoice> current;
    // The current definition as it was read before the editor changed it.
    std::unique_ptr<AutoInvoice> asRead;
};

} // namespace TB

#pragma once

#include "ui_GenAutoInvoicesDlg.h"

#include "TB/listframework/gui/SearchWidget.h"
#include "TB/mailing/AutoInvoiceGenerator.h"
#include "TB/numbers/gui/NumberFields.h"
#include "TB/partners/gui/BusyTaxpayerCheck.h"

#include <QItemDelegate>
#include <QMdiSubWindow>
#include <functional>
#include <memory>

class AddressFixDialog;
class QHBoxLayout;

namespace TB {

class DocumentList;
class PartnerList;

// The editors of the search conditions: customer and pattern from lists, year, month.
class GenAutoInvoicePropertyDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    GenAutoInvoicePropertyDelegate(QList<SearchWidgetProperty*>* properties, PartnerList* partners, DocumentList* patterns);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Why the year typed is no year of the list; empty when none is held.
    QString refusal() const { return refusals.sentences(); }

signals:
    // A year typed was refused, or a year typed over it.
    void refusalsChanged();

private:
    QList<SearchWidgetProperty*>* properties;
    PartnerList* partners;
    DocumentList* patterns;
    // A year typed that is no year: the condition keeps the one before, the cell shows the text.
    mutable HeldRefusals refusals;
};

class GenAutoInvoiceSearchWidget : public SearchWidget
{
    Q_OBJECT

public:
    enum Condition { CustomerCondition, PatternCondition, YearCondition, MonthCondition };

    GenAutoInvoiceSearchWidget(PartnerList* partners, DocumentList* patterns, QWidget* parent = nullptr,
                               Qt::WindowFlags flags = Qt::WindowFlags());
    ~GenAutoInvoiceSearchWidget() override;

    // The conditions as the grid holds them.
    GenerationConditions conditions() const;
    // Why the year typed into the grid cannot be searched; empty when it can. Searches and runs
    // refuse while one stands, ticked or not: typing a year means to search by it.
    QString refusal() const;

protected:
    void initProperties() override;

private:
    PartnerList* partners;
    DocumentList* patterns;
    std::unique_ptr<GenAutoInvoicePropertyDelegate> propertyDelegate;
};

// The window that generates the invoices of the recurring definitions due in a month.
class GenAutoInvoice : public QMdiSubWindow, public Ui::GenAutoInvoicesDlg
{
    Q_OBJECT

public:
    GenAutoInvoice(AddressFixDialog* addressDialog, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~GenAutoInvoice() override;

    QWidget* workspace = nullptr;
    GenAutoInvoiceSearchWidget* searchPanel() const { return searchWidget; }
    // How the saves of a run ask the tax authority about tax numbers: behind a busy window.
    IssueRequest::TaxpayerCheck taxpayerCheck = checkTaxpayersBehindBusyWindow;

    // Prints one copy of a generated invoice; the default prints through the print dialog. An
    // empty one restores the default.
    void setCopyPrinter(AutoInvoiceGenerator::CopyPrinter printer);

public Q_SLOTS:
    void onRefreshResultTable();
    void onOnGenerate();

private:
    // The partners and patterns read again, and the list, after a change elsewhere; during a run
    // only once it has ended (the run refreshes the list itself).
    void followChanges(const QString& table);
    void reloadChoices();
    // Says why the conditions cannot be searched; false when they can.
    bool refusedConditions();
    // What a finished run made, or that it made nothing.
    void reportRun(const AutoInvoiceGenerator& generator);

    AddressFixDialog* addressDialog;
    QWidget* content;
    bool running = false;
    bool changedWhileRunning = false;
    QHBoxLayout* searchLayout = nullptr;
    GenAutoInvoiceSearchWidget* searchWidget = nullptr;
    std::unique_ptr<PartnerList> partners;
    std::unique_ptr<DocumentList> patterns;
    // The run in hand writes the invoices' files, which count a copy the printer refused.
    bool runWritesFiles = false;
    AutoInvoiceGenerator::CopyPrinter copyPrinter;
};

} // namespace TB

#pragma once

#include "ui_DocumentEditorDlg.h"

#include "TB/document/Document.h"
#include "TB/editor/DocumentEditing.h"
#include "TB/foundation/TableChanges.h"
#include "TB/foundation/gui/GuardedWindow.h"
#include "TB/issuing/Issuer.h"
#include "TB/partners/gui/BusyTaxpayerCheck.h"

#include <QLocale>
#include <QMdiSubWindow>
#include <QModelIndex>
#include <functional>
#include <initializer_list>
#include <memory>

class AddressFixDialog;
class QAction;
class QCalendarWidget;
class QDateEdit;
class QMdiArea;

namespace TB {

class CurrencyList;
class DocumentItemListTableModel;
class PartnerChoiceModel;
class PartnerList;
class PaymentMethodList;
class VatList;

// The window in which a document is written or looked at: invoices, business documents and
// patterns. It holds one document by value, shows its header in the form and its lines in the
// grid, keeps the totals up to date and saves through the issuer (DocumentEditing::saveDocument),
// which also marks the delivery notes an invoice was made of. An issued invoice opens read-only
// (Print and Close only).
class DocumentEditorDlg : public QMdiSubWindow, public Ui_DocumentEditorDlg, public GuardedWindow
{
    Q_OBJECT

public:
    DocumentEditorDlg(int type, int subtype, AddressFixDialog* addressDialog, QWidget* parent = nullptr,
                      Qt::WindowFlags flags = Qt::WindowFlags());
    ~DocumentEditorDlg() override;

    // An editor of a document of the type for the workspace: the window built ahead when there
    // is one, otherwise a new one; either way its data (lists, settings, user) is read now.
    // The next one is built ahead after the pause the seams give. storedNext: a stored document is
    // loaded into it next (loadDocument), which reads the data with it and readies the form.
    static DocumentEditorDlg* open(int type, int subtype, AddressFixDialog* addressDialog, QWidget* parent,
                                   bool storedNext = false);
    // Builds the widgets of the next editor, without data, unless they are built already.
    static void prepareSpare();
    // Builds them once the pause the seams give is over (never when it is negative).
    static void prepareSpareLater();
    static bool hasSpare();
    static void dropSpare();

    // The main window's workspace: the pickers open their list windows there.
    QMdiArea* workspace = nullptr;
    // How a final save asks the tax authority about tax numbers: behind a busy window.
    IssueRequest::TaxpayerCheck taxpayerCheck = checkTaxpayersBehindBusyWindow;

    // Opens the stored document, or a new copy of it of the type; false with the reason in
    // errorText (Save then stays disabled).
    bool loadDocument(int id, bool asCopy, int type);
    // Takes an invoice prepared from delivery notes: customer, lines and period are fixed; its
    // final save marks the notes invoiced.
    void setDocument(const Document& prepared, const DocumentList& notes = DocumentList());
    void fillFormFromDocument();
    void fillDocumentFromForm();

    bool validate(QString& error);
    // False with why when the grid or the head holds a text typed that was not taken, which then
    // has the focus.
    bool numbersTaken(QString& error);
    bool checkItemCount();
    bool checkPartnerAddress();
    void removeEmptyItems();
    // False with the user's aborting choice (the error empty) or the reason the save failed.
    bool saveDocument(bool forContinue, QString& error);
    // The form's document passes what the save would refuse; otherwise the reason in errorText.
    bool isAcceptable(bool forContinue);

    const Document& currentDocument() const { return document; }
    DocumentItemListTableModel* gridModel() const { return itemModel; }
    QString lastError() const { return errorText; }
    bool isReadOnly() const { return readOnly; }

    // Runs the line editor on the line (a copy); true when the user accepted it. The modal line
    // editor dialog unless a test sets another; an empty one restores the dialog.
    using LineEditor = std::function<bool(DocumentItem& line, bool isNew, QWidget* parent)>;
    void setLineEditor(LineEditor editor);

public slots:
    void onClickBtnSave();
    void onClickBtnSaveToContinue();
    void onClickBtnPreview();
    void onClickBtnPrint();
    // The partner and payment method list windows opened as pickers report back to these.
    void onClickCustomers();
    void onCustomerAdded(void* item);
    void onCustomerChanged(void* item);
    void onCustomerDeleted(void* item);
    void onCustomerSelected(void* item);
    void onClickPaymentMethods();
    void onPaymentMethodsAdded(void* item);
    void onPaymentMethodsChanged(void* item);
    void onPaymentMethodsDeleted(void* item);
    void onPaymentMethodsSelected(void* item);
    void onClickBtnNewItem();
    void onTriggeredDeleteTableItem();
    void onItemClickedTableItems(const QModelIndex& index);
    void onDoubleClickTableItems(const QModelIndex& index);
    void onCurrentIndexChangedCboCustomer(int index);
    void onCurrentIndexChangedCboPaymentMethod(int index);
    void onCurrentIndexChangedCboCurrency(int index);
    void onCurrentIndexChangedCboDocFormat(int index);
    void refreshCalcValues();
    void addNewItem();
    void reloadDocumentType();
    void columnVisibleToggled(bool checked);
    void onCalendarClicked(const QDate& date);

signals:
    void invoiceSaved();

public:
    // The comment box grows with its text, or while the period fields beside it are shown. Not
    // slots: the form would connect them by name a second time beside the explicit connections.
    void on_edComment_textChanged();
    void on_cbContinousDelivery_clicked(bool checked = false);

    bool hasUnsavedWork() override { return hasUnsavedChanges(); }
    bool askToDropUnsavedWork() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Unbound
    {
    };
    // The widgets alone; bind() reads the data and readies the form for a document of the type.
    DocumentEditorDlg(Unbound, QWidget* parent, Qt::WindowFlags flags);
    void bind(int type, int subtype, AddressFixDialog* addressDialog, bool storedNext);
    void initForm();
    // counters: the tables' change counters as read for the lists.
    void loadMasterData(ChangeCounters& counters);
    // Set by open() for a stored document: loadDocument reads the data.
    bool masterDataPending = false;
    // While a document loads: the counters its data was read under, for its customer's record.
    const ChangeCounters* loadCounters = nullptr;
    // One checkable action per grid column on the header; the choices are remembered per user
    // and shown once per window.
    void initColumnMenu();
    void showRememberedColumns();
    bool columnsRemembered = false;
    void setRatesToGrid();
    void enterReadOnlyState();
    void markClean();
    bool hasUnsavedChanges();
    // The header fields as text; the lines apart, from a kept copy (see markClean).
    QString formState();
    static QString linesState(const DocumentItemList& lines);
    void selectCustomerById(int id);
    // Reads the chosen customer in full into partnerList; the box holds names only. A customer
    // no longer stored keeps what was read of it, so that a save can say what became of it.
    void readCustomer(int id);
    // The boxes follow what is added, changed and deleted here or on another workstation (the
    // tables' change counters); the choice made stays while its record exists.
    void followChange(const QString& table);
    void reloadCustomers();
    void reloadPaymentMethods();
    void reloadCurrencies();
    // What the save of the form's document asks for: its customer as read, its rates checked.
    DocumentEditing::SaveRequest saveRequest(bool forContinue) const;
    // The customer and VAT rates the document took are stored as taken (asked before any
    // question); otherwise false with the sentence, and the customer taken again.
    bool sourcesUnchanged(const DocumentEditing::SaveRequest& request, QString& error);
    // After a refusal: a customer changed elsewhere is read again; one deleted or no longer a
    // buyer leaves the box and the choice.
    void retakeCustomer(int id);
    // The box of a save that did not happen: a warning when a change elsewhere refused it.
    void showNotSaved(const QString& error);
    double exchangeRateFromForm() const;
    // The chosen currency as a line names it beside its price ("EUR", "Ft"); empty without one.
    QString lineCurrency() const;
    // The captions of the fulfilment and due dates as the chosen format prints them.
    void showDateCaptions();
    // A new line: quantity 1, the customer's discount, the document's currency and rate, the
    // general VAT rate.
    DocumentItem newLine() const;
    // The first number field of the head whose text was not taken, with why; none when every
    // one holds a number.
    QWidget* refusedHeadNumber(QString& sentence) const;
    // The grid, or the head's field, that holds a text typed that was not taken, with why.
    QWidget* refusedNumber(QString& error) const;
    // A new line takes the head's discount and rate, a line opened in the line editor its rate:
    // false, said, while one of the fields it takes holds a text not taken.
    bool headNumbersTaken(std::initializer_list<QWidget*> fields);

    bool fromDeliveryNotes = false;
    // The last refusal of sourcesUnchanged was a change elsewhere, not a read that failed.
    bool saveRefused = false;
    DocumentList deliveryNotes;
    // The customers read in full: the one chosen, and those a picker reported.
    std::unique_ptr<PartnerList> partnerList;
    // The customer box's entries: the buyers as shared by every editor, and what a picker added.
    PartnerChoiceModel* customerChoices = nullptr;
    std::unique_ptr<PaymentMethodList> paymentMethodList;
    std::unique_ptr<CurrencyList> currencyList;
    Document document;
    QString errorText;
    DocumentItemListTableModel* itemModel = nullptr;
    QAction* deleteTableItem = nullptr;
    QModelIndex clickedIndex;
    AddressFixDialog* addressDialog = nullptr;
    bool readOnly = false;
    bool loadFailed = false;
    // A copy of another document: unsaved work until it is stored, even untouched.
    bool copyNotStored = false;
    QString cleanState;
    DocumentItemList cleanLines;
    QList<QAction*> columnActions;
    // The calendar of the three date fields; calendarTarget is the field it was opened for
    // (1 fulfilment, 2 issue, 3 due date, 0 none).
    QCalendarWidget* calendar = nullptr;
    int calendarTarget = 0;
    void showCalendar(QWidget* button, QDateEdit* field, int target, const QString& title);
    LineEditor lineEditor;
};

} // namespace TB

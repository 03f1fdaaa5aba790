#pragma once

#include "ui_VexoInvoiceImport.h"

#include "TB/foundation/Currency.h"
#include "TB/masterdata/Vat.h"
#include "TB/partners/PartnerList.h"
#include "TB/partners/gui/BusyTaxpayerCheck.h"
#include "VX/Order.h"

#include <QMdiSubWindow>
#include <QStringList>

namespace VX {

class OrderListTableModel;

// Lists the partner system's orders by import state and invoice-date period and imports the
// ticked ones as invoices, one after the other, after a question; a summary follows.
class ImportInvoiceDlg : public QMdiSubWindow, public Ui::VexoInvoiceImport
{
    Q_OBJECT

public:
    ImportInvoiceDlg(QWidget* parent, Qt::WindowFlags flags);
    ~ImportInvoiceDlg() override;

    // How the imports ask the tax authority about tax numbers: behind a busy window.
    TB::IssueRequest::TaxpayerCheck taxpayerCheck = TB::checkTaxpayersBehindBusyWindow;

    // The text of the question and the summaries: up to 9 numbers one per line, more as a count.
    static QString orderNumbersText(const QStringList& numbers);

private Q_SLOTS:
    void on_btnRefresh_clicked();
    void on_btnSelectAll_clicked();
    void on_btnClearSelection_clicked();
    void on_btnImportInvoices_clicked();
    void on_cboStatus_currentIndexChanged(int index);
    void on_edStartDate_dateChanged(const QDate& date);
    void on_edEndDate_dateChanged(const QDate& date);

private:
    void resetTimeframe(bool todayOnly);
    void updateView();
    void clearOrders();
    bool checkPartnerDB(QString& error);
    void refreshOrders();
    // Resolves the orders whose import died; a failure is shown.
    void resolveInterrupted();

    OrderListTableModel* model = nullptr;
    OrderList orders;
    OrderStatusList statuses;
    TB::PartnerList partners;
    TB::CurrencyList currencies;
    TB::VatList vats;
};

} // namespace VX

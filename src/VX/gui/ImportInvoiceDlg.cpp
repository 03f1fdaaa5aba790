/*
 * Runs the import window for partner-system orders: it lists orders by status and period, lets the
 * user tick them, and imports the ticked ones into the main database one by one. The order list is
 * shared with the table model, so handlers change it directly and then call updateView() to show
 * the result. Reloads after construction go through refreshOrders(), which reopens the partner
 * connection and settles interrupted imports before it reads. Changing a filter empties the list
 * first, so old rows do not stay beside new criteria.
 */
#include "VX/gui/ImportInvoiceDlg.h"

#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/shell/User.h"
#include "VX/ImportClaim.h"
#include "VX/OrderListTableModel.h"

#include <QCoreApplication>
#include <QDebug>

namespace VX {

ImportInvoiceDlg::ImportInvoiceDlg(QWidget* parent, Qt::WindowFlags flags) : QMdiSubWindow(parent, flags)
{
    QString error;
    if (checkPartnerDB(error))
        resolveInterrupted();
    auto* form = new QWidget(this);
    setWidget(form);
    setupUi(form);
    setWindowTitle(form->windowTitle());
    connect(btnClose, &QPushButton::clicked, this, &QMdiSubWindow::close);

    // The model loads in its constructor, so the partner connection is opened above first. It has
    // no parent and is deleted in the destructor.
    model = new OrderListTableModel(&orders, &TB::vexoDbConnection);
    updateView();
    resetTimeframe(true);

    statuses.append(OrderStatus(WaitForInvoice, tr("Ready to import")));
    statuses.append(OrderStatus(ImportStarted, tr("Import started")));
    statuses.append(OrderStatus(ImportFinished, tr("Imported")));
    statuses.append(OrderStatus(ImportFailed, tr("Import error")));
    cboStatus->clear();
    for (const OrderStatus& status : std::as_const(statuses))
        cboStatus->addItem(status.getName(), status.getId());
    // Connected only now, so that filling the combo box and setting the dates above do not run the
    // change handlers.
    QMetaObject::connectSlotsByName(this);

    partners.loadFromDB(TB::mainDatabase());
    currencies.loadFromDB(TB::mainDatabase());
    vats.loadFromDB(TB::mainDatabase());
    progressBar->hide();
}

ImportInvoiceDlg::~ImportInvoiceDlg()
{
    // The view is a child widget and outlives this body, so it has to let go of the model before
    // the model is deleted.
    tvOrders->setModel(nullptr);
    delete model;
}

QString ImportInvoiceDlg::orderNumbersText(const QStringList& numbers)
{
    // Nine numbers are still listed, one per line; ten give only the count, which keeps the
    // message box short.
    if (numbers.size() > 9)
        return tr("Selected %1 number of document").arg(numbers.size());
    return numbers.join(QStringLiteral(",\n"));
}

void ImportInvoiceDlg::on_btnRefresh_clicked()
{
    qDebug() << "VexoImportInvoiceDlg::on_btnRefresh_clicked";
    refreshOrders();
}

void ImportInvoiceDlg::on_btnSelectAll_clicked()
{
    qDebug() << "VexoImportInvoiceDlg::on_btnSelectAll_clicked";
    for (Order& order : orders)
        order.setChecked(true);
    updateView();
}

void ImportInvoiceDlg::on_btnClearSelection_clicked()
{
    qDebug() << "VexoImportInvoiceDlg::on_btnClearSelection_clicked";
    for (Order& order : orders)
        order.setChecked(false);
    updateView();
}

void ImportInvoiceDlg::on_btnImportInvoices_clicked()
{
    qDebug() << "VexoImportInvoiceDlg::on_btnImportInvoices_clicked";
    const QSqlDatabase partnerDb = model->database();
    QList<int> ids;
    QStringList numbers;
    for (Order& order : orders) {
        if (!order.isChecked())
            continue;
        QString error;
        // All ticked orders are read before the question, so one that cannot be read ends the run
        // with nothing imported.
        if (!order.loadItems(partnerDb, error)) {
            TB::showMessage(TB::MessageKind::Warning, tr("Error"),
                            tr("Error raised during reading of Vexo DB") + QStringLiteral(":\n\n") + error);
            return;
        }
        ids << order.getId();
        numbers << order.reference();
    }
    progressBar->setRange(0, ids.size());
    progressBar->setValue(0);
    progressBar->show();
    if (ids.isEmpty()) {
        progressBar->hide();
        refreshOrders();
        return;
    }
    const QString question = tr("Do you realy want to import the following orders?");
    if (!TB::askYesNo(QCoreApplication::translate("Document", "Question"),
                      question + QStringLiteral("\n\n") + orderNumbersText(numbers), TB::Button::No)) {
        progressBar->hide();
        return;
    }

    QStringList imported, failed;
    ImportWarnings warnings;
    QString failureLog;
    int done = 0;
    for (int id : std::as_const(ids)) {
        progressBar->setValue(++done);
        Order order;
        QString error;
        ImportWarnings orderWarnings;
        // Loads the order afresh by id instead of using the listed copy; import() runs only if
        // that load succeeded. A failure is noted and the loop goes on: with three ids and the
        // second failing, the bar still reaches 3 and two are imported.
        if (order.loadById(id, true, partnerDb, error) &&
            order.import(TB::mainDatabase(), partnerDb, partners, currencies, vats, error, orderWarnings, taxpayerCheck)) {
            imported << order.reference();
        } else {
            failed << order.reference();
            failureLog += QLatin1Char('\n') + error;
        }
        warnings.notWrittenBack += orderWarnings.notWrittenBack;
        warnings.filesNotWritten += orderWarnings.filesNotWritten;
    }
    if (!failed.isEmpty())
        TB::showMessage(TB::MessageKind::Warning, tr("Information"),
                        tr("Failed import(s)") + QStringLiteral(":\n\n") + orderNumbersText(failed) + QLatin1Char('\n') +
                            failureLog);
    if (!imported.isEmpty()) {
        // Each outcome under its own heading: an invoice whose number reached the partner system
        // but whose PDF was not written is not among those not written back.
        QString text = tr("Imported orders") + QStringLiteral(":\n\n") + orderNumbersText(imported);
        if (!warnings.notWrittenBack.isEmpty())
            text += QStringLiteral("\n\n") + tr("Not written back to the partner system") + QStringLiteral(":\n") +
                    warnings.notWrittenBack.join(QLatin1Char('\n'));
        if (!warnings.filesNotWritten.isEmpty())
            text += QStringLiteral("\n\n") + tr("Imported, but the invoice's PDF copy was not written") + QStringLiteral(":\n") +
                    warnings.filesNotWritten.join(QLatin1Char('\n'));
        TB::showMessage(TB::MessageKind::Information, tr("Information"), text);
    }
    progressBar->hide();
    refreshOrders();
}

void ImportInvoiceDlg::on_cboStatus_currentIndexChanged(int index)
{
    qDebug() << "VexoImportInvoiceDlg::onCboStatusIndexChanged";
    clearOrders();
    if (index < 0 || index >= statuses.size()) {
        qWarning() << "Invalid index in statuses";
        return;
    }
    const bool ready = statuses.at(index).getId() == WaitForInvoice;
    // Setting the dates can fire the date handlers, which empty the list, so the reload has to
    // come after this.
    resetTimeframe(ready);
    btnImportInvoices->setEnabled(ready && TB::currentUser.hasRight(TB::User::RIGHT_DOCUMENTS));
    refreshOrders();
}

// A new date only empties the list; rows come back when the user refreshes or picks another
// status.
void ImportInvoiceDlg::on_edStartDate_dateChanged(const QDate&) { clearOrders(); }

void ImportInvoiceDlg::on_edEndDate_dateChanged(const QDate&) { clearOrders(); }

void ImportInvoiceDlg::resetTimeframe(bool todayOnly)
{
    const QDate today = TB::currentDateTime().date();
    // With today the 20th, other statuses start on the 6th, and the user may then change both
    // dates; the ready status is fixed to today.
    edStartDate->setDate(todayOnly ? today : today.addDays(-14));
    edEndDate->setDate(today);
    edStartDate->setEnabled(!todayOnly);
    edEndDate->setEnabled(!todayOnly);
}

void ImportInvoiceDlg::updateView()
{
    // Detaching and attaching again makes the view read everything anew, since the handlers change
    // the orders without a model signal. Column widths have to be set afterwards.
    tvOrders->setModel(nullptr);
    tvOrders->setModel(model);
    tvOrders->resizeColumnsToContents();
    // A text far longer than a partner system should hold (an order number of thousands of
    // characters) would push every other column out of sight: it is shown cut, with an ellipsis.
    const int widest = tvOrders->fontMetrics().averageCharWidth() * 40;
    for (int column = 0; column < model->columnCount(); ++column)
        if (tvOrders->columnWidth(column) > widest)
            tvOrders->setColumnWidth(column, widest);
}

void ImportInvoiceDlg::clearOrders()
{
    orders.clear();
    updateView();
}

bool ImportInvoiceDlg::checkPartnerDB(QString& error)
{
    if (TB::vexoDbConnection.reopen(error))
        return true;
    TB::showMessage(TB::MessageKind::Information, tr("Error"), error);
    return false;
}

void ImportInvoiceDlg::resolveInterrupted()
{
    // Orders left marked as being imported by an import that died; a user who may not import
    // leaves them to one who may.
    QSqlDatabase* partnerDb = TB::vexoDbConnection.database();
    if (!partnerDb || !TB::currentUser.hasRight(TB::User::RIGHT_DOCUMENTS))
        return;
    QStringList resolved;
    QString error;
    // A failure is shown but does not stop the caller, which goes on to load the list.
    if (!ImportClaim::resolveInterrupted(TB::mainDatabase(), *partnerDb, resolved, error))
        TB::showMessage(TB::MessageKind::Warning, tr("Error"), error);
}

void ImportInvoiceDlg::refreshOrders()
{
    QString error;
    if (!checkPartnerDB(error))
        return;
    // Done before the read, so the list shows the states that settling left. The filters must be
    // set before refresh(), which uses the stored values.
    resolveInterrupted();
    model->setStateFilter(cboStatus->currentData().toInt());
    model->setDateFilter(edStartDate->date(), edEndDate->date());
    model->refresh();
    updateView();
}

} // namespace VX

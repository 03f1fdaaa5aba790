/*
 * Lets the user pick a partner, tick that partner's open delivery notes and turn the ticked ones
 * into one invoice. The start method fills the partner box, choosing a partner loads the notes
 * into the model, and each refresh or tick makes the model send new sums to the spin boxes. Next
 * reloads the ticked notes in full by id, builds the invoice into a member and emits it to
 * whatever editor is connected. One dialog object serves the callers, so the invoice and its notes
 * stay readable after the dialog has closed.
 */
#include "TB/mailing/gui/InvoiceFromDeliveryNotesDialog.h"

#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/gui/WindowSize.h"
#include "TB/listframework/Numbers.h"
#include "TB/partners/Partner.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMetaMethod>
#include <QPointer>

namespace TB {

namespace {
enum Column { SelectedColumn, NumberColumn, NetColumn, TaxColumn, GrossColumn, ColumnCount };

// The QPointer turns null when the dialog is destroyed, for example together with its parent, so
// instance() then builds a new one instead of returning a dangling pointer.
QPointer<InvoiceFromDeliveryNotesDialog>& theDialog()
{
    static QPointer<InvoiceFromDeliveryNotesDialog> dialog;
    return dialog;
}
} // namespace

UnpaidDeliveryNotesModel::UnpaidDeliveryNotesModel(QObject* parent) : QAbstractTableModel(parent) {}

double UnpaidDeliveryNotesModel::shown(double value) { return roundTo(2, value); }

// Adds a note to the running sums with sign 1 and takes it out with -1. Both ways use the same
// rounded amounts, so unticking removes what ticking added. The row must exist.
void UnpaidDeliveryNotesModel::add(int row, int sign)
{
    const DeliveryNoteRow& note = rows.at(row);
    net += sign * shown(note.net);
    tax += sign * shown(note.vat);
    gross += sign * shown(note.gross);
}

// Replaces the notes and starts with all of them ticked, so the sums begin as the total of the
// whole list. The sums are zeroed first because add() only changes them by a difference.
void UnpaidDeliveryNotesModel::refresh(const QList<DeliveryNoteRow>& notes)
{
    beginResetModel();
    rows = notes;
    checked = QBitArray(int(rows.size()), true);
    net = tax = gross = 0;
    for (int row = 0; row < rows.size(); ++row)
        add(row, 1);
    endResetModel();
    emit sumChanged(net, tax, gross);
}

// A table has no child rows, so a valid parent gets 0; the same holds for the columns.
int UnpaidDeliveryNotesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows.size()); }

int UnpaidDeliveryNotesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant UnpaidDeliveryNotesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size())
        return QVariant();
    const DeliveryNoteRow& note = rows.at(index.row());
    switch (index.column()) {
    case SelectedColumn:
        if (role == Qt::CheckStateRole)
            return checked.testBit(index.row()) ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    case NumberColumn:
        if (role == Qt::DisplayRole)
            return note.number;
        // The note's id travels with the number cell under Qt::UserRole.
        return role == Qt::UserRole ? QVariant(note.id) : QVariant();
    case NetColumn:
    case TaxColumn:
    case GrossColumn: {
        const double value = index.column() == NetColumn ? note.net : index.column() == TaxColumn ? note.vat : note.gross;
        if (role == Qt::DisplayRole)
            return moneyText(shown(value));
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    }
    default:
        return QVariant();
    }
}

bool UnpaidDeliveryNotesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != SelectedColumn || role != Qt::CheckStateRole || index.row() >= rows.size())
        return true;
    const bool tick = value.toInt() == Qt::Checked;
    // Only a real change of the tick may touch the sums. With notes of 100 and 50, unticking the
    // second gives 100; without this test a repeated untick would take off 50 again.
    if (tick != checked.testBit(index.row())) {
        checked.setBit(index.row(), tick);
        add(index.row(), tick ? 1 : -1);
        emit dataChanged(index, index, {Qt::CheckStateRole});
    }
    emit sumChanged(net, tax, gross);
    return true;
}

QVariant UnpaidDeliveryNotesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case SelectedColumn:
        return QString();
    case NumberColumn:
        return tr("Delivery note");
    case NetColumn:
        return tr("Net sum");
    case TaxColumn:
        return tr("Tax");
    case GrossColumn:
        return tr("Brutto sum");
    default:
        return QVariant();
    }
}

// Only the tick column can be checked by the user; the other columns keep the read-only flags of
// the base class.
Qt::ItemFlags UnpaidDeliveryNotesModel::flags(const QModelIndex& index) const
{
    if (index.isValid() && index.column() == SelectedColumn)
        return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    return QAbstractTableModel::flags(index);
}

// The parent counts only when the dialog is created; later calls return the existing dialog
// whatever parent they pass.
InvoiceFromDeliveryNotesDialog* InvoiceFromDeliveryNotesDialog::instance(QWidget* parent)
{
    if (!theDialog())
        theDialog() = new InvoiceFromDeliveryNotesDialog(parent);
    return theDialog();
}

InvoiceFromDeliveryNotesDialog::InvoiceFromDeliveryNotesDialog(QWidget* parent)
    : QDialog(parent), model(new UnpaidDeliveryNotesModel(this))
{
    // This creates the widgets used below and also connects the on_... slots by their names, so
    // renaming a widget or such a slot breaks the connection without a compile error.
    setupUi(this);
    keepWindowSize(this, QStringLiteral("InvoiceFromDeliveryNotesDialog"), QSize(900, 600));
    connect(toolButtonCancel, &QToolButton::clicked, this, &QDialog::reject);
    for (QDoubleSpinBox* sum :
         {doubleSpinBoxDEliveryNoteSumNet, doubleSpinBoxDEliveryNoteSumTax, doubleSpinBoxDEliveryNoteSumGross})
        sum->setGroupSeparatorShown(true);
    connect(model, &UnpaidDeliveryNotesModel::sumChanged, this, &InvoiceFromDeliveryNotesDialog::sumChanged);
    toolButtonNext->setEnabled(false);
}

bool InvoiceFromDeliveryNotesDialog::fillPartnerComboBox()
{
    comboBoxPartner->clear();
    QList<QPair<int, QString>> partners;
    QString error;
    if (!DeliveryNotes::partnersWithOpenNotes(mainDatabase(), partners, error))
        return false;
    // The id kept as item data is what the later steps use to query the notes and load the
    // partner.
    for (const auto& partner : std::as_const(partners))
        comboBoxPartner->addItem(partner.second, partner.first);
    return true;
}

void InvoiceFromDeliveryNotesDialog::start()
{
    fillPartnerComboBox();
    if (comboBoxPartner->count() == 0) {
        warning(tr("Warning"), tr("There is not any open (non-invoiced) delivery notes in the system!"));
        close();
        return;
    }
    if (comboBoxPartner->count() == 1) {
        comboBoxPartner->setCurrentIndex(0);
        // Setting the index from code does not emit activated, so the slot is called by hand to
        // load the only partner's notes.
        on_comboBoxPartner_activated(0);
    } else {
        comboBoxPartner->setCurrentIndex(-1);
        // Detaching the model keeps the notes of an earlier partner out of the view until the user
        // picks one.
        tableViewDeliveryNotes->setModel(nullptr);
    }
    show();
}

void InvoiceFromDeliveryNotesDialog::on_comboBoxPartner_activated(int index)
{
    if (index < 0)
        return;
    QList<DeliveryNoteRow> rows;
    QString error;
    if (!DeliveryNotes::openNotes(mainDatabase(), comboBoxPartner->itemData(index).toInt(), rows, error)) {
        critical(tr("Error"), tr("Database error: unable to query the partner list\n%1").arg(error));
        return;
    }
    model->refresh(rows);
    // The model has to be set before the resize modes, since the header has no sections to address
    // without its columns.
    tableViewDeliveryNotes->setModel(model);
    QHeaderView* header = tableViewDeliveryNotes->horizontalHeader();
    header->setSectionResizeMode(SelectedColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(NumberColumn, QHeaderView::Stretch);
    for (int column : {NetColumn, TaxColumn, GrossColumn})
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    const bool any = model->rowCount() > 0;
    toolButtonNext->setEnabled(any);
    toolButtonNext->setToolTip(
        any ? QString() : tr("There is not any open (non-invoiced) delivery note for the selected partner in the system"));
}

// Works on local lists first: the members change only after at least one note and the partner have
// loaded, so an early return leaves the last built invoice as it was.
void InvoiceFromDeliveryNotesDialog::on_toolButtonNext_clicked()
{
    accept();
    QList<int> ids;
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->isChecked(row))
            ids << model->notes().at(row).id;
    DocumentList loaded;
    for (int id : std::as_const(ids)) {
        Document note;
        QString error;
        if (!note.loadFromDB(id, true, true, mainDatabase(), error)) {
            critical(tr("Error"), tr("Database error: unable to load the %1 delivery note").arg(id));
            // A note that fails to load is reported and left out, and the loop goes on with the
            // others.
            continue;
        }
        loaded.append(note);
    }
    if (loaded.isEmpty()) {
        warning(tr("Warning"), tr("No delivery notes selected!"));
        return;
    }
    Partner partner;
    QString error;
    if (comboBoxPartner->currentIndex() < 0 ||
        !partner.loadFromDB(&mainDatabase(), comboBoxPartner->currentData().toString(), error)) {
        critical(QCoreApplication::translate("Basic", "Critical error"), QStringLiteral("Partner.loadFromDB:\n") + error);
        reject();
        return;
    }
    notes = loaded;
    // A fresh document keeps items of the previous invoice out of the one being built.
    invoiceDocument = Document();
    DeliveryNotes::buildInvoice(notes, partner, invoiceDocument);
    if (hasEditor())
        emit editorRequested(invoiceDocument);
    else
        warning(tr("Warning"), tr("The document editor is not available to complete the invoice."));
}

void InvoiceFromDeliveryNotesDialog::sumChanged(double net, double tax, double gross)
{
    doubleSpinBoxDEliveryNoteSumNet->setValue(net);
    doubleSpinBoxDEliveryNoteSumTax->setValue(tax);
    doubleSpinBoxDEliveryNoteSumGross->setValue(gross);
}

bool InvoiceFromDeliveryNotesDialog::hasEditor() const
{
    // QObject::isSignalConnected is protected, so outside code has to ask through this method.
    return isSignalConnected(QMetaMethod::fromSignal(&InvoiceFromDeliveryNotesDialog::editorRequested));
}

} // namespace TB

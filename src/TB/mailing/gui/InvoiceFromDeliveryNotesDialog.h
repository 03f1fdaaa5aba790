#pragma once

#include "ui_InvoiceFromDeliveryNotesDialog.h"

#include "TB/document/Document.h"
#include "TB/mailing/DeliveryNotes.h"

#include <QAbstractTableModel>
#include <QBitArray>
#include <QDialog>
#include <functional>

namespace TB {

// The open delivery notes of a partner with a tick each and the running sums of the ticked ones.
class UnpaidDeliveryNotesModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit UnpaidDeliveryNotesModel(QObject* parent = nullptr);

    void refresh(const QList<DeliveryNoteRow>& notes);
    const QList<DeliveryNoteRow>& notes() const { return rows; }
    bool isChecked(int row) const { return row >= 0 && row < checked.size() && checked.testBit(row); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

Q_SIGNALS:
    void sumChanged(double net, double tax, double gross);

private:
    // The amounts as shown: the notes' printed sums, to the cent.
    static double shown(double value);
    void add(int row, int sign);

    QList<DeliveryNoteRow> rows;
    QBitArray checked;
    double gross = 0;
    double tax = 0;
    double net = 0;
};

// Builds one invoice from ticked delivery notes of a partner and hands it to the document
// editor; the editor's save marks the notes invoiced in its own transaction.
class InvoiceFromDeliveryNotesDialog : public QDialog, public Ui::InvoiceFromDeliveryNotesDialog
{
    Q_OBJECT

public:
    static InvoiceFromDeliveryNotesDialog* instance(QWidget* parent);

    void start();
    Document* invoice() { return &invoiceDocument; }
    // The notes of the last invoice built: the editor that completes it marks them invoiced in
    // the transaction of its save.
    const DocumentList& deliveryNotes() const { return notes; }

    // Something completes the built invoices in the editor (editorRequested is connected).
    bool hasEditor() const;

Q_SIGNALS:
    // The built invoice, to be completed in the document editor; the program's start-up connects
    // it. Without a receiver the user is told the editor is missing.
    void editorRequested(const TB::Document& invoice);

public Q_SLOTS:
    void on_comboBoxPartner_activated(int index);
    void on_toolButtonNext_clicked();
    void sumChanged(double net, double tax, double gross);

private:
    explicit InvoiceFromDeliveryNotesDialog(QWidget* parent);
    bool fillPartnerComboBox();

    UnpaidDeliveryNotesModel* model;
    Document invoiceDocument;
    DocumentList notes;
};

} // namespace TB

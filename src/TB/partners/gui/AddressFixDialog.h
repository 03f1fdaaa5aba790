#pragma once

#include "ui_AddressFixDialog.h"

#include "TB/partners/AddressSeparation.h"

#include <QDialog>

namespace TB {
class Partner;
}

// Separates a free-text street address into its parts and writes them into a partner's row or
// into the company record. Each caller keeps one dialog and uses it for every address; the
// type box keeps its selection between uses.
class AddressFixDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AddressFixDialog(QWidget* parent = nullptr);

    // Prepares the dialog for one address (owner kind 1: a partner, any other: the company),
    // proposes a split and shows it without blocking.
    void setAddress(const QString& text, const int& ownerKind, quint64 ownerId);
    // Runs the dialog modally for a partner's address; on OK the row has been written and the
    // partner holds the parts. False, with the partner unchanged, when the user closed it.
    bool fixPartnerAddress(TB::Partner* partner);
    bool fixPartnerAddress(TB::Partner& partner);

    // The parts as the fields hold them.
    TB::SeparatedAddress separatedAddress() const;

private Q_SLOTS:
    void on_comboBoxPublicPlaceType_currentIndexChanged(int index);
    void on_pushButtonOk_clicked();

private:
    void prepare(const QString& text, int ownerKind, quint64 ownerId);
    // Where the user goes on after the split.
    void focusAfterSplit();
    bool validate();

    QString noteTemplate;
    int ownerKind = 0;
    quint64 ownerId = 0;
    bool splitFound = false;
    Ui::AddressFixDialog ui;
};

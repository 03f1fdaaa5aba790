#pragma once

#include "nav/api/QueryTaxpayerResponse.h"
#include "ui_NewPartnerFromTaxNumberWizard.h"

#include <QWizard>

namespace TB {

class Partner;

// Creates a partner from a Hungarian tax number: the number (offered from the clipboard), a
// refusal of numbers a stored partner or the own company has, the tax authority's taxpayer query,
// the choice of an address. The new partner is handed out with addNewPartner; nothing is stored.
class NewPartnerFromTaxNumberWizard : public QWizard
{
    Q_OBJECT

public:
    explicit NewPartnerFromTaxNumberWizard(QWidget* parent = nullptr);

    // The check digit of an eight-digit Hungarian taxpayer id.
    static bool isValidTaxpayerId(const QString& text);

    void done(int result) override;

    GetPartnerTaxNumber* taxNumberPage() const { return ui.getPartnerTaxNumberPage; }
    GetPartnerResultPage* resultPage() const { return ui.getPartnerResultPage; }

signals:
    // The receiver takes the partner over.
    void addNewPartner(TB::Partner* newPartner);

public slots:
    void pageChanged(int newId);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void backToTaxNumber();

    Ui::NewPartnerFromTaxNumberWizard ui;
    NAVAPI::QueryTaxpayerResponse response;
    QString queriedTaxNumber;
};

} // namespace TB

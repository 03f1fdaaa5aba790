#pragma once

#include "nav/api/GeneralErrorResponseType.h"
#include "nav/api/QueryTaxpayerResponse.h"
#include "ui_GetPartnerResultPage.h"

#include <QWizardPage>

namespace TB {

// The second page of the new-partner wizard: what the tax authority answered, and the choice of
// the address when the taxpayer has several. Finish is possible only after a successful answer.
class GetPartnerResultPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit GetPartnerResultPage(QWidget* parent = nullptr);

    bool validatePage() override;
    void setStatusText(const QString& text);
    QString statusText() const;
    // Position of the chosen address in the answer's address list.
    int selectedAddress() const;
    // Takes the address choices out and clears the answer.
    void clearAddresses();
    void showTaxpayer(const NAVAPI::QueryTaxpayerResponse& response);
    // A failed query of the tax number: a number the authority does not know is said as such,
    // any other failure with what to check.
    void showFailure(const NAVAPI::GeneralErrorResponseType& error, const QString& taxNumber);

private:
    Ui::GetPartnerResultPage ui;
    bool dataValid = false;
    int addressIndex = 0;
};

} // namespace TB

/*
 * Shows the outcome of a taxpayer query and keeps two things for the wizard: whether the data may
 * be accepted and which address is chosen. The wizard calls clearAddresses() before a query, then
 * showTaxpayer() or showFailure() with the answer. That order matters, because showTaxpayer() adds
 * its buttons to whatever the layout still holds. validatePage() reads the flag these methods set.
 */
#include "TB/partners/gui/GetPartnerResultPage.h"

#include "TB/reporting/NAVOnlineCommunicator.h"
#include "TB/reporting/TaxpayerCheck.h"

#include <QRadioButton>

namespace TB {

GetPartnerResultPage::GetPartnerResultPage(QWidget* parent) : QWizardPage(parent) { ui.setupUi(this); }

bool GetPartnerResultPage::validatePage() { return dataValid; }

void GetPartnerResultPage::setStatusText(const QString& text) { ui.labelStatus->setText(text); }

QString GetPartnerResultPage::statusText() const { return ui.labelStatus->text(); }

int GetPartnerResultPage::selectedAddress() const { return addressIndex; }

void GetPartnerResultPage::clearAddresses()
{
    // Taking an item out of the layout passes it to the caller, and deleting the item does not
    // delete its widget, so both are deleted. The loop ends when takeAt() finds nothing at
    // position 0.
    while (QLayoutItem* item = ui.verticalLayoutAddresses->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    dataValid = false;
}

void GetPartnerResultPage::showTaxpayer(const NAVAPI::QueryTaxpayerResponse& response)
{
    dataValid = true;
    // Position 0 serves the single address, which gets no button, and holds until a button is
    // checked. With an empty address list it points at nothing, so the reader of selectedAddress()
    // has to test the range.
    addressIndex = 0;
    const NAVAPI::TaxpayerDataType data = response.taxpayerData();
    const QList<NAVAPI::TaxpayerAddressItemType> addresses = data.taxpayerAddressList().items();
    const QString name = data.taxpayerName().value();
    if (addresses.size() == 1) {
        // The label text contains markup, so a name such as "A & B" has to be escaped. Both values
        // go into one arg() call, which keeps a "%2" inside the name from being taken for the
        // address placeholder.
        setStatusText(tr("Partner data was successfully retrived!<br><br>Please ensure that the retrived data is correct "
                         "and if it is,<br>save the partner after clicking the Finish button.<br><hr>Partner name: "
                         "%1<br>Partner address: %2")
                          .arg(name.toHtmlEscaped(), addresses.first().taxpayerAddress().toString().toHtmlEscaped()));
    } else {
        setStatusText(tr("Partner data was successfully retrived!<br><br>Please ensure that the retrived data is correct "
                         "and select the used address.<br>Save the partner after clicking the Finish button.<br><hr>"
                         "Partner name: %1<br>")
                          .arg(name.toHtmlEscaped()));
        for (int i = 0; i < addresses.size(); ++i) {
            // Children of the page, so that they exclude each other.
            auto* button = new QRadioButton(addresses.at(i).taxpayerAddress().toString(), this);
            // A change of choice signals twice, for the button switched off and for the one
            // switched on; the test lets just the latter store its position.
            connect(button, &QRadioButton::toggled, this, [this, i](bool checked) {
                if (checked)
                    addressIndex = i;
            });
            ui.verticalLayoutAddresses->addWidget(button);
            // The address of type HQ is preselected: if it is second of three, its button starts
            // checked and the index is 1.
            if (addresses.at(i).taxpayerAddressType().value() == QLatin1String("HQ")) {
                button->setChecked(true);
                addressIndex = i;
            }
        }
    }
    adjustSize();
}

void GetPartnerResultPage::showFailure(const NAVAPI::GeneralErrorResponseType& error, const QString& taxNumber)
{
    dataValid = false;
    // The service answered that it knows no such taxpayer: the connection is not in question.
    if (error.result().errorCode().value() == QLatin1String("INVALID_TAXNUMBER")) {
        setStatusText(tr("The tax authority knows no taxpayer with the tax number %1.<br>Please step back and check the "
                         "number.")
                          .arg(taxNumber.toHtmlEscaped()));
        adjustSize();
        return;
    }
    // The reason (a refused login, no network, an unknown number) in a sentence, which carries
    // what the service's technical validation said: how many messages and the first ones. A
    // refusal of the company's access says what to check where.
    QString reason = taxpayerAccessRefusal(error);
    // An empty text means the error is no refusal of access, and the general error text is used.
    // The else branch has at least one character, so its first letter can be read and raised.
    if (reason.isEmpty())
        reason = NAVOnlineCommunicator::errorText(error);
    else
        reason[0] = reason.at(0).toUpper();
    // Escaped before the break is added, so the service's text is shown literally while the break
    // still works as markup.
    const QString details = reason.toHtmlEscaped() + QStringLiteral("<br>");
    setStatusText(tr("Failed to retrive the partner data!<br>Please step back, ensure that you entered the correct tax "
                     "number, or verify the NAV connection settings.<br><br>Technical information:<br>%1")
                      .arg(details));
    adjustSize();
}

} // namespace TB

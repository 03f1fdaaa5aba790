#include "TB/partners/gui/GetPartnerTaxNumber.h"

#include "TB/foundation/MessageService.h"
#include "TB/partners/gui/NewPartnerFromTaxNumberWizard.h"

namespace TB {

GetPartnerTaxNumber::GetPartnerTaxNumber(QWidget* parent) : QWizardPage(parent) { ui.setupUi(this); }

bool GetPartnerTaxNumber::validatePage()
{
    // Next refused without a word looks like a button that does not work.
    if (!ui.lineEditTaxNumber->hasAcceptableInput()) {
        warning(tr("Warning"), tr("Type the whole tax number: eleven digits, as 12345678-1-12."));
        return false;
    }
    // A mistyped digit is caught here rather than asked of the tax authority, which would only
    // say that no such taxpayer exists.
    if (!NewPartnerFromTaxNumberWizard::isValidTaxpayerId(taxNumber().left(8))) {
        warning(tr("Warning"), tr("The tax number %1 cannot be right: its eighth digit is not the check digit of the first "
                                  "seven. Check the number.")
                                   .arg(taxNumber()));
        return false;
    }
    return true;
}

QString GetPartnerTaxNumber::taxNumber() const { return ui.lineEditTaxNumber->displayText(); }

void GetPartnerTaxNumber::setTaxNumber(const QString& taxNumber) { ui.lineEditTaxNumber->setText(taxNumber); }

} // namespace TB

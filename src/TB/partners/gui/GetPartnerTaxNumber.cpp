#include "TB/partners/gui/GetPartnerTaxNumber.h"

#include "TB/foundation/MessageService.h"

namespace TB {

GetPartnerTaxNumber::GetPartnerTaxNumber(QWidget* parent) : QWizardPage(parent) { ui.setupUi(this); }

bool GetPartnerTaxNumber::validatePage()
{
    if (ui.lineEditTaxNumber->hasAcceptableInput())
        return true;
    // Next refused without a word looks like a button that does not work.
    warning(tr("Warning"), tr("Type the whole tax number: eleven digits, as 12345678-1-12."));
    return false;
}

QString GetPartnerTaxNumber::taxNumber() const { return ui.lineEditTaxNumber->displayText(); }

void GetPartnerTaxNumber::setTaxNumber(const QString& taxNumber) { ui.lineEditTaxNumber->setText(taxNumber); }

} // namespace TB

#include "TB/partners/gui/GetPartnerTaxNumber.h"

namespace TB {

GetPartnerTaxNumber::GetPartnerTaxNumber(QWidget* parent) : QWizardPage(parent) { ui.setupUi(this); }

bool GetPartnerTaxNumber::validatePage() { return ui.lineEditTaxNumber->hasAcceptableInput(); }

QString GetPartnerTaxNumber::taxNumber() const { return ui.lineEditTaxNumber->displayText(); }

void GetPartnerTaxNumber::setTaxNumber(const QString& taxNumber) { ui.lineEditTaxNumber->setText(taxNumber); }

} // namespace TB

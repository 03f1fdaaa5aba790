#include "TB/partners/gui/PartnerItemEditorDlg.h"

#include "nav/base/TaxNumberType.h"
#include "nav/common/Validators.h"

#include "TB/foundation/MessageService.h"

namespace TB {

PartnerItemEditorDlg::PartnerItemEditorDlg(QWidget* parent, Qt::WindowFlags flags) : ItemEditorDlgT(parent, flags)
{
    resize(800, 650);
}

void PartnerItemEditorDlg::accept()
{
    if (checking)
        return;
    ItemEditorDlgT::accept();
}

bool PartnerItemEditorDlg::validate(QString& error)
{
    if (!record())
        return false;
    const Partner partner(*record());
    const auto refuse = [&error](const QString& message) {
        error = message;
        return false;
    };
    if (partner.getName().isEmpty())
        return refuse(tr("Name of the partner can not be empty!"));
    if (partner.getCountry().trimmed().isEmpty())
        return refuse(tr("Country can not be empty!"));
    if (partner.getCountryCode().trimmed().isEmpty())
        return refuse(tr("Country ISO code can not be empty!"));
    const QString postalCode = partner.getPostalCode().trimmed();
    if (postalCode.isEmpty())
        return refuse(tr("Area code can not be empty!"));
    if (!NAVCOMMON::isValidPostalCode(postalCode))
        return refuse(tr("Invalid area code format!"));
    if (partner.getCity().trimmed().isEmpty())
        return refuse(tr("Name of the town can not be empty!"));
    if (partner.getPublicPlaceName().trimmed().isEmpty())
        return refuse(tr("Name of the public place can not be empty!"));
    if (partner.getPublicPlaceType().trimmed().isEmpty())
        return refuse(tr("Type of the public place can not be empty!"));
    const QString bankAccount = partner.getBankAccount().trimmed();
    if (!bankAccount.isEmpty() && !NAVCOMMON::isValidBankAccountNumber(bankAccount))
        return refuse(tr("Format of the bank account is invalid (you can leave it empty)!"));
    // Only Hungarian tax numbers have a form to check, and only they are known online.
    const QString taxNumber = partner.getTaxNumber().trimmed();
    const bool hungarianTaxNumber = !taxNumber.isEmpty() && partner.getCountryCode() == QLatin1String("HU");
    QStringList taxNumberParts;
    if (hungarianTaxNumber && !NAVBASE::TaxNumberType::setFromString(taxNumber, taxNumberParts))
        return refuse(tr("The format of Hungarian tax-number is invalid (you can leave it empty)!"));
    const Currency& currency = partner.getDefaultCurrency();
    if (currency.getName().isEmpty() || currency.code().size() != 3)
        return refuse(tr("The default currency of partner is not set!"));
    if (!textsFit(error))
        return false;
    return !hungarianTaxNumber || checkTaxNumberOnline(taxNumber, error);
}

bool PartnerItemEditorDlg::checkTaxNumberOnline(const QString& taxNumber, QString& error)
{
    // The check may wait for the network: the editor takes no input meanwhile.
    checking = true;
    setEnabled(false);
    const TaxNumberCheck answer = TB::checkTaxNumberOnline(taxNumber);
    setEnabled(true);
    checking = false;

    switch (answer.outcome) {
    case TaxNumberCheck::Outcome::Valid:
        return true;
    case TaxNumberCheck::Outcome::Invalid:
        error = answer.message.isEmpty() ? tr("The tax authority does not know this tax number.") : answer.message;
        return false;
    case TaxNumberCheck::Outcome::Cancelled:
        error = tr("The online check of the tax number was stopped; the partner has not been saved.");
        return false;
    case TaxNumberCheck::Outcome::Unavailable:
        break;
    }
    if (askYesNo(
            tr("Question"),
            tr("The tax number could not be checked online:\n%1\n\nDo you want to save the partner anyway?").arg(answer.message),
            Button::No))
        return true;
    error = tr("The partner has not been saved: its tax number has not been checked.");
    return false;
}

} // namespace TB

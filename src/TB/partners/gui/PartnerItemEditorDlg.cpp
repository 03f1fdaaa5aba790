/*
 * Edits one partner and decides whether it may be saved. validate first runs a list of local rules
 * on the record and then, for a Hungarian tax number, asks a replaceable checker function. While
 * that question is open the dialog is disabled and a flag makes accept return at once. The outcome
 * becomes either a pass or an error text, and when no answer could be had the user decides.
 */
#include "TB/partners/gui/PartnerItemEditorDlg.h"

#include "nav/base/TaxNumberType.h"
#include "nav/common/Validators.h"

#include "TB/foundation/MessageService.h"
#include "TB/foundation/gui/WindowSize.h"
#include "TB/reporting/TaxpayerCheck.h"

#include <functional>

namespace TB {

void PartnerItemEditorDlg::setTaxNumberChecker(TaxNumberChecker checker)
{
    // Calling an empty std::function throws, so an empty checker is replaced here and
    // checkTaxNumberOnline can call the member without testing it.
    taxNumberChecker = checker ? std::move(checker) : checkTaxpayerOnline;
}

PartnerItemEditorDlg::PartnerItemEditorDlg(QWidget* parent, Qt::WindowFlags flags)
    : ItemEditorDlgT(parent, flags), taxNumberChecker(checkTaxpayerOnline)
{
    keepWindowSize(this, QStringLiteral("PartnerItemEditorDlg"), QSize(800, 650));
}

void PartnerItemEditorDlg::accept()
{
    // Disabling the dialog stops mouse and keyboard, but a slot can still be called directly. This
    // guard keeps such a call from starting a second validation inside the first.
    if (checking)
        return;
    ItemEditorDlgT::accept();
}

namespace {
using P = Partner;
// This must stay equal to the context written out in the QT_TRANSLATE_NOOP calls: those need a
// literal for text extraction, and the lookup at run time finds a translation only under the same
// context.
constexpr const char* context = "TB::PartnerItemEditorDlg";

// A part of the address that is empty or white space only.
std::function<bool(const P&)> blank(QString (KM::EntityWithAddress::*get)() const)
{
    // The getter is a pointer to a member of the address base class, which is the type that
    // expressions such as &P::getCity have; it is applied to the partner when the rule runs.
    return [get](const P& p) { return (p.*get)().trimmed().isEmpty(); };
}

// Only Hungarian tax numbers have a form to check, and only they are known online.
bool hasHungarianTaxNumber(const P& p)
{
    return !p.getTaxNumber().trimmed().isEmpty() && p.getCountryCode() == QLatin1String("HU");
}
}

bool PartnerItemEditorDlg::validate(QString& error)
{
    // Each rule pairs a condition that is true when the partner breaks it with the message for
    // that case. The conditions on optional fields, bank account and tax number, let an empty
    // value through before testing its form.
    const bool valid = passes(
        context,
        {{[](const P& p) { return p.getName().isEmpty(); },
          QT_TRANSLATE_NOOP("TB::PartnerItemEditorDlg", "Name of the partner can not be empty!")},
         {blank(&P::getCountry), QT_TRANSLATE_NOOP("TB::PartnerItemEditorDlg", "Country can not be empty!")},
         {blank(&P::getCountryCode), QT_TRANSLATE_NOOP("TB::PartnerItemEditorDlg", "Country ISO code can not be empty!")},
         {blank(&P::getPostalCode), QT_TRANSLATE_NOOP("TB::PartnerItemEditorDlg", "Area code can not be empty!")},
         {[](const P& p) { return !NAVCOMMON::isValidPostalCode(p.getPostalCode().trimmed()); },
          QT_TRANSLATE_NOOP("TB::PartnerItemEditorDlg", "Invalid area code format!")},
         {blank(&P::getCity), QT_TRANSLATE_NOOP("TB::PartnerItemEditorDlg", "Name of the town can not be empty!")},
         {blank(&P::getPublicPlaceName),
          QT_TRANSLATE_NOOP("TB::PartnerItemEditorDlg", "Name of the public place can not be empty!")},
         {blank(&P::getPublicPlaceType),
          QT_TRANSLATE_NOOP("TB::PartnerItemEditorDlg", "Type of the public place can not be empty!")},
         {[](const P& p) {
              const QString account = p.getBankAccount().trimmed();
              return !account.isEmpty() && !NAVCOMMON::isValidBankAccountNumber(account);
          },
          QT_TRANSLATE_NOOP("TB::PartnerItemEditorDlg", "Format of the bank account is invalid (you can leave it empty)!")},
         {[](const P& p) {
              // The parser needs somewhere to put the pieces of the number; here just its verdict
              // counts and the pieces are dropped.
              QStringList parts;
              return hasHungarianTaxNumber(p) && !NAVBASE::TaxNumberType::setFromString(p.getTaxNumber().trimmed(), parts);
          },
          QT_TRANSLATE_NOOP("TB::PartnerItemEditorDlg",
                            "The format of Hungarian tax-number is invalid (you can leave it empty)!")},
         {[](const P& p) { return p.getDefaultCurrency().getName().isEmpty() || p.getDefaultCurrency().code().size() != 3; },
          QT_TRANSLATE_NOOP("TB::PartnerItemEditorDlg", "The default currency of partner is not set!")}},
        error);
    // The online check comes last: no question to the tax authority for a partner that is
    // refused anyway.
    return valid && (!hasHungarianTaxNumber(*record()) || checkTaxNumberOnline(record()->getTaxNumber().trimmed(), error));
}

bool PartnerItemEditorDlg::checkTaxNumberOnline(const QString& taxNumber, QString& error)
{
    // The check may wait for the network: the editor takes no input meanwhile.
    checking = true;
    setEnabled(false);
    // The flag and the disabled state are set before this call and undone right after it, so the
    // question that may follow below can be answered in an enabled dialog.
    const TaxNumberCheck answer = taxNumberChecker(taxNumber);
    setEnabled(true);
    checking = false;

    // Three outcomes settle the matter here. Unavailable leaves the switch instead, because a
    // missing answer says nothing about the number, and the user is asked whether to save without
    // it.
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

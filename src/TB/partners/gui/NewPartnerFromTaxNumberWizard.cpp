/*
 * Arriving on the result page starts the work: pageChanged() compares the number with the stored
 * partners and the own company, then queries the service and hands the answer to the page. The
 * answer and the number it was asked for stay in the wizard, and done() builds the partner from
 * them and the address chosen on the page. A refused number empties the field and steps back
 * before any query is sent.
 */
#include "TB/partners/gui/NewPartnerFromTaxNumberWizard.h"

#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/gui/BusyWindow.h"
#include "TB/partners/Partner.h"
#include "TB/reporting/NAVOnlineCommunicator.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMutexLocker>
#include <QRegularExpression>

namespace TB {

NewPartnerFromTaxNumberWizard::NewPartnerFromTaxNumberWizard(QWidget* parent) : QWizard(parent)
{
    ui.setupUi(this);
    connect(this, &QWizard::currentIdChanged, this, &NewPartnerFromTaxNumberWizard::pageChanged);
}

bool NewPartnerFromTaxNumberWizard::isValidTaxpayerId(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{8}$"));
    if (!digits.match(text).hasMatch())
        return false;
    // For 1234567 the products are 9, 14, 9, 4, 45, 42 and 21, in sum 144, so the check digit is
    // 10 - 4 = 6 and 12345676 passes.
    static const int weights[] = {9, 7, 3, 1, 9, 7, 3};
    int sum = 0;
    for (int i = 0; i < 7; ++i)
        sum += text.at(i).digitValue() * weights[i];
    // The outer remainder turns 10 into 0 when the sum ends in 0.
    return text.at(7).digitValue() == (10 - sum % 10) % 10;
}

void NewPartnerFromTaxNumberWizard::showEvent(QShowEvent* event)
{
    QWizard::showEvent(event);
    static const QRegularExpression dashed(QStringLiteral("^([0-9]{8})-([0-9]{1})-([0-9]{2})$"));
    static const QRegularExpression plain(QStringLiteral("^([0-9]{11})$"));
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard).trimmed();
    // Both forms begin with the eight digits of the taxpayer id, so the same left part is checked
    // for either. Other clipboard text leaves the field as it is.
    if ((dashed.match(text).hasMatch() || plain.match(text).hasMatch()) && isValidTaxpayerId(text.left(8)))
        taxNumberPage()->setTaxNumber(text);
}

void NewPartnerFromTaxNumberWizard::backToTaxNumber()
{
    taxNumberPage()->setTaxNumber(QString());
    back();
}

void NewPartnerFromTaxNumberWizard::pageChanged(int newId)
{
    // Stepping back signals a page change too, even from inside this method; that nested call ends
    // here.
    if (newId != 1)
        return;
    const QString taxNumber = taxNumberPage()->taxNumber();
    QString partnerName;
    if (Partner::taxNumberExists(taxNumber, &partnerName)) {
        warning(tr("Taxnumber already in database"),
                tr("There is a partner in the database with the\n%1 taxnumber:\n%2").arg(taxNumber, partnerName));
        backToTaxNumber();
        return;
    }
    QString ownTaxNumber;
    {
        // The lock covers just the copy, so it is not held while a message waits for the user or
        // the query runs.
        QMutexLocker lock(&settings.mutex());
        ownTaxNumber = settings.taxNumber;
    }
    if (taxNumber == ownTaxNumber) {
        showMessage(MessageKind::Warning, tr("Cannot add yourself"), tr("You cannot yourself as a partner"), Button::Yes);
        backToTaxNumber();
        return;
    }

    // Removes the choices of an earlier query and makes the page refuse Finish until a new answer
    // has arrived.
    resultPage()->clearAddresses();
    resultPage()->setStatusText(tr("Partner data query from the NAV is under progress\nPlease wait!"));
    // done() reads this member, so a failed query must not leave the previous taxpayer in it.
    response = NAVAPI::QueryTaxpayerResponse();
    queriedTaxNumber = taxNumber;
    bool found = false;
    NAVAPI::GeneralErrorResponseType error;
    {
        // The request's wait delivers events: Back, Finish and Cancel wait for its end.
        BusyWindow busy(this);
        NAVOnlineCommunicator communicator;
        found = communicator.queryTaxpayer(response, error, taxNumber);
    }
    if (found)
        resultPage()->showTaxpayer(response);
    else
        resultPage()->showFailure(error, taxNumber);
    adjustSize();
}

void NewPartnerFromTaxNumberWizard::done(int result)
{
    // The base closes the wizard first; on Cancel nothing more happens.
    QWizard::done(result);
    if (result != QDialog::Accepted)
        return;
    const QList<NAVAPI::TaxpayerAddressItemType> addresses = response.taxpayerData().taxpayerAddressList().items();
    const int index = resultPage()->selectedAddress();
    // The range test also catches an empty address list, where the selected position is still 0.
    // The second done() then replaces the accepted result with a rejected one.
    if (index < 0 || index >= addresses.size()) {
        // An answer without an address makes no partner.
        QWizard::done(QDialog::Rejected);
        return;
    }
    const NAVAPI::TaxpayerAddressType address = addresses.at(index).taxpayerAddress();
    // Created after the last early return, so no refusal leaves a partner without an owner.
    auto* partner = new Partner;
    partner->setName(response.taxpayerData().taxpayerName().value());
    // Takes the number that was sent with the query, so name, address and tax number belong to the
    // same answer.
    partner->setTaxNumber(queriedTaxNumber);
    partner->setType(Partner::Buyer);
    partner->setCountryCode(address.countryCode().value());
    partner->setPostalCode(address.postalCode().value());
    partner->setCity(address.city().value());
    partner->setPublicPlaceName(address.streetName().value());
    partner->setPublicPlaceType(address.publicPlaceCategory().value());
    partner->setHouseNumber(address.number().value());
    partner->setBuilding(address.building().value());
    partner->setStaircase(address.staircase().value());
    partner->setFloor(address.floor().value());
    partner->setDoor(address.door().value());
    emit addNewPartner(partner);
}

} // namespace TB

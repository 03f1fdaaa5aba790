#include "TB/app/Wiring.h"

#include "TB/document/Document.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/document/DocumentMigration.h"
#include "TB/foundation/Version.h"
#include "TB/listframework/StampingUser.h"
#include "TB/mailing/gui/DeliveryNoteInvoicing.h"
#include "TB/mailing/gui/MailAttachment.h"
#include "TB/masterdata/PaymentMethod.h"
#include "TB/partners/TaxNumberCheck.h"
#include "TB/partners/gui/PartnerItemListDlg.h"
#include "TB/printing/DocumentPainters.h"
#include "TB/reporting/NAVOnlineCommunicator.h"
#include "TB/reporting/NAVOnlineInvoiceXML.h"
#include "TB/reporting/TaxpayerCheck.h"
#include "TB/reporting/gui/NewPartnerFromTaxNumberWizard.h"
#include "TB/shell/User.h"
#include "TB/app/MainWindows.h"
#include "VX/gui/ImportInvoiceDlg.h"
#include "VX/VexoPainters.h"
#include "nav/api/SoftwareType.h"

namespace TB {

void wireLayers()
{
    setStampingUser([]() { return currentUserId.value(); });
    setDocumentFormatChoices([]() {
        QList<DocumentFormatChoice> choices;
        for (const Document::DocumentFormat& format : std::as_const(documentFormats))
            choices.append({format.getId(), format.getName(), format.obsolete});
        return choices;
    });
    registerDocumentDataMigrations();
    installMailPdfMaker();
    installDeliveryNoteInvoicing();
    // The invoice-data file beside a saved invoice holds the same bytes that are reported.
    Document::setInvoiceDataBuilder([](const Document& document, const QString& fileName, QString& error) {
        QString xml;
        return NAVOnlineInvoiceXML().doExport(fileName, document, xml, error) == 0;
    });
    registerDocumentPainters();
    VX::registerDocumentPainters();
    NAVAPI::SoftwareIdentification identification = NAVAPI::SoftwareType::defaultIdentification();
    identification.majorVersion = programMajor;
    identification.minorVersion = programMinor;
    NAVAPI::SoftwareType::setDefaultIdentification(identification);
    MainWindows::registerWindow(QStringLiteral("actionImport_invoices"),
                                [](QWidget* parent) { return new VX::ImportInvoiceDlg(parent, Qt::SubWindow); });
}

void wireTaxAuthorityClient()
{
    // Whether an invoice is queued follows the same company-wide test mode as the client.
    setProductionModeRule([]() { return NAVOnlineCommunicator::isProductionMode(); });
    setTaxNumberChecker(checkTaxpayerOnline);
    Document::setTaxpayerVerifier([](const QString& taxNumber, QString& reason) {
        const TaxNumberCheck check = checkTaxpayerOnline(taxNumber);
        reason = check.message;
        return check.outcome == TaxNumberCheck::Outcome::Valid;
    });
    PartnerItemListDlg::setNewPartnerWizard([](QWidget* parent, std::function<void(Partner*)> addNewPartner) {
        auto* wizard = new NewPartnerFromTaxNumberWizard(parent);
        QObject::connect(wizard, &NewPartnerFromTaxNumberWizard::addNewPartner, wizard,
                         [addNewPartner](Partner* partner) { addNewPartner(partner); });
        return wizard;
    });
}

} // namespace TB

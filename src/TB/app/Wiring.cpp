#include "TB/app/Wiring.h"

#include "nav/api/SoftwareType.h"

#include "KM/PrintPreview.h"
#include "TB/app/ImgWorkspace.h"
#include "TB/app/MainWindows.h"
#include "TB/document/Document.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/editor/gui/DocumentEditorDlg.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/Version.h"
#include "TB/listframework/StampingUser.h"
#include "TB/listframework/gui/ListboxDlg.h"
#include "TB/lists/gui/DocumentListsDlg.h"
#include "TB/mailing/gui/MailAttachment.h"
#include "TB/partners/TaxNumberCheck.h"
#include "TB/partners/gui/PartnerItemListDlg.h"
#include "TB/printing/DocumentFormats.h"
#include "TB/reporting/NAVOnlineCommunicator.h"
#include "TB/reporting/TaxpayerCheck.h"
#include "TB/reporting/gui/NewPartnerFromTaxNumberWizard.h"
#include "TB/shell/User.h"
#include "VX/gui/ImportInvoiceDlg.h"

#include <QApplication>

namespace TB {

namespace {

// The lists open stored documents in the editor: a copy or the document itself, titled with the
// source's number so that a second one opens beside the first.
void openEditorFromList(QMdiArea* workspace, QWidget* parent, const DocumentListsDlg::EditorRequest& request)
{
    auto* editor = new DocumentEditorDlg(request.editorType, request.editorSubtype, nullptr, parent, Qt::SubWindow);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->workspace = workspace;
    if (!editor->loadDocument(request.documentId, request.asCopy, request.loadType)) {
        const QString reason = editor->lastError();
        delete editor;
        critical(QCoreApplication::translate("TB::DocumentListsDlg", "Critical error"),
                 QStringLiteral("doc.loadFromDB:\n") + reason);
        return;
    }
    editor->setWindowTitle(editor->windowTitle() + request.titleSuffix);
    if (auto* area = qobject_cast<ImgWorkspace*>(workspace))
        area->showSubWindow(editor);
    else if (workspace)
        workspace->addSubWindow(editor)->show();
    else
        editor->show();
}

// A stored format that no longer exists: the user chooses one of the formats of the document's
// type before the print; -1 when none was chosen.
int chooseFormat(int documentType)
{
    const QList<QPair<int, QString>> formats = DocumentFormats::choicesFor(documentType);
    if (formats.isEmpty())
        return -1;
    ListboxDlg chooser(QApplication::activeWindow());
    chooser.setWindowModality(Qt::WindowModal);
    chooser.setWindowTitle(QCoreApplication::translate("QApplication", "Format of the document is invalid!"));
    for (const auto& [id, name] : formats)
        chooser.addDataItem(name, id);
    if (chooser.run() != QDialog::Accepted)
        return -1;
    return chooser.currentData().toInt();
}

// The print preview of a stored document; each copy printed from it is counted once the user
// confirms it. Printing and PDF need the right to work on documents.
void openPreviewFromList(QWidget* parent, int documentId, int documentType)
{
    Document document;
    QString error;
    if (!document.loadFromDB(documentId, false, false, mainDatabase(), error)) {
        critical(QCoreApplication::translate("TB::DocumentListsDlg", "Critical error"),
                 QStringLiteral("doc.loadFromDB:\n") + error);
        return;
    }
    DocumentFormat format;
    format.setId(document.formatId());
    const int chosen = DocumentFormats::isRegistered(format.getId()) ? -1 : chooseFormat(documentType);
    KM::DocumentPainter* painter = format.resolvePainter(chosen);
    if (!painter)
        return;
    painter->setParameter(documentId);
    auto* preview = new KM::PrintPreview(painter, parent);
    preview->setDocName(document.numberText());
    preview->setOutputFolder(settings.getDocumentAutoSaveDir());
    QObject::connect(preview, &KM::PrintPreview::AfterPrint, preview, &DocumentListsDlg::countPrintedCopy);
    const bool mayPrint = currentUser.hasRight(User::RIGHT_DOCUMENTS);
    preview->actionPrint->setEnabled(mayPrint);
    preview->actionSave->setEnabled(mayPrint);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowModality(Qt::WindowModal);
    preview->show();
}

}

void wireLayers()
{
    setStampingUser([]() { return currentUserId.value(); });
    installMailPdfMaker();
    NAVAPI::SoftwareIdentification identification = NAVAPI::SoftwareType::defaultIdentification();
    identification.majorVersion = programMajor;
    identification.minorVersion = programMinor;
    NAVAPI::SoftwareType::setDefaultIdentification(identification);
    DocumentListsDlg::setEditorOpener(openEditorFromList);
    DocumentListsDlg::setPreviewOpener(openPreviewFromList);
    MainWindows::registerWindow(QStringLiteral("actionImport_invoices"),
                                [](QWidget* parent) { return new VX::ImportInvoiceDlg(parent, Qt::SubWindow); });
}

void wireTaxAuthorityClient()
{
    // Whether an invoice is queued follows the same company-wide test mode as the client.
    setProductionModeRule([]() { return NAVOnlineCommunicator::isProductionMode(); });
    setTaxNumberChecker(checkTaxpayerOnline);
    PartnerItemListDlg::setNewPartnerWizard([](QWidget* parent, std::function<void(Partner*)> addNewPartner) {
        auto* wizard = new NewPartnerFromTaxNumberWizard(parent);
        QObject::connect(wizard, &NewPartnerFromTaxNumberWizard::addNewPartner, wizard,
                         [addNewPartner](Partner* partner) { addNewPartner(partner); });
        return wizard;
    });
}

} // namespace TB

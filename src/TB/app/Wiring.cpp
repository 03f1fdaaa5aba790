/*
 * Start-up glue that lets lower layers call upward through functions handed to them, so that they
 * need not include the upper layers. wireLayers registers the format list, the painters, the
 * format chooser, the program version and the import window; wireTaxAuthorityClient gives Issuer
 * its online taxpayer check. The lambdas run later, when the lower layer calls them.
 */
#include "TB/app/Wiring.h"

#include "nav/api/SoftwareType.h"

#include "TB/app/MainWindows.h"
#include "TB/document/Document.h"
#include "TB/foundation/Version.h"
#include "TB/foundation/gui/BusyWindow.h"
#include "TB/issuing/Issuer.h"
#include "TB/listframework/gui/ListboxDlg.h"
#include "TB/masterdata/PaymentMethod.h"
#include "TB/printing/DocumentPainters.h"
#include "TB/reporting/TaxpayerCheck.h"
#include "VX/VexoPainters.h"
#include "VX/gui/ImportInvoiceDlg.h"

#include <QApplication>

namespace TB {

namespace {

// A stored format that no longer exists: the user chooses one of the formats of the document's
// type; -1 when none was chosen.
int chooseFormat(const QString& title, const QList<QPair<int, QString>>& formats)
{
    // With nothing to choose from, no empty dialog is shown and the caller gets the same -1 as
    // after a cancel.
    if (formats.isEmpty())
        return -1;
    ListboxDlg chooser(QApplication::activeWindow());
    chooser.setWindowModality(Qt::WindowModal);
    chooser.setWindowTitle(title);
    for (const auto& [id, name] : formats)
        chooser.addDataItem(name, id);
    if (chooser.run() != QDialog::Accepted)
        return -1;
    return chooser.currentData().toInt();
}

}

void wireLayers()
{
    // The list is built on each call, so it reflects documentFormats as it is then, not as it was
    // at start-up.
    setDocumentFormatChoices([]() {
        QList<DocumentFormatChoice> choices;
        for (const Document::DocumentFormat& format : std::as_const(documentFormats))
            choices.append({format.getId(), format.getName(), format.obsolete});
        return choices;
    });
    registerDocumentPainters();
    VX::registerDocumentPainters();
    Document::setFormatChooser(chooseFormat);
    // Read, changed and set back, so the other fields of the default identification keep their
    // values.
    NAVAPI::SoftwareIdentification identification = NAVAPI::SoftwareType::defaultIdentification();
    identification.majorVersion = programMajor;
    identification.minorVersion = programMinor;
    NAVAPI::SoftwareType::setDefaultIdentification(identification);
    MainWindows::registerWindow(QStringLiteral("actionImport_invoices"),
                                [](QWidget* parent) { return new VX::ImportInvoiceDlg(parent, Qt::SubWindow); });
}

void wireTaxAuthorityClient()
{
    Issuer::setTaxpayerCheck([](const QStringList& taxNumbers) {
        // The requests deliver events while they wait: the window that saves takes no input.
        BusyWindow busy(QApplication::activeWindow());
        // The result is computed before busy is destroyed, so the window stays blocked for the
        // whole check.
        return checkTaxpayersOnline(taxNumbers);
    });
}

} // namespace TB

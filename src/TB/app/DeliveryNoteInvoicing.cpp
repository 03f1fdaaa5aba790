#include "TB/app/DeliveryNoteInvoicing.h"

#include "TB/editor/gui/DocumentEditorDlg.h"
#include "TB/mailing/gui/InvoiceFromDeliveryNotesDialog.h"

#include <QMainWindow>
#include <QMdiArea>

namespace TB {

void connectDeliveryNoteInvoicing(InvoiceFromDeliveryNotesDialog* dialog)
{
    if (dialog->hasEditor())
        return;
    QObject::connect(dialog, &InvoiceFromDeliveryNotesDialog::editorRequested, dialog,
                     [source = dialog](const Document& invoice) {
                         auto* mainWindow = qobject_cast<QMainWindow*>(source->parentWidget());
                         auto* workspace = mainWindow ? qobject_cast<QMdiArea*>(mainWindow->centralWidget()) : nullptr;
                         auto* editor = DocumentEditorDlg::open(Document::Invoice, Document::Normal, nullptr, mainWindow);
                         editor->workspace = workspace;
                         editor->setDocument(invoice, source->deliveryNotes());
                         editor->setAttribute(Qt::WA_DeleteOnClose);
                         // Added as it is: another new invoice open under the same title must not take its place.
                         if (workspace)
                             workspace->addSubWindow(editor);
                         editor->show();
                         // The invoice waits for the user: its editor comes to the front.
                         if (workspace)
                             workspace->setActiveSubWindow(editor);
                         if (mainWindow) {
                             mainWindow->raise();
                             mainWindow->activateWindow();
                         }
                         editor->setFocus();
                     });
}

} // namespace TB

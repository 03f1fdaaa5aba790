#pragma once

namespace TB {

class InvoiceFromDeliveryNotesDialog;

// Invoicing delivery notes through the document editor: the invoice built from the ticked notes
// opens in an editor in the main window's workspace, and the editor's final save marks those
// notes invoiced in its own transaction (a note invoiced meanwhile takes the whole save back).
// Connects the dialog once, however often it is shown.
void connectDeliveryNoteInvoicing(InvoiceFromDeliveryNotesDialog* dialog);

} // namespace TB

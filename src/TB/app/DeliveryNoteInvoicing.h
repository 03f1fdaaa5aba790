#pragma once

namespace TB {

// Invoicing delivery notes through the document editor: the invoice built from the ticked notes
// opens in an editor in the main window's workspace, and the editor's final save marks those
// notes invoiced in its own transaction (a note invoiced meanwhile takes the whole save back).
void installDeliveryNoteInvoicing();

} // namespace TB

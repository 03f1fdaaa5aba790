#pragma once

namespace TB {

// Lets the notification mail attach invoices rendered with the layout of their format.
void installMailPdfMaker();

} // namespace TB

#include "VX/VexoLayoutStyle.h"

namespace VX {

TB::LayoutStyle vexoStyle(bool bilingual, bool reverseCharge)
{
    TB::LayoutStyle style = TB::LayoutStyle::hungarian2019();
    style.family = "BaseDocumentPainter2020";
    // The partner layouts draw their own item grid.
    style.columns.clear();
    style.texts = bilingual ? TB::LayoutTexts::bilingual() : TB::LayoutTexts::hungarian();
    TB::LayoutTexts& t = style.texts;
    t.generic = bilingual ? QStringLiteral("Bizonylat fejléc / Document title") : QStringLiteral("Bizonylat fejléc");
    if (bilingual)
        t.proformaInvoice = QStringLiteral("Proforma Számla / Proforma invoice");
    if (reverseCharge) {
        // Hungarian in both reverse-charge layouts, as the rest of their total row.
        t.intermediatedNote = QStringLiteral("[*] A számla közvetített szolgáltatást tartalmaz!\n");
        style.total = TB::LayoutStyle::Total::ReverseCharge;
        style.vatSubtotals = false;
    } else if (bilingual) {
        style.total = TB::LayoutStyle::Total::Bilingual;
    }
    return style;
}

} // namespace VX

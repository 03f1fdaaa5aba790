#include "VX/VexoLayoutStyle.h"

namespace VX {

TB::LayoutStyle vexoStyle(TB::LayoutStyle base, bool bilingual, const char* family)
{
    base.family = family;
    if (bilingual && base.total == TB::LayoutStyle::Total::ReverseCharge) {
        // Title, parties, data row and footer in both languages; the rows stay Hungarian.
        const TB::LayoutTexts rows = base.texts;
        base.texts = TB::LayoutTexts::bilingual();
        TB::LayoutTexts& t = base.texts;
        t.subtotalEnding = rows.subtotalEnding;
        t.subtotalNet = rows.subtotalNet;
        t.subtotalVat = rows.subtotalVat;
        t.subtotalGross = rows.subtotalGross;
        t.invoiceSummary = rows.invoiceSummary;
        t.summary = rows.summary;
        t.totalNet = rows.totalNet;
        t.totalVat = rows.totalVat;
        t.totalGross = rows.totalGross;
        t.roundedGrossEnding = rows.roundedGrossEnding;
        t.intermediatedNote = rows.intermediatedNote;
        t.exchangeRate = rows.exchangeRate;
    }
    TB::LayoutTexts& t = base.texts;
    t.generic = QStringLiteral("Bizonylat fejléc");
    t.legalText = QStringLiteral("A bizonylat megfelel a 24/1995. (XI. 22.) PM rendelet követelményeinek, ")
                  + QStringLiteral("és a 2007. évi CXXVII. tv. 159-169.§ formai követelményeinek és 260-262.§ előírásainak.");
    if (bilingual)
        t.proformaInvoice = QStringLiteral("Proforma Számla / Proforma invoice");
    return base;
}

} // namespace VX

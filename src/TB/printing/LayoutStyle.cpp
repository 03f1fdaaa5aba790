/*
 * Builds the styles that tell the page layouts apart: their texts, item columns, font sizes and
 * switches. Each style is made by copying a simpler one and overwriting what differs:
 * hungarian2019() is the root, hungarian01() starts from it, and the bilingual and reverse-charge
 * styles start from the Hungarian one of their family. A change to a root therefore reaches every
 * style derived from it that does not overwrite the same member. Later assignments win, so the
 * helpers run before the adjustments that belong to one style. Styles are returned by value and
 * share no state.
 */
#include "TB/printing/LayoutStyle.h"

namespace TB {

namespace {
// In every column table codes and units are set left, while quantities, prices, percentages and
// amounts share a right edge.
constexpr Qt::Alignment left = Qt::AlignLeft;
constexpr Qt::Alignment right = Qt::AlignRight;

// The second value of an entry is the column's width. The widths add up to 99 here and to 100 in
// the 01 and reverse-charge tables, so widening one column means narrowing another. The first
// caption, the upper line, is empty because one language needs only one line. The flag at the end
// is set on the last column alone.
QVector<ItemColumn> columns2019()
{
    return {{ItemColumn::StatisticalCode, 8, left, QString(), QStringLiteral("Szj./Teáor.")},
            {ItemColumn::ItemCode, 14, left, QString(), QStringLiteral("Tételkód")},
            {ItemColumn::Quantity, 10, right, QString(), QStringLiteral("Menny.")},
            {ItemColumn::Unit, 5, left, QString(), QStringLiteral("Egység")},
            {ItemColumn::Price, 12, right, QString(), QStringLiteral("Egységár")},
            {ItemColumn::Discount, 6, right, QString(), QStringLiteral("Kedv.(%)")},
            {ItemColumn::NetAmount, 12, right, QString(), QStringLiteral("Nettó tételár")},
            {ItemColumn::VatPercent, 6, right, QString(), QStringLiteral("ÁFA (%)")},
            {ItemColumn::VatAmount, 12, right, QString(), QStringLiteral("ÁFA érték")},
            {ItemColumn::GrossAmount, 14, right, QString(), QStringLiteral("Bruttó tételár"), true}};
}

// The Hungarian captions on the upper line, the English ones below them.
QVector<ItemColumn> bilingualColumns2019()
{
    // Same columns, order and widths as columns2019(), so a width changed in one table has to be
    // changed in the other to keep the two prints alike. The two code columns leave the upper line
    // empty; the item code has both languages on the lower one, parted by a slash.
    return {{ItemColumn::StatisticalCode, 8, left, QString(), QStringLiteral("Szj./Teáor.")},
            {ItemColumn::ItemCode, 14, left, QString(), QStringLiteral("Tételkód/Item code")},
            {ItemColumn::Quantity, 10, right, QStringLiteral("Menny."), QStringLiteral("Quantity")},
            {ItemColumn::Unit, 5, left, QStringLiteral("Egység"), QStringLiteral("Unit")},
            {ItemColumn::Price, 12, right, QStringLiteral("Egységár"), QStringLiteral("Unit price")},
            {ItemColumn::Discount, 6, right, QStringLiteral("Kedvez."), QStringLiteral("Disc.(%)")},
            {ItemColumn::NetAmount, 12, right, QStringLiteral("Nettó tételár"), QStringLiteral("Netto price")},
            {ItemColumn::VatPercent, 6, right, QStringLiteral("ÁFA"), QStringLiteral("VAT (%)")},
            {ItemColumn::VatAmount, 12, right, QStringLiteral("ÁFA érték"), QStringLiteral("VAT Value")},
            {ItemColumn::GrossAmount, 14, right, QStringLiteral("Bruttó tételár"), QStringLiteral("Item total"), true}};
}

// The 01 family has no VAT amount per line.
QVector<ItemColumn> columns01()
{
    // The 12 units of the missing VAT amount column, and 3 taken from the quantity, go to the
    // other columns: the price has 14 instead of 12, the gross amount 16 instead of 14. The nine
    // widths add up to 100.
    return {{ItemColumn::StatisticalCode, 8, left, QString(), QStringLiteral("Szj./Teáor.")},
            {ItemColumn::ItemCode, 16, left, QString(), QStringLiteral("Tételkód")},
            {ItemColumn::Quantity, 7, right, QString(), QStringLiteral("Menny.")},
            {ItemColumn::Unit, 7, left, QString(), QStringLiteral("Egység")},
            {ItemColumn::Price, 14, right, QString(), QStringLiteral("Egységár")},
            {ItemColumn::Discount, 9, right, QString(), QStringLiteral("Kedv.(%)")},
            {ItemColumn::NetAmount, 14, right, QString(), QStringLiteral("Nettó tételár")},
            {ItemColumn::VatPercent, 9, right, QString(), QStringLiteral("ÁFA (%)")},
            {ItemColumn::GrossAmount, 16, right, QString(), QStringLiteral("Bruttó tételár"), true}};
}

// The widths are those of columns01(). Both languages share one caption line here, unlike in
// bilingualColumns2019(), hence the shortened words such as "Me./Qu.".
QVector<ItemColumn> bilingualColumns01()
{
    return {{ItemColumn::StatisticalCode, 8, left, QString(), QStringLiteral("Szj./Teáor.")},
            {ItemColumn::ItemCode, 16, left, QString(), QStringLiteral("Tételkód/Item code")},
            {ItemColumn::Quantity, 7, right, QString(), QStringLiteral("Me./Qu.")},
            {ItemColumn::Unit, 7, left, QString(), QStringLiteral("Egys./Unit")},
            {ItemColumn::Price, 14, right, QString(), QStringLiteral("Egységár/Price")},
            {ItemColumn::Discount, 9, right, QString(), QStringLiteral("Kedv/Disc.(%)")},
            {ItemColumn::NetAmount, 14, right, QString(), QStringLiteral("Nettó tételár/Net.price")},
            {ItemColumn::VatPercent, 9, right, QString(), QStringLiteral("ÁFA/VAT (%)")},
            {ItemColumn::GrossAmount, 16, right, QString(), QStringLiteral("Bruttó tételár/Item total"), true}};
}

// Under the reverse charge the buyer owes the VAT: no VAT or gross column, the currency after
// the net amount.
QVector<ItemColumn> reverseChargeColumns()
{
    // The seven widths add up to 100 again. The flag that the other tables set on the gross amount
    // moves to the net amount, which is now the last column.
    return {{ItemColumn::StatisticalCode, 15, left, QString(), QStringLiteral("Szj./Teáor.")},
            {ItemColumn::ItemCode, 15, left, QString(), QStringLiteral("Tételkód")},
            {ItemColumn::Quantity, 10, right, QString(), QStringLiteral("Menny.")},
            {ItemColumn::Unit, 10, left, QString(), QStringLiteral("Egység")},
            {ItemColumn::Price, 20, right, QString(), QStringLiteral("Egységár")},
            {ItemColumn::Discount, 10, right, QString(), QStringLiteral("Kedv.(%)")},
            {ItemColumn::NetAmount, 20, right, QString(), QStringLiteral("Nettó tételár"), true}};
}

// Turns a finished Hungarian style of either family into its reverse-charge form. It replaces the
// whole column table, so it has to run after the family's own columns are set, or they would
// overwrite these.
void makeReverseCharge(LayoutStyle& style)
{
    // Ends in one line feed where the Hungarian text has two, so text joined to it starts on the
    // next line, without an empty line between.
    style.texts.intermediatedNote = QStringLiteral("[*] A számla közvetített szolgáltatást tartalmaz!\n");
    style.texts.exchangeRate = QStringLiteral("Árfolyam = ");
    style.columns = reverseChargeColumns();
    style.columnPaddings = 8;
    style.captionLine = 0;
    style.deliveryCaptions = false;
    style.fullWidthDataRowRules = true;
    style.vatSubtotals = false;
    // DocumentLayout::isReverseChargeLayout() tests this value alone. The columns and the VAT
    // subtotals are separate settings, so they have to be switched together with it.
    style.total = LayoutStyle::Total::ReverseCharge;
}

// Replaces all texts at once, so a text set before the call is lost; a style that needs its own
// wording sets it afterwards, as bilingual01() does. The columns are left to the caller because
// the two families have different tables.
void makeBilingual(LayoutStyle& style)
{
    style.texts = LayoutTexts::bilingual();
    style.electronicInvoiceNote = false;
    style.insetSummaryRules = true;
    style.subtotalLabelUnits = 55;
    style.subtotalLabelWidth = 20;
    style.total = LayoutStyle::Total::Bilingual;
}
}

// The complete set of texts, from which bilingual() starts too. A text added here appears in
// Hungarian on the bilingual prints until bilingual() overwrites it.
LayoutTexts LayoutTexts::hungarian()
{
    LayoutTexts t;
    t.invoice = QStringLiteral("Számla");
    t.cancelledInvoice = QStringLiteral("Számla-Sztornózva");
    // The marker takes the number of the other invoice of the pair: a cancelled invoice names its
    // reverse invoice, and the reverse invoice names the cancelled one.
    t.cancelledSubtitle = QStringLiteral("Sztornószámla: %1");
    t.stornoInvoice = QStringLiteral("Sztornószámla");
    t.stornoSubtitle = QStringLiteral("Sztornózott számla: %1");
    t.proformaInvoice = QStringLiteral("Proforma Számla");
    t.deletedProformaInvoice = QStringLiteral("Törölt Proforma számla");
    t.prepaymentRequest = QStringLiteral("Díjbekérő");
    t.deletedPrepaymentRequest = QStringLiteral("Törölt Díjbekérő");
    t.deliveryNote = QStringLiteral("Szállítólevél");
    t.deletedDeliveryNote = QStringLiteral("Törölt szállítólevél");
    t.pattern = QStringLiteral("Bizonylatminta");
    t.generic = QStringLiteral("Bizonylat");
    // Joined to the end of a title, hence the leading space: "Számla" becomes "Számla -
    // érvénytelen".
    t.invalidSuffix = QStringLiteral(" - érvénytelen");
    t.numberLabel = QStringLiteral("Számlaszám:");
    // With 1 and 3 filled in this reads "1. példány a(z) 3 összpéldányból". A rewording has to
    // keep both markers, since QString::arg() drops a value it finds no marker for.
    t.copyLine = QStringLiteral("%1. példány a(z) %2 összpéldányból");
    t.copyLineBeyondCopies = QStringLiteral("Másolat");
    t.seller = QStringLiteral("Szállító:");
    t.customer = QStringLiteral("Vevő:");
    // The labels from here on that end in a space are followed directly by their value; the space
    // keeps the two apart.
    t.phone = QStringLiteral("Tel.: ");
    t.fax = QStringLiteral("Fax: ");
    t.email = QStringLiteral("E-mail: ");
    t.bankAccount = QStringLiteral("Bankszámla: ");
    t.taxNumber = QStringLiteral("Adószám: ");
    t.euTaxNumber = QStringLiteral("Közösségi adószám: ");
    t.registrationNumber = QStringLiteral("Cégjegyzékszám/Váll.ig.: ");
    t.orderNumber = QStringLiteral("Rendelési szám: ");
    t.referenceNumber = QStringLiteral("Hivatkozási szám: ");
    t.registrationCode = QStringLiteral("Rendszám/Kód: ");
    t.smallTaxpayerNote = QStringLiteral("A számla kiállítója \"Kisadózó\".");
    t.cashAccountingNote = QStringLiteral("A számla kiállítója \"Pénzforgalmi elszámolás\" szerint adózik.");
    t.paymentMethod = QStringLiteral("Fizetési mód");
    t.issued = QStringLiteral("Kiállítva");
    t.fulfilled = QStringLiteral("Teljesítés");
    t.dueDate = QStringLiteral("Fizetési határidő");
    t.ordered = QStringLiteral("Megrendelve");
    t.deliveryDue = QStringLiteral("Szállítási határidő");
    t.invoiceNumber = QStringLiteral("Számlaszám");
    t.identifier = QStringLiteral("Azonosító");
    t.numberAndName = QStringLiteral("Sorsz. Név");
    t.subtotalEnding = QStringLiteral(" összesítő:");
    t.subtotalNet = QStringLiteral("Nettó:");
    // Only %1 is a place marker; the second percent sign has no digit after it and is printed as
    // it stands, so 27 gives "ÁFA (27 %):".
    t.subtotalVat = QStringLiteral("ÁFA (%1 %):");
    t.subtotalGross = QStringLiteral("Bruttó:");
    t.invoiceSummary = QStringLiteral("Számlaösszesítő:");
    t.summary = QStringLiteral("Összesítő:");
    t.totalNet = QStringLiteral("Nettó:");
    t.totalVat = QStringLiteral("ÁFA:");
    t.totalGross = QStringLiteral("Bruttó:");
    // Closes a parenthesis opened earlier in the caption, around the gross before rounding: a
    // gross of 1234 is payable as 1235, and the caption ends in "1234) kerekítve 5-re:".
    t.roundedGrossEnding = QStringLiteral(") kerekítve 5-re:");
    // The two line feeds leave an empty line before whatever text is joined to the note.
    t.intermediatedNote = QStringLiteral("[*] A számla közvetített szolgáltatást tartalmaz!\n\n");
    t.exchangeRate = QStringLiteral("Árfolyam = ");
    t.issuer = QStringLiteral("Kiállító");
    t.receiver = QStringLiteral("Átvevő");
    t.page = QStringLiteral("Oldal: %1/%2.");
    // One sentence in two pieces; the space at the end of the first keeps the words apart.
    t.legalText = QStringLiteral("A bizonylat megfelel a 24/1995. (XI. 22.) PM rendelet követelményeinek, ") +
                  QStringLiteral("és a 2007. évi CXXVII. tv. 159-169.§ formai követelményeinek és 260-262.§ előírásainak.");
    return t;
}

// Starts from the Hungarian texts and overwrites them one by one. The fax and e-mail labels and
// the legal text are not overwritten, so they print the same in both sets.
LayoutTexts LayoutTexts::bilingual()
{
    LayoutTexts t = hungarian();
    t.invoice = QStringLiteral("Számla / Invoice");
    t.cancelledInvoice = QStringLiteral("Számla-Sztornózva / Cancelled invoice");
    t.cancelledSubtitle = QStringLiteral("Sztornószámla / Reverse invoice: %1");
    t.stornoInvoice = QStringLiteral("Sztornószámla / Reverse invoice");
    t.stornoSubtitle = QStringLiteral("Sztornózott számla / Cancelled invoice: %1");
    t.proformaInvoice = QStringLiteral("Proforma Számla / Invoice");
    t.deletedProformaInvoice = QStringLiteral("Törölt Proforma számla / Deleted Proforma Invoice");
    t.prepaymentRequest = QStringLiteral("Díjbekérő / Pre-payment req.");
    t.deletedPrepaymentRequest = QStringLiteral("Törölt Díjbekérő / Deleted Pre-payment req.");
    t.deliveryNote = QStringLiteral("Szállítólevél / Delivery note");
    t.deletedDeliveryNote = QStringLiteral("Törölt szállítólevél / Deleted delivery note");
    // The Hungarian half is not always the wording of hungarian(), which has "Bizonylatminta"
    // here, so a change to a Hungarian text has to be made in both functions.
    t.pattern = QStringLiteral("Mintaszámla / Template invoice");
    t.generic = QStringLiteral("Bizonylat / Document title");
    t.invalidSuffix = QStringLiteral(" (érvénytelen/invalid)");
    t.numberLabel = QStringLiteral("Sorszám/Number:");
    t.copyLine = QStringLiteral("%1. példány a(z) (copy of) %2 összpéldányból");
    t.copyLineBeyondCopies = QStringLiteral("Másolat / Copy");
    t.seller = QStringLiteral("Szállító / Supplier:");
    t.customer = QStringLiteral("Vevő / Customer:");
    t.phone = QStringLiteral("Tel./Phone: ");
    t.bankAccount = QStringLiteral("Bankszla./Account: ");
    t.taxNumber = QStringLiteral("Adószám/TAX num.: ");
    t.euTaxNumber = QStringLiteral("Közös. adósz./Comm. TAX num. (EU): ");
    t.registrationNumber = QStringLiteral("Cégj.szám/Reg.id.: ");
    t.orderNumber = QStringLiteral("Rendelési szám/Order nr.: ");
    t.referenceNumber = QStringLiteral("Hivatkozás szám/Reference nr.: ");
    t.registrationCode = QStringLiteral("Rendszám/Kód/Other code: ");
    t.smallTaxpayerNote = QStringLiteral("The issuer of the invoice \"Small Taxpayer/Kisadózó\".");
    t.cashAccountingNote = QStringLiteral("The issuer of the invoice uses \"Cash Accounting/Pénzforgalmi elszámolás\".");
    // The captions of the document data carry two languages in one line, so some Hungarian words
    // are shortened; DocumentLayout::drawText() squeezes a line that is wider than its box.
    t.paymentMethod = QStringLiteral("Fizetési mód/Payment");
    t.issued = QStringLiteral("Kiállítva/Created");
    t.fulfilled = QStringLiteral("Teljesítés/Fulfilment");
    t.dueDate = QStringLiteral("Fiz.hat./Due date");
    t.ordered = QStringLiteral("Megrendelve/Ordered");
    t.deliveryDue = QStringLiteral("Száll.hat./Delivery");
    t.invoiceNumber = QStringLiteral("Sz.szám/Invoice num.");
    t.identifier = QStringLiteral("Azonosító/Identifier");
    t.numberAndName = QStringLiteral("Sorsz/Number. Név/Name");
    t.subtotalEnding = QStringLiteral(" összesítő / VAT summary:");
    t.subtotalNet = QStringLiteral("Nettó / Net:");
    t.subtotalVat = QStringLiteral("ÁFA / VAT (%1 %):");
    t.subtotalGross = QStringLiteral("Bruttó / Total:");
    t.invoiceSummary = QStringLiteral("Számlaösszesítő / Invoice summary:");
    t.summary = QStringLiteral("Összesítő / Summary:");
    t.totalNet = QStringLiteral("Nettó / Net:");
    t.totalVat = QStringLiteral("ÁFA / VAT:");
    t.totalGross = QStringLiteral("Bruttó / Total:");
    t.roundedGrossEnding = QStringLiteral(") kerekítve (rounded) 5-re:");
    t.intermediatedNote = QStringLiteral("[*] A számla közvetített szolgáltatást tartalmaz (mediated service)!\n\n");
    t.exchangeRate = QStringLiteral("Árfolyam/Ex.rate = ");
    t.issuer = QStringLiteral("Kiállító/Supplier");
    t.receiver = QStringLiteral("Átvevő/Recipient");
    t.page = QStringLiteral("Oldal/Page: %1/%2.");
    return t;
}

// Sets only the texts and the columns; everything else keeps the default values of the LayoutStyle
// members, which thus describe this layout.
LayoutStyle LayoutStyle::hungarian2019()
{
    LayoutStyle style;
    style.texts = LayoutTexts::hungarian();
    style.columns = columns2019();
    return style;
}

LayoutStyle LayoutStyle::bilingual2019()
{
    LayoutStyle style = hungarian2019();
    makeBilingual(style);
    // Replaces the Hungarian table that came with the copied style; makeBilingual() does not touch
    // the columns.
    style.columns = bilingualColumns2019();
    return style;
}

LayoutStyle LayoutStyle::reverseCharge2019()
{
    LayoutStyle style = hungarian2019();
    makeReverseCharge(style);
    return style;
}

LayoutStyle LayoutStyle::hungarian01()
{
    LayoutStyle style = hungarian2019();
    // The bilingual and reverse-charge styles of the 01 family are copied from this one and so
    // carry the same family name.
    style.family = "BaseDocumentPainter";
    style.columns = columns01();
    style.boldPoints = 9;
    // A starting value: bilingual01() raises it to 8, and DocumentPainter01 does the same in its
    // constructor.
    style.bodyPoints = 6;
    style.kinds = Kinds::ByDocumentSubtype;
    style.copyLine = true;
    return style;
}

LayoutStyle LayoutStyle::bilingual01()
{
    LayoutStyle style = hungarian01();
    // Has to come before the two texts below, which it would otherwise overwrite with the general
    // bilingual wording.
    makeBilingual(style);
    style.texts.dueDate = QStringLiteral("Fiz.hat./Prompt");
    // The form of old read "Szorszám/Number", a misprint.
    style.texts.invoiceNumber = QStringLiteral("Sorszám/Number");
    style.columns = bilingualColumns01();
    // Both sizes replace those of hungarian01(), where bold text has 9 points and the body 6.
    style.boldPoints = 8;
    style.bodyPoints = 8;
    style.exchangeRateUnits = 33;
    style.totalLabelUnits = 55;
    // The start and width give 68 + 16 = 84, which is also the sum of the eight column widths
    // before the gross amount in bilingualColumns01(). When those widths change, these positions
    // need checking too.
    style.homeAmountUnits = 68;
    style.homeAmountWidth = 16;
    style.roundingNoteTwoDecimals = false;
    return style;
}

LayoutStyle LayoutStyle::reverseCharge01()
{
    LayoutStyle style = hungarian01();
    makeReverseCharge(style);
    // Set for this style alone; reverseCharge2019() leaves the switch at its default, and
    // makeReverseCharge() does not touch it.
    style.reverseChargeExchangeRate = false;
    return style;
}

} // namespace TB

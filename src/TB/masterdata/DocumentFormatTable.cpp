/*
 * Holds the print formats as two constant tables and answers questions about them by format id.
 * Lookups for rounding, subtype and the two-decimal counterpart go through find, which searches
 * the built-in table and then the partner system's. Reverse charge is the exception: it is decided
 * by id ranges alone, so the ids given to rows carry meaning and cannot be renumbered freely. The
 * tables are built on first use and never change, so pointers to their rows stay valid while the
 * program runs.
 */
#include "TB/masterdata/DocumentFormatTable.h"

#include "TB/foundation/Settings.h"

#include <QCoreApplication>

namespace TB {

// Translated at every call rather than stored, so the text follows the translator installed at
// that moment; the context must match the one in the tables' QT_TRANSLATE_NOOP entries.
QString FormatDescription::translatedName() const { return QCoreApplication::translate("Document Format", name); }

namespace DocumentFormatTable {

const QList<FormatDescription>& builtIn()
{
    // Values per row are id, name, type, subtype, rounding, obsolete. QT_TRANSLATE_NOOP only marks
    // the text for extraction and leaves it untranslated. Row order matters: the first offered
    // row, 1005, becomes the format of a new payment method, and twoDecimalInstead takes the first
    // row that fits. An outdated format is flagged obsolete and kept, so documents that store its
    // id can still be resolved.
    static const QList<FormatDescription> formats{
        {1001, QT_TRANSLATE_NOOP("Document Format", "Default - rounded (1 Ft) - 2009 - HUN"), 1, 0, 1, true},
        {1002, QT_TRANSLATE_NOOP("Document Format", "Cash - rounded (5 Ft) - 2009 - HUN"), 1, 0, 5, true},
        {1003, QT_TRANSLATE_NOOP("Document Format", "Default - rounded (1 Ft) - 2012 - HUN"), 1, 0, 1, true},
        {1004, QT_TRANSLATE_NOOP("Document Format", "Cash - rounded (5 Ft) - 2012 - HUN"), 1, 0, 5, true},
        {1005, QT_TRANSLATE_NOOP("Document Format", "Default - rounded (1 Ft) - 2019 - HUN"), 1, 0, 1, false},
        {1006, QT_TRANSLATE_NOOP("Document Format", "Cash - rounded (5 Ft) - 2019 - HUN"), 1, 0, 5, false},
        {1101, QT_TRANSLATE_NOOP("Document Format", "For EUR, USD - not rounded (2 digits) - 2009 - HUN"), 1, 0, 0, true},
        {1102, QT_TRANSLATE_NOOP("Document Format", "For EUR, USD - not rounded (2 digits) - 2012 - HUN"), 1, 0, 0, true},
        {1103, QT_TRANSLATE_NOOP("Document Format", "Invoice - not rounded (2 digits) - 2013 - HUN-ENG"), 1, 0, 0, true},
        {1104, QT_TRANSLATE_NOOP("Document Format", "For EUR, USD - not rounded (2 digits) - 2019 - HUN"), 1, 0, 0, true},
        {1105, QT_TRANSLATE_NOOP("Document Format", "Invoice - not rounded (2 digits) - 2019 - HUN-ENG"), 1, 0, 0, false},
        {1201, QT_TRANSLATE_NOOP("Document Format", "Invers TAX default - rounded (1 Ft) - 2009 - HUN"), 1, 0, 1, true},
        {1202, QT_TRANSLATE_NOOP("Document Format", "Invers TAX cash - rounded (5 Ft) - 2009 - HUN"), 1, 0, 5, true},
        {1203, QT_TRANSLATE_NOOP("Document Format", "Invers TAX default - rounded (1 Ft) - 2012 - HUN"), 1, 0, 1, true},
        {1204, QT_TRANSLATE_NOOP("Document Format", "Invers TAX cash - rounded (5 Ft) - 2012 - HUN"), 1, 0, 5, true},
        {1205, QT_TRANSLATE_NOOP("Document Format", "Invers TAX cash - Not rounded - 2016 - HUN"), 1, 0, 5, true},
        {1206, QT_TRANSLATE_NOOP("Document Format", "Invers TAX default - rounded (1 Ft) - 2019 - HUN"), 1, 0, 1, false},
        {1207, QT_TRANSLATE_NOOP("Document Format", "Invers TAX cash - rounded (5 Ft) - 2019 - HUN"), 1, 0, 5, false},
        {1208, QT_TRANSLATE_NOOP("Document Format", "Invers TAX cash - Not rounded - 2019 - HUN"), 1, 0, 0, false},
        {2001, QT_TRANSLATE_NOOP("Document Format", "Delivery note - not rounded (2 digits) - 2009 - HUN"), 2, 21, 0, true},
        {2002, QT_TRANSLATE_NOOP("Document Format", "Delivery note - not rounded (2 digits) - 2012 - HUN"), 2, 21, 0, false},
        {2003, QT_TRANSLATE_NOOP("Document Format", "Delivery note - not rounded (2 digits) - 2013 - HUN-ENG"), 2, 21, 0, false},
        {2012, QT_TRANSLATE_NOOP("Document Format", "Delivery note - rounded (1 Ft) - 2013 - HUN"), 2, 21, 1, false},
        {2013, QT_TRANSLATE_NOOP("Document Format", "Delivery note - rounded (1) - 2013 - HUN-ENG"), 2, 21, 1, false},
        {2101, QT_TRANSLATE_NOOP("Document Format", "Proforma Invoice - not rounded (2 digits) - 2013 - HUN"), 2, 22, 0, false},
        {2102, QT_TRANSLATE_NOOP("Document Format", "Proforma Invoice - not rounded (2 digits) - 2013 - HUN-ENG"), 2, 22, 0,
         false},
        {2111, QT_TRANSLATE_NOOP("Document Format", "Proforma Invoice - rounded (1 Ft) - 2013 - HUN"), 2, 22, 1, false},
        {2112, QT_TRANSLATE_NOOP("Document Format", "Proforma Invoice - rounded (1) - 2013 - HUN-ENG"), 2, 22, 1, false},
        {2211, QT_TRANSLATE_NOOP("Document Format", "Prepayment request - rounded (1 Ft) - 2013 - HUN"), 2, 23, 1, false},
        {2212, QT_TRANSLATE_NOOP("Document Format", "Prepayment request - rounded (1) - 2013 - HUN-ENG"), 2, 23, 1, false},
        {3001, QT_TRANSLATE_NOOP("Document Format", "Worksheet - 2009 - HUN"), 3, 23, 1, false},
    };
    return formats;
}

const QList<FormatDescription>& partnerSystem()
{
    // These ids start at 10001, clear of the built-in ones, because find and isPartnerSystem tell
    // the two tables apart by id alone.
    static const QList<FormatDescription> formats{
        {10001, QT_TRANSLATE_NOOP("Document Format", "Default - rounded (1 Ft) - Vexo - HUN"), 1, 0, 1, false},
        {10002, QT_TRANSLATE_NOOP("Document Format", "Default - rounded (1 Ft) - Vexo - HUN-ENG"), 1, 0, 1, false},
        {10003, QT_TRANSLATE_NOOP("Document Format", "Cash - rounded (5 Ft) - Vexo - HUN"), 1, 0, 5, false},
        {10004, QT_TRANSLATE_NOOP("Document Format", "Cash - rounded (5 Ft) - Vexo - HUN-ENG"), 1, 0, 5, false},
        {10101, QT_TRANSLATE_NOOP("Document Format", "Invoice - not rounded (2 digits) - Vexo - HUN-ENG"), 1, 0, 0, false},
        {10201, QT_TRANSLATE_NOOP("Document Format", "Invers TAX default - rounded (1 Ft) - Vexo - HUN"), 1, 0, 1, false},
        {10202, QT_TRANSLATE_NOOP("Document Format", "Invers TAX default - rounded (1 Ft) - Vexo - HUN-ENG"), 1, 0, 1, false},
        {10203, QT_TRANSLATE_NOOP("Document Format", "Invers TAX cash - rounded (5 Ft) - Vexo - HUN"), 1, 0, 5, false},
        {10204, QT_TRANSLATE_NOOP("Document Format", "Invers TAX cash - rounded (5 Ft) - Vexo - HUN-ENG"), 1, 0, 5, false},
        {10205, QT_TRANSLATE_NOOP("Document Format", "Invers TAX - Not rounded - Vexo - HUN"), 1, 0, 0, false},
        {10206, QT_TRANSLATE_NOOP("Document Format", "Invers TAX - Not rounded - Vexo - HUN-ENG"), 1, 0, 0, false},
    };
    return formats;
}

namespace {
// Returns a pointer into the table passed in, so the table must outlive the result; both callers'
// tables are static. If an id were repeated, the first row would win.
const FormatDescription* findIn(const QList<FormatDescription>& table, int formatId)
{
    for (const FormatDescription& format : table)
        if (format.id == formatId)
            return &format;
    return nullptr;
}
}

const FormatDescription* find(int formatId)
{
    const FormatDescription* format = findIn(builtIn(), formatId);
    // The ids of the two tables do not overlap, so the search order does not affect the result.
    return format ? format : findIn(partnerSystem(), formatId);
}

bool isPartnerSystem(int formatId) { return findIn(partnerSystem(), formatId) != nullptr; }

bool isOffered(const FormatDescription& format)
{
    // The setting matters only for partner formats: 1005 is offered everywhere, 1001 nowhere
    // because it is obsolete, and 10001 only where hasPartnerSystem is true.
    return !format.obsolete && (!isPartnerSystem(format.id) || settings.hasPartnerSystem());
}

// Both ranges include their ends and cover exactly the "Invers TAX" rows. A new reverse charge
// format needs an id inside a range or a wider range here; otherwise it counts as ordinary, and
// twoDecimalInstead would pair it with ordinary formats.
bool isReverseCharge(int formatId) { return (formatId >= 1201 && formatId <= 1208) || (formatId >= 10201 && formatId <= 10206); }

bool roundingOf(int formatId, int& rounding)
{
    const FormatDescription* format = find(formatId);
    // For an unknown id the caller's variable keeps its old value, so the result has to be tested
    // first. A true result with rounding 0 means a known format with two decimals.
    if (format)
        rounding = format->rounding;
    return format;
}

int subtypeOf(int formatId)
{
    const FormatDescription* format = find(formatId);
    // The fallback equals a real subtype, so the result alone does not show whether the id was
    // known: 1005 gives 0, 2101 gives 22, and both 2002 and an unknown id give 21.
    return format ? format->subtype : 21;
}

bool twoDecimalInstead(int formatId, int documentType, QString& roundingName, QString& twoDecimalName)
{
    const FormatDescription* rounding = find(formatId);
    // The null test must come first, as the others read the row. Both names are left untouched
    // whenever the function returns false.
    if (!rounding || rounding->rounding == 0 || rounding->type != documentType)
        return false;
    // The partner system's invoices keep its layouts.
    const QList<FormatDescription>& table = findIn(builtIn(), formatId) ? builtIn() : partnerSystem();
    // The given format may itself be obsolete, but the one proposed may not. For 1005 the rows
    // 1101 to 1104 are passed over as obsolete and 1105 is chosen; 1206 leads to 1208, since the
    // tax treatment must agree, and 10001 leads to 10101 within the partner table. For 2211 no row
    // of subtype 23 has rounding 0, so the loop ends without a match.
    for (const FormatDescription& instead : table) {
        if (instead.rounding == 0 && !instead.obsolete && instead.type == rounding->type &&
            instead.subtype == rounding->subtype && isReverseCharge(instead.id) == isReverseCharge(rounding->id)) {
            roundingName = rounding->translatedName();
            twoDecimalName = instead.translatedName();
            return true;
        }
    }
    return false;
}

} // namespace DocumentFormatTable
} // namespace TB

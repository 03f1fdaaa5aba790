#pragma once

#include "TB/masterdata/Vat.h"
#include "TB/numbers/Money.h"

#include <QList>
#include <QString>

namespace TB {

class DocumentItem;

// Net and VAT in cents of the document's currency and in forint cents; the gross is their sum.
struct TotalAmounts
{
    qint64 netCents = 0;
    qint64 vatCents = 0;
    qint64 netHufCents = 0;
    qint64 vatHufCents = 0;

    double net() const { return fromCents(netCents); }
    double vat() const { return fromCents(vatCents); }
    double gross() const { return fromCents(netCents + vatCents); }
    double netHuf() const { return fromCents(netHufCents); }
    double vatHuf() const { return fromCents(vatHufCents); }
    double grossHuf() const { return fromCents(netHufCents + vatHufCents); }
};

// The amounts of one VAT-rate group of a document: the lines whose rate the tax authority is
// told in the same way (one percentage, one exemption or out-of-scope case, or the reverse
// charge), so that two rate records of 27 % make one group. Net and VAT are the sums of the
// lines' amounts, in whole units on a forint document of a rounding format, the VAT 0 under the
// reverse charge; the forint amounts are the same on a forint document, otherwise each amount
// converted at the exchange rate and rounded to whole forints.
struct VatGroupTotal : TotalAmounts
{
    // The record the group is reported and printed with: of its records the one with the lowest id.
    Vat rate;
    // The group's lines by their index in the document's list, in list order.
    QList<int> lines;
};

// A document's totals, as the print, the invoice data, the lists and the stored document all
// give them. Lines keep their amounts to the cent. The rounding step of the format (1 or 5)
// rounds the net and the VAT of each VAT-rate group to whole forints, and only on a forint
// document; the totals are the sums of the groups and the gross is net + VAT. Cash rounding to
// 5 forints changes only the payable amount that the print states.
struct DocumentTotals : TotalAmounts
{
    // In ascending order of the groups' lowest rate ids.
    QList<VatGroupTotal> groups;
    // The document's amounts are forints (its currency code is HUF).
    bool inForints = true;
    bool reverseCharge = false;
    // The groups' amounts are whole forints: a forint document of a format with a rounding step.
    bool wholeUnits = false;
    // The payable amount is the gross rounded to a multiple of 5 forints.
    bool cashRounding = false;

    // What the buyer pays: the gross, with cash rounding to a multiple of 5 forints. Printed
    // only; never reported or stored as the invoice's gross.
    double payable() const { return cashRounding ? double(roundToMultiple(5, gross())) : gross(); }
    // A line's VAT and its rate's percentage as the document states them: none under the reverse
    // charge, where the buyer accounts for the VAT.
    qint64 lineVatCents(const DocumentItem& line) const;
    double lineVatPercentage(const DocumentItem& line) const;
    // The decimals the totals are shown with: none in whole forints, otherwise 2.
    int decimals() const { return wholeUnits ? 0 : 2; }
    // The groups, by their index, in the order the print shows them: the highest percentage
    // first, groups of one percentage (two exemption cases at 0 %) in the order of groups.
    QList<int> printedGroupOrder() const;
    // The document's lines, by their index in its list, group by group in printedGroupOrder and
    // each group's lines in list order: the order in which the print and the invoice data both
    // number them 1..n.
    QList<int> lineOrder() const;
};

} // namespace TB

#include "TB/document/DocumentTotals.h"

#include "TB/document/Document.h"
#include "TB/masterdata/DocumentFormatTable.h"

#include <algorithm>
#include <cmath>

namespace TB {

namespace {

const QString forints = QStringLiteral("HUF");

// What the tax authority is told of a line's rate, as a key: lines with equal keys form one
// VAT-rate group. The exemption case is the line's own, as it was saved.
struct RateKey
{
    enum Kind { ReverseCharge, Percentage, Case, Unreportable } kind = Unreportable;
    qint64 value = 0;

    bool operator==(const RateKey& other) const { return kind == other.kind && value == other.value; }
};

RateKey reportedRateKey(const Vat& rate, bool reverseCharge)
{
    if (reverseCharge)
        return {RateKey::ReverseCharge, 0};
    const double percentage = rate.percentage();
    // Reported as a fraction with 4 decimals: the percentage to the hundredth.
    if (percentage > 0 && percentage <= 100)
        return {RateKey::Percentage, toCents(percentage)};
    // Each exemption code names its own case.
    if (percentage == 0 && rate.hasReportedCase())
        return {RateKey::Case, rate.exemption()};
    // The save refuses such a rate on an invoice; on other documents it keeps a group of its own.
    return {RateKey::Unreportable, rate.getId()};
}

qint64 wholeUnitCents(qint64 cents) { return roundToMultiple(1, fromCents(cents)) * 100; }

} // namespace

bool Document::isInForints() const { return d.currencyCode.trimmed().compare(forints, Qt::CaseInsensitive) == 0; }

DocumentTotals Document::totals() const
{
    DocumentTotals totals;
    // A format the program does not know rounds to whole units, as the default format does.
    int step = 1;
    if (!DocumentFormatTable::roundingOf(d.formatId, step))
        step = 1;
    totals.reverseCharge = DocumentFormatTable::isReverseCharge(d.formatId);
    totals.inForints = isInForints();
    totals.wholeUnits = totals.inForints && (step == 1 || step == 5);
    totals.cashRounding = totals.inForints && step == 5;

    QList<RateKey> keys;
    for (int i = 0; i < d.items.size(); ++i) {
        const DocumentItem& line = d.items.at(i);
        const RateKey key = reportedRateKey(line.vat(), totals.reverseCharge);
        const qsizetype found = keys.indexOf(key);
        VatGroupTotal* group = nullptr;
        if (found < 0) {
            keys.append(key);
            group = &totals.groups.emplaceBack();
            group->rate = line.vat();
        } else {
            group = &totals.groups[found];
            if (line.vat().getId() < group->rate.getId())
                group->rate = line.vat();
        }
        group->lines.append(i);
        group->netCents += line.netCents();
        group->vatCents += totals.lineVatCents(line);
    }
    std::stable_sort(totals.groups.begin(), totals.groups.end(),
                     [](const VatGroupTotal& a, const VatGroupTotal& b) { return a.rate.getId() < b.rate.getId(); });

    const double exchangeRate = std::isfinite(d.exchangeRate) && d.exchangeRate > 0 ? d.exchangeRate : 0.0;
    for (VatGroupTotal& group : totals.groups) {
        if (totals.wholeUnits) {
            group.netCents = wholeUnitCents(group.netCents);
            group.vatCents = wholeUnitCents(group.vatCents);
        }
        if (totals.inForints) {
            group.netHufCents = group.netCents;
            group.vatHufCents = group.vatCents;
        } else {
            group.netHufCents = roundToMultiple(1, roundedProduct(exchangeRate, group.net(), 0)) * 100;
            group.vatHufCents = roundToMultiple(1, roundedProduct(exchangeRate, group.vat(), 0)) * 100;
        }
        totals.netCents += group.netCents;
        totals.vatCents += group.vatCents;
        totals.netHufCents += group.netHufCents;
        totals.vatHufCents += group.vatHufCents;
    }
    return totals;
}

qint64 DocumentTotals::lineVatCents(const DocumentItem& line) const { return reverseCharge ? 0 : line.vatCents(); }

double DocumentTotals::lineVatPercentage(const DocumentItem& line) const { return reverseCharge ? 0.0 : line.vat().percentage(); }

QList<int> DocumentTotals::printedGroupOrder() const
{
    QList<int> order;
    for (int i = 0; i < groups.size(); ++i)
        order.append(i);
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return groups.at(a).rate.percentage() > groups.at(b).rate.percentage(); });
    return order;
}

QList<int> DocumentTotals::lineOrder() const
{
    QList<int> order;
    for (int group : printedGroupOrder())
        order.append(groups.at(group).lines);
    return order;
}

void Document::calculateTotals()
{
    const DocumentTotals sums = totals();
    d.netTotal = sums.net();
    d.vatTotal = sums.vat();
    d.grossTotal = sums.gross();
}

Document::PrintedTotals Document::printedTotals() const
{
    if (d.items.isEmpty()) {
        // Stored totals: documents saved before the groups were rounded may keep their cents.
        int step = 0;
        const bool wholeUnits = isInForints() && DocumentFormatTable::roundingOf(d.formatId, step) && (step == 1 || step == 5);
        const double net = wholeUnits ? double(roundToMultiple(1, d.netTotal)) : d.netTotal;
        const double vat = wholeUnits ? double(roundToMultiple(1, d.vatTotal)) : d.vatTotal;
        return {net, vat, fromCents(toCents(net) + toCents(vat))};
    }
    const DocumentTotals sums = totals();
    return {sums.net(), sums.vat(), sums.gross()};
}

} // namespace TB

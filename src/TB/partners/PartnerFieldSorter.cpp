/*
 * Puts partners in order by a key given as text. The constructor looks the key up once in a table
 * of comparison functions and keeps the one found beside a collator, so a sort does no lookup for
 * a pair. compare gives the ascending three-way result, and operator() alone applies the
 * direction.
 */
#include "TB/partners/PartnerFieldSorter.h"

#include "TB/foundation/Collation.h"

#include <QHash>

namespace TB {

// comparisonOf matches these keys exactly, case included; a new key needs an entry in its table
// too, or it sorts by id without any notice.
const char* const PartnerFieldSorter::Name = "name";
const char* const PartnerFieldSorter::PartnerType = "partnertype";
const char* const PartnerFieldSorter::Country = "country";
const char* const PartnerFieldSorter::AreaCode = "areacode";
const char* const PartnerFieldSorter::Town = "town";
const char* const PartnerFieldSorter::Address = "address";
const char* const PartnerFieldSorter::Phone = "phone";
const char* const PartnerFieldSorter::Fax = "fax";
const char* const PartnerFieldSorter::Email = "email";
const char* const PartnerFieldSorter::BankAccount = "bankaccount";
const char* const PartnerFieldSorter::TaxInvoice = "taxinvoice";
const char* const PartnerFieldSorter::CardNumber = "cardnumber";
const char* const PartnerFieldSorter::Preference = "preference";
const char* const PartnerFieldSorter::DefValuta = "defvaluta";
const char* const PartnerFieldSorter::DefPrompt = "defprompt";
const char* const PartnerFieldSorter::DefCopy = "defcopy";

namespace {
using Compare = std::function<int(const QCollator&, const Partner&, const Partner&)>;

// Base is deduced apart from Partner, because a pointer to an inherited getter has the type of the
// class that declares it.
template <typename Base>
Compare byText(QString (Base::*get)() const)
{
    return
        [get](const QCollator& collator, const Partner& a, const Partner& b) { return collator.compare((a.*get)(), (b.*get)()); };
}

template <typename Value, typename Base>
Compare byNumber(Value (Base::*get)() const)
{
    return [get](const QCollator&, const Partner& a, const Partner& b) {
        const Value x = (a.*get)();
        const Value y = (b.*get)();
        // Comparing instead of subtracting keeps extreme values from overflowing: 3 and 5 give -1,
        // 5 and 3 give 1, equal values 0.
        return x < y ? -1 : (y < x ? 1 : 0);
    };
}

Compare comparisonOf(const QString& field)
{
    using P = Partner;
    // Built at the first call and shared by the sorters made later.
    static const QHash<QString, Compare> table{
        {PartnerFieldSorter::Name, byText(&P::getName)},
        {PartnerFieldSorter::AreaCode, byText(&P::getPostalCode)},
        {PartnerFieldSorter::Town, byText(&P::getCity)},
        {PartnerFieldSorter::Phone, byText(&P::getPhone)},
        {PartnerFieldSorter::TaxInvoice, byText(&P::getTaxNumber)},
        {PartnerFieldSorter::BankAccount, byText(&P::getBankAccount)},
        {PartnerFieldSorter::Country, byText(&P::getCountry)},
        {PartnerFieldSorter::Address, byText(&P::addressText)},
        {PartnerFieldSorter::Fax, byText(&P::getFax)},
        {PartnerFieldSorter::Email, byText(&P::getEmail)},
        {PartnerFieldSorter::CardNumber, byText(&P::getCardNumber)},
        {PartnerFieldSorter::PartnerType, byNumber(&P::getType)},
        {PartnerFieldSorter::Preference, byNumber(&P::getDiscount)},
        {PartnerFieldSorter::DefValuta, byNumber(&P::getDefaultCurrencyId)},
        {PartnerFieldSorter::DefPrompt, byNumber(&P::getPaymentDeadline)},
        {PartnerFieldSorter::DefCopy, byNumber(&P::getCopies)},
    };
    const auto found = table.constFind(field);
    return found != table.cend() ? found.value() : byNumber(&P::getId);
}
}

PartnerFieldSorter::PartnerFieldSorter(const QString& field, bool descending)
    : AbstractFieldSorter<Partner>(field, descending), collator(hungarianCollator()), comparison(comparisonOf(field))
{
}

int PartnerFieldSorter::compare(const Partner& a, const Partner& b) const { return comparison(collator, a, b); }

bool PartnerFieldSorter::operator()(const Partner& a, const Partner& b) const
{
    const int order = compare(a, b);
    // Both directions stay strict: partners with equal keys give 0, thus false either way, as
    // std::sort requires. Negating the ascending answer would put each of two equals before the
    // other.
    return descending ? order > 0 : order < 0;
}

} // namespace TB

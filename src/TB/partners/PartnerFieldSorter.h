#pragma once

#include "TB/partners/Partner.h"

#include <QCollator>
#include <QString>
#include <functional>

namespace TB {

// Orders records by a named field.
template <typename T>
class AbstractFieldSorter
{
public:
    AbstractFieldSorter(const QString& field, bool descending) : field(field), descending(descending) {}
    virtual ~AbstractFieldSorter() = default;
    // Whether a goes before b.
    virtual bool operator()(const T& a, const T& b) const = 0;

protected:
    QString field;
    bool descending;
};

// Sorts partners by one of the keys below; any other key sorts by id. Texts follow the
// Hungarian collation, so that "Ábel" sorts among the A's and "Cs" after "C".
class PartnerFieldSorter : public AbstractFieldSorter<Partner>
{
public:
    static const char* const Name;
    static const char* const PartnerType;
    static const char* const Country;
    static const char* const AreaCode;
    static const char* const Town;
    static const char* const Address;
    static const char* const Phone;
    static const char* const Fax;
    static const char* const Email;
    static const char* const BankAccount;
    static const char* const TaxInvoice;
    static const char* const CardNumber;
    static const char* const Preference;
    static const char* const DefValuta;
    static const char* const DefPrompt;
    static const char* const DefCopy;

    PartnerFieldSorter(const QString& field, bool descending);
    bool operator()(const Partner& a, const Partner& b) const override;

    // Negative, zero or positive as a's key is below, equal to or above b's.
    int compare(const Partner& a, const Partner& b) const;

private:
    QCollator collator;
    std::function<int(const QCollator&, const Partner&, const Partner&)> comparison;
};

} // namespace TB

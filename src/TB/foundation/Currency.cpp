/*
 * Maps Currency to the table TVALUTAK and looks currencies up in a loaded list. table() pairs the
 * column names with the getters and setters that carry their values; findByName and findByCode
 * share one linear search and differ only in the getter they pass.
 */
#include "TB/foundation/Currency.h"

namespace TB {

const SqlTable<Currency>& Currency::table()
{
    // Built once, on the first call. QT_TRANSLATE_NOOP only marks the labels for translation, so
    // the table does not depend on the language then in use.
    static const auto table = SqlTable<Currency>(QStringLiteral("TVALUTAK"))
                                  .generatedKey(QStringLiteral("FAZONOSITO"), &Currency::getId, &Currency::setId)
                                  .column(QStringLiteral("FJEL"), &Currency::getName, &Currency::setName)
                                  .column(QStringLiteral("FKOD"), &Currency::getCode, &Currency::setCode)
                                  .widths({{"FJEL", 100, QT_TRANSLATE_NOOP("Basic", "Currency symbol")},
                                           {"FKOD", 10, QT_TRANSLATE_NOOP("Basic", "Code")}})
                                  // The editor takes a three-letter code, exactly.
                                  .editorWidths({{"FJEL", 70}, {"FKOD", 3}})
                                  .versioned()
                                  .orderedBy(QStringLiteral("FKOD"));
    return table;
}

namespace {
template <typename Key>
bool findFirst(const CurrencyList& list, const QString& wanted, Key key, Currency& found)
{
    // The comparison is case-sensitive: "huf" does not find "HUF". Of two currencies with the same
    // symbol, the earlier in the list wins.
    for (const Currency& currency : list) {
        if ((currency.*key)() == wanted) {
            found = currency;
            return true;
        }
    }
    return false;
}
}

bool CurrencyList::findByName(const QString& symbol, Currency& found) const
{
    return findFirst(*this, symbol, &Currency::getName, found);
}

bool CurrencyList::findByCode(const QString& code, Currency& found) const
{
    return findFirst(*this, code, &Currency::code, found);
}

} // namespace TB

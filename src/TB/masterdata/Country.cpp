/*
 * Maps a country to its database table, with key, columns, widths and name order, and looks
 * countries up by code in a loaded list.
 */
#include "TB/masterdata/Country.h"

namespace TB {

const SqlTable<Country>& Country::table()
{
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const auto table =
        SqlTable<Country>(QStringLiteral("TORSZAGOK"))
            .generatedKey(QStringLiteral("FAZONOSITO"), &Country::getId, &Country::setId)
            .column(QStringLiteral("FNEV"), &Country::getName, &Country::setName)
            .column(QStringLiteral("FKOD"), &Country::code, &Country::setCode)
            .widths({{"FNEV", 100, QT_TRANSLATE_NOOP("Basic", "Name")}, {"FKOD", 10, QT_TRANSLATE_NOOP("Basic", "Code")}})
            // The editor takes a two-letter code, exactly.
            .editorWidths({{"FNEV", 70}, {"FKOD", 2}})
            .versioned()
            .orderedBy(QStringLiteral("FNEV"));
    return table;
}

bool CountryList::findByCode(const QString& code, Country& found) const
{
    // A linear, case-sensitive search: "hu" does not find "HU".
    for (const Country& country : *this) {
        if (country.code() == code) {
            found = country;
            return true;
        }
    }
    return false;
}

} // namespace TB

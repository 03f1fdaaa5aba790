/*
 * Maps property definitions to the rows of TTULAJDONSAGOK and reads the whole list of them;
 * TrunkPropertyValueList::load starts from that list to decide which values an article has.
 */
#include "TB/items/TrunkProperty.h"

namespace TB {

const SqlTable<TrunkProperty>& TrunkProperty::table()
{
    // Built on the first call and shared from then on; C++ lets one thread alone run the
    // initialisation.
    static const auto table = SqlTable<TrunkProperty>(QStringLiteral("TTULAJDONSAGOK"))
                                  .generatedKey(QStringLiteral("FAZONOSITO"), &TrunkProperty::getId, &TrunkProperty::setId)
                                  .column(QStringLiteral("FNEV"), &TrunkProperty::getName, &TrunkProperty::setName)
                                  .column(QStringLiteral("FTIPUS"), &TrunkProperty::type, &TrunkProperty::setType)
                                  .column(QStringLiteral("FLEIRAS"), &TrunkProperty::description, &TrunkProperty::setDescription)
                                  .widths({{"FNEV", 100, QT_TRANSLATE_NOOP("Basic", "Name")},
                                           {"FLEIRAS", 255, QT_TRANSLATE_NOOP("Basic", "Description")}})
                                  .editorWidths({{"FNEV", 70}})
                                  .versioned()
                                  .orderedBy(QStringLiteral("FNEV"));
    return table;
}

bool TrunkPropertyList::loadFromDB(const QSqlDatabase& db)
{
    // The text is dropped here, but the result still tells a failure; load with an error argument
    // gives the reason.
    QString error;
    return load(db, error);
}

} // namespace TB

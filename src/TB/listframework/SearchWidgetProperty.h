#pragma once

#include "KM/TAbstractID.h"

#include <QString>
#include <QVariant>

namespace TB {

// One condition of a search panel's grid: its name is the caption, its id the number the panel
// gives it. checked mirrors the tick of its row. value is what the condition compares with (a
// text, number, date or time; for a choice from a list the chosen entry's text, with the chosen
// id in itemData); valueText is shown in the Value cell when the grid is built. source points at
// an object of the panel's own that the condition stands for; it is not owned.
class SearchWidgetProperty : public KM::TAbstractID<int, QString>
{
public:
    SearchWidgetProperty() : KM::TAbstractID<int, QString>(0) {}
    SearchWidgetProperty(int id, const QVariant& itemData, const QString& name, const QVariant& value, const QString& description,
                         void* source)
        : KM::TAbstractID<int, QString>(id, name), itemData(itemData), value(value), valueText(value), description(description),
          source(source)
    {
    }

    bool checked = false;
    QVariant itemData;
    QVariant value;
    QVariant valueText;
    QString description;
    void* source = nullptr;
};

} // namespace TB

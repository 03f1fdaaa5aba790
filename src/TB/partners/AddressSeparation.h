#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace TB {

// A proposed split of a free-text street address at a public place type.
struct AddressSplit
{
    bool found = false;
    QString publicPlaceName; // the text before the type, trimmed
    QString publicPlaceType; // the type to select
    QString houseNumber;     // the text after the type, trimmed
};

// First the types (in the given order) are looked for anywhere in the text, ignoring case;
// then the usual abbreviations (" hrsz ", " krt ", " u ", " u.", " ú ", " ú. "), whose split
// wins. The first match of each pass counts.
AddressSplit splitAddress(const QString& text, const QStringList& types);

// The eight street parts of a separated address.
struct SeparatedAddress
{
    QString publicPlaceName;
    QString publicPlaceType;
    QString houseNumber;
    QString district;
    QString building;
    QString staircase;
    QString floor;
    QString door;
};

// Whose address is separated: a partner (by id) or the own company (TBEALLIT).
enum class AddressOwner { Company = 0, Partner = 1 };

// Writes the parts into the partner's row or into the company record. A partner row that is
// gone meanwhile is no error; the company record must be there. After a write to the company
// record the settings object holds the parts as well.
bool storeSeparatedAddress(const QSqlDatabase& db, AddressOwner owner, qint64 partnerId, const SeparatedAddress& parts,
                           QString& errorText);

} // namespace TB

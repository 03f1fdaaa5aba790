#pragma once

#include <QCollator>
#include <QLocale>
#include <QString>
#include <algorithm>

namespace TB {

// Shown texts sort the Hungarian way on every database ("Ábel" with the A's): the databases
// order names by their own collations, which differ between the four kinds.
inline QCollator hungarianCollator()
{
    QCollator collator{QLocale(QLocale::Hungarian, QLocale::Hungary)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// Orders a list of records by their names, records of the same name by id.
template <typename List>
void sortByName(List& list)
{
    const QCollator collator = hungarianCollator();
    std::stable_sort(list.begin(), list.end(), [&collator](const auto& a, const auto& b) {
        const int order = collator.compare(a.getName(), b.getName());
        return order != 0 ? order < 0 : a.getId() < b.getId();
    });
}

} // namespace TB

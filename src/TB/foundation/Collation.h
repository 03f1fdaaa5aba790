#pragma once

#include <QCollator>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <utility>
#include <vector>

namespace TB {

// Shown texts sort the Hungarian way on every database ("Ábel" with the A's): the databases
// order names by their own collations, which differ between the four kinds.
inline QCollator hungarianCollator()
{
    QCollator collator{QLocale(QLocale::Hungarian, QLocale::Hungary)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// Orders a list of records by the collation keys of their names, given in the list's order
// (key, index), records of the same name by id.
template <typename List>
void sortByKeys(List& list, std::vector<std::pair<QCollatorSortKey, qsizetype>>& keys)
{
    std::stable_sort(keys.begin(), keys.end(), [&list](const auto& a, const auto& b) {
        const int order = a.first.compare(b.first);
        return order != 0 ? order < 0 : list.at(a.second).getId() < list.at(b.second).getId();
    });
    QList<typename List::value_type> sorted;
    sorted.reserve(list.size());
    for (const auto& key : keys)
        sorted.append(std::move(list[key.second]));
    std::move(sorted.begin(), sorted.end(), list.begin());
}

// Orders a list of records by their names, records of the same name by id.
template <typename List>
void sortByName(List& list)
{
    // A key per name, made once: comparing keys orders as comparing the names does, without
    // running the collation again for every comparison (lists run to thousands of partners).
    const QCollator collator = hungarianCollator();
    std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
    keys.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i)
        keys.emplace_back(collator.sortKey(list.at(i).getName()), i);
    sortByKeys(list, keys);
}

} // namespace TB

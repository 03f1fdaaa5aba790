#pragma once

#include <QList>
#include <utility>

namespace TB {

// Base of every list of records: a QList with a lookup by id and a filter protocol that
// concrete lists override. Filters never remove elements; callers skip what acceptsItem refuses.
template <typename T>
class AbstractList : public QList<T>
{
public:
    virtual ~AbstractList() = default;

    // Copies the first element with the argument's id into the argument.
    virtual bool findById(T& item)
    {
        for (const T& element : std::as_const(*this)) {
            if (element.getId() == item.getId()) {
                if (&element != &item)
                    item = element;
                return true;
            }
        }
        return false;
    }
    virtual void clearFilter() {}
    virtual void addFilter(int) {}
    virtual bool acceptsItem(const T&) { return true; }
};

} // namespace TB

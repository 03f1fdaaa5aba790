/*
 * Turns loaded master lists into combo entries. Groups, group types and VAT rates share one
 * template and differ only in the test an element has to pass, while partners are left to their
 * list's own filling routine.
 */
#include "TB/items/gui/ItemCombos.h"

#include "TB/masterdata/GroupType.h"
#include "TB/masterdata/Vat.h"
#include "TB/partners/PartnerList.h"

#include <QComboBox>
#include <QIcon>

namespace TB {

namespace {
template <typename List, typename Accepts>
void fill(const List* list, QComboBox* combo, bool clearFirst, Accepts accepts)
{
    if (!combo)
        return;
    if (clearFirst)
        combo->clear();
    if (!list)
        return;
    for (const auto& element : *list)
        if (accepts(element))
            combo->addItem(QIcon(), element.getName(), element.getId());
}
}

void fillPartnerCombo(PartnerList* list, QComboBox* combo, bool clearFirst)
{
    // Without a list there is nobody to pass the call on to, so the emptying asked for is done
    // here.
    if (list)
        list->fillComboBox(combo, clearFirst);
    else if (combo && clearFirst)
        combo->clear();
}

void fillGroupCombo(GroupList* list, QComboBox* combo, bool clearFirst)
{
    // The test runs only for elements of the list, so a null list is not dereferenced.
    fill(list, combo, clearFirst, [list](const Group& group) { return list->acceptsItem(group); });
}

void fillGroupTypeCombo(GroupTypeList* list, QComboBox* combo, bool clearFirst)
{
    fill(list, combo, clearFirst, [list](const GroupType& type) { return list->acceptsItem(type); });
}

void fillVatCombo(const VatList* list, QComboBox* combo, bool clearFirst)
{
    fill(list, combo, clearFirst, [](const Vat&) { return true; });
}

} // namespace TB

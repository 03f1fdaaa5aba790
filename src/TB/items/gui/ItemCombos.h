#pragma once

class QComboBox;

namespace TB {

class GroupList;
class GroupTypeList;
class PartnerList;
class VatList;

// The combo boxes of the item master, and of the windows that pick what an article refers to:
// after emptying the combo when asked, one entry per element the list accepts, in list order,
// the name as text and the id as Qt::UserRole data (combos select by id: names repeat).
void fillPartnerCombo(PartnerList* list, QComboBox* combo, bool clearFirst);
void fillGroupCombo(GroupList* list, QComboBox* combo, bool clearFirst);
// The types of the groups of the list's group filter (every type while it is empty).
void fillGroupTypeCombo(GroupTypeList* list, QComboBox* combo, bool clearFirst);
void fillVatCombo(const VatList* list, QComboBox* combo, bool clearFirst);

} // namespace TB

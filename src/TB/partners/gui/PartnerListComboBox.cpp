#include "TB/partners/PartnerList.h"

#include <QComboBox>

namespace TB {

// The combo boxes of partners select by id: names repeat.
void PartnerList::fillComboBox(QComboBox* comboBox, bool clearFirst)
{
    if (!comboBox)
        return;
    if (clearFirst)
        comboBox->clear();
    for (const Partner& partner : std::as_const(*this))
        if (acceptsItem(partner))
            comboBox->addItem(partner.getName(), partner.getId());
}

} // namespace TB

#pragma once

#include "TB/listframework/gui/FieldEditorDelegate.h"

namespace TB {

class CountryList;
class CurrencyList;

// The editor of each field row of a partner: line edits as long as the editor takes the column's
// text, combo boxes of the partner types, countries, public place types and currencies (chosen by code or id), spin
// boxes, the check list of the notification kinds and the check box of the electronic data
// transmission. The lists are the window's and outlive the delegate.
class PartnerItemEditorDelegate : public FieldEditorDelegate
{
    Q_OBJECT

public:
    PartnerItemEditorDelegate(CountryList* countries, CurrencyList* currencies, QObject* parent = nullptr);
};

} // namespace TB

#pragma once

#include "TB/listframework/gui/SearchWidget.h"

namespace TB {

class DocumentSearchPropertyDelegate;
class PartnerList;

// The document search's panel: seven conditions (type, partner, first and last issue day,
// state, currency, closed or open), its CSV columns remembered as "DocumentSearch".
class DocumentSearchWidget : public SearchWidget
{
    Q_OBJECT

public:
    DocumentSearchWidget(PartnerList* partnerList, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~DocumentSearchWidget() override;

    DocumentSearchPropertyDelegate* propertyDelegate = nullptr;

protected:
    void initProperties() override;
};

} // namespace TB

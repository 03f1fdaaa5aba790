/*
 * Sets up the search panel for documents: the value column's delegate gets the address of the
 * panel's own properties list, which initProperties fills with fresh conditions.
 */
#include "TB/lists/gui/DocumentSearchWidget.h"

#include "TB/lists/gui/DocumentSearchPropertyDelegate.h"

namespace TB {

DocumentSearchWidget::DocumentSearchWidget(PartnerList* partnerList, QWidget* parent, Qt::WindowFlags flags)
    : SearchWidget(parent, flags)
{
    btnClose->show();
    propertyDelegate = new DocumentSearchPropertyDelegate(&properties, partnerList);
    twProperties->setItemDelegateForColumn(ValueColumn, propertyDelegate);
    settingsName = QStringLiteral("DocumentSearch");
}

// A Qt item view does not take ownership of its delegate, so the panel has to free it here.
DocumentSearchWidget::~DocumentSearchWidget() { delete propertyDelegate; }

void DocumentSearchWidget::initProperties()
{
    // The list holds plain pointers, so the old conditions are freed before it is emptied; a
    // repeated call replaces them.
    qDeleteAll(properties);
    properties.clear();
    for (const char* name : {QT_TR_NOOP("Document type"), QT_TR_NOOP("Partner"), QT_TR_NOOP("Start date"), QT_TR_NOOP("End date"),
                             QT_TR_NOOP("Status"), QT_TR_NOOP("Currency"), QT_TR_NOOP("Closed document")})
        properties << new SearchWidgetProperty(0, QVariant(), tr(name), QString(), QString(), nullptr);
}

} // namespace TB

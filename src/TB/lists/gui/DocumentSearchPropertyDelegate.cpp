/*
 * Provides the editors of the search grid and stores what the user enters. The row number selects
 * the condition, so the grid rows, the property list and the condition constants must keep the
 * same order. An editor starts from the value in the cell's user role; on commit the value goes
 * both to the condition's property and back to the cell. Combo boxes carry the id as item data, so
 * the cell shows a text while the id is kept beside it.
 */
#include "TB/lists/gui/DocumentSearchPropertyDelegate.h"

#include "KM/StringValidator.h"
#include "TB/document/Document.h"
#include "TB/foundation/MessageService.h"
#include "TB/items/gui/ItemCombos.h"
#include "TB/lists/DocumentSearchQuery.h"
#include "TB/masterdata/Boolean.h"
#include "TB/partners/PartnerList.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace TB {

using namespace DocumentSearchQuery;

// The partner list is borrowed and must outlive the delegate; it may be null.
DocumentSearchPropertyDelegate::DocumentSearchPropertyDelegate(QList<SearchWidgetProperty*>* properties, PartnerList* partnerList,
                                                               QObject* parent)
    : SearchWidgetPropertyColumnDelegate(properties, parent), partnerList(partnerList)
{
}

// Picks the editor by condition row; a row without a case of its own gets a text line. The editor
// becomes a child of the given parent.
QWidget* DocumentSearchPropertyDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                      const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    if (index.column() == SearchWidget::ValueColumn) {
        switch (index.row()) {
        case TypeCondition:
        case StateCondition: {
            auto* combo = new QComboBox(parent);
            // Both maps go from id to name. The id becomes the item data that setEditorData
            // searches for.
            const QMap<int, QString>& names = index.row() == TypeCondition ? documentTypeNames : documentStateNames;
            for (auto it = names.cbegin(); it != names.cend(); ++it)
                combo->addItem(it.value(), it.key());
            return combo;
        }
        case PartnerCondition: {
            auto* combo = new QComboBox(parent);
            if (partnerList) {
                // A filter left on the shared list would hide partners from the choice.
                partnerList->clearFilter();
                fillPartnerCombo(partnerList, combo, true);
            }
            return combo;
        }
        case StartDate:
        case EndDate: {
            auto* edit = new QDateEdit(parent);
            edit->setCalendarPopup(true);
            // Today is only the starting point; setEditorData replaces it when the cell already
            // holds a valid date.
            edit->setDate(currentDateTime().date());
            return edit;
        }
        case ClosedCondition: {
            auto* combo = new QComboBox(parent);
            for (const Boolean& choice : std::as_const(yesNoList))
                combo->addItem(choice.getName(), choice.getId());
            return combo;
        }
        default:
            break;
        }
    }
    // A search text holds no control character (a pasted NUL or line break).
    auto* edit = new QLineEdit(parent);
    // The line edit does not take ownership, so one shared validator can serve all editors.
    edit->setValidator(&KM::sharedTextValidator);
    return edit;
}

void DocumentSearchPropertyDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (!index.isValid() || index.column() != SearchWidget::ValueColumn)
        return;
    const QVariant value = index.model()->data(index, Qt::UserRole);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // With no value, or one that is not in the list, the combo shows no selection, and
        // setModelData then stores nothing.
        combo->setCurrentIndex(value.isValid() ? combo->findData(value) : -1);
    } else if (auto* edit = qobject_cast<QDateEdit*>(editor)) {
        if (value.toDate().isValid())
            edit->setDate(value.toDate());
    }
}

// Writes the value to the property and to the cell. The row is checked against the property list
// before it is used as an index.
void DocumentSearchPropertyDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (!index.isValid() || index.column() != SearchWidget::ValueColumn || !properties || index.row() >= properties->size())
        return;
    SearchWidgetProperty* property = properties->at(index.row());
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // Nothing chosen: the earlier value stays.
        if (combo->currentIndex() < 0)
            return;
        property->value = combo->currentData();
        property->valueText = combo->currentText();
        model->setData(index, combo->currentData(), Qt::UserRole);
        model->setData(index, combo->currentText(), Qt::DisplayRole);
        // Only a partner has further details to show in the grid.
        if (index.row() != PartnerCondition || !partnerList)
            return;
        Partner partner;
        // The id goes in with this object, and findById completes it with the partner's details.
        partner.setId(combo->currentData().toInt());
        if (!partnerList->findById(partner))
            return;
        QStringList parts;
        // Empty parts are left out, so a partner without a tax number gets "city, address" with no
        // leading comma.
        for (const QString& part : {partner.getTaxNumber(), partner.getCity(), partner.addressText()})
            if (!part.isEmpty())
                parts << part;
        property->description = parts.join(QStringLiteral(", "));
        // Column 2 of the same row shows the description.
        model->setData(index.sibling(index.row(), 2), property->description, Qt::DisplayRole);
    } else if (auto* edit = qobject_cast<QDateEdit*>(editor)) {
        // A date edit has no empty state, so committing it untouched stores the date it shows.
        property->value = edit->date();
        model->setData(index, edit->date(), Qt::UserRole);
        model->setData(index, edit->date(), Qt::DisplayRole);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // An empty line keeps the earlier value and does not clear the condition.
        if (line->text().isEmpty())
            return;
        property->value = line->text();
        property->valueText = line->text();
        model->setData(index, line->text(), Qt::UserRole);
        model->setData(index, line->text(), Qt::DisplayRole);
    }
}

// The editor covers exactly the cell being edited.
void DocumentSearchPropertyDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                          const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

} // namespace TB

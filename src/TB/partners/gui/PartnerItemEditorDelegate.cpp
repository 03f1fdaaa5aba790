/*
 * Builds the table of in-place editors for a partner's fields. An editor written out here is a
 * RowEditor of three callables: one creates the widget, one fills it from the model index, one
 * writes the user's choice back to the model. The constructor combines these with ready-made line
 * edits, spin boxes and combo boxes and hands them to setRows in row order. The callables hold no
 * state of their own beyond the list pointers they capture, so what is being edited travels
 * through the model's roles.
 */
#include "TB/partners/gui/PartnerItemEditorDelegate.h"

#include "KM/PublicPlaceTypeComboBox.h"
#include "TB/foundation/ChoiceLists.h"
#include "TB/foundation/Currency.h"
#include "TB/masterdata/Boolean.h"
#include "TB/masterdata/Country.h"
#include "TB/partners/Partner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>

namespace TB {

namespace {
// The countries by name, chosen by code; a country the list lacks keeps the stored texts.
RowEditor countryComboBox(CountryList* countries)
{
    // A null country list is accepted: the combo box then has no entries, nothing can be selected
    // in it, and the write-back step leaves the model as it was.
    return {[countries](QWidget* parent) {
                auto* combo = new QComboBox(parent);
                combo->setEditable(false);
                if (countries)
                    countries->fillComboBox(combo, true);
                return static_cast<QWidget*>(combo);
            },
            [](QWidget* editor, const QModelIndex& index) {
                auto* combo = static_cast<QComboBox*>(editor);
                // The stored code is tried first and the name second, so a partner whose code
                // matches no entry is still found by an exact, case-sensitive name. When both fail
                // the index becomes -1, which clears the selection and tells the write-back step
                // that there is nothing to store.
                int entry = combo->findData(index.data(Qt::UserRole));
                if (entry < 0)
                    entry =
                        combo->findText(index.data(Qt::DisplayRole).toString(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
                combo->setCurrentIndex(entry);
            },
            [](QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) {
                auto* combo = static_cast<QComboBox*>(editor);
                if (combo->currentIndex() < 0)
                    return;
                // Code and name are stored as a pair from the same entry; writing one without the
                // other would leave the partner with the code of one country and the name of
                // another.
                model->setData(index, combo->currentData(), Qt::UserRole);
                model->setData(index, combo->currentText(), Qt::DisplayRole);
            }};
}

// The prompt stands for no type chosen.
RowEditor publicPlaceTypeComboBox()
{
    return {[](QWidget* parent) { return static_cast<QWidget*>(new KM::PublicPlaceTypeComboBox(parent)); },
            [](QWidget* editor, const QModelIndex& index) {
                // The type travels as plain text: it is read from the displayed text and written
                // back under the edit role, with no id or code involved.
                static_cast<KM::PublicPlaceTypeComboBox*>(editor)->setValue(index.data(Qt::DisplayRole).toString());
            },
            [](QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) {
                model->setData(index, static_cast<KM::PublicPlaceTypeComboBox*>(editor)->value(), Qt::EditRole);
            }};
}

// The pointer is captured, not the entries, so the currencies are read when the callable runs
// rather than when the delegate is built. A currency named Euro with code EUR appears as "Euro
// (EUR)" and carries its id; a null list gives no entries.
RowEditor currencyComboBox(CurrencyList* currencies)
{
    return RowEditor::comboBox([currencies]() {
        QList<QPair<QString, QVariant>> entries;
        if (currencies)
            for (const Currency& c : std::as_const(*currencies))
                entries.append({c.getName() + QStringLiteral(" (") + c.code() + QLatin1Char(')'), c.getId()});
        return entries;
    });
}

// One check per notification kind; kinds this program does not know keep their bits.
RowEditor notificationChecks()
{
    return {[](QWidget* parent) {
                auto* list = new QListWidget(parent);
                list->setSortingEnabled(false);
                // The map puts the kinds in order of their id and keeps one entry per id. Sorting
                // in the widget is switched off so that this order stays.
                QMap<int, QString> kinds;
                for (const Notification& kind : std::as_const(notificationList))
                    kinds.insert(kind.getId(), kind.getName());
                for (auto it = kinds.cbegin(); it != kinds.cend(); ++it) {
                    auto* item = new QListWidgetItem(it.value(), list);
                    item->setData(Qt::UserRole, it.key());
                    // An item shows a check box only once it has a check state, so the state is
                    // set even though the fill step overwrites it.
                    item->setCheckState(Qt::Unchecked);
                }
                return static_cast<QWidget*>(list);
            },
            [](QWidget* editor, const QModelIndex& index) {
                auto* list = static_cast<QListWidget*>(editor);
                const int mask = index.data(Qt::UserRole).toInt();
                for (int i = 0; i < list->count(); ++i) {
                    const int id = list->item(i)->data(Qt::UserRole).toInt();
                    // An id counts as set when all its bits are in the mask: with mask 5, ids 1
                    // and 4 are checked and 2 is not. Id 0 is excluded because its test would
                    // succeed for every mask.
                    list->item(i)->setCheckState(id != 0 && (mask & id) == id ? Qt::Checked : Qt::Unchecked);
                }
            },
            [](QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) {
                auto* list = static_cast<QListWidget*>(editor);
                const int stored = index.data(Qt::UserRole).toInt();
                int known = 0;
                int checked = 0;
                for (int i = 0; i < list->count(); ++i) {
                    const int id = list->item(i)->data(Qt::UserRole).toInt();
                    known |= id;
                    if (list->item(i)->checkState() == Qt::Checked)
                        checked |= id;
                }
                // Bits covered by a listed kind come from the checks, the rest from the stored
                // value. With stored 13, kinds 1, 2 and 4, and checks on 1 and 2, the result is
                // (13 & ~7) | 3 = 11, so bit 8 survives.
                const int mask = (stored & ~known) | checked;
                if (mask != stored)
                    model->setData(index, mask, Qt::UserRole);
            }};
}

RowEditor electronicDataCheckBox()
{
    return {[](QWidget* parent) { return static_cast<QWidget*>(new QCheckBox(parent)); },
            [](QWidget* editor, const QModelIndex& index) {
                auto* box = static_cast<QCheckBox*>(editor);
                // A wide, coloured box that is easy to hit in the table cell.
                box->setText(QString(35, QLatin1Char(' ')));
                box->setTristate(false);
                box->setStyleSheet(QStringLiteral("QCheckBox {background-color: orange; }"));
                box->setCheckState(index.data(Qt::EditRole).toBool() ? Qt::Checked : Qt::Unchecked);
            },
            [](QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) {
                const bool checked = static_cast<QCheckBox*>(editor)->isChecked();
                // Writing only a changed value keeps an editor that was opened and closed
                // untouched from reporting an edit to the model.
                if (checked != index.data(Qt::EditRole).toBool())
                    model->setData(index, checked, Qt::EditRole);
            }};
}
}

// Editors are matched to rows by position alone. A row added to or moved in the table model needs
// the same change in this list, or the rows after it get the editor of a neighbouring field.
PartnerItemEditorDelegate::PartnerItemEditorDelegate(CountryList* countries, CurrencyList* currencies, QObject* parent)
    : FieldEditorDelegate(parent)
{
    const auto required = [this](const char* column) { return columnLineEdit(Partner::table(), column, Length::Required); };
    const auto optional = [this](const char* column) { return columnLineEdit(Partner::table(), column); };
    // In the order of the rows of PartnerItemTableModel.
    setRows({required("FNEV"),
             RowEditor::codeComboBox(partnerTypeNames), // partner type
             countryComboBox(countries),
             required("FIRSZ"),
             required("FTELEPULES"),
             optional("FKERULET"),
             required("FKOZTER_NEV"),
             publicPlaceTypeComboBox(),
             optional("FHAZSZAM"),
             optional("FEPULET"),
             optional("FLEPCSOHAZ"),
             optional("FSZINT"),
             optional("FAJTO"),
             optional("FTELEFON"),
             optional("FFAX"),
             optional("FEMAIL"),
             optional("FBANKSZLA"),
             optional("FADOSZAM"),
             optional("FKARTYASZAM"),
             RowEditor::doubleSpinBox(NumberRules::discount()), // discount
             currencyComboBox(currencies),
             RowEditor::spinBox(0, 365), // payment deadline
             RowEditor::spinBox(0, 20),  // copies
             notificationChecks(),
             electronicDataCheckBox()});
}

} // namespace TB

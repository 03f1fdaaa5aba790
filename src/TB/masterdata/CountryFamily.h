/*
 * Describes countries and currencies to the generic list and editor templates, as one traits
 * struct each. A struct passes itself to FamilyTraits and names its models, delegate, dialog,
 * texts, fields and right to change, and the aliases after it give the resulting models plain
 * names.
 */
#pragma once

#include "TB/foundation/Currency.h"
#include "TB/listframework/FamilyTraits.h"
#include "TB/listframework/ListTableModelT.h"
#include "TB/masterdata/Country.h"
#include "TB/shell/User.h"

#include <QtGlobal>

namespace TB {

// Forward declarations are enough here, as the structs only name these classes in aliases; code
// that creates one needs its full definition.
class CountryItemEditorDelegate;
class CountryItemEditorDlg;
class CurrencyItemEditorDelegate;
class CurrencyItemEditorDlg;

// Countries: name and two-character code.
struct CountryFamily : FamilyTraits<CountryFamily, Country, CountryList>
{
    using ListModel = FamilyListModel<CountryFamily>;
    using ItemModel = FamilyItemModel<CountryFamily>;
    using Delegate = CountryItemEditorDelegate;
    using EditorDlg = CountryItemEditorDlg;
    // The titles below are marked for translation under this same context. QT_TRANSLATE_NOOP
    // leaves the text itself untranslated, so it has to be looked up when shown, under the context
    // it was marked with.
    static constexpr const char* context = "Country";
    static constexpr int usedAs = RecordUses::Country;
    static constexpr const char* listTitle = QT_TRANSLATE_NOOP("Country", "Country list");
    static constexpr const char* editorTitle = QT_TRANSLATE_NOOP("Country", "Country editor");
    static constexpr const char* icon = ":/icons/counties.png";
    static constexpr const char* saveErrorTitle = QT_TRANSLATE_NOOP("Country", "Critical error");

    // The fields name their table column instead of giving a width; FNEV and FKOD must stay the
    // column names used in Country::table().
    static FieldTable<Country> fields()
    {
        return {"Basic",
                {Qt::DisplayRole},
                {columnTextField<Country>(QT_TRANSLATE_NOOP("Basic", "Name"), &Country::getName, &Country::setName, "FNEV"),
                 columnTextField<Country>(QT_TRANSLATE_NOOP("Basic", "Code"), &Country::code, &Country::setCode, "FKOD")}};
    }
    // Reads the current user on each call, so the answer follows a change of user or rights.
    static bool mayChange() { return currentUser.hasRight(User::RIGHT_MAINTENANCE); }
};

using CountryListTableModel = CountryFamily::ListModel;
using CountryItemTableModel = CountryFamily::ItemModel;

// Currencies: symbol and three-character code.
struct CurrencyFamily : FamilyTraits<CurrencyFamily, Currency, CurrencyList>
{
    using ListModel = FamilyListModel<CurrencyFamily>;
    using ItemModel = FamilyItemModel<CurrencyFamily>;
    using Delegate = CurrencyItemEditorDelegate;
    using EditorDlg = CurrencyItemEditorDlg;
    static constexpr const char* context = "Currency";
    static constexpr int usedAs = RecordUses::Currency;
    static constexpr const char* listTitle = QT_TRANSLATE_NOOP("Currency", "Currency list");
    static constexpr const char* editorTitle = QT_TRANSLATE_NOOP("Currency", "Currency editor");
    static constexpr const char* icon = ":/icons/currencylist.png";
    static constexpr const char* saveErrorTitle = QT_TRANSLATE_NOOP("Currency", "Critical error");

    // The symbol goes through the name accessors and belongs to column FJEL, whereas a country's
    // name is in FNEV.
    static FieldTable<Currency> fields()
    {
        return {"Basic",
                {Qt::DisplayRole},
                {columnTextField<Currency>(QT_TRANSLATE_NOOP("Basic", "Currency symbol"), &Currency::getName, &Currency::setName,
                                           "FJEL"),
                 columnTextField<Currency>(QT_TRANSLATE_NOOP("Basic", "Code"), &Currency::code, &Currency::setCode, "FKOD")}};
    }
    // Currencies need the same maintenance right as countries.
    static bool mayChange() { return currentUser.hasRight(User::RIGHT_MAINTENANCE); }
};

using CurrencyListTableModel = CurrencyFamily::ListModel;
using CurrencyItemTableModel = CurrencyFamily::ItemModel;

} // namespace TB

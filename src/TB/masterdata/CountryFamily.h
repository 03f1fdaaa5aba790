#pragma once

#include "TB/foundation/Currency.h"
#include "TB/listframework/FamilyTraits.h"
#include "TB/listframework/ListTableModelT.h"
#include "TB/masterdata/Country.h"
#include "TB/shell/User.h"

#include <QtGlobal>

namespace TB {

class CountryItemEditorDelegate;
class CountryItemEditorDlg;
class CurrencyItemEditorDelegate;
class CurrencyItemEditorDlg;

// Countries: name and two-character code.
class CountryListTableModel : public ListTableModelT<CountryList>
{
    Q_OBJECT

public:
    CountryListTableModel(CountryList* list, DBConnection* connection);
};

class CountryItemTableModel : public ItemTableModelT<Country>
{
    Q_OBJECT

public:
    explicit CountryItemTableModel(Country* country);
};

struct CountryFamily : FamilyTraits<Country, CountryList>
{
    using ListModel = CountryListTableModel;
    using ItemModel = CountryItemTableModel;
    using Delegate = CountryItemEditorDelegate;
    using EditorDlg = CountryItemEditorDlg;
    static constexpr const char* context = "Country";
    static constexpr const char* listTitle = QT_TRANSLATE_NOOP("Country", "Country list");
    static constexpr const char* editorTitle = QT_TRANSLATE_NOOP("Country", "Country editor");
    static constexpr const char* icon = ":/icons/counties.png";
    static constexpr const char* saveErrorTitle = QT_TRANSLATE_NOOP("Country", "Critical error");

    static bool mayChange() { return currentUser.hasRight(User::RIGHT_MAINTENANCE); }
};

// Currencies: symbol and three-character code.
class CurrencyListTableModel : public ListTableModelT<CurrencyList>
{
    Q_OBJECT

public:
    CurrencyListTableModel(CurrencyList* list, DBConnection* connection);
};

class CurrencyItemTableModel : public ItemTableModelT<Currency>
{
    Q_OBJECT

public:
    explicit CurrencyItemTableModel(Currency* currency);
};

struct CurrencyFamily : FamilyTraits<Currency, CurrencyList>
{
    using ListModel = CurrencyListTableModel;
    using ItemModel = CurrencyItemTableModel;
    using Delegate = CurrencyItemEditorDelegate;
    using EditorDlg = CurrencyItemEditorDlg;
    static constexpr const char* context = "Currency";
    static constexpr const char* listTitle = QT_TRANSLATE_NOOP("Currency", "Currency list");
    static constexpr const char* editorTitle = QT_TRANSLATE_NOOP("Currency", "Currency editor");
    static constexpr const char* icon = ":/icons/currencylist.png";
    static constexpr const char* saveErrorTitle = QT_TRANSLATE_NOOP("Currency", "Critical error");

    static bool mayChange() { return currentUser.hasRight(User::RIGHT_MAINTENANCE); }
};

} // namespace TB

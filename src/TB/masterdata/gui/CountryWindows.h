/*
 * Declares the list and editor dialogs for countries and currencies on top of the shared dialog
 * templates. What each kind adds is the rows of its delegate and the rules in validate(); the
 * remaining behaviour is inherited.
 */
#pragma once

#include "TB/listframework/gui/FieldEditorDelegate.h"
#include "TB/listframework/gui/ItemListDlgT.h"
#include "TB/masterdata/CountryFamily.h"

namespace TB {

// Name (1 to 70 characters) and code (2 characters).
class CountryItemEditorDelegate : public FieldEditorDelegate
{
    Q_OBJECT

public:
    explicit CountryItemEditorDelegate(QObject* parent = nullptr);
};

class CountryItemEditorDlg : public ItemEditorDlgT<CountryFamily>
{
    Q_OBJECT

public:
    using ItemEditorDlgT::ItemEditorDlgT;
    bool validate(QString& error) override;
};

// Adds nothing but the inherited constructors; Q_OBJECT gives the dialog its own class name at run
// time and its own translation context.
class CountryItemListDlg : public ItemListDlgT<CountryFamily>
{
    Q_OBJECT

public:
    using ItemListDlgT::ItemListDlgT;
};

// Symbol (1 to 70 characters) and code (3 characters).
class CurrencyItemEditorDelegate : public FieldEditorDelegate
{
    Q_OBJECT

public:
    explicit CurrencyItemEditorDelegate(QObject* parent = nullptr);
};

class CurrencyItemEditorDlg : public ItemEditorDlgT<CurrencyFamily>
{
    Q_OBJECT

public:
    using ItemEditorDlgT::ItemEditorDlgT;
    bool validate(QString& error) override;
};

class CurrencyItemListDlg : public ItemListDlgT<CurrencyFamily>
{
    Q_OBJECT

public:
    using ItemListDlgT::ItemListDlgT;
};

} // namespace TB

/*
 * Extends the generic partner list with country and currency lookup lists and with creation of a
 * partner from a tax number. The lookup lists are members that are loaded at construction and on
 * refresh, and pointers to them go to the item model and the editor delegate. A new partner, typed
 * in or delivered by the wizard, is given the company's currency before it is edited.
 */
#include "TB/partners/gui/PartnerItemListDlg.h"

#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Settings.h"
#include "TB/partners/gui/NewPartnerFromTaxNumberWizard.h"

#include <QPushButton>

namespace TB {

PartnerItemListDlg::PartnerItemListDlg(QWidget* parent, Qt::WindowFlags flags) : ItemListDlgT(parent, flags)
{
    loadLookupLists();
    btnByTaxNumber = new QPushButton(tr("By new taxnumber"), this);
    insertButton(btnByTaxNumber, 1);
    connect(btnByTaxNumber, &QPushButton::clicked, this, &PartnerItemListDlg::addNewPartnerByTaxNumberClicked);

    // A sort moves the partners, and the view's selection moves with them: the remembered row
    // follows the partner the user chose (the framework forgets it first).
    connect(model.get(), &QAbstractItemModel::layoutAboutToBeChanged, this,
            [this]() { rowRememberedBeforeSort = selectedRow() >= 0; });
    connect(model.get(), &QAbstractItemModel::layoutChanged, this, [this]() {
        const QModelIndexList selected = tviewItemList->selectionModel()->selectedRows();
        // The remembered row is updated only if there was one before the sort and the view still
        // has a selection; first() on an empty list would be invalid.
        if (rowRememberedBeforeSort && !selected.isEmpty())
            onSelectTableItem(selected.first());
        rowRememberedBeforeSort = false;
    });
}

void PartnerItemListDlg::loadLookupLists()
{
    countries.loadFromDB(mainDatabase());
    currencies.loadFromDB(mainDatabase());
}

void PartnerItemListDlg::onRefreshList()
{
    ItemListDlgT::onRefreshList();
    loadLookupLists();
}

void PartnerItemListDlg::newItem()
{
    ItemListDlgT::newItem();
    // There may be no current partner after the base class has run, so the pointer is tested
    // before it is dereferenced.
    if (current)
        takeCompanyCurrency(*current);
}

void PartnerItemListDlg::takeCompanyCurrency(Partner& partner)
{
    // The company's currency is set first, because completeCurrency then works on that value with
    // the loaded list.
    partner.setDefaultCurrency(settings.defaultCurrency);
    partner.completeCurrency(currencies);
}

void PartnerItemListDlg::completeRead(Partner& partner) { partner.completeCurrency(currencies); }

QStringList PartnerItemListDlg::followedTables() const
{
    // The editor offers the countries and currencies too.
    return {Partner::table().name(), Currency::table().name(), Country::table().name()};
}

std::unique_ptr<PartnerItemTableModel> PartnerItemListDlg::makeItemModel(Partner* partner)
{
    return std::make_unique<PartnerItemTableModel>(partner, &currencies);
}

std::unique_ptr<PartnerItemEditorDelegate> PartnerItemListDlg::makeDelegate(Partner*)
{
    return std::make_unique<PartnerItemEditorDelegate>(&countries, &currencies);
}

void PartnerItemListDlg::addNewPartnerByTaxNumberClicked()
{
    NewPartnerFromTaxNumberWizard wizard(this);
    connect(&wizard, &NewPartnerFromTaxNumberWizard::addNewPartner, this, &PartnerItemListDlg::editNewPartner);
    wizard.exec();
}

void PartnerItemListDlg::editNewPartner(TB::Partner* partner)
{
    if (!partner)
        return;
    // The dialog becomes the owner of the wizard's partner here, and the previous current partner
    // is deleted.
    current.reset(partner);
    // A negative id means that no currency has been set; one that came with the partner is kept.
    if (current->getDefaultCurrencyId() < 0)
        takeCompanyCurrency(*current);
    // A cancelled edit skips the save, and a failed save skips the signal, so listeners hear of
    // stored partners only.
    if (!editItem() || !saveItem())
        return;
    emit itemAdded(currentItem());
}

} // namespace TB

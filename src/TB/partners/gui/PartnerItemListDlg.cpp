#include "TB/partners/gui/PartnerItemListDlg.h"

#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Settings.h"

#include <QPushButton>

namespace TB {

namespace {
PartnerItemListDlg::WizardFactory& wizardFactory()
{
    static PartnerItemListDlg::WizardFactory factory;
    return factory;
}
}

void PartnerItemListDlg::setNewPartnerWizard(WizardFactory factory) { wizardFactory() = std::move(factory); }

PartnerItemListDlg::PartnerItemListDlg(QWidget* parent, Qt::WindowFlags flags) : ItemListDlgT(parent, flags)
{
    loadLookupLists();
    btnByTaxNumber = new QPushButton(tr("By new taxnumber"), this);
    btnByTaxNumber->setEnabled(bool(wizardFactory()));
    insertButton(btnByTaxNumber, 1);
    connect(btnByTaxNumber, &QPushButton::clicked, this, &PartnerItemListDlg::addNewPartnerByTaxNumberClicked);

    // A sort moves the partners, and the view's selection moves with them: the remembered row
    // follows the partner the user chose (the framework forgets it first).
    connect(model.get(), &QAbstractItemModel::layoutAboutToBeChanged, this,
            [this]() { rowRememberedBeforeSort = selectedRow() >= 0; });
    connect(model.get(), &QAbstractItemModel::layoutChanged, this, [this]() {
        const QModelIndexList selected = tviewItemList->selectionModel()->selectedRows();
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
    // A new partner is invoiced in the company's currency until the user chooses another: the
    // form does not stop at an empty currency the user never saw a reason to set.
    if (!current)
        return;
    current->setDefaultCurrency(settings.defaultCurrency);
    current->completeCurrency(currencies);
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
    if (!wizardFactory())
        return;
    const std::unique_ptr<QDialog> wizard(wizardFactory()(this, [this](Partner* partner) { editNewPartner(partner); }));
    if (wizard)
        wizard->exec();
}

void PartnerItemListDlg::editNewPartner(TB::Partner* partner)
{
    if (!partner)
        return;
    current.reset(partner);
    if (!editItem() || !saveItem())
        return;
    emit itemAdded(currentItem());
}

} // namespace TB

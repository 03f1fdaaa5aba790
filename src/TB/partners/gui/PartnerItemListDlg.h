#pragma once

#include "TB/listframework/gui/ItemListDlgT.h"
#include "TB/masterdata/Country.h"
#include "TB/partners/PartnerFamily.h"
#include "TB/partners/gui/PartnerItemEditorDelegate.h"
#include "TB/partners/gui/PartnerItemEditorDlg.h"

class QPushButton;

namespace TB {

// The list of the partners: where they are added, edited, deleted and picked. Its signals
// carry a TB::Partner*. Besides the framework's buttons it offers "By new taxnumber", which
// creates a partner from the taxpayer data of the tax authority.
class PartnerItemListDlg : public ItemListDlgT<PartnerFamily>
{
    Q_OBJECT

public:
    explicit PartnerItemListDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    QPushButton* taxNumberButton() const { return btnByTaxNumber; }

public Q_SLOTS:
    void onRefreshList() override;
    void addNewPartnerByTaxNumberClicked();
    // Takes the wizard's partner over as the current one and runs the add flow on it; it is
    // invoiced in the company's currency, as a new partner is, until the user chooses another.
    void editNewPartner(TB::Partner* partner);

protected:
    void newItem() override;
    void completeRead(Partner& partner) override;
    QStringList followedTables() const override;
    std::unique_ptr<PartnerItemTableModel> makeItemModel(Partner* partner) override;
    std::unique_ptr<PartnerItemEditorDelegate> makeDelegate(Partner* partner) override;

private:
    void loadLookupLists();
    // A new partner is invoiced in the company's currency until the user chooses another: the
    // form does not stop at an empty currency the user never saw a reason to set.
    void takeCompanyCurrency(Partner& partner);

    CountryList countries;
    CurrencyList currencies;
    QPushButton* btnByTaxNumber;
    bool rowRememberedBeforeSort = false;
};

} // namespace TB

#pragma once

#include "TB/listframework/gui/ItemListDlgT.h"
#include "TB/masterdata/Country.h"
#include "TB/partners/PartnerFamily.h"
#include "TB/partners/gui/PartnerItemEditorDelegate.h"
#include "TB/partners/gui/PartnerItemEditorDlg.h"

#include <QDialog>
#include <functional>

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

    // Makes the wizard that creates a partner from a tax number, its addNewPartner signal
    // connected to the given function (which takes over the partner). The wizard belongs to the
    // tax authority's client, above the partners, and is handed in at start-up; without it the
    // button stays disabled.
    using WizardFactory = std::function<QDialog*(QWidget* parent, std::function<void(Partner*)> addNewPartner)>;
    static void setNewPartnerWizard(WizardFactory factory);

    QPushButton* taxNumberButton() const { return btnByTaxNumber; }

public Q_SLOTS:
    void onRefreshList() override;
    void addNewPartnerByTaxNumberClicked();
    // Takes the wizard's partner over as the current one and runs the add flow on it.
    void editNewPartner(TB::Partner* partner);

protected:
    void newItem() override;
    std::unique_ptr<PartnerItemTableModel> makeItemModel(Partner* partner) override;
    std::unique_ptr<PartnerItemEditorDelegate> makeDelegate(Partner* partner) override;

private:
    void loadLookupLists();

    CountryList countries;
    CurrencyList currencies;
    QPushButton* btnByTaxNumber;
    bool rowRememberedBeforeSort = false;
};

} // namespace TB

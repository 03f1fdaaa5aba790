#pragma once

#include "TB/listframework/gui/ItemListDlgT.h"
#include "TB/partners/PartnerFamily.h"
#include "TB/partners/TaxNumberCheck.h"

namespace TB {

// The editor of one partner. Its checks run on OK; the online check of a Hungarian tax number
// comes last, with the editor's input blocked, and a partner whose check failed or was stopped
// is not saved.
class PartnerItemEditorDlg : public ItemEditorDlgT<PartnerFamily>
{
    Q_OBJECT

public:
    explicit PartnerItemEditorDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    bool validate(QString& error) override;

    // The online check of a Hungarian tax number: the tax authority's client unless a test sets
    // another; an empty one restores the client.
    void setTaxNumberChecker(TaxNumberChecker checker);

public Q_SLOTS:
    // A second OK while the online check runs is ignored.
    void accept() override;

private:
    bool checkTaxNumberOnline(const QString& taxNumber, QString& error);

    bool checking = false;
    TaxNumberChecker taxNumberChecker;
};

} // namespace TB

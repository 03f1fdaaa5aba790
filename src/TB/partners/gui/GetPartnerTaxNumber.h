#pragma once

#include "ui_GetPartnerTaxNumber.h"

#include <QWizardPage>

namespace TB {

// The first page of the new-partner wizard: the partner's Hungarian tax number.
class GetPartnerTaxNumber : public QWizardPage
{
    Q_OBJECT

public:
    explicit GetPartnerTaxNumber(QWidget* parent = nullptr);

    // Only a complete number with the right check digit lets the user go on; another one is
    // said and stays as typed.
    bool validatePage() override;
    // The number as the field shows it, with its dashes.
    QString taxNumber() const;
    // Puts a text into the field through its mask (eleven digits are shown with the dashes).
    void setTaxNumber(const QString& taxNumber);

private:
    Ui::GetPartnerTaxNumber ui;
};

} // namespace TB

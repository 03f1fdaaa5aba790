/*
 * Describes a VAT rate to the table models as name, percentage with two decimals and exemption,
 * each tied to the accessors of Vat.
 */
#include "TB/masterdata/VatFamily.h"

namespace TB {

FieldTable<Vat> VatFamily::fields()
{
    // The exemption changes only through its code, which the editor's combo box writes.
    const Field<Vat> exemption{
        QT_TRANSLATE_NOOP("Basic", "Marking tax exemption"),
        [](const Vat& vat, int role) { return role == Qt::UserRole ? QVariant(vat.exemption()) : QVariant(vat.exemptionText()); },
        [](Vat& vat, const QVariant& value, int role) {
            // Text must not get through: toInt() on "AAM - Alanyi adómentes" yields 0, which would
            // silently turn an exempt rate into one without exemption.
            if (role != Qt::UserRole)
                return false;
            vat.setExemption(value.toInt());
            return true;
        }};
    return {"Basic",
            {Qt::DisplayRole, Qt::EditRole, Qt::UserRole},
            {columnTextField<Vat>(QT_TRANSLATE_NOOP("Basic", "Name"), &Vat::getName, &Vat::setName, "FNEV"),
             decimalField<Vat>(QT_TRANSLATE_NOOP("Basic", "Persentage"), &Vat::percentage, 2, &Vat::setPercentage), exemption}};
}

} // namespace TB

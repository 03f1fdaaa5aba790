#include "TB/masterdata/VatFamily.h"

namespace TB {

namespace {
// The exemption: its text shown, its code as Qt::UserRole, which alone changes it.
Field<Vat> exemptionField()
{
    return {QT_TRANSLATE_NOOP("Basic", "Marking tax exemption"),
            [](const Vat& vat, int role) { return role == Qt::UserRole ? QVariant(vat.exemption()) : QVariant(vat.exemptionText()); },
            [](Vat& vat, const QVariant& value, int role) {
                if (role != Qt::UserRole)
                    return false;
                vat.setExemption(value.toInt());
                return true;
            }};
}

FieldTable<Vat> vatFields()
{
    return {"Basic",
            {Qt::DisplayRole, Qt::EditRole, Qt::UserRole},
            {textField<Vat>(QT_TRANSLATE_NOOP("Basic", "Name"), &Vat::getName, &Vat::setName, 100),
             decimalField<Vat>(QT_TRANSLATE_NOOP("Basic", "Persentage"), &Vat::percentage, 2, &Vat::setPercentage),
             exemptionField()}};
}
}

VatListTableModel::VatListTableModel(VatList* list, DBConnection* connection)
    : ListTableModelT(list, connection, vatFields())
{
}

VatItemTableModel::VatItemTableModel(Vat* vat) : ItemTableModelT(vat, vatFields())
{
}

} // namespace TB

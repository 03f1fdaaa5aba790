#include "TB/masterdata/PaymentMethodFamily.h"

namespace TB {

namespace {
// The format: its name from the registry (whether offered or obsolete), its id as
// Qt::UserRole, which alone changes it, and only to a registered format.
Field<PaymentMethod> formatField()
{
    return {QT_TRANSLATE_NOOP("Basic", "Invoice format"),
            [](const PaymentMethod& method, int role) {
                bool found = false;
                const QString name = documentFormatName(method.documentFormat(), &found);
                return role == Qt::UserRole || !found ? QVariant(method.documentFormat()) : QVariant(name);
            },
            [](PaymentMethod& method, const QVariant& value, int role) {
                bool found = false;
                if (role != Qt::UserRole)
                    return false;
                documentFormatName(value.toInt(), &found);
                if (found)
                    method.setDocumentFormat(value.toInt());
                return found;
            }};
}

FieldTable<PaymentMethod> paymentMethodFields()
{
    return {"Basic",
            {Qt::DisplayRole, Qt::UserRole},
            {textField<PaymentMethod>(QT_TRANSLATE_NOOP("Basic", "Name"), &PaymentMethod::getName, &PaymentMethod::setName, 100),
             {QT_TRANSLATE_NOOP("Basic", "Prompt"), [](const PaymentMethod& m, int) { return QVariant(m.deadlineDays()); },
              [](PaymentMethod& m, const QVariant& value, int) {
                  bool ok = false;
                  const int days = value.toInt(&ok);
                  if (ok)
                      m.setDeadlineDays(days);
                  return ok;
              }},
             formatField()}};
}
}

PaymentMethodListTableModel::PaymentMethodListTableModel(PaymentMethodList* list, DBConnection* connection)
    : ListTableModelT(list, connection, paymentMethodFields())
{
}

PaymentMethodItemTableModel::PaymentMethodItemTableModel(PaymentMethod* method)
    : ItemTableModelT(method, paymentMethodFields())
{
}

} // namespace TB

/*
 * Describes the three fields through which payment methods are shown and edited: name, deadline
 * and print format. The format is stored as an id and displayed as a name, so both of its
 * functions consult documentFormatName, one to translate the id and the other to check that it
 * exists.
 */
#include "TB/masterdata/PaymentMethodFamily.h"

namespace TB {

FieldTable<PaymentMethod> PaymentMethodFamily::fields()
{
    const Field<PaymentMethod> days{QT_TRANSLATE_NOOP("Basic", "Prompt"),
                                    [](const PaymentMethod& method, int) { return QVariant(method.deadlineDays()); },
                                    [](PaymentMethod& method, const QVariant& value, int) {
                                        // Text that is no number converts to 0, so without this
                                        // flag it would silently set a deadline of 0 days. On
                                        // failure the method keeps its old value.
                                        bool ok = false;
                                        const int number = value.toInt(&ok);
                                        if (ok)
                                            method.setDeadlineDays(number);
                                        return ok;
                                    }};
    // The format's name from the registry, offered or obsolete; only Qt::UserRole changes it,
    // and only to a registered format.
    const Field<PaymentMethod> format{QT_TRANSLATE_NOOP("Basic", "Invoice format"),
                                      [](const PaymentMethod& method, int role) {
                                          bool found = false;
                                          const QString name = documentFormatName(method.documentFormat(), &found);
                                          // Under Qt::UserRole the id is always returned.
                                          // Otherwise 1005 gives its translated name, while 0,
                                          // which no format has, gives the number 0.
                                          return role == Qt::UserRole || !found ? QVariant(method.documentFormat())
                                                                                : QVariant(name);
                                      },
                                      [](PaymentMethod& method, const QVariant& value, int role) {
                                          bool found = false;
                                          // Under other roles found stays false, so a displayed
                                          // name written back is refused. An unreadable value
                                          // converts to 0 and is refused as well, because no
                                          // format has that id; for the same reason this field
                                          // cannot set a method back to 0, no format.
                                          if (role == Qt::UserRole)
                                              documentFormatName(value.toInt(), &found);
                                          if (found)
                                              method.setDocumentFormat(value.toInt());
                                          return found;
                                      }};
    // The field order is the column order: name, deadline, format. Only the name is tied to a
    // database column here, FNEV.
    return {"Basic",
            {Qt::DisplayRole, Qt::UserRole},
            {columnTextField<PaymentMethod>(QT_TRANSLATE_NOOP("Basic", "Name"), &PaymentMethod::getName, &PaymentMethod::setName,
                                            "FNEV"),
             days, format}};
}

} // namespace TB

#pragma once

#include "KM/TAbstractID.h"
#include "TB/foundation/SqlTable.h"
#include "TB/foundation/StoredRecord.h"
#include "TB/foundation/TableList.h"

#include <QList>
#include <QString>
#include <functional>

namespace TB {

// A way of paying a document, with the defaults it gives the documents issued with it: the
// payment deadline in days and the print format (a format id of the registry; 0 = none).
class PaymentMethod : public KM::TAbstractID<int, QString>, public StoredRecord<PaymentMethod>
{
public:
    PaymentMethod() : KM::TAbstractID<int, QString>(-1) {}
    PaymentMethod(int id, const QString& name, int deadlineDays, int documentFormat)
        : KM::TAbstractID<int, QString>(id, name), days(deadlineDays), format(documentFormat)
    {
    }

    int deadlineDays() const { return days; }
    void setDeadlineDays(int value) { days = value; }
    int documentFormat() const { return format; }
    void setDocumentFormat(int value) { format = value; }

    static const SqlTable<PaymentMethod>& table();

private:
    int days = 0;
    int format = 0;
};

// Every payment method in name order.
class PaymentMethodList : public TableList<PaymentMethod>
{
public:
    PaymentMethodList() : TableList<PaymentMethod>("PaymentMethodList", true) {}
};

// A print format a payment method may name: id, translated name and whether it is still offered.
struct DocumentFormatChoice
{
    int id = 0;
    QString name;
    // Offered to a new payment method (DocumentFormatTable::isOffered).
    bool offered = true;
};
// Every format the program prints, the built-in ones first, as the printing code registers them.
QList<DocumentFormatChoice> documentFormatChoices();
// The name of the format of the id, empty when no format has it.
QString documentFormatName(int id, bool* found = nullptr);

} // namespace TB

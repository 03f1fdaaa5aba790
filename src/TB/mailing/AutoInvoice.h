#pragma once

#include "KM/TAbstractID.h"
#include "TB/foundation/AbstractList.h"
#include "TB/foundation/SqlTable.h"
#include "TB/foundation/StoredRecord.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace TB {

// One period of a recurring invoice: from the first day of the due month for the frequency's
// months; the next invoice is due on the first day after it.
struct BillingPeriod
{
    QDate start;
    QDate end;
    QDate next;
};

// A recurring invoice definition (an "auto document"): a customer billed from a pattern
// document every month, quarter, half year or year. Stored in TAUTOBIZONYLAT; the record's id
// is the key, -1 while not stored.
class AutoInvoice : public KM::TAbstractID<int, QString>, public StoredRecord<AutoInvoice>
{
public:
    enum Frequency { Monthly = 1, Quarterly = 2, SemiAnnual = 3, Annual = 4 };

    explicit AutoInvoice(int id = -1, const QString& name = QString());

    int customerId = -1;
    int patternId = -1;
    QString registrationCode;
    QString orderId;
    QString referenceNumber;
    int frequency = Monthly;
    QDate nextGeneration;
    // As the list read it (not stored): the customer or the pattern no longer exists (a database
    // written before saves checked them may hold such a definition). Nothing is made of it.
    bool customerGone = false;
    bool patternGone = false;

    // The months of a frequency code; 0 for a code that is not one.
    static int monthsOf(int frequency);
    // The period a definition due in the month of nextGeneration covers; false for an unknown
    // frequency or a date that is not valid.
    static bool periodOf(const QDate& nextGeneration, int frequency, BillingPeriod& period);
    bool period(BillingPeriod& result) const { return periodOf(nextGeneration, frequency, result); }

    // A new definition (id -1) is inserted and gets its key; a stored one is updated, and one
    // that another workstation changed or deleted since it was read is refused (see
    // SqlTable::versioned). FUSER and FIDO record the user and time of the save. False with the
    // reason in error; the record is unchanged. Saving and deleting need the logged-in user's
    // right "Documents".
    bool saveToDB(const QSqlDatabase& db, const QString& userId, QString& error);
    bool deleteFromDB(const QSqlDatabase& db, QString& error) const;

    static QString missingText();
    // How the windows show a customer or a pattern that no longer exists, and why a generation
    // makes nothing of a definition pointing at one (empty while both exist).
    static QString goneCustomerText(int customerId);
    static QString gonePatternText(int patternId);
    static QString notMadeText(int definitionId, bool customerGone, bool patternGone);
    static const SqlTable<AutoInvoice>& table();
    // The customer and the pattern, checked by the save.
    References references() const;
};

// The stored definitions by customer name and then pattern remark; those whose customer or pattern
// no longer exists first, marked so (customerGone, patternGone).
class AutoInvoiceList : public AbstractList<AutoInvoice>
{
public:
    QList<int> frequencyFilter;

    void clearFilter() override { frequencyFilter.clear(); }
    void addFilter(int frequency) override { frequencyFilter.append(frequency); }
    bool acceptsItem(const AutoInvoice& definition) override
    {
        return frequencyFilter.isEmpty() || frequencyFilter.contains(definition.frequency);
    }

    // Replaces the content; a failure is shown to the user and leaves the list empty.
    void loadFromDB(const QSqlDatabase& db);
    // The same without a message: false with the database's text.
    bool loadFromDB(const QSqlDatabase& db, QString& error);
};

} // namespace TB

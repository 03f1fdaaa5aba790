#pragma once

#include "TB/document/DocumentParty.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace TB {

class Settings;

// What a document takes from the company when it is numbered, as it was read at one moment:
// the seller block with the bank accounts, the number prefixes and digits, the tax policy, the
// cash accounting, the individual VAT exemption, the single entrepreneur, the home currency and the reporting mode with
// its registration. Read only: nothing of it can be changed or written back as settings.
class StoredCompany
{
public:
    // As stored now, in two statements (the company row with its currency, the properties).
    // False with a sentence when they cannot be read or no company record is stored.
    static bool read(const QSqlDatabase& db, StoredCompany& company, QString& error);
    // As this workstation last read it: nothing is asked of the database.
    static StoredCompany ofWorkstation();

    StoredCompany();

    DocumentParty seller() const;
    // The currency accounts 1 to 3 (an empty text for any other).
    QString currencyAccount(int which) const;
    QString taxPolicy() const;
    bool cashAccounting() const;
    bool individualExemption() const;
    bool singleEntrepreneur() const;
    QString numberPrefix(int type, int subtype) const;
    int numberLeadingZeros() const;
    QString homeCurrencyCode() const;
    bool reportingTestMode() const;
    // The registration with the tax authority's test or production service, where invoices
    // issued in that mode are reported: whether its technical user, password and keys are all
    // set, and why a stored secret of it cannot be read here (empty when all can).
    bool accessComplete(bool testService) const;
    QString accessError(bool testService) const;
    // In test mode without the test service's access (a trial of the program) nothing issued is
    // queued for reporting: nothing to report with, and nothing that must be reported.
    bool testModeReportsNothing() const;

private:
    explicit StoredCompany(std::shared_ptr<const Settings> values);
    std::shared_ptr<const Settings> values;
};

} // namespace TB

/*
 * Answers questions about the company from a Settings object that is not changed once it is
 * wrapped here. The object is either read from the database or copied from the workstation's
 * global settings, and copies of a StoredCompany share it. A save that passes one StoredCompany
 * through its steps therefore sees the same values in each of them.
 */
#include "TB/issuing/StoredCompany.h"

#include "TB/document/Document.h"
#include "TB/foundation/Settings.h"
#include "TB/reporting/NAVOnlineCommunicator.h"

namespace TB {

// Holds default Settings instead of a null pointer, because the accessors dereference values
// without a check.
StoredCompany::StoredCompany() : values(std::make_shared<const Settings>()) {}

StoredCompany::StoredCompany(std::shared_ptr<const Settings> values) : values(std::move(values)) {}

// company is replaced only after a complete read; on false it keeps what it held.
bool StoredCompany::read(const QSqlDatabase& db, StoredCompany& company, QString& error)
{
    auto read = std::make_shared<Settings>();
    if (!read->readStoredForDocuments(db, error))
        return false;
    company = StoredCompany(std::move(read));
    return true;
}

StoredCompany StoredCompany::ofWorkstation() { return StoredCompany(std::make_shared<const Settings>(settings)); }

DocumentParty StoredCompany::seller() const { return sellerFromSettings(*values); }

QString StoredCompany::currencyAccount(int which) const
{
    switch (which) {
    case 1:
        return values->currencyAccount1;
    case 2:
        return values->currencyAccount2;
    case 3:
        return values->currencyAccount3;
    default:
        return QString();
    }
}

QString StoredCompany::taxPolicy() const { return values->getTaxPolicy(); }

bool StoredCompany::cashAccounting() const { return values->isCashAccounting(); }

bool StoredCompany::individualExemption() const { return values->isIndividualVatExemption(); }

bool StoredCompany::singleEntrepreneur() const { return values->isSingleEntrepreneur(); }

QString StoredCompany::numberPrefix(int type, int subtype) const { return Document::numberPrefixFor(*values, type, subtype); }

int StoredCompany::numberLeadingZeros() const { return values->getDocumentNumberLeadingZeros(); }

QString StoredCompany::homeCurrencyCode() const { return values->defaultCurrency.getCode(); }

bool StoredCompany::reportingTestMode() const { return values->isNAVOnlineInvoiceTestMode(); }

bool StoredCompany::accessComplete(bool testService) const { return values->reportingCredentialsComplete(testService); }

// An access whose secret cannot be read gives a text from accessError and so makes this false: it
// counts as entered but unreadable, not as a trial without access.
bool StoredCompany::testModeReportsNothing() const
{
    return !NAVOnlineCommunicator::isProductionMode(reportingTestMode()) && accessError(true).isEmpty() && !accessComplete(true);
}

QString StoredCompany::accessError(bool testService) const { return values->reportingCredentialError(testService); }

} // namespace TB

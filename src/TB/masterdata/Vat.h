#pragma once

#include "KM/TAbstractID.h"
#include "TB/foundation/SqlTable.h"
#include "TB/foundation/StoredRecord.h"
#include "TB/foundation/TableList.h"

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace TB {

// A VAT rate: its name as users pick it, the percentage (27.0 for 27 %) and the exemption code
// (0 within the scope of the VAT act, 1000-1005 exemption cases, 2001 and 2003-2006 cases out
// of its scope). Document lines embed a copy.
class Vat : public KM::TAbstractID<int, QString>, public StoredRecord<Vat>
{
public:
    Vat() : KM::TAbstractID<int, QString>(-1) {}
    Vat(int id, const QString& name, int exemption, double percentage)
        : KM::TAbstractID<int, QString>(id, name), exemptionCode(exemption), percent(percentage)
    {
    }

    double percentage() const { return percent; }
    void setPercentage(double value) { percent = value; }
    int exemption() const { return exemptionCode; }
    void setExemption(int code) { exemptionCode = code; }

    // The rate as a document line shows it: the percentage ("27 %"), but the rate's name where
    // the percentage alone does not tell the case (an exemption, a case outside the act, any
    // 0 % rate), so that an "AAM" line is not taken for another 0 % one.
    QString shownRate() const;
    // Whether the line shows the name rather than the percentage.
    bool isShownByName() const;

    // The Hungarian text of the exemption code; "Exemption <code>" for a code without one.
    QString exemptionText() const;

    // The tax authority's case of an exemption code: "AAM" ... "NAM" for the exemptions (1000 to
    // 1005), "ATK" and "EUFAD37" ... "HO" out of the act's scope (2001, 2003 to 2006). False for a
    // code that names no case, such as 0.
    static bool reportedCase(int exemptionCode, QString& caseCode, bool& outOfScope);
    bool hasReportedCase() const;

    // The invoice data carries a rate as a fraction of at most four decimals (0.2700): a
    // percentage from 0 to 100 with at most two decimals. Any other would be reported, and its
    // VAT checked, as another rate.
    static bool isReportablePercentage(double percentage);
    bool hasReportablePercentage() const { return isReportablePercentage(percent); }

    // Why the rate cannot be kept as it is, by the rules of its editor, the first that fails: a
    // name, a percentage from 0 to below 100 with at most two decimals, and a 0 % rate only with
    // its exemption or out-of-scope case. Empty when it can.
    QString refusal() const;

    // Reads the rate whose id the record holds; false with a message when there is none.
    bool loadFromDB(const QSqlDatabase& db, QString& error);
    // Stores the rate; one that its editor would refuse is refused with the editor's sentence
    // before anything is written, whoever saves it.
    bool saveToDB(const QSqlDatabase& db, const QString& userId, QString& errorText);

    static const SqlTable<Vat>& table();

private:
    int exemptionCode = 0;
    double percent = 0.0;
};

// Every VAT rate, in name order.
class VatList : public TableList<Vat>
{
public:
    VatList() : TableList<Vat>("VatList", true) {}

    // The position of the first rate whose percentage equals the argument exactly; -1 when none.
    virtual int findIndexByPercentage(double percentage) const;
    int indexOfPercentage(double percentage) const { return findIndexByPercentage(percentage); }
    // The id of the general rate, the highest percentage within the scope of the VAT act, which
    // a new item starts with; -1 when the list has no such rate.
    int generalRateId() const;
};

// The exemption codes in ascending order with their Hungarian texts; filled once at start-up,
// read-only afterwards (the reporting thread reads it).
extern QMap<int, QString> vatExemptionNames;
void initVatExemptionNames();

// The process-wide VAT list that document lines and the reporting thread consult. Readers take
// a snapshot that never changes; a reload swaps in a new one, so a reader on another thread
// never sees a half-read list. Empty until the first successful reload.
std::shared_ptr<const VatList> vatListSnapshot();
// Reloads it from the main database (GUI thread). A failure is shown to the user and keeps the
// previous list; the result says whether the list was replaced. From the first call on, the list
// is reloaded whenever the rates' change counter moves (TableChanges).
bool reloadVatList();
// The same from the given database, without a message: false with the database's text.
bool reloadVatList(const QSqlDatabase& db, QString& error);

} // namespace TB

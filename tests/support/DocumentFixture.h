#pragma once

#include "TestSupport.h"

#include "TB/document/Document.h"
#include "TB/document/DocumentItem.h"
#include "TB/foundation/Settings.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

// One database at the current schema per reachable kind, made on first use and shared by the
// document test classes (building one runs the whole upgrade chain).
namespace Docs {

// Opens the main connection on the database of the driver with the documents, the reporting
// queue and the VAT rates emptied; false (the test skipped) when that kind cannot be reached.
bool useDatabase(const QString& driver);
// The same with the document types named and the formats registered with their layouts, which
// read the stored rates: for the tests that print or write output files.
bool useDatabaseWithLayouts(const QString& driver);
QSqlDatabase& db();

// The company as the tests know it, in a scratch home folder: prefixes, 5 leading zeros, tax
// policy, home currency HUF, test mode, user "anna", and the clock at 2024-03-05 10:00.
// tearDown undoes every seam.
void setUpCompany();
void tearDown();
// A complete registration with the tax authority (production mode needs it); with testServiceToo
// the test service's access holds the same.
void enterCredentials(bool testServiceToo = false);
void setToday(const QDate& date, const QTime& time = QTime(10, 0));

// The stored VAT rates: 27 % within the act, and 0 % exempt with code 1000.
int standardRateId();
int exemptRateId();
// A line (at the stored 27 % rate unless another id is given) and a valid invoice of 2024
// (Hungarian seller and customer, forint).
TB::DocumentItem line(const QString& name, double price, double quantity, double vatPercent = 27, int vatId = 0);
TB::Document invoice(int lines = 2);
// What the benchmarks' invoices point at, stored in the database as it is (a save checks it): the
// 27 % rate, the forint and the payment method. The rate's id, 0 when they cannot be stored.
int storePointedAt();
TB::Document ofKind(int type, int subtype);
// The printed and reported fields of a party, as text, for comparing two.
QStringList partyFields(const TB::DocumentParty& p);
// Saves a document or fails the test.
bool save(TB::Document& document, bool forContinue = false);

// The company as another workstation stores it after a move to Szeged: name, address, bank
// account and tax number changed.
TB::Settings movedToSzeged();
// What invoice data made after that move carry of the seller.
QStringList movedSellerInData();

// Another workstation: a second connection to the same database.
class OtherWorkstation
{
public:
    OtherWorkstation();
    ~OtherWorkstation();
    bool isOpen() const;
    QSqlDatabase db() const;

private:
    QString name;
};

// Statements with values bound in order to "?" placeholders, on the main connection.
bool exec(const QString& sql, const QVariantList& values = {});
QStringList rows(const QString& sql, const QVariantList& values = {});
QVariant value(const QString& sql, const QVariantList& values = {});
int count(const QString& where = QString(), const QVariantList& values = {});

} // namespace Docs

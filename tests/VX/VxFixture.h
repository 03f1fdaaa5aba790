#pragma once

#include "TestSupport.h"

#include "TB/foundation/Currency.h"
#include "TB/masterdata/Vat.h"
#include "TB/partners/PartnerList.h"
#include "VX/Order.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

// The two databases of an import: the program's own (shared with the other areas' fixtures)
// and the partner system's, one fresh database per kind made on first use with the order
// tables of tests/data/vx, emptied for every test.
namespace Vx {

// Opens both on the driver's databases, the company set up, the clock at 2024-03-05 10:00 and
// the user "anna"; false (the test skipped or failed) when that cannot be done.
bool useDatabases(const QString& driver);
void tearDown();
QSqlDatabase& mainDb();
QSqlDatabase partnerDb();
// Where an import writes the invoice's files.
QString outputFolder();
// A second connection to the partner system's database: another workstation.
QSqlDatabase otherPartnerConnection();

// Ids in the program's database: the partners "Alfa Kft." (electronic data service, HU tax
// number) and "Beta GmbH" (DE), and the rates 27 % and two 0 % rates ("AAM" and "KBAET").
int alfaId();
int betaId();

// The lists an import window hands to every import.
struct Lists
{
    TB::PartnerList partners;
    TB::CurrencyList currencies;
    TB::VatList vats;
};
bool loadLists(Lists& lists);
// Imports the order as the import window does, the tax numbers confirmed without the network.
bool importOrder(int id, QString& error, VX::ImportWarnings& warnings);

// An order row; every column given by name (unnamed ones stay NULL).
struct OrderRow
{
    int id = 1;
    QVariant customer;
    QString orderNumber = QStringLiteral("R-1");
    QString currency = QStringLiteral("HUF");
    QVariant rate = 1.0;
    QVariant performanceDate = QDate(2024, 3, 5);
    QVariant invoiceDate = QDate(2024, 3, 5);
    QVariant dueDate = QDate(2024, 3, 13);
    QString flowState = QStringLiteral("CREATE_INVOICE");
    QString state = QStringLiteral("WAIT_FOR_INVOICE");
    QString bankAccount = QStringLiteral("11111111-22222222-33333333");
    QString orgUnit = QStringLiteral("Beszerzés");
};
bool insertOrder(const OrderRow& row);
// A line; a null quantity, price or VAT percentage is stored as NULL, a text as it is written.
bool insertLine(int id, int orderId, const QString& description, const QVariant& quantity, const QVariant& price,
                const QVariant& vatPercent, const QString& notes = QString(), int special = 0);

// Makes the order tables anew with other definitions of the columns named (their type and what
// follows, as "VARCHAR(100)"), as another partner system has them; the next useDatabases makes
// them as usual again.
bool reshapeTables(const QMap<QString, QString>& definitions);

// Statements with values bound to "?" placeholders on the partner system's database.
QVariant partnerValue(const QString& sql, const QVariantList& values = {});
QStringList partnerRows(const QString& sql, const QVariantList& values = {});
// Invoices stored in the program's database.
int invoiceCount();

// Another workstation importing the orders of the ids one after the other, as the user given, in
// a process of its own on the same two databases (tst_actor), the clock where this one's is; with
// a step named, it stops there (see Seams::importStep) until released or killed.
class Importer
{
public:
    Importer(const QString& user, const QString& step, const QList<int>& orders);
    ~Importer();
    Importer(const Importer&) = delete;
    Importer& operator=(const Importer&) = delete;
    // Connected and waiting to be released.
    bool ready();
    // Released: it imports, or goes on from the step where it stopped.
    bool release();
    // Whether it stopped at the step.
    bool reached(const QString& step);
    // Killed (SIGKILL), and the server has ended the sessions of its imports.
    bool kill();
    // Its last line once it has ended: "ok imported=IDS refused=IDS"; errors() the reasons.
    QString result();
    QString errors();

private:
    QString nextLine();

    QString user;
    QProcess process;
    QStringList said;
};

} // namespace Vx

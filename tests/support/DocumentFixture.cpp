/*
 * Puts the shared test database and the program's global settings into a known state, builds
 * sample documents on top of them, and offers short SQL helpers to store and inspect the results.
 * useDatabase stores two VAT rates and remembers their ids, which line() falls back on, so it has
 * to run before default lines can point at a stored rate. setUpCompany fills the global settings,
 * user and clock, and tearDown undoes that. A failed SQL helper logs a warning and returns a plain
 * failure value, while save() fails the running test.
 */
#include "DocumentFixture.h"

#include "SampleDocument.h"
#include "SharedDatabases.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/ChoiceLists.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/issuing/Issuer.h"
#include "TB/masterdata/Vat.h"
#include "TB/printing/DocumentFormats.h"
#include "TB/secrets/DatabaseKey.h"
#include "TB/shell/User.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QtTest>
#include <map>

namespace Docs {

namespace {
std::unique_ptr<ScratchHome> home;
// Stays -1 until useDatabase reads the stored ids back; storePointedAt leaves it alone and returns
// its id instead.
int standardRate = -1;
int exemptRate = -1;

// Emptied from first to last, so the rows of TBIZONYLATTETEL go before those of TBIZONYLATFEJ, and
// the rates go last. A new table belongs ahead of any table its rows refer to, or a foreign key
// would refuse the delete.
const char* const emptiedTables[] = {"TNAVONLINESZAMLA", "TNAVHOZZAFERES", "TBIZTETELMEGJEGYZ",
                                     "TBIZONYLATTETEL",  "TBIZONYLATFEJ",  "TAFATIPUSOK"};

// The caller owns the query, so it can step through the result after this returns true.
bool run(QSqlQuery& query, const QString& sql, const QVariantList& values)
{
    if (!query.prepare(sql)) {
        qWarning() << sql << query.lastError().text();
        return false;
    }
    // Binding is by position: the first value goes to the first "?", and so on.
    for (const QVariant& v : values)
        query.addBindValue(v);
    if (!query.exec()) {
        qWarning() << sql << query.lastError().text();
        return false;
    }
    return true;
}
}

// Each step stops the preparation with false when it fails, and the later steps rely on the
// earlier ones: the tables are emptied before the two rates go in, and the rates are stored before
// their ids are read.
bool useDatabase(const QString& driver)
{
    if (!SharedDatabases::use(driver, {}))
        return false;
    for (const char* table : emptiedTables)
        if (!exec(QStringLiteral("DELETE FROM ") + QLatin1String(table)))
            return false;
    // Rates 1 (27 %, within the act) and 2 (0 %, exempt as AAM) for the lines.
    if (!exec(QStringLiteral("INSERT INTO TAFATIPUSOK (FNEV, FAFA, FMENTESSEG) VALUES (?, ?, ?)"),
              {QStringLiteral("27%"), 27.0, 0}) ||
        !exec(QStringLiteral("INSERT INTO TAFATIPUSOK (FNEV, FAFA, FMENTESSEG) VALUES (?, ?, ?)"),
              {QStringLiteral("AAM"), 0.0, 1000}))
        return false;
    // The database hands out the ids, and they need not start at 1 after the table was emptied, so
    // they are looked up by name. Each name matches one row because the table held nothing before
    // the two inserts.
    standardRate = value(QStringLiteral("SELECT FAZONOSITO FROM TAFATIPUSOK WHERE FNEV = ?"), {QStringLiteral("27%")}).toInt();
    exemptRate = value(QStringLiteral("SELECT FAZONOSITO FROM TAFATIPUSOK WHERE FNEV = ?"), {QStringLiteral("AAM")}).toInt();
    QString error;
    // The program's VAT list in memory has to follow the new rows, because line() looks up the
    // exemption there by id.
    if (!TB::reloadVatList(db(), error)) {
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        return false;
    }
    // The sample documents' payment method is a stored one: a save checks that what a document
    // points at exists.
    if (!value(QStringLiteral("SELECT COUNT(*) FROM TFIZMOD WHERE FNEV = ?"), {QStringLiteral("Készpénz")}).toInt() &&
        SharedDatabases::insert(QStringLiteral("TFIZMOD"), {QStringLiteral("FNEV"), QStringLiteral("FFIZHAT")},
                                {QStringLiteral("Készpénz"), 0}) < 0)
        return false;
    // Documents are issued with the company as stored, its home currency among the currencies.
    QVariant home = value(QStringLiteral("SELECT FAZONOSITO FROM TVALUTAK WHERE FKOD = ?"), {QStringLiteral("HUF")});
    // value() gives an invalid QVariant when no row has the code HUF; the id then comes from the
    // insert.
    if (!home.isValid())
        home = SharedDatabases::insert(QStringLiteral("TVALUTAK"), {QStringLiteral("FJEL"), QStringLiteral("FKOD")},
                                       {QStringLiteral("Ft"), QStringLiteral("HUF")});
    // Replaces the fixed id 1 that setUpCompany assigns with the id the currency really has in
    // this database, before the settings are stored.
    TB::settings.defaultCurrency = TB::Currency(home.toInt(), QStringLiteral("Ft"), QStringLiteral("HUF"));
    return storeSettings(TB::settings);
}

bool useDatabaseWithLayouts(const QString& driver)
{
    if (!useDatabase(driver))
        return false;
    TB::Document::initTypeNames();
    TB::DocumentFormats::registerBuiltIn();
    return true;
}

int standardRateId() { return standardRate; }

int exemptRateId() { return exemptRate; }

QSqlDatabase& db() { return TB::mainDatabase(); }

// The lambda holds its own copy of the moment, so the clock stands still: every reading gives the
// same time until the next setToday or tearDown.
void setToday(const QDate& date, const QTime& time)
{
    const QDateTime now(date, time);
    TB::setSeam(&TB::Seams::clock, [now] { return now; });
}

void setUpCompany()
{
    home = std::make_unique<ScratchHome>();
    TB::settings.initPropertyCatalogue();
    TB::settings.setDocumentInvoicePrefix(QStringLiteral("SZ"));
    TB::settings.setDocumentDeliveryNotePrefix(QStringLiteral("SL"));
    TB::settings.setDocumentInvoiceProformaPrefix(QStringLiteral("DB"));
    TB::settings.setDocumentPrepaymentRequestPrefix(QStringLiteral("EB"));
    TB::settings.setDocumentInvoicePatternPrefix(QStringLiteral("MI"));
    TB::settings.setDocumentNumberLeadingZeros(5);
    TB::settings.setTaxPolicy(QStringLiteral("DEFAULT"));
    TB::settings.setCashAccounting(false);
    // The id 1 is only a starting value; useDatabase and this function both set the currency, and
    // the later call decides.
    TB::settings.defaultCurrency = TB::Currency(1, QStringLiteral("Ft"), QStringLiteral("HUF"));
    // The seller of the sample documents.
    setCompanyAddress();
    TB::settings.bankAccount = QStringLiteral("11111111-22222222-33333333");
    // Only the keys of the rights map count as rights.
    if (TB::userRightNames.isEmpty())
        TB::initUserRightNames();
    TB::currentUser = TB::User(QStringLiteral("anna"), QString(), QString(), TB::User::allRights());
    TB::currentUserId = QStringLiteral("anna");
    setReportingLive(false);
    setToday(QDate(2024, 3, 5));
}

// The scratch home is released last, so it still exists while the settings and globals are being
// reset. The remembered rate ids are kept.
void tearDown()
{
    setReportingLive(false);
    TB::resetSeam(&TB::Seams::clock);
    TB::currentUserId = QString();
    TB::currentUser = TB::User();
    resetGlobals();
    home.reset();
}

void enterCredentials(bool testServiceToo)
{
    // Entered afresh: a database left naming a key of another test run's folder gets this one's.
    if (!TB::settings.secretsKeyError().isEmpty())
        TB::settings.setProperty(TB::SECRETS_KEY, QString());
    TB::settings.setNAVOnlineInvoiceTechnicalUser(QStringLiteral("technical"));
    TB::settings.setNAVOnlineInvoicePwdTechnicalUser(QStringLiteral("secret"));
    TB::settings.setNAVOnlineInvoiceXMLSigningKey(QStringLiteral("signing-key"));
    TB::settings.setNAVOnlineInvoiceXMLExchangeKey(QStringLiteral("exchange-key"));
    if (testServiceToo) {
        using Part = TB::Settings::CredentialPart;
        // The leading true selects the test service's set, which is kept apart from the four
        // values above.
        TB::settings.setReportingCredential(true, Part::TechnicalUser, QStringLiteral("technical"));
        TB::settings.setReportingCredential(true, Part::Password, QStringLiteral("secret"));
        TB::settings.setReportingCredential(true, Part::SigningKey, QStringLiteral("signing-key"));
        TB::settings.setReportingCredential(true, Part::ExchangeKey, QStringLiteral("exchange-key"));
    }
    // Without an open main connection the credentials stay in memory only. The connection pointer
    // is tested first, so mainDatabase() is not reached when there is none.
    if (TB::mainDbConnection.database() && TB::mainDatabase().isOpen() && storeSettings(TB::settings)) {
        // Stored behind the save's back: the key file the save would keep is written here.
        QString error;
        if (!TB::keepDatabaseKey(TB::settings.secretsKey(), error))
            qWarning().noquote() << error;
    }
}

// A vatId of 0 means the stored 27 % rate. The percentage and the id are taken independently, so a
// line at exemptRateId() has to be given 0 as its percentage too.
TB::DocumentItem line(const QString& name, double price, double quantity, double vatPercent, int vatId)
{
    TB::DocumentItem item;
    item.setName(name);
    // The first three letters make the code: "Gyertya" becomes "K-Gye".
    item.setItemCode(QStringLiteral("K-") + name.left(3));
    item.setUnit(QStringLiteral("db"));
    item.setPrice(price);
    item.setQuantity(quantity);
    item.setVat(TB::Vat(vatId ? vatId : standardRate, QStringLiteral("%1%").arg(vatPercent), 0, vatPercent));
    // The exemption case of a stored rate, as a line loaded from the database has it.
    for (const TB::Vat& rate : *TB::vatListSnapshot())
        if (rate.getId() == item.vat().getId())
            item.vat().setExemption(rate.exemption());
    return item;
}

TB::Document ofKind(int type, int subtype)
{
    TB::Document document = sampleDocument(type, subtype);
    document.items().append(line(QStringLiteral("Gyertya"), 1000, 3));
    document.items().append(line(QStringLiteral("Kanóc"), 125.5, 2));
    return document;
}

// Starts from the lines of ofKind, then cuts from the end or adds until the count is met; 0 leaves
// an invoice without lines.
TB::Document invoice(int lines)
{
    TB::Document document = ofKind(TB::Document::Invoice, TB::Document::Normal);
    while (document.items().size() > lines)
        document.items().removeLast();
    // Price and quantity vary with the position: i = 2 gives "Tétel 3" at 12 with quantity 3, and
    // i = 3 gives "Tétel 4" at 13 with quantity 1.
    for (int i = document.items().size(); i < lines; ++i)
        document.items().append(line(QStringLiteral("Tétel %1").arg(i + 1), 10.0 + i, 1.0 + i % 3));
    return document;
}

// Unlike useDatabase it deletes nothing and adds only what is absent, so repeated calls do not
// pile up rows. The returned id has to be passed on to line().
int storePointedAt()
{
    QSqlQuery query(TB::mainDatabase());
    // Gives 0 for a failed query, for no row and for a count of zero alike.
    const auto first = [&query](const QString& sql) { return query.exec(sql) && query.next() ? query.value(0).toInt() : 0; };
    if (!first(QStringLiteral("SELECT COUNT(*) FROM TFIZMOD WHERE FNEV = 'Készpénz'")) &&
        !query.exec(QStringLiteral("INSERT INTO TFIZMOD (FNEV, FFIZHAT) VALUES ('Készpénz', 0)")))
        return 0;
    if (!first(QStringLiteral("SELECT COUNT(*) FROM TVALUTAK WHERE FKOD = 'HUF'")) &&
        !query.exec(QStringLiteral("INSERT INTO TVALUTAK (FJEL, FKOD) VALUES ('Ft', 'HUF')")))
        return 0;
    if (!first(QStringLiteral("SELECT COUNT(*) FROM TAFATIPUSOK WHERE FAFA = 27 AND FMENTESSEG = 0")) &&
        !query.exec(QStringLiteral("INSERT INTO TAFATIPUSOK (FNEV, FAFA, FMENTESSEG) VALUES ('27%', 27, 0)")))
        return 0;
    // Several stored rates may match; the smallest id makes the choice repeatable. With no match
    // MIN yields NULL, which reads as 0.
    const int rate = first(QStringLiteral("SELECT MIN(FAZONOSITO) FROM TAFATIPUSOK WHERE FAFA = 27 AND FMENTESSEG = 0"));
    // Releases the open result before reloadVatList works on the same connection.
    query.finish();
    QString error;
    return rate > 0 && TB::reloadVatList(TB::mainDatabase(), error) ? rate : 0;
}

bool save(TB::Document& document, bool forContinue)
{
    // A document the tests store as given: its payment method and currency existed when it was
    // saved, whatever master data the test keeps (a save refuses what points at nothing).
    QStringList added;
    // Lends a master data row for the length of the save. A row that already exists is left alone
    // and not noted, so the clean-up removes only what was inserted here. The list holds pairs: a
    // DELETE statement, then the name to bind to it.
    const auto lend = [&added](const QString& table, const QString& column, const QString& name, const QStringList& columns,
                               const QVariantList& values) {
        if (name.isEmpty() || value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, column), {name}).toInt())
            return;
        if (SharedDatabases::insert(table, columns, values) > 0)
            added << QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, column) << name;
    };
    lend(QStringLiteral("TFIZMOD"), QStringLiteral("FNEV"), document.paymentMethod(), {QStringLiteral("FNEV")},
         {document.paymentMethod()});
    lend(QStringLiteral("TVALUTAK"), QStringLiteral("FKOD"), document.currencyCode(),
         {QStringLiteral("FJEL"), QStringLiteral("FKOD")}, {document.currency(), document.currencyCode()});
    QString error;
    const bool saved = TB::Issuer::save(document, {forContinue, false, false}, db(), error);
    // Runs after a failed save as well, so the lent rows do not stay behind for later tests.
    for (int i = 0; i + 1 < added.size(); i += 2)
        exec(added.at(i), {added.at(i + 1)});
    if (saved)
        return true;
    QTest::qFail(qPrintable(QStringLiteral("save: ") + error), __FILE__, __LINE__);
    return false;
}

// Two parties are compared position by position, so the order must stay fixed, and a new party
// field is compared only once it is added here.
QStringList partyFields(const TB::DocumentParty& p)
{
    return QStringList{p.name,
                       p.country,
                       p.countryCode,
                       p.postalCode,
                       p.town,
                       p.publicPlaceName,
                       p.publicPlaceType,
                       p.houseNumber,
                       p.district,
                       p.building,
                       p.staircase,
                       p.floor,
                       p.door,
                       p.phone,
                       p.fax,
                       p.email,
                       p.bankName,
                       p.bankAccount,
                       p.taxNumber,
                       p.euTaxNumber,
                       p.registrationNumber};
}

// Works on a copy, so the global settings keep the old seller; whatever is not set here carries
// over from them.
TB::Settings movedToSzeged()
{
    TB::Settings moved(TB::settings);
    moved.companyName = QStringLiteral("Szegedi Gyertya Kft.");
    moved.setPostalCode(QStringLiteral("6720"));
    moved.setCity(QStringLiteral("Szeged"));
    moved.setPublicPlaceName(QStringLiteral("Kárász"));
    moved.setHouseNumber(QStringLiteral("5"));
    moved.bankAccount = QStringLiteral("22222222-33333333-44444444");
    moved.taxNumber = QStringLiteral("87654320-2-06");
    return moved;
}

// These strings repeat the values of movedToSzeged and must change with them. Of the tax number
// 87654320-2-06 only the first eight digits appear as the taxpayer id.
QStringList movedSellerInData()
{
    return {QStringLiteral("<supplierName>Szegedi Gyertya Kft.</supplierName>"),
            QStringLiteral("<base:taxpayerId>87654320</base:taxpayerId>"),
            QStringLiteral("<base:postalCode>6720</base:postalCode>"),
            QStringLiteral("<supplierBankAccountNumber>22222222-33333333-44444444</supplierBankAccountNumber>")};
}

// The random part of the name lets several such connections exist side by side. The clone copies
// the connection settings but starts closed, and a failed open only warns, so tests should ask
// isOpen().
OtherWorkstation::OtherWorkstation() : name(QStringLiteral("other_") + QUuid::createUuid().toString(QUuid::Id128))
{
    QSqlDatabase other = QSqlDatabase::cloneDatabase(TB::mainDatabase(), name);
    if (!other.open())
        qWarning() << "second connection:" << other.lastError().text();
}

OtherWorkstation::~OtherWorkstation()
{
    {
        // The inner block ends the life of this handle before removeDatabase, which requires that
        // no QSqlDatabase object for the connection is still in use. The false keeps the lookup
        // from opening the connection again.
        QSqlDatabase other = QSqlDatabase::database(name, false);
        other.close();
    }
    QSqlDatabase::removeDatabase(name);
}

bool OtherWorkstation::isOpen() const { return QSqlDatabase::database(name, false).isOpen(); }

QSqlDatabase OtherWorkstation::db() const { return QSqlDatabase::database(name, false); }

bool exec(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(db());
    return run(query, sql, values);
}

// One text per row, the columns joined by "|": a rate's name and exemption read "27%|0". A failed
// statement gives the single row "<error>", which tells it apart from an empty result.
QStringList rows(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(db());
    if (!run(query, sql, values))
        return {QStringLiteral("<error>")};
    QStringList result;
    while (query.next()) {
        QStringList columns;
        // Trimming drops the padding of fixed-width columns, so the same expected text fits
        // whichever driver is in use. NULL becomes an empty text.
        for (int i = 0; i < query.record().count(); ++i)
            columns << query.value(i).toString().trimmed();
        result << columns.join(QLatin1Char('|'));
    }
    return result;
}

// Returns the first column of the first row. An invalid QVariant stands for both a failed
// statement and no row, and toInt() turns it into 0.
QVariant value(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(db());
    if (!run(query, sql, values) || !query.next())
        return QVariant();
    return query.value(0);
}

// The condition is appended as it is, so it must bring its own WHERE; left empty, it counts every
// document. A failed query also counts as 0.
int count(const QString& where, const QVariantList& values)
{
    return value(QStringLiteral("SELECT COUNT(*) FROM TBIZONYLATFEJ ") + where, values).toInt();
}

} // namespace Docs

/*
 * Prepares what the editor tests find in the database and in TB::settings. A test's init calls
 * setUpWindowCompany; the test itself then opens its database with useDatabase, stores the
 * currencies with useMasterData, and adds the partners and payment methods it needs. The order
 * matters, because partner reads the default currency that useMasterData puts into the settings.
 */
#include "EditorFixture.h"

#include "SharedDatabases.h"
#include "TB/foundation/Settings.h"
#include "TB/issuing/Issuer.h"
#include "TB/printing/DocumentFormats.h"
#include "TB/shell/User.h"

namespace EditorFixture {

bool useDatabase(const QString& driver)
{
    // The chain stops at the first statement that fails, so false can also mean that only
    // TTULAJERTEK was emptied.
    return Docs::useDatabase(driver) && Docs::exec(QStringLiteral("DELETE FROM TTULAJERTEK")) &&
           Docs::exec(QStringLiteral("DELETE FROM TTORZS"));
}

bool article(const QString& code, const QString& name, double price, const QString& unit, const QString& customsCode,
             bool intermediated)
{
    return Docs::exec(QStringLiteral("INSERT INTO TTORZS (FRAKTKOD, FNEV, FAFATIPUS, FDEFELADAR, FEGYSEG, FITJ, "
                                     "FKOZVSZOLGALTATAS) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                      {code, name, Docs::standardRateId(), price, unit, customsCode, intermediated ? 1 : 0});
}

int partner(const QString& name, int deadlineDays, int copies)
{
    // Values are matched to columns by position: a column added to the first list needs its value
    // at the same place in the second. The currency id comes from TB::settings, so useMasterData
    // has to run first. Tests compare the town Debrecen with what an invoice stores.
    return SharedDatabases::insert(QStringLiteral("TPARTNEREK"),
                                   {QStringLiteral("FNEV"), QStringLiteral("FTIPUS"), QStringLiteral("FORSZAGKOD"),
                                    QStringLiteral("FIRSZ"), QStringLiteral("FTELEPULES"), QStringLiteral("FKOZTER_NEV"),
                                    QStringLiteral("FKOZTER_JELLEG"), QStringLiteral("FHAZSZAM"), QStringLiteral("FADOSZAM"),
                                    QStringLiteral("FDEFFIZHAT"), QStringLiteral("FDEFSZLAPELD"), QStringLiteral("FDEFVALUTA")},
                                   {name, 0, QStringLiteral("HU"), QStringLiteral("4025"), QStringLiteral("Debrecen"),
                                    QStringLiteral("Piac"), QStringLiteral("utca"), QStringLiteral("1"),
                                    QStringLiteral("87654321-1-09"), deadlineDays, copies, TB::settings.defaultCurrency.getId()});
}

int paymentMethod(const QString& name, int days, int formatId)
{
    return SharedDatabases::insert(QStringLiteral("TFIZMOD"),
                                   {QStringLiteral("FNEV"), QStringLiteral("FFIZHAT"), QStringLiteral("FSZLAFORMAT")},
                                   {name, days, formatId});
}

int currency(const QString& symbol, const QString& code)
{
    return SharedDatabases::insert(QStringLiteral("TVALUTAK"), {QStringLiteral("FJEL"), QStringLiteral("FKOD")}, {symbol, code});
}

bool useMasterData()
{
    for (const char* table : {"TPARTNEREK", "TFIZMOD", "TVALUTAK"})
        if (!Docs::exec(QStringLiteral("DELETE FROM ") + QLatin1String(table)))
            return false;
    const int forint = currency(QStringLiteral("Ft"), QStringLiteral("HUF"));
    // An id below 1 means the row was not stored.
    if (forint < 1 || currency(QStringLiteral("€"), QStringLiteral("EUR")) < 1)
        return false;
    // Built from the id just given, since the currencies were deleted above and an id kept from an
    // earlier test may no longer name the forint.
    TB::settings.defaultCurrency = TB::Currency(forint, QStringLiteral("Ft"), QStringLiteral("HUF"));
    // The editor reads the company's record when it opens.
    return storeSettings(TB::settings);
}

void setUpWindowCompany()
{
    Docs::setUpCompany();
    SharedDatabases::actAs(QStringLiteral("anna"), TB::User::allRights());
    // The formats last for the whole process while this runs before every test, so they are
    // registered only when there are none yet.
    if (TB::documentFormats.isEmpty()) {
        TB::Document::initTypeNames();
        TB::DocumentFormats::registerBuiltIn();
    }
    TB::settings.bankAccount = QStringLiteral("11111111-22222222-33333333");
    setCompanyAddress();
}

} // namespace EditorFixture

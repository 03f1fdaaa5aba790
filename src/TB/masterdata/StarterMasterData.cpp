#include "TB/masterdata/StarterMasterData.h"

#include "TB/foundation/Currency.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/Statement.h"
#include "TB/masterdata/Country.h"
#include "TB/masterdata/GroupType.h"
#include "TB/masterdata/PaymentMethod.h"
#include "TB/masterdata/Vat.h"

#include <QSqlError>

namespace TB {

namespace {
const QString starterUser = QStringLiteral("default");

// The 2019 Hungarian layouts: whole forints, and for cash the 5 forint rounding.
constexpr int invoiceFormat = 1005;
constexpr int cashInvoiceFormat = 1006;

struct Rate
{
    const char* name;
    double percentage;
    int exemption;
};

// The rates in force, then one 0 % rate per exemption code (1000-1005) and per case outside
// the scope of the VAT act (2001-2006); the codes are those the invoice data reports.
const Rate rates[] = {
    {"27%", 27, 0},
    {"18%", 18, 0},
    {"5%", 5, 0},
    {"AAM - alanyi adómentes", 0, 1000},
    {"TAM - tárgyi adómentes", 0, 1001},
    {"KBAET - Közösségen belüli adómentes értékesítés", 0, 1002},
    {"KBAUK - új közlekedési eszköz, Közösségen belül", 0, 1003},
    {"EAM - termékexport harmadik országba", 0, 1004},
    {"NAM - egyéb nemzetközi ügylet, adómentes", 0, 1005},
    {"ATK - áfa tárgyi hatályán kívül", 0, 2001},
    {"EUFAD37 - fordított adózás másik tagállamban", 0, 2003},
    {"EUFADE - fordított adózás más tagállamban, egyéb", 0, 2004},
    {"EUE - másik tagállamban teljesített ügylet", 0, 2005},
    {"HO - harmadik országban teljesített ügylet", 0, 2006},
};

// The forint first (the company's default), then what Hungarian small businesses invoice in
// most; the symbols are the codes, which every database's character set holds.
const char* const currencies[][2] = {{"Ft", "HUF"},  {"EUR", "EUR"}, {"USD", "USD"}, {"GBP", "GBP"},
                                     {"CHF", "CHF"}, {"CZK", "CZK"}, {"PLN", "PLN"}, {"RON", "RON"}};
} // namespace

bool addStarterMasterData(const QSqlDatabase& db, Settings& company, QString& error)
{
    error.clear();
    DBConnection::Transaction transaction(db);
    if (!transaction.isActive()) {
        error = Statement::describe(db.lastError());
        return false;
    }
    Currency forint;
    for (const auto& entry : currencies) {
        Currency currency(-1, QString::fromLatin1(entry[0]), QString::fromLatin1(entry[1]));
        if (!currency.saveToDB(db, starterUser, error))
            return false;
        if (forint.getId() < 0)
            forint = currency;
    }
    Country hungary(-1, QStringLiteral("Magyarország"), QStringLiteral("HU"));
    if (!hungary.saveToDB(db, starterUser, error))
        return false;
    for (const Rate& rate : rates) {
        Vat vat(-1, QString::fromUtf8(rate.name), rate.exemption, rate.percentage);
        if (!vat.saveToDB(db, starterUser, error))
            return false;
    }
    PaymentMethod transfer(-1, QStringLiteral("Átutalás"), 8, invoiceFormat);
    PaymentMethod cash(-1, QStringLiteral("Készpénz"), 0, cashInvoiceFormat);
    PaymentMethod card(-1, QStringLiteral("Bankkártya"), 0, invoiceFormat);
    for (PaymentMethod* method : {&transfer, &cash, &card})
        if (!method->saveToDB(db, starterUser, error))
            return false;

    // An item needs a group and a group type: a first one is ready for it.
    Group general(-1, QStringLiteral("Általános"), QStringLiteral("Az általános cikkcsoport"), 0);
    if (!general.saveToDB(db, starterUser, error))
        return false;
    GroupType generalType(-1, QStringLiteral("Általános"), general.getId(), QStringLiteral("Az általános cikktípus"));
    if (!generalType.saveToDB(db, starterUser, error))
        return false;

    company.defaultCurrency = forint;
    company.setCountry(hungary.getName());
    company.setCountryCode(hungary.code());
    company.defaultPaymentMethod = transfer.getName();
    company.defaultPaymentDeadline = transfer.deadlineDays();
    if (company.copies < 1)
        company.copies = 1;
    if (!company.saveStartingValues(db, starterUser, error))
        return false;
    if (!transaction.commit()) {
        error = Statement::describe(db.lastError());
        return false;
    }
    return true;
}

bool setUpNewDatabase(QSqlDatabase& db, QString& error)
{
    Settings company;
    return company.loadFromDB(db, error) && addStarterMasterData(db, company, error);
}

} // namespace TB

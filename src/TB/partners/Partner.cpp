/*
 * Maps a partner to its row in TPARTNEREK and adds the copying, loading and checking that go with
 * it. table() describes the columns once, and loadFromDB and references() build on that
 * description. The pointer overloads of save and delete test the connection and pass on to the
 * StoredRecord versions. A load works on a copy: the row is read into it, completeCurrency fills
 * in the default currency, and only then is the partner itself replaced.
 */
#include "TB/partners/Partner.h"

#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Statement.h"

#include <QCoreApplication>

namespace TB {

namespace {
QString noDatabase() { return QCoreApplication::translate("Partner", "There is no database connection."); }
}

// The id -1 stands until a load or a save gives the partner another one.
Partner::Partner() : KM::TAbstractID<int, QString>(-1)
{
    setCountry(QStringLiteral("Magyarország"));
    // Set without chooseCountryCode, so countryChosen stays false and references() attaches no
    // message to this default.
    setCountryCode(QStringLiteral("HU"));
}

// Bases and fields are listed by hand, and one left out would silently get its default value in
// the copy. A new field has to be added both here and in operator=, since loadFromDB uses the two
// in turn and would lose it.
Partner::Partner(const Partner& other)
    : KM::TAbstractID<int, QString>(other), KM::EntityWithAddress(other), StoredRecord<Partner>(other), type(other.type),
      phone(other.phone), fax(other.fax), email(other.email), taxNumber(other.taxNumber), bankAccount(other.bankAccount),
      cardNumber(other.cardNumber), discount(other.discount), defaultCurrency(other.defaultCurrency),
      paymentDeadline(other.paymentDeadline), copies(other.copies), notifications(other.notifications),
      electronicDataService(other.electronicDataService), countryChosen(other.countryChosen)
{
}

// Has to cover the same three bases and the same fields as the copy constructor.
Partner& Partner::operator=(const Partner& other)
{
    if (this == &other)
        return *this;
    KM::TAbstractID<int, QString>::operator=(other);
    KM::EntityWithAddress::operator=(other);
    StoredRecord<Partner>::operator=(other);
    type = other.type;
    phone = other.phone;
    fax = other.fax;
    email = other.email;
    taxNumber = other.taxNumber;
    bankAccount = other.bankAccount;
    cardNumber = other.cardNumber;
    discount = other.discount;
    defaultCurrency = other.defaultCurrency;
    paymentDeadline = other.paymentDeadline;
    copies = other.copies;
    notifications = other.notifications;
    electronicDataService = other.electronicDataService;
    countryChosen = other.countryChosen;
    return *this;
}

Partner::~Partner() = default;

const SqlTable<Partner>& Partner::table()
{
    using P = Partner;
    // Built on the first call and shared by all partners afterwards, so it holds accessors and no
    // partner's data. The two FDEFVALUTA lambdas can reach the private defaultCurrency because
    // they stand inside a member function. Reading a stored 3 gives a currency with id 3 and empty
    // texts, which completeCurrency fills in later.
    static const auto table =
        SqlTable<Partner>(QStringLiteral("TPARTNEREK"))
            .generatedKey(QStringLiteral("FAZONOSITO"), &P::getId, &P::setId)
            .column(QStringLiteral("FNEV"), &P::getName, &P::setName)
            .column(QStringLiteral("FTIPUS"), &P::getType, &P::setType)
            .column(QStringLiteral("FORSZAG"), &P::getCountry, &P::setCountry)
            .column(QStringLiteral("FORSZAGKOD"), &P::getCountryCode, &P::setCountryCode)
            .column(QStringLiteral("FIRSZ"), &P::getPostalCode, &P::setPostalCode)
            .column(QStringLiteral("FTELEPULES"), &P::getCity, &P::setCity)
            .column(QStringLiteral("FTELEFON"), &P::getPhone, &P::setPhone)
            .column(QStringLiteral("FFAX"), &P::getFax, &P::setFax)
            .column(QStringLiteral("FEMAIL"), &P::getEmail, &P::setEmail)
            .column(QStringLiteral("FBANKSZLA"), &P::getBankAccount, &P::setBankAccount)
            .column(QStringLiteral("FADOSZAM"), &P::getTaxNumber, &P::setTaxNumber)
            .column(QStringLiteral("FKARTYASZAM"), &P::getCardNumber, &P::setCardNumber)
            .column(QStringLiteral("FKEDVEZMENY"), &P::getDiscount, &P::setDiscount)
            // A partner without a default currency holds -1; an empty column reads as none.
            .column(
                QStringLiteral("FDEFVALUTA"), [](const P& p) { return QVariant(p.defaultCurrency.getId()); },
                [](P& p, const QVariant& v) { p.defaultCurrency = Currency(v.isNull() ? -1 : v.toInt(), QString(), QString()); })
            .column(QStringLiteral("FDEFFIZHAT"), &P::getPaymentDeadline, &P::setPaymentDeadline)
            .column(QStringLiteral("FDEFSZLAPELD"), &P::getCopies, &P::setCopies)
            .column(QStringLiteral("FKOZTER_NEV"), &P::getPublicPlaceName, &P::setPublicPlaceName)
            .column(QStringLiteral("FKOZTER_JELLEG"), &P::getPublicPlaceType, &P::setPublicPlaceType)
            .column(QStringLiteral("FHAZSZAM"), &P::getHouseNumber, &P::setHouseNumber)
            .column(QStringLiteral("FKERULET"), &P::getDistrict, &P::setDistrict)
            .column(QStringLiteral("FEPULET"), &P::getBuilding, &P::setBuilding)
            .column(QStringLiteral("FLEPCSOHAZ"), &P::getStaircase, &P::setStaircase)
            .column(QStringLiteral("FSZINT"), &P::getFloor, &P::setFloor)
            .column(QStringLiteral("FAJTO"), &P::getDoor, &P::setDoor)
            .column(QStringLiteral("FERTESITESEK"), &P::getNotifications, &P::setNotifications)
            .flag(QStringLiteral("FELEKTRONIKUSADATSZOLG"), &P::isElectronicDataService, &P::setElectronicDataService)
            .widths({{"FNEV", 200, QT_TRANSLATE_NOOP("Basic", "Name")},
                     {"FORSZAG", 100, QT_TRANSLATE_NOOP("Basic", "Country")},
                     {"FORSZAGKOD", 10},
                     {"FIRSZ", 20, QT_TRANSLATE_NOOP("Basic", "Area code")},
                     {"FTELEPULES", 100, QT_TRANSLATE_NOOP("Basic", "Town")},
                     {"FTELEFON", 100, QT_TRANSLATE_NOOP("Basic", "Telephon")},
                     {"FFAX", 100, QT_TRANSLATE_NOOP("Basic", "Fax")},
                     {"FEMAIL", 100, QT_TRANSLATE_NOOP("Basic", "E-mail")},
                     {"FBANKSZLA", 100, QT_TRANSLATE_NOOP("Basic", "Bank account")},
                     {"FADOSZAM", 100, QT_TRANSLATE_NOOP("Basic", "Tax invoice")},
                     {"FKARTYASZAM", 100, QT_TRANSLATE_NOOP("Basic", "Card number")},
                     {"FKOZTER_NEV", 200, QT_TRANSLATE_NOOP("Basic", "Public place name")},
                     {"FKOZTER_JELLEG", 100, QT_TRANSLATE_NOOP("Basic", "Public place type")},
                     {"FHAZSZAM", 100, QT_TRANSLATE_NOOP("Basic", "Street number")},
                     {"FKERULET", 100, QT_TRANSLATE_NOOP("Basic", "District")},
                     {"FEPULET", 100, QT_TRANSLATE_NOOP("Basic", "Building")},
                     {"FLEPCSOHAZ", 100, QT_TRANSLATE_NOOP("Basic", "Stairway")},
                     {"FSZINT", 100, QT_TRANSLATE_NOOP("Basic", "Floor")},
                     {"FAJTO", 100, QT_TRANSLATE_NOOP("Basic", "Door")}})
            // The editor takes 100 characters in every text field: more than the area code's
            // column holds (OK refuses a longer one), less than the name's and the public place's.
            .editorWidths({{"FNEV", 100}, {"FIRSZ", 100}, {"FKOZTER_NEV", 100}})
            .versioned()
            // Names repeat; the id keeps the order of equal names the same on every database.
            .orderedBy(QStringLiteral("FNEV,FAZONOSITO"));
    return table;
}

void Partner::completeCurrency(const QList<Currency>& currencies)
{
    for (const Currency& currency : currencies) {
        // Only the id is compared, as a currency read from the row has nothing else yet. The whole
        // entry is then taken over, and the first match ends the search.
        if (currency.getId() == defaultCurrency.getId()) {
            defaultCurrency = currency;
            return;
        }
    }
}

// Builds the list anew on each call from the present values, so it has to be called after the last
// change to the partner.
References Partner::references() const
{
    // These two texts serve the messages only; the check itself uses the currency id and the
    // country code. Each falls back to the other known text, so that the message does not quote a
    // blank where a name or code exists.
    const QString currency = defaultCurrency.code().isEmpty() ? defaultCurrency.getName() : defaultCurrency.code();
    const QString country = getCountry().trimmed().isEmpty() ? getCountryCode() : getCountry();
    // The two-argument arg() replaces %1 and %2 in one pass, so a percent sign in a name is not
    // taken for a placeholder. The braces at the end of each entry name the partner's own row and
    // the column that holds the reference.
    return References()
        .require(References::currency, defaultCurrency.getId(),
                 QCoreApplication::translate("Partner", "The currency \"%1\" chosen as the default of the partner \"%2\" was "
                                                        "deleted on another workstation, so the partner was not saved. Choose "
                                                        "another default currency.")
                     .arg(currency, getName()),
                 {table().name(), table().keyName(), getId(), QStringLiteral("FDEFVALUTA")})
        .require(References::country, getCountryCode(),
                 countryChosen ? QCoreApplication::translate("Partner", "The country \"%1\" of the partner \"%2\" was deleted "
                                                                        "on another workstation, so the partner was not saved. "
                                                                        "Choose another country.")
                                     .arg(country, getName())
                               : QString(),
                 {table().name(), table().keyName(), getId(), QStringLiteral("FORSZAGKOD")});
}

bool Partner::saveToDB(QSqlDatabase* db, const QString& userId, QString& errorText)
{
    if (!db) {
        errorText = noDatabase();
        return false;
    }
    return saveToDB(*db, userId, errorText);
}

bool Partner::deleteFromDB(QSqlDatabase* db, QString& errorText) const
{
    // The text set here sets this failure apart from a row that was already gone, which also
    // returns false but leaves the text empty.
    if (!db) {
        errorText = noDatabase();
        return false;
    }
    return deleteFromDB(*db, errorText);
}

// The id arrives as text: "12" is looked up as key 12, while "abc" never reaches the table and is
// reported as not found.
bool Partner::loadFromDB(QSqlDatabase* db, const QString& id, QString& errorText)
{
    errorText.clear();
    if (!db) {
        errorText = noDatabase();
        return false;
    }
    // Read before the partner, so a failure here returns while nothing has been changed.
    QList<Currency> currencies;
    if (!Currency::table().loadAll(*db, currencies, errorText))
        return false;
    bool isNumber = false;
    const int key = id.toInt(&isNumber);
    // Every later step works on this copy, which is what keeps the partner unchanged when the load
    // fails. Starting from *this also carries over whatever the table does not describe.
    Partner loaded(*this);
    loaded.setId(isNumber ? key : 0);
    // The number test comes first and short-circuits, so the row is not queried for a text that is
    // no number.
    if (!isNumber || !table().load(*db, loaded, errorText)) {
        // An empty text means that no database error occurred and the row was simply not there; a
        // real error text is passed on as it is.
        if (errorText.isEmpty())
            errorText = QCoreApplication::translate("QObject", "partner with id #%1 not found").arg(id);
        return false;
    }
    // Must come before the assignment below, otherwise the partner would hold a default currency
    // with an id but no code or name.
    loaded.completeCurrency(currencies);
    *this = loaded;
    return true;
}

// Returns at the first exact match. The query sets no order, so when several partners share the
// number, the database decides whose name is given.
bool Partner::taxNumberExists(const QString& taxNumber, QString* name)
{
    Statement select(mainDatabase(), QStringLiteral("SELECT FNEV, FADOSZAM FROM TPARTNEREK WHERE FADOSZAM = :ADOSZAM"));
    select.bind(QStringLiteral(":ADOSZAM"), taxNumber);
    // Stays local: a query that fails gives false, just like a number that is not stored, and
    // leaves name untouched.
    QString errorText;
    if (!select.exec(errorText))
        return false;
    // Some databases compare without case or trailing blanks; the tax number must match exactly.
    while (select.next()) {
        // A search for "ab1" may also return a row with "AB1"; it is skipped and the search goes
        // on, as an exact match may follow.
        if (select.value(1).toString() != taxNumber)
            continue;
        if (name)
            *name = select.value(0).toString();
        return true;
    }
    return false;
}

} // namespace TB

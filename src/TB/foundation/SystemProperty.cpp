/*
 * Keeps the program's settings as typed values under text keys, one table row for each. The
 * catalogue lists the known keys with their descriptions, types and default values. On a save,
 * toColumns() splits a value into a text and a number column; on a load, fromColumns() picks the
 * column that the type calls for and rebuilds the value. Both are wired into the table description
 * that loading, saving and deleting share, so the two conversions must stay in step.
 * SystemPropertyList applies them to a whole list and reports failures to the user.
 */
#include "TB/foundation/SystemProperty.h"

#include "TB/foundation/MessageService.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimeZone>

namespace TB {

// Each string is the key under which a setting's row is stored (column FKOD). Changing one would
// leave the rows of existing databases under the former key, where the program no longer finds
// them.
const QString VENDOR_BANK_NAME = QStringLiteral("VENDOR_BANK_NAME");
const QString PASSWORD_ALGORITHM = QStringLiteral("PASSWORD_ALGORITHM");
const QString PASSWORD_HASH_ENCODER = QStringLiteral("PASSWORD_HASH_ENCODER");
const QString PASSWORD_MAX_ENCODED_LENGTH = QStringLiteral("PASSWORD_MAX_ENCODED_LENGTH");
const QString PASSWORD_USE_SALT = QStringLiteral("PASSWORD_USE_SALT");
const QString PASSWORD_MERGE_FUNCTION = QStringLiteral("PASSWORD_MERGE_FUNCTION");
const QString TAX_POLICY = QStringLiteral("TAX_POLICY");
const QString CASH_ACCOUNTING = QStringLiteral("CASH_ACCOUNTING");
const QString INDIVIDUAL_VAT_EXEMPTON = QStringLiteral("INDIVIDUAL_VAT_EXEMPTON");
const QString DOCUMENT_INVOICE_PREFIX = QStringLiteral("DOCUMENT_INVOICE_PREFIX");
const QString DOCUMENT_DELIVERYNOTE_PREFIX = QStringLiteral("DOCUMENT_DELIVERYNOTE_PREFIX");
const QString DOCUMENT_INVOICE_PATTERN_PREFIX = QStringLiteral("DOCUMENT_INVOICE_PATTERN_PREFIX");
const QString DOCUMENT_INVOICE_PROFORMA_PREFIX = QStringLiteral("DOCUMENT_INVOICE_PROFORMA_PREFIX");
const QString DOCUMENT_PREPAYMENT_REQUEST_PREFIX = QStringLiteral("DOCUMENT_PREPAYMENT_REQUEST_PREFIX");
const QString DOCUMENT_NUMBER_LEADING_ZEROS = QStringLiteral("DOCUMENT_NUMBER_LEADING_ZEROS");
const QString DOCUMENT_AUTO_SAVE_ENABLED = QStringLiteral("DOCUMENT_AUTO_SAVE_ENABLED");
const QString TRACK_PRICES = QStringLiteral("TRACK_PRICES");
const QString SMTP_ENABLE_AUTO_SENDING = QStringLiteral("SMTP_ENABLE_AUTO_SENDING");
const QString SMTP_SERVER = QStringLiteral("SMTP_SERVER");
const QString SMTP_PORT = QStringLiteral("SMTP_PORT");
const QString SMTP_CONNECTION_TYPE = QStringLiteral("SMTP_CONNECTION_TYPE");
const QString SMTP_USERNAME = QStringLiteral("SMTP_USERNAME");
const QString SMTP_PASWORD = QStringLiteral("SMTP_PASWORD");
const QString SMTP_MAIL_COPY = QStringLiteral("SMTP_MAIL_COPY");
const QString NAV_ONLINE_INVOICE_TECHNICAL_USER = QStringLiteral("NAV_ONLINE_INVOICE_TECHNICAL_USER");
const QString NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER = QStringLiteral("NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER");
const QString NAV_ONLINE_INVOICE_XML_SIGNING_KEY = QStringLiteral("NAV_ONLINE_INVOICE_XML_SIGNING_KEY");
const QString NAV_ONLINE_INVOICE_XML_EXCHANGE_KEY = QStringLiteral("NAV_ONLINE_INVOICE_XML_EXCHANGE_KEY");
// Tells which service the first set of credentials, the keys without a number, belongs to; the
// keys ending in _2 hold the set of the other service.
const QString NAV_ONLINE_INVOICE_CREDENTIALS_SERVICE = QStringLiteral("NAV_ONLINE_INVOICE_CREDENTIALS_SERVICE");
const QString NAV_ONLINE_INVOICE_TECHNICAL_USER_2 = QStringLiteral("NAV_ONLINE_INVOICE_TECHNICAL_USER_2");
const QString NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER_2 = QStringLiteral("NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER_2");
const QString NAV_ONLINE_INVOICE_XML_SIGNING_KEY_2 = QStringLiteral("NAV_ONLINE_INVOICE_XML_SIGNING_KEY_2");
const QString NAV_ONLINE_INVOICE_XML_EXCHANGE_KEY_2 = QStringLiteral("NAV_ONLINE_INVOICE_XML_EXCHANGE_KEY_2");
const QString NAV_ONLINE_INVOICE_TEST_MODE = QStringLiteral("NAV_ONLINE_INVOICE_TEST_MODE");
const QString NAV_ONLINE_INVOICE_PRODUCTION_URL = QStringLiteral("NAV_ONLINE_INVOICE_PRODUCTION_URL");
const QString NAV_ONLINE_INVOICE_TEST_URL = QStringLiteral("NAV_ONLINE_INVOICE_TEST_URL");
const QString NAV_ONLINE_INVOICE_SOFTWARE_DEV_NAME = QStringLiteral("NAV_ONLINE_INVOICE_SOFTWARE_DEV_NAME");
const QString NAV_ONLINE_INVOICE_SOFTWARE_DEV_CONTACT = QStringLiteral("NAV_ONLINE_INVOICE_SOFTWARE_DEV_CONTACT");
const QString NAV_ONLINE_INVOICE_SOFTWARE_DEV_TAX_NUMBER = QStringLiteral("NAV_ONLINE_INVOICE_SOFTWARE_DEV_TAX_NUMBER");
const QString SECRETS_KEY = QStringLiteral("SECRETS_KEY");

// The list is built on the first call and shared by reference afterwards. It copies the key
// constants above, so it must not be called while another source file initialises its static
// objects, when those constants may not be set yet.
const QList<SystemProperty>& systemPropertyCatalogue()
{
    using P = SystemProperty;
    // Each entry gives key, description, type and default value. The type decides which column a
    // stored value is read back from, so it must suit the value beside it. On/off settings are not
    // uniform: TRACK_PRICES is a Boolean, CASH_ACCOUNTING an Integer 0 and
    // DOCUMENT_AUTO_SAVE_ENABLED the Text "false".
    static const QList<SystemProperty> catalogue = {
        P(VENDOR_BANK_NAME, QStringLiteral("Name of the company's bank"), P::Text, QString()),
        P(PASSWORD_ALGORITHM, QStringLiteral("Password algorithm"), P::Integer, 6),
        P(PASSWORD_HASH_ENCODER, QStringLiteral("Password HASH encoder"), P::Text, QStringLiteral("BASE64")),
        P(PASSWORD_MAX_ENCODED_LENGTH, QStringLiteral("Maximum lenght of encoded password"), P::Integer, 40),
        // New databases salt their password hashes; a database that holds the setting keeps it.
        P(PASSWORD_USE_SALT, QStringLiteral("Use 'Salt' for password encoding"), P::Integer, 1),
        P(PASSWORD_MERGE_FUNCTION, QStringLiteral("Password merge function"), P::Text, QStringLiteral("MSG_DIGEST")),
        P(TAX_POLICY, QStringLiteral("TAX Policy"), P::Text, QStringLiteral("DEFAULT")),
        P(CASH_ACCOUNTING, QStringLiteral("Cash Accounting"), P::Integer, 0),
        P(INDIVIDUAL_VAT_EXEMPTON, QStringLiteral("Individual VAT Exemption"), P::Integer, 0),
        P(DOCUMENT_INVOICE_PREFIX, QStringLiteral("Invoice number prefix"), P::Text, QString()),
        P(DOCUMENT_DELIVERYNOTE_PREFIX, QStringLiteral("Delivery note id prefix"), P::Text, QStringLiteral("SL")),
        P(DOCUMENT_INVOICE_PATTERN_PREFIX, QStringLiteral("Invoice pattern id prefix"), P::Text, QStringLiteral("MT")),
        P(DOCUMENT_INVOICE_PROFORMA_PREFIX, QStringLiteral("Proforma invoice id prefix"), P::Text, QStringLiteral("PF")),
        P(DOCUMENT_PREPAYMENT_REQUEST_PREFIX, QStringLiteral("Prepayment request id prefix"), P::Text, QStringLiteral("DB")),
        P(DOCUMENT_NUMBER_LEADING_ZEROS, QStringLiteral("Leading zeros in document numbers"), P::Integer, 4),
        P(DOCUMENT_AUTO_SAVE_ENABLED, QStringLiteral("Save documents to PDF automatically"), P::Text, QStringLiteral("false")),
        P(TRACK_PRICES, QStringLiteral("Track prices"), P::Boolean, false),
        P(SMTP_ENABLE_AUTO_SENDING, QStringLiteral("Enable automatic e-mail sending"), P::Integer, 0),
        P(SMTP_SERVER, QStringLiteral("IP or FQDN of the SMTP server"), P::Text, QStringLiteral("localhost")),
        P(SMTP_PORT, QStringLiteral("Port number of the SMTP server"), P::Integer, 587),
        P(SMTP_CONNECTION_TYPE, QStringLiteral("SMTP Connection Type"), P::Integer, 2),
        P(SMTP_USERNAME, QStringLiteral("SMTP Username"), P::Text, QString()),
        P(SMTP_PASWORD, QStringLiteral("Password of SMTP user"), P::Text, QString()),
        P(SMTP_MAIL_COPY, QStringLiteral("Copy mails to an address, too."), P::Text, QString()),
        P(NAV_ONLINE_INVOICE_TECHNICAL_USER, QStringLiteral("Technical user"), P::Text, QString()),
        P(NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER, QStringLiteral("Password of Technical user"), P::Text, QString()),
        P(NAV_ONLINE_INVOICE_XML_SIGNING_KEY, QStringLiteral("XML Signing key"), P::Text, QString()),
        P(NAV_ONLINE_INVOICE_XML_EXCHANGE_KEY, QStringLiteral("XML Exchange key"), P::Text, QString()),
        // Written by the schema step for a database that held a set in test mode; new ones start so.
        P(NAV_ONLINE_INVOICE_CREDENTIALS_SERVICE, QStringLiteral("Service of the first technical user"), P::Text,
          QStringLiteral("PRODUCTION")),
        P(NAV_ONLINE_INVOICE_TECHNICAL_USER_2, QStringLiteral("Technical user of the other service"), P::Text, QString()),
        P(NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER_2, QStringLiteral("Password of the other service's technical user"), P::Text,
          QString()),
        P(NAV_ONLINE_INVOICE_XML_SIGNING_KEY_2, QStringLiteral("XML Signing key of the other service"), P::Text, QString()),
        P(NAV_ONLINE_INVOICE_XML_EXCHANGE_KEY_2, QStringLiteral("XML Exchange key of the other service"), P::Text, QString()),
        // A new database reports to the test service until an administrator switches it over.
        P(NAV_ONLINE_INVOICE_TEST_MODE, QStringLiteral("NAV Online Invoice test mode"), P::Boolean, true),
        P(NAV_ONLINE_INVOICE_PRODUCTION_URL, QStringLiteral("NAV Online Invoice production endpoint"), P::Text,
          QStringLiteral("https://api.onlineszamla.nav.gov.hu/")),
        P(NAV_ONLINE_INVOICE_TEST_URL, QStringLiteral("NAV Online Invoice test endpoint"), P::Text,
          QStringLiteral("https://api-test.onlineszamla.nav.gov.hu/")),
        // No developer is built into the program: the installer names one.
        P(NAV_ONLINE_INVOICE_SOFTWARE_DEV_NAME, QStringLiteral("Software developer's name"), P::Text,
          QStringLiteral("Not configured")),
        P(NAV_ONLINE_INVOICE_SOFTWARE_DEV_CONTACT, QStringLiteral("Software developer's contact"), P::Text,
          QStringLiteral("not-configured@example.invalid")),
        P(NAV_ONLINE_INVOICE_SOFTWARE_DEV_TAX_NUMBER, QStringLiteral("Software developer's tax number"), P::Text, QString()),
        // Empty until the first secret is stored: then the fingerprint of the key it is under.
        P(SECRETS_KEY, QStringLiteral("Key of the stored secrets"), P::Text, QString()),
    };
    return catalogue;
}

// The base class keeps the key as the id and the description as the name; table() stores them in
// FKOD and FNEV.
SystemProperty::SystemProperty(const QString& key, const QString& description, int type, const QVariant& value)
    : KM::TAbstractID<QString, QString>(key, description), type(type), value(value)
{
}

// saveToDB() writes from such a copy, so the key and description must come along with the type and
// value.
SystemProperty::SystemProperty(const SystemProperty& other)
    : KM::TAbstractID<QString, QString>(other), type(other.type), value(other.value)
{
}

SystemProperty& SystemProperty::operator=(const SystemProperty& other)
{
    if (this != &other) {
        type = other.type;
        value = other.value;
    }
    return *this;
}

// Splits a value for the two columns. The text is filled for every type and the number only for
// those that have one: Integer 587 gives "587" and 587, Boolean true gives "true" and 1, Text
// "BASE64" gives "BASE64" and 0.
void SystemProperty::toColumns(int type, const QVariant& value, QString& text, double& number)
{
    text = value.toString();
    // Text and unknown types keep this 0, so the number column never receives an undefined value.
    number = 0;
    switch (type) {
    case Integer:
    case Real:
        number = value.toDouble();
        break;
    case Date:
        // Stores the start of the day in local time, as seconds since 1970 in UTC. One hour ahead
        // of UTC, 2 January 1970 becomes 86400 - 3600 = 82800. fromColumns() converts back in
        // local time too, so the date returns unchanged while the time zone is the same.
        number = double(value.toDate().startOfDay().toSecsSinceEpoch());
        break;
    case Time:
        // Whole seconds since midnight; the division drops the milliseconds, so 07:08:09.045
        // becomes 25689. An invalid time is stored as 0 and therefore comes back as midnight.
        number = value.toTime().isValid() ? value.toTime().msecsSinceStartOfDay() / 1000 : 0;
        break;
    case Boolean:
        number = value.toBool() ? 1 : 0;
        break;
    default:
        break;
    }
}

// The reverse of toColumns(): the type alone decides which column counts, and the other is
// ignored. For a Boolean, an edit to the text column alone changes nothing that is read here.
QVariant SystemProperty::fromColumns(int type, const QVariant& text, const QVariant& number)
{
    switch (type) {
    case Text:
        return text;
    case Integer:
        // A NULL in the number column converts to 0 here.
        return number.toInt();
    case Real:
        return number;
    case Date:
        return QDateTime::fromSecsSinceEpoch(qint64(number.toUInt())).date();
    case Time:
        // No property of the catalogue has this type: kept as seconds since midnight.
        return QTime(0, 0).addSecs(number.toInt());
    case Boolean:
        // Any number other than 0 counts as true, though toColumns() writes only 1 or 0.
        return number.toDouble() != 0;
    default:
        // An unknown type yields an unsigned 0, which is a valid QVariant, so the caller cannot
        // tell it from a stored value by isValid().
        return QVariant(0u);
    }
}

const SqlTable<SystemProperty>& SystemProperty::table()
{
    using P = SystemProperty;
    // Makes the function that reads one of the two value columns from a property: true selects the
    // number, false the text. The inner lambda copies the flag, because the static table keeps
    // using it after this call has returned. Each column runs the whole conversion and takes its
    // half of the result.
    const auto columnValue = [](bool number) {
        return [number](const P& p) {
            QString text;
            double value = 0;
            toColumns(p.type, p.value, text, value);
            return number ? QVariant(value) : QVariant(text);
        };
    };
    // The order of the columns matters: afterLoad reads FSZOVEG and FSZAM by position, as 3 and 4,
    // after FKOD 0, FNEV 1 and FTIPUS 2. A column inserted before them would shift those numbers.
    // The two value columns have no setter, since the value can be rebuilt only once the type and
    // both columns are known.
    static const auto table =
        SqlTable<P>(QStringLiteral("TRENDSZERTULAJDONSAGOK"))
            .givenKey(QStringLiteral("FKOD"), &P::getId, &P::setId)
            .column(QStringLiteral("FNEV"), &P::getName, &P::setName)
            .column(QStringLiteral("FTIPUS"), &P::type)
            .column(QStringLiteral("FSZOVEG"), columnValue(false), nullptr)
            .column(QStringLiteral("FSZAM"), columnValue(true), nullptr)
            .afterLoad([](P& p, const QSqlQuery& row) { p.value = fromColumns(p.type, row.value(3), row.value(4)); })
            .orderedBy(QStringLiteral("FNEV"));
    return table;
}

// Reads the text column as it is stored, without building properties or looking at the type, so a
// Boolean arrives as "true" or "false". The caller's keep function picks the rows.
bool SystemProperty::readStoredTexts(const QSqlDatabase& db,
                                     const std::function<bool(const QString& key, const QString& text)>& keep,
                                     QHash<QString, QString>& stored, QString& error)
{
    Statement all(db, QStringLiteral("SELECT FKOD, FSZOVEG FROM TRENDSZERTULAJDONSAGOK"));
    // When the query cannot run, stored is left as the caller gave it.
    if (!all.exec(error))
        return false;
    while (all.next())
        if (keep(all.value(0).toString(), all.value(1).toString()))
            stored.insert(all.value(0).toString(), all.value(1).toString());
    return true;
}

bool SystemProperty::saveToDB(QSqlDatabase& db, QString& errorText) const
{
    // This method is const, while save() needs a record it may write to; what it sets on the copy
    // is dropped. The table is called directly, without the runRetriedWrite() that StoredRecord
    // puts around its saves.
    SystemProperty copy(*this);
    return table().save(db, copy, QString(), errorText);
}

bool SystemProperty::deleteFromDB(QSqlDatabase& db, QString& errorText) const { return table().remove(db, *this, errorText); }

// Shows a failure to the user itself, so a caller only needs the result to decide how to go on.
bool SystemPropertyList::loadFromDB(QSqlDatabase& db)
{
    QString errorText;
    if (SystemProperty::table().loadAll(db, *this, errorText))
        return true;
    critical(QCoreApplication::translate("Basic", "Critical error"),
             QStringLiteral("SystemPropertyList.loadFromDB:\n") + errorText);
    return false;
}

// Stops at the first property that fails, with that one's error text. No transaction is opened
// here: of three properties with a failing second, the first has been written and the third is not
// tried. A caller that wants all or nothing must hold a transaction around the call and roll it
// back. An empty list succeeds.
bool SystemPropertyList::saveAll(QSqlDatabase& db, QString& errorText) const
{
    for (const SystemProperty& property : *this)
        if (!property.saveToDB(db, errorText))
            return false;
    return true;
}

// Does the same as saveAll() but shows the error itself. A caller that words its own message, or
// must roll back before any dialog appears, uses saveAll() instead.
bool SystemPropertyList::saveToDB(QSqlDatabase& db)
{
    QString errorText;
    if (saveAll(db, errorText))
        return true;
    critical(QCoreApplication::translate("Basic", "Critical error"),
             QStringLiteral("SystemPropertyList.saveToDB:\n") + errorText);
    return false;
}

} // namespace TB

#pragma once

#include "KM/TAbstractID.h"
#include "TB/foundation/AbstractList.h"
#include "TB/foundation/SqlTable.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>

namespace TB {

// One company-wide setting, a row of TRENDSZERTULAJDONSAGOK.
class SystemProperty : public KM::TAbstractID<QString, QString>
{
public:
    enum Type { Undefined = 0, Text = 1, Integer = 2, Real = 3, Date = 4, Time = 5, Boolean = 6 };

    SystemProperty() = default;
    SystemProperty(const QString& key, const QString& description, int type, const QVariant& value);
    SystemProperty(const SystemProperty& other);
    // Assignment carries the type and the value only; the key and description stay.
    SystemProperty& operator=(const SystemProperty& other);
    ~SystemProperty() override = default;

    int type = Undefined;
    QVariant value;

    bool saveToDB(QSqlDatabase& db, QString& errorText) const;
    bool deleteFromDB(QSqlDatabase& db, QString& errorText) const;

    // How a value is kept in the two value columns, and read back from them.
    static void toColumns(int type, const QVariant& value, QString& text, double& number);
    static QVariant fromColumns(int type, const QVariant& text, const QVariant& number);

    static const SqlTable<SystemProperty>& table();
    // The stored properties, key to stored text, of which keep says to.
    static bool readStoredTexts(const QSqlDatabase& db, const std::function<bool(const QString& key, const QString& text)>& keep,
                                QHash<QString, QString>& stored, QString& error);
};

class SystemPropertyList : public AbstractList<SystemProperty>
{
public:
    bool loadFromDB(QSqlDatabase& db);
    bool saveToDB(QSqlDatabase& db);
    // Saves every property without showing anything; the first failure ends it.
    bool saveAll(QSqlDatabase& db, QString& errorText) const;
};

// The keys of the catalogue.
extern const QString VENDOR_BANK_NAME;
extern const QString PASSWORD_ALGORITHM;
extern const QString PASSWORD_HASH_ENCODER;
extern const QString PASSWORD_MAX_ENCODED_LENGTH;
extern const QString PASSWORD_USE_SALT;
extern const QString PASSWORD_MERGE_FUNCTION;
extern const QString TAX_POLICY;
extern const QString CASH_ACCOUNTING;
extern const QString INDIVIDUAL_VAT_EXEMPTON;
extern const QString DOCUMENT_INVOICE_PREFIX;
extern const QString DOCUMENT_DELIVERYNOTE_PREFIX;
extern const QString DOCUMENT_INVOICE_PATTERN_PREFIX;
extern const QString DOCUMENT_INVOICE_PROFORMA_PREFIX;
extern const QString DOCUMENT_PREPAYMENT_REQUEST_PREFIX;
extern const QString DOCUMENT_NUMBER_LEADING_ZEROS;
extern const QString DOCUMENT_AUTO_SAVE_ENABLED;
extern const QString TRACK_PRICES;
extern const QString SMTP_ENABLE_AUTO_SENDING;
extern const QString SMTP_SERVER;
extern const QString SMTP_PORT;
extern const QString SMTP_CONNECTION_TYPE;
extern const QString SMTP_USERNAME;
extern const QString SMTP_PASWORD;
// The database's key of its stored secrets, as a DatabaseKeyRecord's text.
extern const QString SECRETS_KEY;
extern const QString SMTP_MAIL_COPY;
extern const QString NAV_ONLINE_INVOICE_TECHNICAL_USER;
extern const QString NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER;
extern const QString NAV_ONLINE_INVOICE_XML_SIGNING_KEY;
extern const QString NAV_ONLINE_INVOICE_XML_EXCHANGE_KEY;
// The tax authority's test and production services each have a technical user of their own. The
// four keys above hold the set of the service this one names ("TEST" or "PRODUCTION", the latter
// unless a database in test mode held a set when this came), the four ending in _2 the other's.
extern const QString NAV_ONLINE_INVOICE_CREDENTIALS_SERVICE;
extern const QString NAV_ONLINE_INVOICE_TECHNICAL_USER_2;
extern const QString NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER_2;
extern const QString NAV_ONLINE_INVOICE_XML_SIGNING_KEY_2;
extern const QString NAV_ONLINE_INVOICE_XML_EXCHANGE_KEY_2;
// How the installation reaches the tax authority: every workstation of the database agrees.
extern const QString NAV_ONLINE_INVOICE_TEST_MODE;
extern const QString NAV_ONLINE_INVOICE_PRODUCTION_URL;
extern const QString NAV_ONLINE_INVOICE_TEST_URL;
// The software block of every request names the developer of the installed program.
extern const QString NAV_ONLINE_INVOICE_SOFTWARE_DEV_NAME;
extern const QString NAV_ONLINE_INVOICE_SOFTWARE_DEV_CONTACT;
extern const QString NAV_ONLINE_INVOICE_SOFTWARE_DEV_TAX_NUMBER;

// The catalogue in the order its keys are added, with their defaults.
const QList<SystemProperty>& systemPropertyCatalogue();

} // namespace TB

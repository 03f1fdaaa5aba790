#include "TB/foundation/Settings.h"

#include "TB/foundation/AppGlobals.h"
#include "TB/foundation/CipherKeys.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QPixmap>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QtDebug>

namespace TB {

Settings settings(nullptr);

Settings::Settings(QSettings* ini) : iniSettings(ini), objectMutex(std::make_unique<QRecursiveMutex>())
{
}

Settings::Settings(const Settings& other)
    : KM::EntityWithAddress(), objectMutex(std::make_unique<QRecursiveMutex>())
{
    QMutexLocker lock(other.objectMutex.get());
    copyCompanyFrom(other);
    properties = other.properties;
}

Settings& Settings::operator=(const Settings& other)
{
    if (this == &other)
        return *this;
    Settings copy(other);
    QMutexLocker lock(objectMutex.get());
    copyCompanyFrom(copy);
    properties = copy.properties;
    return *this;
}

void Settings::copyCompanyFrom(const Settings& other)
{
    static_cast<KM::EntityWithAddress&>(*this) = other;
    iniSettings = other.iniSettings;
    companyName = other.companyName;
    phone = other.phone;
    fax = other.fax;
    email = other.email;
    bankAccount = other.bankAccount;
    currencyAccount1 = other.currencyAccount1;
    currencyAccount2 = other.currencyAccount2;
    currencyAccount3 = other.currencyAccount3;
    taxNumber = other.taxNumber;
    taxNumberEU = other.taxNumberEU;
    registrationId = other.registrationId;
    defaultStorageId = other.defaultStorageId;
    defaultCostCentreId = other.defaultCostCentreId;
    defaultPaymentDeadline = other.defaultPaymentDeadline;
    defaultPaymentMethod = other.defaultPaymentMethod;
    defaultInvoiceComment = other.defaultInvoiceComment;
    defaultCurrency = Currency(other.defaultCurrency);
    defaultRabat = other.defaultRabat;
    logo = other.logo;
    copies = other.copies;
    singleEntrepreneur = other.singleEntrepreneur;
}

QRecursiveMutex& Settings::iniMutex()
{
    static QRecursiveMutex mutex;
    return mutex;
}

// ---- workstation settings ----

QString Settings::getSettingsDir()
{
    qDebug() << "Settings::getSettingsDir";
    const QString path = QDir::homePath() + QStringLiteral("/.tallowbridge/");
    if (!QFileInfo::exists(path))
        QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QVariant Settings::iniValue(const QString& group, const QString& key, const QVariant& defaultValue) const
{
    QMutexLocker lock(&iniMutex());
    if (!iniSettings)
        return defaultValue;
    iniSettings->beginGroup(group);
    const QVariant value = iniSettings->value(key, defaultValue);
    iniSettings->endGroup();
    return value;
}

void Settings::setIniValue(const QString& group, const QString& key, const QVariant& value)
{
    QMutexLocker lock(&iniMutex());
    if (!iniSettings)
        return;
    iniSettings->beginGroup(group);
    iniSettings->setValue(key, value);
    iniSettings->endGroup();
}

static bool pathExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

QString Settings::getDocumentAutoSaveDir() const
{
    QString fallback;
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation)) {
        if (QFileInfo::exists(folder)) {
            fallback = folder + QLatin1Char('/');
            break;
        }
    }
    const QString value = iniValue(QStringLiteral("Document"), QStringLiteral("autosave_dir"), fallback).toString();
    return pathExists(value) ? value : fallback;
}

void Settings::setDocumentAutoSaveDir(const QString& folder)
{
    if (pathExists(folder))
        setIniValue(QStringLiteral("Document"), QStringLiteral("autosave_dir"), folder);
}

bool Settings::isDocumentEditorTableViewEditable() const
{
    return iniValue(QStringLiteral("DocumentEditorDlg"), QStringLiteral("DocumentEditorTableViewEditable"), false).toBool();
}

void Settings::setDocumentEditorTableViewEditable(bool editable)
{
    setIniValue(QStringLiteral("DocumentEditorDlg"), QStringLiteral("DocumentEditorTableViewEditable"), editable);
}

QString Settings::getMailTemplateDir() const
{
    const QString fallback = sharedDataDir + QStringLiteral("templates/mail/");
    const QString value = iniValue(QStringLiteral("Mail"), QStringLiteral("template_dir"), fallback).toString();
    return pathExists(value) ? value : fallback;
}

void Settings::setMailTemplateDir(const QString& folder)
{
    if (pathExists(folder))
        setIniValue(QStringLiteral("Mail"), QStringLiteral("template_dir"), folder);
}

QString Settings::getExportColumns(const QString& panelName) const
{
    return iniValue(QStringLiteral("Export Columns"), panelName, QString()).toString();
}

void Settings::setExportColumns(const QString& panelName, const QString& value)
{
    setIniValue(QStringLiteral("Export Columns"), panelName, value);
}

bool Settings::isLoggingAllowed() const
{
    return iniValue(QStringLiteral("Logging"), QStringLiteral("allow"), false).toBool();
}

void Settings::setLoggingAllowed(const bool& allowed)
{
    setIniValue(QStringLiteral("Logging"), QStringLiteral("allow"), allowed);
}

QString Settings::getTaxpayerId(const QString& taxNumber)
{
    const QStringList parts = taxNumber.split(QLatin1Char('-'));
    return parts.size() > 2 ? parts.first() : taxNumber;
}

// ---- property store ----

QVariant Settings::getProperty(const QString& key) const
{
    QMutexLocker lock(objectMutex.get());
    const auto it = properties.constFind(key);
    return it == properties.constEnd() ? QVariant() : it->value;
}

int Settings::addProperty(const SystemProperty& property, bool replace)
{
    QMutexLocker lock(objectMutex.get());
    const QString key = property.getId();
    if (properties.contains(key)) {
        if (!replace)
            return 0;
        properties.remove(key);
    }
    properties.insert(key, property);
    return 1;
}

int Settings::setProperty(const QString& key, const QVariant& value)
{
    QMutexLocker lock(objectMutex.get());
    const auto it = properties.constFind(key);
    if (it == properties.constEnd())
        return 0;
    SystemProperty changed(*it);
    changed.value = value;
    return addProperty(changed, true);
}

int Settings::initPropertyCatalogue()
{
    int added = 0;
    for (const SystemProperty& property : systemPropertyCatalogue())
        added += addProperty(property, false);
    return added;
}

SystemPropertyList Settings::propertyList() const
{
    QMutexLocker lock(objectMutex.get());
    SystemPropertyList list;
    // Catalogue order first, so that the table is written in a stable order.
    for (const SystemProperty& entry : systemPropertyCatalogue()) {
        const auto it = properties.constFind(entry.getId());
        if (it != properties.constEnd())
            list.append(*it);
    }
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it) {
        bool inCatalogue = false;
        for (const SystemProperty& entry : systemPropertyCatalogue())
            inCatalogue = inCatalogue || entry.getId() == it.key();
        if (!inCatalogue)
            list.append(*it);
    }
    return list;
}

// ---- company record ----

namespace {

const char* const companyColumns[] = {
    "CEGNEV", "CEGORSZAG", "CEGORSZAGKOD", "CEGIRSZ", "CEGTELEP", "CEGTEL", "CEGFAX", "CEGEMAIL",
    "CEGBANKSZLA", "CEGDEVIZASZLA1", "CEGDEVIZASZLA2", "CEGDEVIZASZLA3", "CEGADOSZAM", "CEGADOSZAMEU",
    "CEGVALLIGSZAM", "DEFRAKTAR", "DEFKTGH", "DEFFIZHATARIDO", "DEFFIZMOD", "DEFSZAMLAMEGJEGYZ",
    "DEFVALUTA", "DEFARRES", "SZLAEMBLEMA", "SZLAPELDANY", "USER", "IDO", "KOZTER_NEV", "KOZTER_JELLEG",
    "HAZSZAM", "KERULET", "EPULET", "LEPCSOHAZ", "SZINT", "AJTO", "EGYENIVALLALKOZO"};

const char* const insertOrder[] = {
    "CEGNEV", "CEGORSZAG", "CEGORSZAGKOD", "CEGIRSZ", "CEGTELEP", "CEGTEL", "CEGFAX", "CEGEMAIL",
    "CEGBANKSZLA", "CEGDEVIZASZLA1", "CEGDEVIZASZLA2", "CEGDEVIZASZLA3", "CEGADOSZAM", "CEGADOSZAMEU",
    "CEGVALLIGSZAM", "DEFRAKTAR", "DEFKTGH", "DEFFIZHATARIDO", "DEFFIZMOD", "DEFSZAMLAMEGJEGYZ",
    "DEFVALUTA", "DEFARRES", "SZLAEMBLEMA", "SZLAPELDANY", "USER", "KOZTER_NEV", "KOZTER_JELLEG",
    "HAZSZAM", "KERULET", "EPULET", "LEPCSOHAZ", "SZINT", "AJTO", "IDO", "EGYENIVALLALKOZO"};

QString placeholder(const char* column)
{
    // FUSER is bound as ":USERID" throughout.
    return qstrcmp(column, "USER") == 0 ? QStringLiteral(":USERID") : QLatin1Char(':') + QLatin1String(column);
}

QString updateStatement()
{
    QStringList assignments;
    for (const char* column : companyColumns)
        assignments << QLatin1Char('F') + QLatin1String(column) + QStringLiteral(" = ") + placeholder(column);
    return QStringLiteral("UPDATE TBEALLIT SET ") + assignments.join(QStringLiteral(", "));
}

QString insertStatement()
{
    QStringList columns;
    QStringList values;
    for (const char* column : insertOrder) {
        columns << QLatin1Char('F') + QLatin1String(column);
        values << placeholder(column);
    }
    return QStringLiteral("INSERT INTO TBEALLIT (") + columns.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
           + values.join(QLatin1Char(',')) + QLatin1Char(')');
}

} // namespace

bool Settings::writeCompanyRow(QSqlDatabase& db, const QString& userId, QString& errorText)
{
    const auto bindAll = [&](QSqlQuery& query) {
        const auto bind = [&query](const char* name, const QVariant& value) {
            query.bindValue(QLatin1Char(':') + QLatin1String(name), value);
        };
        bind("CEGNEV", companyName);
        bind("CEGORSZAG", getCountry());
        bind("CEGORSZAGKOD", getCountryCode());
        bind("CEGIRSZ", getPostalCode());
        bind("CEGTELEP", getCity());
        bind("CEGTEL", phone);
        bind("CEGFAX", fax);
        bind("CEGEMAIL", email);
        bind("CEGBANKSZLA", bankAccount);
        bind("CEGDEVIZASZLA1", currencyAccount1);
        bind("CEGDEVIZASZLA2", currencyAccount2);
        bind("CEGDEVIZASZLA3", currencyAccount3);
        bind("CEGADOSZAM", taxNumber);
        bind("CEGADOSZAMEU", taxNumberEU);
        bind("CEGVALLIGSZAM", registrationId);
        bind("DEFRAKTAR", defaultStorageId);
        bind("DEFKTGH", defaultCostCentreId);
        bind("DEFFIZHATARIDO", defaultPaymentDeadline);
        bind("DEFFIZMOD", defaultPaymentMethod);
        bind("DEFSZAMLAMEGJEGYZ", defaultInvoiceComment);
        bind("DEFVALUTA", defaultCurrency.getId());
        bind("DEFARRES", defaultRabat);
        bind("SZLAEMBLEMA", logo);
        bind("SZLAPELDANY", copies);
        bind("USERID", userId);
        bind("IDO", currentDateTime());
        bind("KOZTER_NEV", getPublicPlaceName());
        bind("KOZTER_JELLEG", getPublicPlaceType());
        bind("HAZSZAM", getHouseNumber());
        bind("KERULET", getDistrict());
        bind("EPULET", getBuilding());
        bind("LEPCSOHAZ", getStaircase());
        bind("SZINT", getFloor());
        bind("AJTO", getDoor());
        bind("EGYENIVALLALKOZO", isSingleEntrepreneur() ? 1 : 0);
    };

    QSqlQuery update(db);
    if (!update.prepare(updateStatement())) {
        errorText = update.lastError().text();
        return false;
    }
    bindAll(update);
    if (!update.exec()) {
        errorText = update.lastError().text();
        return false;
    }
    if (update.numRowsAffected() > 0)
        return true;

    QSqlQuery insert(db);
    if (!insert.prepare(insertStatement())) {
        errorText = insert.lastError().text();
        return false;
    }
    bindAll(insert);
    if (!insert.exec()) {
        errorText = insert.lastError().text();
        return false;
    }
    return true;
}

bool Settings::saveToDB(QSqlDatabase db, const QString& userId, QString& errorText)
{
    errorText.clear();
    QString propertyError;
    bool propertiesFailed = false;
    {
        DBConnection::Transaction transaction(db);
        if (!transaction.isActive()) {
            errorText = db.lastError().text();
            return false;
        }
        QMutexLocker lock(objectMutex.get());
        if (!writeCompanyRow(db, userId, errorText))
            return false;
        if (!propertyList().saveAll(db, propertyError)) {
            transaction.rollback();
            propertiesFailed = true;
        } else if (!transaction.commit()) {
            errorText = db.lastError().text();
            return false;
        }
    }
    // Shown only after the transaction has ended.
    if (propertiesFailed) {
        critical(QCoreApplication::translate("Basic", "Critical error"),
                 QStringLiteral("SystemPropertyList.saveToDB:\n") + propertyError);
        return false;
    }
    return true;
}

bool Settings::loadFromDB(QSqlDatabase db)
{
    CurrencyList currencies;
    currencies.loadFromDB(db);

    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT * FROM TBEALLIT"))) {
        critical(QCoreApplication::translate("Basic", "Critical error"),
                 QStringLiteral("Settings.loadFromDB:\n") + query.lastError().text());
        return false;
    }

    if (query.next()) {
        const QSqlRecord row = query.record();
        const auto text = [&](const char* column) { return query.value(row.indexOf(QLatin1String(column))).toString(); };
        const auto number = [&](const char* column) { return query.value(row.indexOf(QLatin1String(column))).toInt(); };
        QMutexLocker lock(objectMutex.get());
        companyName = text("FCEGNEV");
        setCountry(text("FCEGORSZAG"));
        setCountryCode(text("FCEGORSZAGKOD"));
        setPostalCode(text("FCEGIRSZ"));
        setCity(text("FCEGTELEP"));
        phone = text("FCEGTEL");
        fax = text("FCEGFAX");
        email = text("FCEGEMAIL");
        bankAccount = text("FCEGBANKSZLA");
        currencyAccount1 = text("FCEGDEVIZASZLA1");
        currencyAccount2 = text("FCEGDEVIZASZLA2");
        currencyAccount3 = text("FCEGDEVIZASZLA3");
        taxNumber = text("FCEGADOSZAM");
        taxNumberEU = text("FCEGADOSZAMEU");
        registrationId = text("FCEGVALLIGSZAM");
        defaultStorageId = number("FDEFRAKTAR");
        defaultCostCentreId = number("FDEFKTGH");
        defaultPaymentDeadline = number("FDEFFIZHATARIDO");
        defaultPaymentMethod = text("FDEFFIZMOD");
        defaultInvoiceComment = text("FDEFSZAMLAMEGJEGYZ");
        defaultRabat = query.value(row.indexOf(QLatin1String("FDEFARRES"))).toDouble();
        logo = query.value(row.indexOf(QLatin1String("FSZLAEMBLEMA"))).toByteArray();
        copies = number("FSZLAPELDANY");
        setPublicPlaceName(text("FKOZTER_NEV"));
        setPublicPlaceType(text("FKOZTER_JELLEG"));
        setHouseNumber(text("FHAZSZAM"));
        setDistrict(text("FKERULET"));
        setBuilding(text("FEPULET"));
        setStaircase(text("FLEPCSOHAZ"));
        setFloor(text("FSZINT"));
        setDoor(text("FAJTO"));
        setSingleEntrepreneur(query.value(row.indexOf(QLatin1String("FEGYENIVALLALKOZO"))).toBool());
        Currency wanted;
        wanted.setId(number("FDEFVALUTA"));
        if (currencies.findById(wanted))
            defaultCurrency = wanted;
    } else {
        query.finish();
        QString errorText;
        if (!saveToDB(db, QStringLiteral("default"), errorText)) {
            critical(QCoreApplication::translate("Basic", "Critical error"),
                     QStringLiteral("Settings.loadFromDB:\n") + errorText);
            return false;
        }
    }
    query.finish();

    SystemPropertyList loaded;
    if (!loaded.loadFromDB(db))
        return false;
    {
        QMutexLocker lock(objectMutex.get());
        properties.clear();
        for (const SystemProperty& property : std::as_const(loaded))
            properties.insert(property.getId(), property);
    }
    if (initPropertyCatalogue() > 0) {
        SystemPropertyList all = propertyList();
        if (!all.saveToDB(db))
            return false;
    }
    return true;
}

bool Settings::deleteFromDB(QSqlDatabase db, QString& errorText)
{
    errorText.clear();
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("DELETE FROM TBEALLIT"))) {
        errorText = query.lastError().text();
        return false;
    }
    return query.numRowsAffected() > 0;
}

bool Settings::loadLogo(QIODevice& device)
{
    if (!device.isOpen() && !device.open(QIODevice::ReadOnly))
        return false;
    if (!device.isReadable())
        return false;
    logo = device.readAll();
    return !logo.isEmpty();
}

bool Settings::getLogo(QPixmap& pixmap) const
{
    return pixmap.loadFromData(logo);
}

// ---- typed accessors ----

QString Settings::getVendorBankName() const { return getProperty(VENDOR_BANK_NAME).toString(); }
void Settings::setVendorBankName(const QString& value) { setProperty(VENDOR_BANK_NAME, value); }
int Settings::getPasswordAlgorithm() const { return getProperty(PASSWORD_ALGORITHM).toInt(); }
void Settings::setPasswordAlgorithm(int value) { setProperty(PASSWORD_ALGORITHM, value); }
QString Settings::getPasswordHashEncoder() const { return getProperty(PASSWORD_HASH_ENCODER).toString(); }
void Settings::setPasswordHashEncoder(const QString& value) { setProperty(PASSWORD_HASH_ENCODER, value); }
unsigned int Settings::getPasswordMaxEncodedLength() const { return getProperty(PASSWORD_MAX_ENCODED_LENGTH).toUInt(); }
void Settings::setPasswordMaxEncodedLength(const unsigned int& value) { setProperty(PASSWORD_MAX_ENCODED_LENGTH, value); }
unsigned int Settings::getPasswordUseSalt() const { return getProperty(PASSWORD_USE_SALT).toUInt(); }
void Settings::setPasswordUseSalt(bool value) { setProperty(PASSWORD_USE_SALT, value); }
QString Settings::getPasswordMergeFunction() const { return getProperty(PASSWORD_MERGE_FUNCTION).toString(); }
void Settings::setPasswordMergeFunction(const QString& value) { setProperty(PASSWORD_MERGE_FUNCTION, value); }
QString Settings::getTaxPolicy() const { return getProperty(TAX_POLICY).toString(); }
void Settings::setTaxPolicy(const QString& value) { setProperty(TAX_POLICY, value); }
bool Settings::isCashAccounting() const { return getProperty(CASH_ACCOUNTING).toBool(); }
void Settings::setCashAccounting(bool value) { setProperty(CASH_ACCOUNTING, value); }
bool Settings::isIndividualVatExemption() const { return getProperty(INDIVIDUAL_VAT_EXEMPTON).toBool(); }
void Settings::setIndividualVatExemption(bool value) { setProperty(INDIVIDUAL_VAT_EXEMPTON, value); }
QString Settings::getDocumentInvoicePrefix() const { return getProperty(DOCUMENT_INVOICE_PREFIX).toString(); }
void Settings::setDocumentInvoicePrefix(const QString& value) { setProperty(DOCUMENT_INVOICE_PREFIX, value); }
QString Settings::getDocumentInvoicePatternPrefix() const { return getProperty(DOCUMENT_INVOICE_PATTERN_PREFIX).toString(); }
void Settings::setDocumentInvoicePatternPrefix(const QString& value) { setProperty(DOCUMENT_INVOICE_PATTERN_PREFIX, value); }
QString Settings::getDocumentDeliveryNotePrefix() const { return getProperty(DOCUMENT_DELIVERYNOTE_PREFIX).toString(); }
void Settings::setDocumentDeliveryNotePrefix(const QString& value) { setProperty(DOCUMENT_DELIVERYNOTE_PREFIX, value); }
QString Settings::getDocumentPrepaymentRequestPrefix() const { return getProperty(DOCUMENT_PREPAYMENT_REQUEST_PREFIX).toString(); }
void Settings::setDocumentPrepaymentRequestPrefix(const QString& value) { setProperty(DOCUMENT_PREPAYMENT_REQUEST_PREFIX, value); }
QString Settings::getDocumentInvoiceProformaPrefix() const { return getProperty(DOCUMENT_INVOICE_PROFORMA_PREFIX).toString(); }
void Settings::setDocumentInvoiceProformaPrefix(const QString& value) { setProperty(DOCUMENT_INVOICE_PROFORMA_PREFIX, value); }
int Settings::getDocumentNumberLeadingZeros() const { return getProperty(DOCUMENT_NUMBER_LEADING_ZEROS).toInt(); }
void Settings::setDocumentNumberLeadingZeros(int value) { setProperty(DOCUMENT_NUMBER_LEADING_ZEROS, value); }
bool Settings::isDocumentAutoSaveEnabled() const { return getProperty(DOCUMENT_AUTO_SAVE_ENABLED).toBool(); }
void Settings::setDocumentAutoSaveEnabled(bool value) { setProperty(DOCUMENT_AUTO_SAVE_ENABLED, value); }
bool Settings::isTrackPrices() const { return getProperty(TRACK_PRICES).toBool(); }
void Settings::setTrackPrices(bool value) { setProperty(TRACK_PRICES, value); }
bool Settings::isSmtpEnableAutoSending() const { return getProperty(SMTP_ENABLE_AUTO_SENDING).toBool(); }
void Settings::setSmtpEnableAutoSending(bool value) { setProperty(SMTP_ENABLE_AUTO_SENDING, value); }
QString Settings::getSmtpServer() const { return getProperty(SMTP_SERVER).toString(); }
void Settings::setSmtpServer(const QString& value) { setProperty(SMTP_SERVER, value); }
int Settings::getSmtpPort() const { return getProperty(SMTP_PORT).toInt(); }
void Settings::setSmtpPort(int value) { setProperty(SMTP_PORT, value); }
int Settings::getSmtpConnectionType() const { return getProperty(SMTP_CONNECTION_TYPE).toInt(); }
void Settings::setSmtpConnectionType(const SmtpClient::ConnectionType& value) { setProperty(SMTP_CONNECTION_TYPE, int(value)); }
QString Settings::getSmtpUsername() const { return getProperty(SMTP_USERNAME).toString(); }
void Settings::setSmtpUsername(const QString& value) { setProperty(SMTP_USERNAME, value); }
QString Settings::getSmtpMailCopy() const { return getProperty(SMTP_MAIL_COPY).toString(); }
void Settings::setSmtpMailCopy(const QString& value) { setProperty(SMTP_MAIL_COPY, value); }
QString Settings::getNAVOnlineInvoiceTechnicalUser() const { return getProperty(NAV_ONLINE_INVOICE_TECHNICAL_USER).toString(); }
void Settings::setNAVOnlineInvoiceTechnicalUser(const QString& value) { setProperty(NAV_ONLINE_INVOICE_TECHNICAL_USER, value); }

QString Settings::secretProperty(const QString& key, int cipherKind) const
{
    const QString stored = getProperty(key).toString();
    if (stored.trimmed().isEmpty())
        return QString();
    return decipherSecret(CipherKey(cipherKind), stored);
}

void Settings::setSecretProperty(const QString& key, int cipherKind, const QString& value)
{
    setProperty(key, value.trimmed().isEmpty() ? QString() : encipherSecret(CipherKey(cipherKind), value));
}

QString Settings::getSmtpPassword() const { return secretProperty(SMTP_PASWORD, int(CipherKey::SmtpPassword)); }
void Settings::setSmtpPassword(const QString& value) { setSecretProperty(SMTP_PASWORD, int(CipherKey::SmtpPassword), value); }
QString Settings::getNAVOnlineInvoicePwdTechnicalUser() const
{
    return secretProperty(NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER, int(CipherKey::TechnicalUser));
}
void Settings::setNAVOnlineInvoicePwdTechnicalUser(const QString& value)
{
    setSecretProperty(NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER, int(CipherKey::TechnicalUser), value);
}
QString Settings::getNAVOnlineInvoiceXMLSigningKey() const
{
    return secretProperty(NAV_ONLINE_INVOICE_XML_SIGNING_KEY, int(CipherKey::TechnicalUser));
}
void Settings::setNAVOnlineInvoiceXMLSigningKey(const QString& value)
{
    setSecretProperty(NAV_ONLINE_INVOICE_XML_SIGNING_KEY, int(CipherKey::TechnicalUser), value);
}
QString Settings::getNAVOnlineInvoiceXMLExchangeKey() const
{
    return secretProperty(NAV_ONLINE_INVOICE_XML_EXCHANGE_KEY, int(CipherKey::TechnicalUser));
}
void Settings::setNAVOnlineInvoiceXMLExchangeKey(const QString& value)
{
    setSecretProperty(NAV_ONLINE_INVOICE_XML_EXCHANGE_KEY, int(CipherKey::TechnicalUser), value);
}

} // namespace TB

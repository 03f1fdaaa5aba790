/*
 * Holds a company's settings: workstation values in an ini, the single company row of TBEALLIT,
 * and a keyed store of system properties with typed accessors on top. A load fills row and
 * properties, adds missing catalogue keys and keeps an image of what was read. A save compares
 * that image with the edited object and the freshly read database inside a retried transaction, so
 * that it writes its own edits and refuses a clash. A byte state of the stored rows tells later
 * whether another workstation changed them. One mutex per object guards row and properties,
 * another shared by all objects guards the ini.
 */
#include "TB/foundation/Settings.h"

#include "TB/foundation/AppGlobals.h"
#include "TB/foundation/ChoiceLists.h"
#include "TB/foundation/ConnectionParameters.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/LoggedInRights.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/References.h"
#include "TB/foundation/RetriedTransaction.h"
#include "TB/foundation/SqlTable.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QPixmap>
#include <QSettings>
#include <QSqlError>
#include <QStandardPaths>
#include <QtDebug>
#include <algorithm>

namespace TB {

// Starts without an ini: until it is given one, workstation values read as their defaults and
// writing them does nothing.
Settings settings(nullptr);

// The mutex is recursive because methods that hold it call others that take it again: setProperty
// calls addProperty, and rememberRead copies the object it has locked.
Settings::Settings(QSettings* ini) : iniSettings(ini), objectMutex(std::make_unique<QRecursiveMutex>()) {}

// The other object stays locked for the whole copy, so that its company data and properties come
// from the same moment. The copy gets a mutex of its own and shares only the image of what was
// read, which is replaced as a whole when it changes and never altered in place.
Settings::Settings(const Settings& other) : KM::EntityWithAddress(), objectMutex(std::make_unique<QRecursiveMutex>())
{
    QMutexLocker lock(other.objectMutex.get());
    copyCompanyFrom(other);
    properties = other.properties;
    unstoredSecrets = other.unstoredSecrets;
    storedState = other.storedState;
    read = other.read;
}

// Goes by way of a temporary copy so that the two mutexes are never held together. With both held,
// one thread running a = b and another running b = a could each wait for the other's lock.
Settings& Settings::operator=(const Settings& other)
{
    if (this == &other)
        return *this;
    Settings copy(other);
    QMutexLocker lock(objectMutex.get());
    copyCompanyFrom(copy);
    properties = copy.properties;
    unstoredSecrets = copy.unstoredSecrets;
    storedState = copy.storedState;
    read = copy.read;
    return *this;
}

// A copy for use elsewhere, with the ini object of the caller's choice in place of this one's.
// With a null ini the copy's workstation values read as defaults, while the company data and
// properties are those of this moment.
Settings Settings::snapshot(QSettings* ownIni) const
{
    Settings copy(*this);
    copy.iniSettings = ownIni;
    return copy;
}

// Takes no lock: the caller holds the one needed or works on objects no other thread sees. It
// brings the ini pointer along, which saveChanges has to put back afterwards, and leaves out the
// properties, the unstored secrets, the state and the read image. A new company member belongs
// here too, or copies and saves would lose it.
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

// One mutex for all objects rather than one each, since copies may share the same QSettings and
// its current group is state of that shared object.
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
    // The permissions limit the folder to its owner. They are set only when it is created here: a
    // folder that exists already keeps the ones it has.
    if (!QFileInfo::exists(path))
        QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

bool Settings::hasPartnerSystem() const
{
    QMutexLocker lock(&iniMutex());
    return iniSettings && ConnectionParameters::isPresent(*iniSettings, ConnectionParameters::Group::PartnerSystem);
}

// The begin of the group, the read and its end stay under one lock. A second thread opening its
// own group in between would nest it in this one, and both would look up the wrong key.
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

// Without an ini the value is dropped silently, the counterpart of iniValue answering with the
// default.
void Settings::setIniValue(const QString& group, const QString& key, const QVariant& value)
{
    QMutexLocker lock(&iniMutex());
    if (!iniSettings)
        return;
    iniSettings->beginGroup(group);
    storeIniValue(*iniSettings, key, value);
    iniSettings->endGroup();
}

// Leaves the ini alone when it holds the same value already, so that a setter called with an
// unchanged value causes no write.
void Settings::storeIniValue(QSettings& ini, const QString& key, const QVariant& value)
{
    // The file gives plain types back as text ("false", "12"): compared as the type written.
    QVariant stored = ini.value(key);
    // The text "12" against the int 12 converts to 12, compares equal and is not written. The text
    // "abc" against 12 fails to convert and is overwritten, and a key not there yet is invalid and
    // gets written.
    if (stored.isValid() && stored.convert(value.metaType()) && stored == value)
        return;
    ini.setValue(key, value);
}

static bool pathExists(const QString& path) { return !path.isEmpty() && QFileInfo::exists(path); }

// The configured folder counts only while it exists. One that is gone gives way to the first
// existing documents folder, without changing the ini, so it is used again once it is back. With
// no documents folder either the answer is empty. Only the fallback is sure to end in a slash: a
// stored folder comes back as it was entered.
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

// A folder that does not exist is ignored and the earlier setting stays.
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

// Three places in order: the configured folder while it exists, the installed templates if
// findResourcePath found them, and last the shared data folder, which is returned without a look
// whether it exists.
QString Settings::getMailTemplateDir() const
{
    bool found = false;
    const QString installed = findResourcePath(QStringLiteral("templates/mail/"), found);
    const QString fallback = found ? installed : sharedDataDir + QStringLiteral("templates/mail/");
    const QString value = iniValue(QStringLiteral("Mail"), QStringLiteral("template_dir"), fallback).toString();
    return pathExists(value) ? value : fallback;
}

void Settings::setMailTemplateDir(const QString& folder)
{
    if (pathExists(folder))
        setIniValue(QStringLiteral("Mail"), QStringLiteral("template_dir"), folder);
}

// Each panel keeps its columns under its own name as the key; a panel without an entry gets an
// empty text.
QString Settings::getExportColumns(const QString& panelName) const
{
    return iniValue(QStringLiteral("Export Columns"), panelName, QString()).toString();
}

void Settings::setExportColumns(const QString& panelName, const QString& value)
{
    setIniValue(QStringLiteral("Export Columns"), panelName, value);
}

bool Settings::isLoggingAllowed() const { return iniValue(QStringLiteral("Logging"), QStringLiteral("allow"), false).toBool(); }

void Settings::setLoggingAllowed(const bool& allowed)
{
    setIniValue(QStringLiteral("Logging"), QStringLiteral("allow"), allowed);
}

// Cuts a tax number at its first dash only when it has at least three parts: "12345678-2-42" gives
// "12345678". "12345678-2" has two parts and comes back whole, as does a number without dashes.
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
    // An unknown key gives an invalid QVariant, which the typed accessors turn into an empty text,
    // 0 or false.
    return it == properties.constEnd() ? QVariant() : it->value;
}

// Returns 1 when the property was stored and 0 when its key was there and replace is false.
// loadFromDB relies on this to learn which catalogue keys the table lacked.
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

// Changes a key the object holds already and never creates one: for an unknown key it returns 0
// and nothing is kept. The properties must therefore be loaded, or the catalogue filled in, before
// any setter based on it has an effect.
int Settings::setProperty(const QString& key, const QVariant& value)
{
    QMutexLocker lock(objectMutex.get());
    const auto it = properties.constFind(key);
    if (it == properties.constEnd())
        return 0;
    // A copy, which keeps the property's type and its other data. It also has to outlive the
    // entry, since addProperty removes that one before it inserts the changed one.
    SystemProperty changed(*it);
    changed.value = value;
    return addProperty(changed, true);
}

// Fills in the missing keys with their catalogue defaults and leaves values held already
// untouched; the result is the number added. Nothing is written to the database.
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
    // Then the keys the catalogue does not know, so that they are not lost from the list. They
    // follow in the order of the hash, which is not a stable one.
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
// The one row of TBEALLIT. It has no key: every statement addresses the whole table.
const SqlTable<Settings>& companyTable()
{
    using S = Settings;
    // Built once, at the first use. A column added here joins the select, the clash check and the
    // merge of a save, and the state that followStored compares; its member has to be added to
    // copyCompanyFrom as well. FDEFVALUTA has no setter, so reading a row leaves defaultCurrency
    // alone and the callers fill it themselves.
    static const auto table =
        SqlTable<S>(QStringLiteral("TBEALLIT"))
            .column(QStringLiteral("FCEGNEV"), &S::companyName)
            .column(QStringLiteral("FCEGORSZAG"), &S::getCountry, &S::setCountry)
            .column(QStringLiteral("FCEGORSZAGKOD"), &S::getCountryCode, &S::setCountryCode)
            .column(QStringLiteral("FCEGIRSZ"), &S::getPostalCode, &S::setPostalCode)
            .column(QStringLiteral("FCEGTELEP"), &S::getCity, &S::setCity)
            .column(QStringLiteral("FCEGTEL"), &S::phone)
            .column(QStringLiteral("FCEGFAX"), &S::fax)
            .column(QStringLiteral("FCEGEMAIL"), &S::email)
            .column(QStringLiteral("FCEGBANKSZLA"), &S::bankAccount)
            .column(QStringLiteral("FCEGDEVIZASZLA1"), &S::currencyAccount1)
            .column(QStringLiteral("FCEGDEVIZASZLA2"), &S::currencyAccount2)
            .column(QStringLiteral("FCEGDEVIZASZLA3"), &S::currencyAccount3)
            .column(QStringLiteral("FCEGADOSZAM"), &S::taxNumber)
            .column(QStringLiteral("FCEGADOSZAMEU"), &S::taxNumberEU)
            .column(QStringLiteral("FCEGVALLIGSZAM"), &S::registrationId)
            .column(QStringLiteral("FDEFRAKTAR"), &S::defaultStorageId)
            .column(QStringLiteral("FDEFKTGH"), &S::defaultCostCentreId)
            .column(QStringLiteral("FDEFFIZHATARIDO"), &S::defaultPaymentDeadline)
            .column(QStringLiteral("FDEFFIZMOD"), &S::defaultPaymentMethod)
            .column(QStringLiteral("FDEFSZAMLAMEGJEGYZ"), &S::defaultInvoiceComment)
            // Loaded by looking the id up among the currencies.
            .column(
                QStringLiteral("FDEFVALUTA"), [](const S& s) { return QVariant(s.defaultCurrency.getId()); }, nullptr)
            .column(QStringLiteral("FDEFARRES"), &S::defaultRabat)
            .column(QStringLiteral("FSZLAEMBLEMA"), &S::logo)
            .column(QStringLiteral("FSZLAPELDANY"), &S::copies)
            .column(QStringLiteral("FKOZTER_NEV"), &S::getPublicPlaceName, &S::setPublicPlaceName)
            .column(QStringLiteral("FKOZTER_JELLEG"), &S::getPublicPlaceType, &S::setPublicPlaceType)
            .column(QStringLiteral("FHAZSZAM"), &S::getHouseNumber, &S::setHouseNumber)
            .column(QStringLiteral("FKERULET"), &S::getDistrict, &S::setDistrict)
            .column(QStringLiteral("FEPULET"), &S::getBuilding, &S::setBuilding)
            .column(QStringLiteral("FLEPCSOHAZ"), &S::getStaircase, &S::setStaircase)
            .column(QStringLiteral("FSZINT"), &S::getFloor, &S::setFloor)
            .column(QStringLiteral("FAJTO"), &S::getDoor, &S::setDoor)
            .flag(QStringLiteral("FEGYENIVALLALKOZO"), &S::isSingleEntrepreneur, &S::setSingleEntrepreneur)
            .stamped();
    return table;
}

// What a document takes from the company row: the seller block with the accounts to choose from
// and the single-entrepreneur flag. Left out are the editors' defaults, the logo and the
// printing's copies; the default currency is joined to the row.
const SqlTable<Settings>& companyRowForDocuments()
{
    // Derived from the full table, so a new column reaches the documents unless it is named here.
    // Members whose columns are left out keep whatever the object held before.
    static const auto table =
        companyTable().without({QStringLiteral("FDEFRAKTAR"), QStringLiteral("FDEFKTGH"), QStringLiteral("FDEFFIZHATARIDO"),
                                QStringLiteral("FDEFFIZMOD"), QStringLiteral("FDEFSZAMLAMEGJEGYZ"), QStringLiteral("FDEFVALUTA"),
                                QStringLiteral("FDEFARRES"), QStringLiteral("FSZLAEMBLEMA"), QStringLiteral("FSZLAPELDANY")});
    return table;
}

QString notStoredText()
{
    return QCoreApplication::translate("Basic", "The company's data are not stored: an administrator enters them in the "
                                                "Settings first.");
}
} // namespace

// The null list of keys means no restriction: every property changed since the read is saved along
// with the company row.
bool Settings::saveToDB(QSqlDatabase db, const QString& userId, QString& errorText, bool* changedElsewhere)
{
    return saveChanges(db, userId, nullptr, true, errorText, changedElsewhere);
}

// The save of a database being set up, when nobody can be logged in yet and the check of rights
// would refuse everything. Leaving that check out is allowed only while TUSERS is empty, hence the
// count first.
bool Settings::saveStartingValues(QSqlDatabase db, const QString& userId, QString& errorText)
{
    Statement users(db, QStringLiteral("SELECT COUNT(*) FROM TUSERS"));
    if (!users.exec(errorText))
        return false;
    if (!users.next() || users.value(0).toInt() != 0) {
        errorText = QCoreApplication::translate("Basic", "The database already holds users: its settings are saved by one "
                                                         "of them. Nothing was saved.");
        return false;
    }
    // Ends the read before the save opens its transaction on the same connection.
    users.finish();
    return saveChanges(db, userId, nullptr, false, errorText, nullptr);
}

// The properties that saveChanges lets only a holder of the Admin right change. A new key for
// password security, the mail server or the access to the tax authority has to be listed here, or
// the Documents right is enough to change it.
const QStringList& Settings::administratorKeys()
{
    static const QStringList keys{PASSWORD_ALGORITHM,
                                  PASSWORD_HASH_ENCODER,
                                  PASSWORD_MAX_ENCODED_LENGTH,
                                  PASSWORD_USE_SALT,
                                  PASSWORD_MERGE_FUNCTION,
                                  SMTP_SERVER,
                                  SMTP_PORT,
                                  SMTP_CONNECTION_TYPE,
                                  SMTP_USERNAME,
                                  SMTP_PASWORD,
                                  SMTP_MAIL_COPY,
                                  NAV_ONLINE_INVOICE_TECHNICAL_USER,
                                  NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER,
                                  NAV_ONLINE_INVOICE_XML_SIGNING_KEY,
                                  NAV_ONLINE_INVOICE_XML_EXCHANGE_KEY,
                                  NAV_ONLINE_INVOICE_CREDENTIALS_SERVICE,
                                  NAV_ONLINE_INVOICE_TECHNICAL_USER_2,
                                  NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER_2,
                                  NAV_ONLINE_INVOICE_XML_SIGNING_KEY_2,
                                  NAV_ONLINE_INVOICE_XML_EXCHANGE_KEY_2,
                                  NAV_ONLINE_INVOICE_TEST_MODE,
                                  NAV_ONLINE_INVOICE_PRODUCTION_URL,
                                  NAV_ONLINE_INVOICE_TEST_URL,
                                  NAV_ONLINE_INVOICE_SOFTWARE_DEV_NAME,
                                  NAV_ONLINE_INVOICE_SOFTWARE_DEV_CONTACT,
                                  NAV_ONLINE_INVOICE_SOFTWARE_DEV_TAX_NUMBER,
                                  SECRETS_KEY};
    return keys;
}

// The list restricts the properties only: edits of the company row are saved in any case. After a
// successful save this object holds the database's values for every key that was not saved.
bool Settings::saveToDB(QSqlDatabase db, const QString& userId, const QStringList& propertyKeys, QString& errorText,
                        bool* changedElsewhere)
{
    return saveChanges(db, userId, &propertyKeys, true, errorText, changedElsewhere);
}

// Names the keys that only one side has and those whose type or value differs. Each hash is copied
// under its own object's lock, one after the other, so that comparing two objects in both
// directions at once cannot block. The keys are sorted because the hash gives them in no fixed
// order.
QStringList Settings::changedPropertyKeys(const Settings& other) const
{
    QHash<QString, SystemProperty> mine;
    QHash<QString, SystemProperty> theirs;
    {
        QMutexLocker lock(objectMutex.get());
        mine = properties;
    }
    {
        QMutexLocker lock(other.objectMutex.get());
        theirs = other.properties;
    }
    QStringList keys;
    for (auto it = mine.constBegin(); it != mine.constEnd(); ++it) {
        const auto found = theirs.constFind(it.key());
        if (found == theirs.constEnd() || found->type != it->type || found->value != it->value)
            keys << it.key();
    }
    for (auto it = theirs.constBegin(); it != theirs.constEnd(); ++it)
        if (!mine.contains(it.key()))
            keys << it.key();
    keys.sort();
    return keys;
}

// What a save has to write: the properties that differ from the image taken at the last read. An
// object that was never read has no image, so each of its properties counts as changed.
QStringList Settings::propertiesChangedSinceRead() const
{
    QMutexLocker lock(objectMutex.get());
    QStringList keys;
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it) {
        const auto before = read ? read->properties.constFind(it.key()) : properties.constEnd();
        // A value of another kind is stored as another text ("true" for 1) even where the two
        // compare equal.
        if (!read || before == read->properties.constEnd() || before->type != it->type ||
            before->value.typeId() != it->value.typeId() || before->value != it->value)
            keys << it.key();
    }
    keys.sort();
    return keys;
}

// Called when the object and the database agree, after a load or a save. Edits are measured from
// this image from then on, so calling it with unsaved edits would hide them from the next save.
void Settings::rememberRead()
{
    QMutexLocker lock(objectMutex.get());
    auto asRead = std::make_shared<Settings>(*this);
    // The image drops the image it holds itself. Otherwise each read would hang on to the one
    // before it and the chain would grow with every load.
    asRead->read.reset();
    read = std::move(asRead);
}

namespace {
// The defaults the company row points at, held until the save ends (References); a default
// deleted meanwhile refuses the save. What the row holds already stays as it is.
bool defaultsExist(const QSqlDatabase& db, const Settings& company, QString& error, QSqlError& failure)
{
    const auto inRow = [](const char* column) {
        return References::StoredAs{QStringLiteral("TBEALLIT"), QString(), QVariant(), QLatin1String(column)};
    };
    // QT_TRANSLATE_NOOP only marks a sentence for the translators; the lookup in the current
    // language happens here, when the message is built.
    const auto text = [](const char* source) { return QCoreApplication::translate("TB::Settings", source); };
    // The currency is named in the message by its code, or by its name when it has no code.
    const QString currency =
        company.defaultCurrency.code().isEmpty() ? company.defaultCurrency.getName() : company.defaultCurrency.code();
    // Runs inside the save's transaction, which is what keeps a default found here from being
    // deleted before the row is written. Storages and cost centres are looked up by the same kind
    // of reference.
    References pointedAt;
    pointedAt
        .require(References::paymentMethod, company.defaultPaymentMethod,
                 text(QT_TRANSLATE_NOOP("TB::Settings", "The payment method \"%1\" chosen as the default was deleted on "
                                                        "another workstation, so the settings were not saved. Choose another "
                                                        "default payment method."))
                     .arg(company.defaultPaymentMethod),
                 inRow("FDEFFIZMOD"))
        .require(References::currency, company.defaultCurrency.getId(),
                 text(QT_TRANSLATE_NOOP("TB::Settings", "The currency \"%1\" chosen as the default was deleted on another "
                                                        "workstation, so the settings were not saved. Choose another default "
                                                        "currency."))
                     .arg(currency),
                 inRow("FDEFVALUTA"))
        .require(References::storage, company.defaultStorageId,
                 text(QT_TRANSLATE_NOOP("TB::Settings", "The storage chosen as the default was deleted on another "
                                                        "workstation, so the settings were not saved. Choose another default "
                                                        "storage.")),
                 inRow("FDEFRAKTAR"))
        .require(References::storage, company.defaultCostCentreId,
                 text(QT_TRANSLATE_NOOP("TB::Settings", "The cost centre chosen as the default was deleted on another "
                                                        "workstation, so the settings were not saved. Choose another default "
                                                        "cost centre.")),
                 inRow("FDEFKTGH"))
        .require(References::country, company.getCountryCode(),
                 text(QT_TRANSLATE_NOOP("TB::Settings", "The country \"%1\" of the company's address was deleted on another "
                                                        "workstation, so the settings were not saved. Choose another "
                                                        "country."))
                     .arg(company.getCountry().trimmed().isEmpty() ? company.getCountryCode() : company.getCountry()),
                 inRow("FCEGORSZAGKOD"));
    return pointedAt.check(db, error, &failure);
}
} // namespace

// All saves end here. Rights and secrets are checked first, without touching the database. Then
// each attempt locks the company row, reads what is stored, looks for clashes, lays this object's
// edits over the stored values and writes. Only after the commit does this object take over the
// result, so a refused or failed save leaves its edits as they were. A null onlyKeys means all
// keys.
bool Settings::saveChanges(QSqlDatabase& db, const QString& userId, const QStringList* onlyKeys, bool rightsChecked,
                           QString& errorText, bool* changedElsewhere)
{
    errorText.clear();
    if (changedElsewhere)
        *changedElsewhere = false;
    // The save works on this copy throughout. Each attempt then merges the same edits, even when
    // another thread changes this object while the save waits for a lock.
    const Settings edited(*this);
    const std::shared_ptr<const Settings> asRead = edited.read;
    QStringList keys = edited.propertiesChangedSinceRead();
    if (onlyKeys)
        keys.erase(std::remove_if(keys.begin(), keys.end(), [onlyKeys](const QString& key) { return !onlyKeys->contains(key); }),
                   keys.end());

    // The right is the logged-in user's, whoever calls.
    const QString admin = QStringLiteral("Admin");
    const QString documents = QStringLiteral("Documents");
    // Either right is enough for the company data and the ordinary properties. saveStartingValues
    // passes false and skips both checks.
    if (rightsChecked && !loggedInUserHolds(admin) && !loggedInUserHolds(documents)) {
        errorText = QCoreApplication::translate("Basic", "Saving the settings needs the right \"%1\" or \"%2\", which the "
                                                         "logged-in user does not have. Nothing was saved.")
                        .arg(userRightNames.value(admin, admin), userRightNames.value(documents, documents));
        return false;
    }
    // Only keys that really changed are looked at, after the restriction to onlyKeys. A user with
    // the Documents right can therefore save an object that holds administrator keys as long as
    // their values are the ones read.
    if (rightsChecked && !loggedInUserHolds(admin)) {
        for (const QString& key : std::as_const(keys)) {
            if (administratorKeys().contains(key)) {
                errorText = QCoreApplication::translate("Basic", "Only an administrator may change the password security, the "
                                                                 "access to the tax authority and the mail server. Nothing "
                                                                 "was saved.");
                return false;
            }
        }
    }

    // A secret given to this object that it could not keep would be reported saved.
    errorText = edited.unstoredSecretError(onlyKeys);
    if (!errorText.isEmpty())
        return false;

    // These stand outside the work because they are needed after the transaction has ended: the
    // merged settings to take over, the flags to tell why it failed.
    Settings merged;
    QString propertyError;
    bool propertiesFailed = false;
    bool clashed = false;
    // Unlike the two flags above, this one is not reset by the work at each attempt, so a key file
    // noted by an earlier attempt is still known when a later one fails.
    bool keyKept = false;
    const RetryOutcome outcome = runRetriedTransaction(
        db, defaultRetryLimitMs,
        [&](QString& error) {
            // The work may run several times: the flags must describe the last attempt, not one
            // that was rolled back.
            propertiesFailed = false;
            clashed = false;
            // Every save of the settings writes the company row: taken first, it holds off the
            // others until this one has compared what it read with what is stored, and written.
            Statement lock(db, QStringLiteral("UPDATE TBEALLIT SET FUSER = FUSER"));
            // A refusal here is sorted by attemptOfWrite: a conflict with another workstation's
            // write or a wait for its lock lets the whole transaction run again, any other error
            // ends the save.
            if (!lock.exec(error))
                return attemptOfWrite(db, false, lock.sqlQuery().lastError());
            // A default currency that no longer exists keeps the one this object holds.
            Settings stored(edited);
            // The load also creates a missing company row and missing catalogue keys. Being part
            // of this transaction, they are rolled back with the rest if the save fails later on.
            if (!stored.loadFromDB(db, error))
                return AttemptResult::Failed;
            // Without an image of an earlier read there is nothing to compare with: no clash is
            // looked for and the values of this object win.
            if (asRead) {
                bool clash = !companyTable().clashes(*asRead, edited, stored).isEmpty();
                for (const QString& key : std::as_const(keys)) {
                    // A key named meanwhile is told of below, in its own words.
                    if (key == SECRETS_KEY)
                        continue;
                    // Three values decide. With 25 read and 587 entered here, a stored 465 is a
                    // clash, because both sides moved away from 25 to different values. A stored
                    // 25 means nobody else changed it, and a stored 587 means both chose the same;
                    // neither is a clash.
                    const QVariant before = asRead->getProperty(key);
                    const QVariant theirs = stored.getProperty(key);
                    if (before.isValid() && theirs.isValid() && !stored.isSameStoredValue(key, theirs, before) &&
                        !stored.isSameStoredValue(key, theirs, edited.getProperty(key)))
                        clash = true;
                }
                if (clash) {
                    // Read within the same transaction. The locking update set FUSER to itself, so
                    // it still names whoever saved last.
                    Statement who(db, QStringLiteral("SELECT FUSER, FIDO FROM TBEALLIT"));
                    if (!who.exec(error))
                        return AttemptResult::Failed;
                    RowState state;
                    state.kind = RowState::Changed;
                    if (who.next()) {
                        state.user = who.value(0).toString().trimmed();
                        state.time = who.value(1).toDateTime();
                    }
                    error = SqlTable<Settings>::changedText(state);
                    clashed = true;
                    // Ends the save for good instead of asking for another attempt: the image read
                    // would be the same and so would the clash.
                    return AttemptResult::Failed;
                }
            }
            // The stored values are the base, so what other workstations changed in the meantime
            // survives wherever this object has no edit of its own.
            merged = stored;
            if (asRead) {
                companyTable().takeEdits(*asRead, edited, merged);
                // The default currency is carried over by hand, as its column has no setter
                // through which the table could copy it. Comparing the ids tells whether it was
                // changed here.
                if (edited.defaultCurrency.getId() != asRead->defaultCurrency.getId())
                    merged.defaultCurrency = Currency(edited.defaultCurrency);
            } else {
                // Every company member is taken from the edited object, but copyCompanyFrom also
                // brings its ini pointer, so merged gets its own back.
                QSettings* ini = merged.iniSettings;
                merged.copyCompanyFrom(edited);
                merged.iniSettings = ini;
            }
            // Only changed properties go into the list to be written. Writing the others too would
            // put back values another workstation may have changed.
            SystemPropertyList list;
            for (const QString& key : std::as_const(keys)) {
                // Always found: the keys were collected from these same properties.
                const auto it = edited.properties.constFind(key);
                merged.addProperty(*it, true);
                // The key of the secrets is named by its own guarded statement.
                if (key != SECRETS_KEY)
                    list.append(*it);
            }
            // Comes before the company row and the properties are written. A result other than
            // Done ends the attempt and is handed on as it is, so a collision here is tried again
            // too.
            const AttemptResult named = edited.nameSecretsKeyInSave(db, stored, asRead.get(), keys, keyKept, clashed, error);
            if (named != AttemptResult::Done)
                return named;
            QSqlError failure;
            // Two ways to fail: a valid failure is a database error, which may be worth another
            // attempt, while an invalid one means a chosen default no longer exists, which no
            // repetition changes.
            if (!defaultsExist(db, merged, error, failure))
                return failure.isValid() ? attemptOfWrite(db, false, failure) : AttemptResult::Failed;
            if (!companyTable().save(db, merged, userId, error, &failure))
                return attemptOfWrite(db, false, failure);
            // The text goes to a variable of its own because the message box for it has to wait
            // until the transaction is over; an open box would hold the locks for as long as the
            // user leaves it there.
            if (!list.saveAll(db, propertyError)) {
                propertiesFailed = true;
                return AttemptResult::Failed;
            }
            return AttemptResult::Done;
        },
        errorText);
    // The key was not named after all: its file goes too.
    if (keyKept && outcome.last != AttemptResult::Done)
        edited.dropSecretsKeyFile();
    // Shown only after the transaction has ended.
    if (propertiesFailed) {
        // The user is told here, so the caller gets false with an empty text and has nothing left
        // to show.
        errorText.clear();
        critical(QCoreApplication::translate("Basic", "Critical error"),
                 QStringLiteral("SystemPropertyList.saveToDB:\n") + propertyError);
        return false;
    }
    // The caller learns whether a clash was the cause, which the text alone would not tell it
    // reliably.
    if (outcome.last != AttemptResult::Done) {
        if (changedElsewhere)
            *changedElsewhere = clashed;
        return false;
    }
    {
        // Takes over the merged settings, other workstations' changes included, but keeps its own
        // ini pointer. storedState stays at the value of the last read, so the next followStored
        // finds the rows changed by this save and reads them once more.
        QMutexLocker lock(objectMutex.get());
        QSettings* ini = iniSettings;
        copyCompanyFrom(merged);
        iniSettings = ini;
        properties = merged.properties;
    }
    // What was just saved is the new starting point: without this the next save would take the
    // same edits for new ones.
    rememberRead();
    return true;
}

// For callers that show no errors themselves: the message box appears here and only the result is
// returned.
bool Settings::loadFromDB(QSqlDatabase db)
{
    QString errorText;
    if (loadFromDB(db, errorText))
        return true;
    critical(QCoreApplication::translate("Basic", "Critical error"), errorText);
    return false;
}

// The load that may also write: it creates a missing company row and adds catalogue keys the
// property table lacks. readStored is the one that writes nothing.
bool Settings::loadFromDB(QSqlDatabase db, QString& errorText)
{
    errorText.clear();
    // Taken first: a change made while the rest is read is followed later.
    QByteArray state;
    QString stateError;
    // A failure here does not stop the load; it only leaves the object without a state to compare
    // with.
    const bool stateRead = readStoredState(db, state, stateError);
    bool found = false;
    if (!readCompanyRow(db, found, errorText)) {
        errorText = QStringLiteral("Settings.loadFromDB:\n") + errorText;
        return false;
    }
    if (!found) {
        // Only the company row: the properties of the database are read below and must not be
        // overwritten by whatever this object held before.
        QMutexLocker lock(objectMutex.get());
        // An empty table gets its row from the values this object holds at the moment, under the
        // user name "default".
        if (!companyTable().save(db, *this, QStringLiteral("default"), errorText)) {
            errorText = QStringLiteral("Settings.loadFromDB:\n") + errorText;
            return false;
        }
    }
    if (!readProperties(db, errorText)) {
        errorText = QStringLiteral("SystemPropertyList.loadFromDB:\n") + errorText;
        return false;
    }
    // Only the keys the table lacked are written: the others may have been changed meanwhile on
    // another workstation, which may also be adding the same keys right now.
    SystemPropertyList added;
    // addProperty without replace answers 1 only for keys the table did not deliver, so exactly
    // those are collected.
    for (const SystemProperty& entry : systemPropertyCatalogue())
        if (addProperty(entry, false) > 0)
            added.append(entry);
    if (!added.saveAll(db, errorText)) {
        errorText = QStringLiteral("SystemPropertyList.saveToDB:\n") + errorText;
        return false;
    }
    {
        QMutexLocker lock(objectMutex.get());
        // The state is kept only when it describes what was loaded. It was taken before a missing
        // row was created and does not fit it, so in that case it stays empty, which means
        // unknown: loadChangedFromDB then loads everything again.
        storedState = stateRead && found ? state : QByteArray();
    }
    rememberRead();
    return true;
}

// Reads without writing: a missing company row is an error here and not a reason to create one.
// The state is taken before the rows, so a change that falls between the two shows up as a
// difference at the next look instead of going unnoticed.
bool Settings::readStored(const QSqlDatabase& db, QString& errorText)
{
    errorText.clear();
    QByteArray state;
    return readStoredState(db, state, errorText) && readStoredRows(db, state, errorText);
}

// Expects the state taken just before by the caller and stores it only when everything was read.
// After a failure the old state remains, so the next followStored sees the difference again and
// repeats the read.
bool Settings::readStoredRows(const QSqlDatabase& db, const QByteArray& state, QString& errorText)
{
    bool found = false;
    if (!readCompanyRow(db, found, errorText))
        return false;
    if (!found) {
        errorText = notStoredText();
        return false;
    }
    if (!readProperties(db, errorText))
        return false;
    // Keys the table lacks get their defaults in memory only.
    initPropertyCatalogue();
    {
        QMutexLocker lock(objectMutex.get());
        storedState = state;
    }
    // A later save of this object writes only what is changed after this read.
    rememberRead();
    return true;
}

// A short read for documents, with two statements in all. It sets neither the state nor the read
// image and leaves out the members companyRowForDocuments omits, so it does not prepare the object
// for followStored or for a save.
bool Settings::readStoredForDocuments(const QSqlDatabase& db, QString& errorText)
{
    errorText.clear();
    // Each statement costs a parse, or a round trip to a server: the currency comes with the row.
    static const QString companySelect = QStringLiteral("SELECT ") + companyRowForDocuments().selectList(QStringLiteral("B")) +
                                         QStringLiteral(",V.FAZONOSITO,V.FJEL,V.FKOD FROM TBEALLIT B"
                                                        " LEFT JOIN TVALUTAK V ON V.FAZONOSITO = B.FDEFVALUTA");
    // The joined columns follow those of the row: with n of them at 0 to n-1, the currency's id is
    // at n, FJEL at n+1 and FKOD at n+2. A column put between them in the select would shift all
    // three.
    static const int currencyColumn = int(companyRowForDocuments().columnNames().size());
    // Read forward only: no row is kept after it is taken.
    Statement company(db, companySelect);
    company.sqlQuery().setForwardOnly(true);
    if (!company.exec(errorText))
        return false;
    if (!company.next()) {
        errorText = notStoredText();
        return false;
    }
    {
        QMutexLocker lock(objectMutex.get());
        companyRowForDocuments().readRow(company.sqlQuery(), *this);
        // The left join still gives the company row when its default currency does not exist; the
        // id is null then and the currency held before stays.
        if (!company.value(currencyColumn).isNull())
            defaultCurrency = Currency(company.value(currencyColumn).toInt(), company.value(currencyColumn + 1).toString(),
                                       company.value(currencyColumn + 2).toString());
    }
    company.finish();
    Statement stored(db, QStringLiteral("SELECT FKOD, FTIPUS, FSZOVEG, FSZAM FROM TRENDSZERTULAJDONSAGOK"));
    stored.sqlQuery().setForwardOnly(true);
    if (!stored.exec(errorText))
        return false;
    // Collected in a local hash without the lock and moved in at the end. Other threads see either
    // the old set or the complete new one, and a failed query leaves the old one in place.
    QHash<QString, SystemProperty> read;
    read.reserve(systemPropertyCatalogue().size());
    while (stored.next()) {
        const QString key = stored.value(0).toString();
        const int type = stored.value(1).toInt();
        read.insert(key,
                    SystemProperty(key, QString(), type, SystemProperty::fromColumns(type, stored.value(2), stored.value(3))));
    }
    for (const SystemProperty& entry : systemPropertyCatalogue())
        if (!read.contains(entry.getId()))
            read.insert(entry.getId(), entry);
    QMutexLocker lock(objectMutex.get());
    properties = std::move(read);
    return true;
}

// Reads the settings again only when the stored rows differ from the state seen last. changed is
// set after a complete read, so a failure never reports a change.
bool Settings::followStored(const QSqlDatabase& db, bool& changed, QString& errorText)
{
    changed = false;
    errorText.clear();
    QByteArray state;
    if (!readStoredState(db, state, errorText))
        return false;
    QByteArray seen;
    {
        QMutexLocker lock(objectMutex.get());
        seen = storedState;
        // An object without a state takes the present one as its starting point and reports no
        // change; its values are taken as current. This happens under the same lock as the look at
        // the old state.
        if (seen.isEmpty())
            storedState = state;
    }
    if (seen.isEmpty() || seen == state)
        return true;
    if (!readStoredRows(db, state, errorText))
        return false;
    changed = true;
    return true;
}

// A full load the first time, when no state is known, and after that only the comparison, with a
// read when something differs. A full load may write, the comparison does not.
bool Settings::loadChangedFromDB(const QSqlDatabase& db, QString& errorText)
{
    bool read = false;
    {
        QMutexLocker lock(objectMutex.get());
        read = !storedState.isEmpty();
    }
    bool changed = false;
    return read ? followStored(db, changed, errorText) : loadFromDB(db, errorText);
}

// Tells whether two objects were filled from the same stored contents; edits made since do not
// count. The locks are taken one after the other, never both at once, so two objects can be
// compared from both sides. Two objects without a state count as the same.
bool Settings::readSameStoredAs(const Settings& other) const
{
    QByteArray otherState;
    {
        QMutexLocker lock(other.objectMutex.get());
        otherState = other.storedState;
    }
    QMutexLocker lock(objectMutex.get());
    return storedState == otherState;
}

// An empty table is no error: the result is true and found is false, and the caller decides
// whether to create the row or to complain. False is kept for a failed statement.
bool Settings::readCompanyRow(const QSqlDatabase& db, bool& found, QString& errorText)
{
    found = false;
    Statement select(db, companyTable().selectStatement());
    if (!select.exec(errorText))
        return false;
    if (!select.next())
        return true;
    found = true;
    int currencyId = 0;
    {
        QMutexLocker lock(objectMutex.get());
        companyTable().readRow(select.sqlQuery(), *this);
        // The table does not fill the currency, so its id is picked from the row by name before
        // the select is finished.
        currencyId = select.value(QStringLiteral("FDEFVALUTA")).toInt();
    }
    select.finish();
    // Read by its columns alone: an upgrade's data step loads the settings from a schema
    // older than the currency record's.
    Statement currency(db, QStringLiteral("SELECT FJEL, FKOD FROM TVALUTAK WHERE FAZONOSITO = :AZONOSITO"));
    currency.bind(QStringLiteral(":AZONOSITO"), currencyId);
    if (!currency.exec(errorText))
        return false;
    // When no currency has this id, the one the object holds already stays.
    if (currency.next()) {
        QMutexLocker lock(objectMutex.get());
        defaultCurrency = Currency(currencyId, currency.value(0).toString(), currency.value(1).toString());
    }
    return true;
}

bool Settings::readProperties(const QSqlDatabase& db, QString& errorText)
{
    SystemPropertyList loaded;
    // Loaded into a list of its own first, so an error leaves the present properties untouched.
    if (!SystemProperty::table().loadAll(db, loaded, errorText))
        return false;
    QMutexLocker lock(objectMutex.get());
    properties.clear();
    // They belong to the values just thrown away; kept, they would make a later save complain
    // about secrets this object no longer holds.
    unstoredSecrets.clear();
    for (const SystemProperty& property : std::as_const(loaded))
        properties.insert(property.getId(), property);
    return true;
}

// Packs the stored rows into bytes that can be compared as a whole: equal bytes mean nothing
// changed. After a failure the state may be half filled, so callers look at the result before they
// use it.
bool Settings::readStoredState(const QSqlDatabase& db, QByteArray& state, QString& errorText)
{
    state.clear();
    QStringList columns = companyTable().columnNames();
    // The logo is left out so that the image is not fetched at each look. A new logo can therefore
    // show only through the other columns, which is one reason FUSER and FIDO are added.
    columns.removeAll(QStringLiteral("FSZLAEMBLEMA"));
    columns << QStringLiteral("FUSER") << QStringLiteral("FIDO");
    QDataStream out(&state, QIODevice::WriteOnly);
    Statement company(db, QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) + QStringLiteral(" FROM TBEALLIT"));
    if (!company.exec(errorText))
        return false;
    while (company.next())
        for (int i = 0; i < columns.size(); ++i)
            out << company.value(i);
    company.finish();
    // The fixed order matters: without it the database could return the same rows in another
    // sequence, and the bytes would report a change that never happened.
    Statement properties(db, QStringLiteral("SELECT FKOD, FTIPUS, FSZOVEG, FSZAM FROM TRENDSZERTULAJDONSAGOK ORDER BY FKOD"));
    if (!properties.exec(errorText))
        return false;
    // A mark between the two parts: no row of one can pass for a row of the other.
    out << QStringLiteral("TRENDSZERTULAJDONSAGOK");
    while (properties.next())
        for (int i = 0; i < 4; ++i)
            out << properties.value(i);
    return true;
}

// Concerns the company table only; the properties stay in theirs.
bool Settings::deleteFromDB(QSqlDatabase db, QString& errorText) { return companyTable().remove(db, *this, errorText); }

// A device that is open already is read from its present position, and one opened here is left
// open for the caller to close. An empty device gives false, but the logo has been replaced by
// nothing by then.
bool Settings::loadLogo(QIODevice& device)
{
    if (!device.isOpen() && !device.open(QIODevice::ReadOnly))
        return false;
    if (!device.isReadable())
        return false;
    logo = device.readAll();
    return !logo.isEmpty();
}

// Only the bytes are copied under the lock; decoding the image happens outside it, so a large logo
// does not hold up other threads. False when there is no logo or the bytes are no image Qt can
// read.
bool Settings::getLogo(QPixmap& pixmap) const
{
    QByteArray bytes;
    {
        QMutexLocker lock(objectMutex.get());
        bytes = logo;
    }
    return pixmap.loadFromData(bytes);
}

// ---- typed accessors ----

QString Settings::getVendorBankName() const { return getProperty(VENDOR_BANK_NAME).toString(); }
// The setters from here on change the object only: the database gets the value at the next save.
// As they go through setProperty, they do nothing for a key that was never loaded.
void Settings::setVendorBankName(const QString& value) { setProperty(VENDOR_BANK_NAME, value); }
int Settings::getPasswordAlgorithm() const { return getProperty(PASSWORD_ALGORITHM).toInt(); }
void Settings::setPasswordAlgorithm(int value) { setProperty(PASSWORD_ALGORITHM, value); }
QString Settings::getPasswordHashEncoder() const { return getProperty(PASSWORD_HASH_ENCODER).toString(); }
void Settings::setPasswordHashEncoder(const QString& value) { setProperty(PASSWORD_HASH_ENCODER, value); }
unsigned int Settings::getPasswordMaxEncodedLength() const { return getProperty(PASSWORD_MAX_ENCODED_LENGTH).toUInt(); }
void Settings::setPasswordMaxEncodedLength(const unsigned int& value) { setProperty(PASSWORD_MAX_ENCODED_LENGTH, value); }
// The setter stores a bool and this reads a number: true comes back as 1, false as 0.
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
QString Settings::getDocumentPrepaymentRequestPrefix() const
{
    return getProperty(DOCUMENT_PREPAYMENT_REQUEST_PREFIX).toString();
}
void Settings::setDocumentPrepaymentRequestPrefix(const QString& value)
{
    setProperty(DOCUMENT_PREPAYMENT_REQUEST_PREFIX, value);
}
QString Settings::getDocumentInvoiceProformaPrefix() const { return getProperty(DOCUMENT_INVOICE_PROFORMA_PREFIX).toString(); }
void Settings::setDocumentInvoiceProformaPrefix(const QString& value) { setProperty(DOCUMENT_INVOICE_PROFORMA_PREFIX, value); }
int Settings::getDocumentNumberLeadingZeros() const { return getProperty(DOCUMENT_NUMBER_LEADING_ZEROS).toInt(); }
void Settings::setDocumentNumberLeadingZeros(int value) { setProperty(DOCUMENT_NUMBER_LEADING_ZEROS, value); }
bool Settings::isDocumentAutoSaveEnabled() const { return getProperty(DOCUMENT_AUTO_SAVE_ENABLED).toBool(); }
void Settings::setDocumentAutoSaveEnabled(bool value) { setProperty(DOCUMENT_AUTO_SAVE_ENABLED, value); }
bool Settings::isTrackPrices() const { return getProperty(TRACK_PRICES).toBool(); }
void Settings::setTrackPrices(bool value) { setProperty(TRACK_PRICES, value); }
// The switch for automatic sending is not among administratorKeys, so the Documents right is
// enough to save it. The server, port, connection type, user name, password and copy address that
// follow are.
bool Settings::isSmtpEnableAutoSending() const { return getProperty(SMTP_ENABLE_AUTO_SENDING).toBool(); }
void Settings::setSmtpEnableAutoSending(bool value) { setProperty(SMTP_ENABLE_AUTO_SENDING, value); }
QString Settings::getSmtpServer() const { return getProperty(SMTP_SERVER).toString(); }
void Settings::setSmtpServer(const QString& value) { setProperty(SMTP_SERVER, value); }
int Settings::getSmtpPort() const { return getProperty(SMTP_PORT).toInt(); }
void Settings::setSmtpPort(int value) { setProperty(SMTP_PORT, value); }
int Settings::getSmtpConnectionType() const { return getProperty(SMTP_CONNECTION_TYPE).toInt(); }
// Stored as a plain int, the type the getter reads, rather than as the enumeration itself.
void Settings::setSmtpConnectionType(const SmtpClient::ConnectionType& value) { setProperty(SMTP_CONNECTION_TYPE, int(value)); }
QString Settings::getSmtpUsername() const { return getProperty(SMTP_USERNAME).toString(); }
void Settings::setSmtpUsername(const QString& value) { setProperty(SMTP_USERNAME, value); }
QString Settings::getSmtpMailCopy() const { return getProperty(SMTP_MAIL_COPY).toString(); }
void Settings::setSmtpMailCopy(const QString& value) { setProperty(SMTP_MAIL_COPY, value); }
QString Settings::getNAVOnlineInvoiceTechnicalUser() const { return getProperty(NAV_ONLINE_INVOICE_TECHNICAL_USER).toString(); }
void Settings::setNAVOnlineInvoiceTechnicalUser(const QString& value) { setProperty(NAV_ONLINE_INVOICE_TECHNICAL_USER, value); }

// For a value that stands in the database already: it goes into the properties and into the read
// image alike, so the next save does not take it for an edit of this object.
void Settings::adoptStored(const QString& key, const QString& value)
{
    QMutexLocker lock(objectMutex.get());
    setProperty(key, value);
    if (read) {
        // A new image replaces the old one instead of being changed in place, because copies of
        // this object, such as the one a running save works with, share the old one.
        auto asRead = std::make_shared<Settings>(*read);
        asRead->setProperty(key, value);
        read = std::move(asRead);
    }
}

// Secrets pass through secretProperty and setSecretProperty. Calling getProperty with one of these
// keys gives the text as the property store holds it instead.
QString Settings::getSmtpPassword() const { return secretProperty(SMTP_PASWORD); }
void Settings::setSmtpPassword(const QString& value) { setSecretProperty(SMTP_PASWORD, value); }
QString Settings::getNAVOnlineInvoicePwdTechnicalUser() const { return secretProperty(NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER); }
void Settings::setNAVOnlineInvoicePwdTechnicalUser(const QString& value)
{
    setSecretProperty(NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER, value);
}
QString Settings::getNAVOnlineInvoiceXMLSigningKey() const { return secretProperty(NAV_ONLINE_INVOICE_XML_SIGNING_KEY); }
void Settings::setNAVOnlineInvoiceXMLSigningKey(const QString& value)
{
    setSecretProperty(NAV_ONLINE_INVOICE_XML_SIGNING_KEY, value);
}
QString Settings::getNAVOnlineInvoiceXMLExchangeKey() const { return secretProperty(NAV_ONLINE_INVOICE_XML_EXCHANGE_KEY); }
void Settings::setNAVOnlineInvoiceXMLExchangeKey(const QString& value)
{
    setSecretProperty(NAV_ONLINE_INVOICE_XML_EXCHANGE_KEY, value);
}

// Chooses which of the two stored sets belongs to a service. All reading, writing and checking of
// credentials goes through here, so that they agree on the set.
QString Settings::credentialKey(bool testService, CredentialPart part) const
{
    // The first set belongs to the service the database names for it (the production service
    // unless it held a set in test mode when the services got a set each).
    const bool firstSetIsTest = getProperty(NAV_ONLINE_INVOICE_CREDENTIALS_SERVICE).toString() == QLatin1String("TEST");
    // With "TEST" stored, the test service gets the first set (true equals true) and production
    // the second. With any other text, or none, it is the other way round: production gets the
    // first set and the test service the one with _2.
    const bool first = testService == firstSetIsTest;
    switch (part) {
    case CredentialPart::TechnicalUser:
        return first ? NAV_ONLINE_INVOICE_TECHNICAL_USER : NAV_ONLINE_INVOICE_TECHNICAL_USER_2;
    case CredentialPart::Password:
        return first ? NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER : NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER_2;
    case CredentialPart::SigningKey:
        return first ? NAV_ONLINE_INVOICE_XML_SIGNING_KEY : NAV_ONLINE_INVOICE_XML_SIGNING_KEY_2;
    case CredentialPart::ExchangeKey:
        return first ? NAV_ONLINE_INVOICE_XML_EXCHANGE_KEY : NAV_ONLINE_INVOICE_XML_EXCHANGE_KEY_2;
    }
    return QString();
}

// The technical user's name is an ordinary property, the other three parts are secrets.
// setReportingCredential makes the same distinction, and the two must stay in step.
QString Settings::reportingCredential(bool testService, CredentialPart part) const
{
    const QString key = credentialKey(testService, part);
    return part == CredentialPart::TechnicalUser ? getProperty(key).toString() : secretProperty(key);
}

void Settings::setReportingCredential(bool testService, CredentialPart part, const QString& value)
{
    const QString key = credentialKey(testService, part);
    if (part == CredentialPart::TechnicalUser)
        setProperty(key, value);
    else
        setSecretProperty(key, value);
}

// All four parts have to be there; one made of spaces alone counts as missing.
bool Settings::reportingCredentialsComplete(bool testService) const
{
    for (const CredentialPart part :
         {CredentialPart::TechnicalUser, CredentialPart::Password, CredentialPart::SigningKey, CredentialPart::ExchangeKey})
        if (reportingCredential(testService, part).trimmed().isEmpty())
            return false;
    return true;
}

// Returns the first problem found among the three secrets, in the order password, signing key,
// exchange key, and an empty text when there is none. The technical user is no secret and is not
// looked at.
QString Settings::reportingCredentialError(bool testService) const
{
    for (const CredentialPart part : {CredentialPart::Password, CredentialPart::SigningKey, CredentialPart::ExchangeKey})
        if (const QString problem = secretError(credentialKey(testService, part)); !problem.isEmpty())
            return problem;
    return QString();
}

// A fingerprint of the access data of one service: it changes when a credential or the company's
// tax number does, so two states can be compared without keeping the secrets themselves. The
// result is 64 hexadecimal characters.
QByteArray Settings::reportingAccessDigest(bool testService) const
{
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (const CredentialPart part :
         {CredentialPart::TechnicalUser, CredentialPart::Password, CredentialPart::SigningKey, CredentialPart::ExchangeKey}) {
        // Taken from the stored text, not through secretProperty, so the digest follows what is
        // stored and not what a secret reads as.
        digest.addData(getProperty(credentialKey(testService, part)).toString().toUtf8());
        // The line end keeps neighbouring parts apart: without it "ab" and "c" would give the same
        // digest as "a" and "bc".
        digest.addData(QByteArrayView("\n"));
    }
    QMutexLocker lock(objectMutex.get());
    digest.addData(taxNumber.trimmed().toUtf8());
    return digest.result().toHex();
}

// The credential methods above do not look at this switch: their caller says which service is
// meant, so both sets can be edited whatever the mode is.
bool Settings::isNAVOnlineInvoiceTestMode() const { return getProperty(NAV_ONLINE_INVOICE_TEST_MODE).toBool(); }
void Settings::setNAVOnlineInvoiceTestMode(bool value) { setProperty(NAV_ONLINE_INVOICE_TEST_MODE, value); }
// The two service addresses, the test mode and the developer's data below are all among
// administratorKeys, so a checked save that changes one of them needs the Admin right.
QString Settings::getNAVOnlineInvoiceProductionUrl() const { return getProperty(NAV_ONLINE_INVOICE_PRODUCTION_URL).toString(); }
void Settings::setNAVOnlineInvoiceProductionUrl(const QString& value) { setProperty(NAV_ONLINE_INVOICE_PRODUCTION_URL, value); }
QString Settings::getNAVOnlineInvoiceTestUrl() const { return getProperty(NAV_ONLINE_INVOICE_TEST_URL).toString(); }
void Settings::setNAVOnlineInvoiceTestUrl(const QString& value) { setProperty(NAV_ONLINE_INVOICE_TEST_URL, value); }
QString Settings::getNAVOnlineInvoiceSoftwareDevName() const
{
    return getProperty(NAV_ONLINE_INVOICE_SOFTWARE_DEV_NAME).toString();
}
void Settings::setNAVOnlineInvoiceSoftwareDevName(const QString& value)
{
    setProperty(NAV_ONLINE_INVOICE_SOFTWARE_DEV_NAME, value);
}
QString Settings::getNAVOnlineInvoiceSoftwareDevContact() const
{
    return getProperty(NAV_ONLINE_INVOICE_SOFTWARE_DEV_CONTACT).toString();
}
void Settings::setNAVOnlineInvoiceSoftwareDevContact(const QString& value)
{
    setProperty(NAV_ONLINE_INVOICE_SOFTWARE_DEV_CONTACT, value);
}
QString Settings::getNAVOnlineInvoiceSoftwareDevTaxNumber() const
{
    return getProperty(NAV_ONLINE_INVOICE_SOFTWARE_DEV_TAX_NUMBER).toString();
}
// Kept as entered: the number is not shortened by getTaxpayerId here, so whoever needs only its
// first part has to cut it.
void Settings::setNAVOnlineInvoiceSoftwareDevTaxNumber(const QString& value)
{
    setProperty(NAV_ONLINE_INVOICE_SOFTWARE_DEV_TAX_NUMBER, value);
}

} // namespace TB

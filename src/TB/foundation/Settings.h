#pragma once

#include "KM/EntityWithAddress.h"
#include "TB/foundation/Currency.h"
#include "TB/foundation/RetriedTransaction.h"
#include "TB/foundation/SystemProperty.h"
#include "smtp/SmtpClient.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QSettings;
class QIODevice;
class QPixmap;
class QGraphicsView;

namespace TB {

struct DatabaseKeyRecord;
struct StoredSecret;
struct StoredSecretOfKind;
class StoredCompany;

// The one settings object of a run: the company record (with its address in the base), the
// company-wide system properties and the workstation's INI file. The GUI thread writes it, under
// mutex() for the company fields; a worker thread never reads the global object but a snapshot
// of its own, taken under that lock and pointed at the worker's own INI object.
class Settings : public KM::EntityWithAddress
{
public:
    explicit Settings(QSettings* ini = nullptr);
    Settings(const Settings& other);
    Settings& operator=(const Settings& other);
    ~Settings() = default;

    QSettings* iniSettings = nullptr;
    QString companyName;
    QString phone;
    QString fax;
    QString email;
    QString bankAccount;
    QString currencyAccount1;
    QString currencyAccount2;
    QString currencyAccount3;
    QString taxNumber;
    QString taxNumberEU;
    QString registrationId;
    qint32 defaultStorageId = 0;
    qint32 defaultCostCentreId = 0;
    qint32 defaultPaymentDeadline = 0;
    QString defaultPaymentMethod;
    QString defaultInvoiceComment;
    Currency defaultCurrency;
    double defaultRabat = 0;
    QByteArray logo;
    qint32 copies = 0;
    bool singleEntrepreneur = false;

    // Held by code on the GUI thread that changes the company fields while the sender runs.
    QRecursiveMutex& mutex() const { return *objectMutex; }
    // A copy for a worker thread, taken under the lock; its INI accessors use the worker's own
    // QSettings object (null: none), never the GUI's.
    Settings snapshot(QSettings* ownIni) const;
    // Held around every direct use of the shared INI object.
    static QRecursiveMutex& iniMutex();
    // Sets a key of the current group only when its stored value differs: an unchanged value
    // does not make QSettings rewrite (lock, write, flush) the file.
    static void storeIniValue(QSettings& ini, const QString& key, const QVariant& value);

    // Whether the INI file holds the partner-system connection ("VEXO"), which offers its
    // formats and its import.
    bool hasPartnerSystem() const;

    static QString getSettingsDir();
    QString getDocumentAutoSaveDir() const;
    void setDocumentAutoSaveDir(const QString& folder);
    bool isDocumentEditorTableViewEditable() const;
    void setDocumentEditorTableViewEditable(bool editable);
    QString getMailTemplateDir() const;
    void setMailTemplateDir(const QString& folder);
    QString getExportColumns(const QString& panelName) const;
    void setExportColumns(const QString& panelName, const QString& value);
    bool isLoggingAllowed() const;
    void setLoggingAllowed(const bool& allowed);
    static QString getTaxpayerId(const QString& taxNumber);
    bool isSingleEntrepreneur() const { return singleEntrepreneur; }
    void setSingleEntrepreneur(bool value) { singleEntrepreneur = value; }

    // Property store.
    QVariant getProperty(const QString& key) const;
    int addProperty(const SystemProperty& property, bool replace);
    int setProperty(const QString& key, const QVariant& value);
    int initPropertyCatalogue();
    SystemPropertyList propertyList() const;

    // Company record and properties.
    bool loadFromDB(QSqlDatabase db);
    // The same without any message: the text of what failed, for callers that must not show a
    // box (the schema upgrade runs it inside its transaction).
    bool loadFromDB(QSqlDatabase db, QString& errorText);
    // The company record and the properties as stored, the store completed from the catalogue
    // in memory only: nothing is written and nothing shown. What a document is issued with,
    // whatever this workstation read before. False with a sentence when they cannot be read or
    // no company record is stored.
    bool readStored(const QSqlDatabase& db, QString& errorText);
    // Reads them again when the stored ones changed since this object read them (here or on
    // another workstation); changed tells whether it did. An object never read from the
    // database only takes note of what is stored at its first call.
    bool followStored(const QSqlDatabase& db, bool& changed, QString& errorText);
    // The same for a window that shows them: the stored ones in full (loadFromDB) when this object
    // never read them, otherwise again only when they changed since; without any message.
    bool loadChangedFromDB(const QSqlDatabase& db, QString& errorText);
    // Whether both objects last read the same stored settings.
    bool readSameStoredAs(const Settings& other) const;
    // The fields of the company record and the properties that changed since the object was
    // loaded (every one of an object never loaded) are written onto what the database holds now,
    // in one transaction under the company row's lock: what another workstation saved meanwhile
    // in the other fields stays. Refused with nothing written, and a sentence:
    // - when another workstation changed one of the same fields since the load, to another value
    //   (the sentence names who saved the settings last and when; changedElsewhere, when given,
    //   is set);
    // - when the logged-in user may not: any save needs the right Admin or Documents, a change of
    //   administratorKeys() needs Admin;
    // - when a secret set on the object could not be stored (the database's key file missing or
    //   unusable here, no cipher): the sentence names the secret and says why.
    // Saved, the object holds what is stored now and counts as loaded.
    bool saveToDB(QSqlDatabase db, const QString& userId, QString& errorText, bool* changedElsewhere = nullptr);
    // The same, writing of the changed properties only those named.
    bool saveToDB(QSqlDatabase db, const QString& userId, const QStringList& propertyKeys, QString& errorText,
                  bool* changedElsewhere = nullptr);
    // The starting values of a new database, written by the program's own set-up before anyone
    // can log in: the same save without a right, refused once the database holds a user.
    bool saveStartingValues(QSqlDatabase db, const QString& userId, QString& errorText);
    // What only an administrator may change: the password security, the tax authority's access
    // (technical user, its password and keys, endpoints, test mode, software block), the mail
    // server with its account and copy address, and the key of the stored secrets (which a save
    // only names while the database names none).
    static const QStringList& administratorKeys();
    // The keys whose value differs between the two objects (a key only one of them has counts).
    QStringList changedPropertyKeys(const Settings& other) const;
    bool deleteFromDB(QSqlDatabase db, QString& errorText);
    bool loadLogo(QIODevice& device);
    bool getLogo(QPixmap& pixmap) const;
    void showLogo(QGraphicsView* view) const; // defined with the windows

    QString getVendorBankName() const;
    void setVendorBankName(const QString& value);
    int getPasswordAlgorithm() const;
    void setPasswordAlgorithm(int value);
    QString getPasswordHashEncoder() const;
    void setPasswordHashEncoder(const QString& value);
    unsigned int getPasswordMaxEncodedLength() const;
    void setPasswordMaxEncodedLength(const unsigned int& value);
    unsigned int getPasswordUseSalt() const;
    void setPasswordUseSalt(bool value);
    QString getPasswordMergeFunction() const;
    void setPasswordMergeFunction(const QString& value);
    QString getTaxPolicy() const;
    void setTaxPolicy(const QString& value);
    bool isCashAccounting() const;
    void setCashAccounting(bool value);
    bool isIndividualVatExemption() const;
    void setIndividualVatExemption(bool value);
    QString getDocumentInvoicePrefix() const;
    void setDocumentInvoicePrefix(const QString& value);
    QString getDocumentInvoicePatternPrefix() const;
    void setDocumentInvoicePatternPrefix(const QString& value);
    QString getDocumentDeliveryNotePrefix() const;
    void setDocumentDeliveryNotePrefix(const QString& value);
    QString getDocumentPrepaymentRequestPrefix() const;
    void setDocumentPrepaymentRequestPrefix(const QString& value);
    QString getDocumentInvoiceProformaPrefix() const;
    void setDocumentInvoiceProformaPrefix(const QString& value);
    int getDocumentNumberLeadingZeros() const;
    void setDocumentNumberLeadingZeros(int value);
    bool isDocumentAutoSaveEnabled() const;
    void setDocumentAutoSaveEnabled(bool value);
    bool isTrackPrices() const;
    void setTrackPrices(bool value);
    bool isSmtpEnableAutoSending() const;
    void setSmtpEnableAutoSending(bool value);
    QString getSmtpServer() const;
    void setSmtpServer(const QString& value);
    int getSmtpPort() const;
    void setSmtpPort(int value);
    int getSmtpConnectionType() const;
    void setSmtpConnectionType(const SmtpClient::ConnectionType& value);
    QString getSmtpUsername() const;
    void setSmtpUsername(const QString& value);
    QString getSmtpPassword() const;
    void setSmtpPassword(const QString& value);
    QString getSmtpMailCopy() const;
    void setSmtpMailCopy(const QString& value);
    QString getNAVOnlineInvoiceTechnicalUser() const;
    void setNAVOnlineInvoiceTechnicalUser(const QString& value);
    QString getNAVOnlineInvoicePwdTechnicalUser() const;
    void setNAVOnlineInvoicePwdTechnicalUser(const QString& value);
    QString getNAVOnlineInvoiceXMLSigningKey() const;
    void setNAVOnlineInvoiceXMLSigningKey(const QString& value);
    QString getNAVOnlineInvoiceXMLExchangeKey() const;
    void setNAVOnlineInvoiceXMLExchangeKey(const QString& value);
    // The access of one service of the tax authority (testService: the test one, otherwise the
    // production one): its technical user, the user's password, its signing and its exchange key.
    // Each service has a set of its own; the accessors above without a service read and write the
    // first set's keys as earlier versions stored the one set (NAV_ONLINE_INVOICE_CREDENTIALS_SERVICE
    // names whose it is).
    enum class CredentialPart { TechnicalUser, Password, SigningKey, ExchangeKey };
    // The property that holds the part of that service's access.
    QString credentialKey(bool testService, CredentialPart part) const;
    QString reportingCredential(bool testService, CredentialPart part) const;
    void setReportingCredential(bool testService, CredentialPart part, const QString& value);
    // Whether every part of that service's access is entered.
    bool reportingCredentialsComplete(bool testService) const;
    // Why a stored secret of that service's access cannot be read here (empty when all can).
    QString reportingCredentialError(bool testService) const;
    // A digest of that service's access as stored (the user, the stored texts of its secrets) and
    // of the company's tax number: another value after any of them was changed.
    QByteArray reportingAccessDigest(bool testService) const;
    bool isNAVOnlineInvoiceTestMode() const;
    void setNAVOnlineInvoiceTestMode(bool value);
    QString getNAVOnlineInvoiceProductionUrl() const;
    void setNAVOnlineInvoiceProductionUrl(const QString& value);
    QString getNAVOnlineInvoiceTestUrl() const;
    void setNAVOnlineInvoiceTestUrl(const QString& value);
    QString getNAVOnlineInvoiceSoftwareDevName() const;
    void setNAVOnlineInvoiceSoftwareDevName(const QString& value);
    QString getNAVOnlineInvoiceSoftwareDevContact() const;
    void setNAVOnlineInvoiceSoftwareDevContact(const QString& value);
    QString getNAVOnlineInvoiceSoftwareDevTaxNumber() const;
    void setNAVOnlineInvoiceSoftwareDevTaxNumber(const QString& value);
    // The stored secrets (SettingsSecrets.cpp, kept with the key custody).
    // A stored secret that cannot be read (enciphered under another key file than this
    // workstation's, or changed since): its getter returns an empty text, and writing it back
    // would only lose it. secretError says why in a sentence (empty when it can be read).
    bool isSecretUndecipherable(const QString& key) const;
    // The key the database names for its secrets (none while no secret was stored under one).
    DatabaseKeyRecord secretsKey() const;
    // Why no secret can be stored or read here: the database names a key this workstation lacks,
    // said as which key file to copy; empty otherwise.
    QString secretsKeyError() const;
    QString secretError(const QString& key) const;
    // The secret's name as the user sees it, with its service where both services have one.
    QString secretName(const QString& key) const;
    // Stores the secrets that are kept in clear or under the former cipher anew, in the current
    // form (a save then writes them).
    void renewSecretForms();
    // The same in the database, for the secrets this object holds in an older form that can be
    // read here (renewStoredSecrets). renewed receives how many this call wrote; the object holds
    // their new form and the key's name.
    bool renewStoredSecretForms(QSqlDatabase db, int& renewed, QString& errorText);
    // The stored secrets, with the kind of their workstation key, that are not under the key the
    // database names: no key of a workstation's key file reads those under it, and new keys would
    // not change that (the administrator's login says which file to copy).
    QList<StoredSecretOfKind> secretsOutsideDatabaseKey() const;
    // The names of the stored secrets that are enciphered under the key the database names and
    // this workstation lacks: what starting afresh loses.
    QStringList secretsUnderMissingKey() const;
    // Starting afresh when the key the database names is lost (replaceLostDatabaseKey), from the
    // key this object read; the object then holds the new key and the emptied secrets.
    bool startAfreshWithNewKey(QSqlDatabase db, QString& errorText, bool* changedElsewhere = nullptr);

    // Users' passwords under the company-wide password configuration (SettingsPasswords.cpp).
    // The encoders' std::invalid_argument* pass through the two encodings; the test never throws.
    QString encodePassword(const QString& rawPassword, const QString& salt) const;
    QString encodeNewPassword(const QString& rawPassword, QString& salt) const;
    // Older plain data compares the stored text with the typed one, but never a stored text in the
    // form of a digest: a hash read from the database is not a password.
    bool isPasswordValid(const QString& storedPassword, const QString& typedPassword, const QString& storedSalt) const;

private:
    friend class StoredCompany;
    // Of the stored settings only what a document takes from the company when it is numbered, in
    // two statements: the seller block with the bank accounts, the default currency and the
    // properties (without their descriptions). The other fields keep their values; nothing is
    // noted as read. Only StoredCompany, which gives it out read-only, uses it: a save of the
    // object would store what it did not read.
    bool readStoredForDocuments(const QSqlDatabase& db, QString& errorText);
    void copyCompanyFrom(const Settings& other);
    QVariant iniValue(const QString& group, const QString& key, const QVariant& defaultValue) const;
    void setIniValue(const QString& group, const QString& key, const QVariant& value);
    StoredSecret storedSecret(const QString& key) const;
    // Takes a value as stored now, also as read: a later save does not count it as an edit.
    void adoptStored(const QString& key, const QString& value);
    QString secretProperty(const QString& key) const;
    void setSecretProperty(const QString& key, const QString& value);
    bool saveChanges(QSqlDatabase& db, const QString& userId, const QStringList* onlyKeys, bool rightsChecked, QString& errorText,
                     bool* changedElsewhere);
    // The properties of this object that differ from what was read (all without a read).
    QStringList propertiesChangedSinceRead() const;
    // The key a secret is stored under: the database's, or one made here while it names none.
    // Empty, with a sentence, when this workstation lacks the database's key.
    QByteArray keyForStoringSecrets(QString& errorText);
    // The steps of a save that concern the secrets (saveChanges, on the edited object): why a
    // secret given to it cannot be saved (empty when none, or none of onlyKeys);
    QString unstoredSecretError(const QStringList* onlyKeys) const;
    // whether two stored values of the property are one value (this object read the database);
    bool isSameStoredValue(const QString& key, const QVariant& one, const QVariant& other) const;
    // the key of the secrets named in the save's transaction (nameDatabaseKeyInSave), and its
    // file dropped when the transaction does not commit.
    AttemptResult nameSecretsKeyInSave(const QSqlDatabase& db, const Settings& stored, const Settings* asRead,
                                       const QStringList& keys, bool& kept, bool& clashed, QString& error) const;
    void dropSecretsKeyFile() const;
    void rememberRead();
    // The company row (found: whether one is stored; none leaves the fields as they are) and the
    // stored properties, which replace the store.
    bool readCompanyRow(const QSqlDatabase& db, bool& found, QString& errorText);
    bool readProperties(const QSqlDatabase& db, QString& errorText);
    // What changes with every change of the company row or of a property: the row without its
    // logo (whose change moves the row's stamp), and every property.
    static bool readStoredState(const QSqlDatabase& db, QByteArray& state, QString& errorText);
    // The stored company and properties after their state was read as given.
    bool readStoredRows(const QSqlDatabase& db, const QByteArray& state, QString& errorText);

    QHash<QString, SystemProperty> properties;
    // The secrets given to this object that it could not store (no usable key, no cipher), with
    // why: a save refuses while one is left.
    QHash<QString, QString> unstoredSecrets;
    // Of the stored state this object last read; empty: never read from the database.
    QByteArray storedState;
    // The company record and the properties as they were last loaded or saved: a save writes
    // only what changed since, and is refused where another workstation changed the same.
    std::shared_ptr<const Settings> read;
    std::unique_ptr<QRecursiveMutex> objectMutex;
};

extern Settings settings;

} // namespace TB

#include "TestRegistry.h"
#include "TestSupport.h"

#include "KM/SimpleCrypt.h"
#include "TB/foundation/ConnectionParameters.h"
#include "TB/foundation/Settings.h"
#include "TB/secrets/CipherKeys.h"
#include "TB/secrets/DatabaseKey.h"
#include "TB/secrets/SecretCipher.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using State = TB::StoredSecret::State;

namespace {
const QString kMarker = QStringLiteral("{AES-256-GCM}");
constexpr quint64 kFormerSmtpKey = Q_UINT64_C(0x0c2ad4a4acb9f023);

// The stored text with one byte of its decoded form changed.
QString withByteChanged(const QString& stored, int position)
{
    QByteArray bytes = QByteArray::fromBase64(stored.mid(kMarker.size()).toLatin1());
    const int at = position < 0 ? int(bytes.size()) + position : position;
    bytes[at] = char(bytes.at(at) ^ 0x01);
    return kMarker + QString::fromLatin1(bytes.toBase64());
}
}

// Passwords and keys at rest: AES-256-GCM under the key file's keys, the older forms still read,
// and a stored value that was changed, or made with other keys, refused with a sentence.
class StoredSecretsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> environment;
    // The key file of a workstation that ran the former cipher: its SMTP key, and the keys made
    // since.
    QTemporaryDir keyFolder;
    QString upgradedKeys;

    void useKeyFileWithFormerKey() { TB::setCipherKeyFile(upgradedKeys); }

private Q_SLOTS:
    void initTestCase()
    {
        upgradedKeys = keyFolder.filePath(QStringLiteral("cipherkeys.ini"));
        QSettings file(upgradedKeys, QSettings::IniFormat);
        file.setValue(QStringLiteral("Keys/SmtpPassword"), QStringLiteral("%1").arg(kFormerSmtpKey, 16, 16, QLatin1Char('0')));
        file.sync();
    }
    void init() { environment = std::make_unique<TestEnvironment>(); }
    void cleanup() { environment.reset(); }

    // Each secret the program keeps goes through the cipher with a fresh nonce and comes back.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QString>("plain");
        QTest::newRow("SMTP password") << "smtp" << QStringLiteral("smtp-jelszó");
        QTest::newRow("technical user's password") << "technical" << QStringLiteral("Tech-pw 1");
        QTest::newRow("signing key") << "signing" << QStringLiteral("ce-8f5e-215119fa7dd621DLMRHRLH2S");
        QTest::newRow("exchange key") << "exchange" << QStringLiteral("CE8F5E215119FA7D");
        QTest::newRow("database password") << "database" << QStringLiteral("titok");
        QTest::newRow("partner system's database password") << "partner" << QStringLiteral("vexo titok");
        QTest::newRow("remembered login") << "login" << QStringLiteral("Jelszó 1");
        QTest::newRow("long password") << "smtp" << QString(300, QLatin1Char('x'));
    }
    void roundTrip()
    {
        QFETCH(QString, secret);
        QFETCH(QString, plain);
        // How each is stored and read back by its owner.
        QString first;
        QString second;
        QString readBack;
        TB::Settings settings;
        settings.initPropertyCatalogue();
        using Setter = void (TB::Settings::*)(const QString&);
        using Getter = QString (TB::Settings::*)() const;
        const QMap<QString, std::tuple<QString, Setter, Getter>> properties{
            {QStringLiteral("smtp"), {TB::SMTP_PASWORD, &TB::Settings::setSmtpPassword, &TB::Settings::getSmtpPassword}},
            {QStringLiteral("technical"),
             {TB::NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER, &TB::Settings::setNAVOnlineInvoicePwdTechnicalUser,
              &TB::Settings::getNAVOnlineInvoicePwdTechnicalUser}},
            {QStringLiteral("signing"),
             {TB::NAV_ONLINE_INVOICE_XML_SIGNING_KEY, &TB::Settings::setNAVOnlineInvoiceXMLSigningKey,
              &TB::Settings::getNAVOnlineInvoiceXMLSigningKey}},
            {QStringLiteral("exchange"),
             {TB::NAV_ONLINE_INVOICE_XML_EXCHANGE_KEY, &TB::Settings::setNAVOnlineInvoiceXMLExchangeKey,
              &TB::Settings::getNAVOnlineInvoiceXMLExchangeKey}},
        };
        if (properties.contains(secret)) {
            const auto& [key, setter, getter] = properties.value(secret);
            (settings.*setter)(plain);
            first = settings.getProperty(key).toString();
            (settings.*setter)(plain);
            second = settings.getProperty(key).toString();
            readBack = (settings.*getter)();
            QVERIFY(settings.secretError(key).isEmpty());
        } else if (secret == QLatin1String("login")) {
            first = TB::encipherSecret(TB::CipherKey::LoginPassword, plain);
            second = TB::encipherSecret(TB::CipherKey::LoginPassword, plain);
            readBack = TB::decipherSecret(TB::CipherKey::LoginPassword, first);
        } else {
            const auto group = secret == QLatin1String("database") ? TB::ConnectionParameters::Group::Main
                                                                   : TB::ConnectionParameters::Group::PartnerSystem;
            QSettings ini(environment->home() + QStringLiteral("/round.ini"), QSettings::IniFormat);
            TB::ConnectionParameters parameters;
            parameters.setPassword(plain);
            first = parameters.storedPassword();
            parameters.setPassword(plain);
            second = parameters.storedPassword();
            parameters.write(ini, group);
            const TB::ConnectionParameters back = TB::ConnectionParameters::read(ini, group);
            readBack = back.password();
            QVERIFY(back.passwordError().isEmpty());
        }
        QCOMPARE(readBack, plain);
        QVERIFY2(first.startsWith(kMarker), qPrintable(first));
        QVERIFY(!first.contains(plain));
        QVERIFY(!QByteArray::fromBase64(first.mid(kMarker.size()).toLatin1()).contains(plain.toUtf8()));
        // A fresh nonce for every value.
        QVERIFY(first != second);
    }

    // Every stored form as it is read back: the current one, the older plain and former cipher
    // forms (read, marked to be stored anew), and what cannot be read.
    void storedForms_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("oldForm");
        useKeyFileWithFormerKey();
        const QString current = TB::encipherSecret(TB::CipherKey::SmtpPassword, QStringLiteral("jelszó"));
        const QString former = SimpleCrypt(kFormerSmtpKey).encryptToBase64(QStringLiteral("régi jelszó"));
        const QByteArray otherKey(TB::SecretCipher::kKeyLength, 'k');
        QTest::newRow("empty") << QString() << int(State::Empty) << QString() << false;
        QTest::newRow("current form") << current << int(State::Read) << QStringLiteral("jelszó") << false;
        QTest::newRow("in clear") << QStringLiteral("postgres") << int(State::Read) << QStringLiteral("postgres") << true;
        QTest::newRow("in clear, decodes as Base64")
            << QStringLiteral("Secret123") << int(State::Read) << QStringLiteral("Secret123") << true;
        QTest::newRow("former cipher") << former << int(State::Read) << QStringLiteral("régi jelszó") << true;
        QTest::newRow("former cipher, another key")
            << SimpleCrypt(Q_UINT64_C(0x5ee1dead0badf00d)).encryptToBase64(QStringLiteral("x1")) << int(State::OtherKeyFile)
            << QString() << true;
        QTest::newRow("another key file") << TB::SecretCipher::encipher(otherKey, QStringLiteral("jelszó"))
                                          << int(State::OtherKeyFile) << QString() << false;
        QTest::newRow("changed key id") << withByteChanged(current, 0) << int(State::OtherKeyFile) << QString() << false;
        QTest::newRow("changed nonce") << withByteChanged(current, 4) << int(State::Damaged) << QString() << false;
        QTest::newRow("changed cipher text") << withByteChanged(current, 16) << int(State::Damaged) << QString() << false;
        QTest::newRow("changed tag") << withByteChanged(current, -1) << int(State::Damaged) << QString() << false;
        QTest::newRow("cut short") << current.left(30) << int(State::Damaged) << QString() << false;
        QTest::newRow("not Base64") << kMarker + QStringLiteral("!!!") << int(State::Damaged) << QString() << false;
    }
    void storedForms()
    {
        QFETCH(QString, stored);
        QFETCH(int, state);
        QFETCH(QString, value);
        QFETCH(bool, oldForm);
        useKeyFileWithFormerKey();
        const TB::StoredSecret secret = TB::readSecret(TB::CipherKey::SmtpPassword, stored);
        QCOMPARE(int(secret.state), state);
        QCOMPARE(secret.value, value);
        QCOMPARE(secret.oldForm, oldForm);
        // What cannot be read is said in a sentence that names the value.
        const QString sentence = TB::unreadableSecretText(secret, QStringLiteral("SMTP jelszó"));
        QCOMPARE(sentence.isEmpty(), secret.readable());
        if (!secret.readable())
            QVERIFY2(sentence.startsWith(QStringLiteral("SMTP jelszó: ")), qPrintable(sentence));
    }

    // Each secret of the database is bound to its place: a value moved to another secret's place
    // is refused as changed, never read as that secret.
    void boundToItsPlace_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("own place") << TB::SMTP_PASWORD << TB::SMTP_PASWORD;
        QTest::newRow("SMTP password as the technical user's") << TB::SMTP_PASWORD << TB::NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER;
        QTest::newRow("technical user's password as the SMTP password")
            << TB::NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER << TB::SMTP_PASWORD;
        QTest::newRow("signing key as the exchange key")
            << TB::NAV_ONLINE_INVOICE_XML_SIGNING_KEY << TB::NAV_ONLINE_INVOICE_XML_EXCHANGE_KEY;
        QTest::newRow("exchange key as the signing key")
            << TB::NAV_ONLINE_INVOICE_XML_EXCHANGE_KEY << TB::NAV_ONLINE_INVOICE_XML_SIGNING_KEY;
    }
    void boundToItsPlace()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        TB::Settings settings;
        settings.initPropertyCatalogue();
        settings.setSmtpPassword(QStringLiteral("smtp-jelszó"));
        settings.setNAVOnlineInvoicePwdTechnicalUser(QStringLiteral("tech-jelszó"));
        settings.setNAVOnlineInvoiceXMLSigningKey(QStringLiteral("aláíró kulcs"));
        settings.setNAVOnlineInvoiceXMLExchangeKey(QStringLiteral("csere kulcs"));
        const auto plain = [](const TB::Settings& s, const QString& key) {
            if (key == TB::SMTP_PASWORD)
                return s.getSmtpPassword();
            if (key == TB::NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER)
                return s.getNAVOnlineInvoicePwdTechnicalUser();
            if (key == TB::NAV_ONLINE_INVOICE_XML_SIGNING_KEY)
                return s.getNAVOnlineInvoiceXMLSigningKey();
            return s.getNAVOnlineInvoiceXMLExchangeKey();
        };
        const QString moved = settings.getProperty(from).toString();
        const TB::Settings original(settings);
        settings.setProperty(to, moved);
        const bool samePlace = from == to;
        QCOMPARE(settings.isSecretUndecipherable(to), !samePlace);
        QVERIFY(!plain(original, to).isEmpty());
        QCOMPARE(settings.secretError(to).isEmpty(), samePlace);
        QCOMPARE(plain(settings, to), samePlace ? plain(original, to) : QString());
        // In its own place it still reads.
        QCOMPARE(plain(settings, from), plain(original, from));
    }

    // The workstation's key file is made its owner's only on the file itself: a folder, or a link
    // to one, in its place keeps its mode, and nothing is enciphered under a key that could not be
    // kept.
    void workstationKeyFileNotFollowed_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("a folder in its place") << false;
        QTest::newRow("a link to a folder") << true;
    }
    void workstationKeyFileNotFollowed()
    {
        QFETCH(bool, link);
        const QString keyFile = environment->home() + QStringLiteral("/cipherkeys.ini");
        const QString folder = link ? environment->home() + QStringLiteral("/elsewhere") : keyFile;
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(!link || QFile::link(folder, keyFile));
        const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                                        QFile::WriteUser | QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup |
                                        QFile::ReadOther | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(folder, open));
        TB::setCipherKeyFile(keyFile);
        QVERIFY(TB::encipherSecret(TB::CipherKey::LoginPassword, QStringLiteral("Jelszó 1")).isEmpty());
        QCOMPARE(QFile::permissions(folder), open);
    }

    // The settings store older forms anew once they are read; what cannot be read is kept as it
    // is, for the workstation whose key file reads it.
    void olderFormsStoredAnew()
    {
        useKeyFileWithFormerKey();
        const QString foreign = TB::SecretCipher::encipher(QByteArray(TB::SecretCipher::kKeyLength, 'k'), QStringLiteral("x"));
        TB::Settings settings;
        settings.initPropertyCatalogue();
        settings.setProperty(TB::SMTP_PASWORD, SimpleCrypt(kFormerSmtpKey).encryptToBase64(QStringLiteral("régi")));
        settings.setProperty(TB::NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER, QStringLiteral("in clear"));
        settings.setProperty(TB::NAV_ONLINE_INVOICE_XML_SIGNING_KEY, foreign);
        const TB::Settings before(settings);
        settings.renewSecretForms();
        QStringList renewed = settings.changedPropertyKeys(before);
        renewed.sort();
        // The key they went under is the one the object now names for the database.
        QCOMPARE(renewed, (QStringList{TB::NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER, TB::SECRETS_KEY, TB::SMTP_PASWORD}));
        QVERIFY(settings.getProperty(TB::SMTP_PASWORD).toString().startsWith(kMarker));
        QCOMPARE(settings.getSmtpPassword(), QStringLiteral("régi"));
        QCOMPARE(settings.getNAVOnlineInvoicePwdTechnicalUser(), QStringLiteral("in clear"));
        QCOMPARE(settings.getProperty(TB::NAV_ONLINE_INVOICE_XML_SIGNING_KEY).toString(), foreign);
        QVERIFY(settings.getNAVOnlineInvoiceXMLSigningKey().isEmpty());
        QVERIFY(settings.secretError(TB::NAV_ONLINE_INVOICE_XML_SIGNING_KEY).contains(TB::cipherKeyFile()));
        // A second pass finds nothing of the older forms.
        const TB::Settings once(settings);
        settings.renewSecretForms();
        QVERIFY(settings.changedPropertyKeys(once).isEmpty());
    }
};

TB_REGISTER_TEST(StoredSecretsTest)
#include "tst_StoredSecrets.moc"

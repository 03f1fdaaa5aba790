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
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using State = TB::StoredSecret::State;

namespace {
const QString kMarker = QStringLiteral("{AES-256-GCM}");
constexpr quint64 kFormerSmtpKey = Q_UINT64_C(0x0c2ad4a4acb9f023);

// What a file holds; empty for a folder or nothing.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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

    // The workstation's key file as a start finds it, each row in a process of its own (a run
    // reads the keys once): what is in its place is named in a sentence, to the start and in the
    // stored database password's; a link or a folder is neither read nor written, nor has its mode
    // changed, whatever it points at; a damaged file is written over only with the user's word,
    // and then kept aside; a missing one is made private before its first byte, in a private folder.
    void keyFileAtStart_data()
    {
        QTest::addColumn<QString>("place");    // what is put in the key file's place
        QTest::addColumn<int>("answer");       // to the start's question
        QTest::addColumn<int>("state");        // what the start finds
        QTest::addColumn<QString>("says");     // the start's sentence, besides the file's name
        QTest::addColumn<bool>("goesOn");      // the start
        QTest::addColumn<QString>("password"); // why the stored password cannot be read
        QTest::addColumn<bool>("stores");      // a secret stored afterwards
        using S = TB::KeyFileState;
        const int no = TB::Button::No;
        const int yes = TB::Button::Yes;
        const QString otherKeyFile = QStringLiteral("because it was saved with another key file");
        QTest::newRow("good") << "good" << no << int(S::Ready) << QString() << true << QString() << true;
        QTest::newRow("missing") << "missing" << no << int(S::Missing) << "is missing, but stored passwords" << false
                                 << otherKeyFile << true;
        QTest::newRow("empty") << "empty" << no << int(S::Damaged) << "is damaged: it is empty" << false
                               << "is damaged: it is empty" << false;
        QTest::newRow("cut") << "cut" << no << int(S::Damaged) << "is damaged: it is cut short" << false
                             << "is damaged: it is cut short" << false;
        QTest::newRow("cut, new keys chosen")
            << "cut" << yes << int(S::Damaged) << "is damaged: it is cut short" << true << otherKeyFile << true;
        QTest::newRow("a folder in its place") << "folder" << no << int(S::NotAFile) << "there is a folder or another entry"
                                               << false << "there is a folder or another entry" << false;
        QTest::newRow("a link to a file") << "link to file" << no << int(S::Link) << "is a link to another place" << false
                                          << "is a link to another place" << false;
        QTest::newRow("a link to a folder") << "link to folder" << no << int(S::Link) << "is a link to another place" << false
                                            << "is a link to another place" << false;
    }
    void keyFileAtStart()
    {
        QFETCH(QString, place);
        QFETCH(int, answer);
        QFETCH(int, state);
        QFETCH(QString, says);
        QFETCH(bool, goesOn);
        QFETCH(QString, password);
        QFETCH(bool, stores);
        if (qEnvironmentVariableIsSet("TB_KEY_FILE_AT_START")) {
            // The run of the row: what a start does with the key file, then a secret stored.
            const QString keyFile = qEnvironmentVariable("TB_KEY_FILE_AT_START");
            const QString stored = qEnvironmentVariable("TB_STORED_PASSWORD");
            TB::setCipherKeyFile(keyFile);
            MessageRecorder messages;
            messages.answers << answer;
            TB::KeyFileState atStart = TB::keyFileState();
            QCOMPARE(int(atStart), state);
            QCOMPARE(TB::keyFileUsable() && TB::confirmNewKeys(atStart, {{TB::CipherKey::ConnectionPassword, stored}}), goesOn);
            QCOMPARE(messages.messages.size(), says.isEmpty() ? 0 : 1);
            QVERIFY2(says.isEmpty() || (messages.contains(says) && messages.contains(QDir::toNativeSeparators(keyFile))),
                     qPrintable(messages.all()));
            const TB::StoredSecret secret = TB::readSecret(TB::CipherKey::ConnectionPassword, stored);
            QCOMPARE(secret.value, password.isEmpty() ? QStringLiteral("titok") : QString());
            const QString sentence = TB::unreadableSecretText(secret, QStringLiteral("Database password"));
            QVERIFY2(password.isEmpty() ? sentence.isEmpty() : sentence.contains(password), qPrintable(sentence));
            const QString made = TB::encipherSecret(TB::CipherKey::LoginPassword, QStringLiteral("új"));
            QCOMPARE(!made.isEmpty(), stores);
            QCOMPARE(TB::decipherSecret(TB::CipherKey::LoginPassword, made), stores ? QStringLiteral("új") : QString());
            return;
        }
        const QString folder = environment->home() + QStringLiteral("/keys");
        const QString keyFile = folder + QStringLiteral("/cipherkeys.ini");
        TB::setCipherKeyFile(keyFile);
        const QString stored = TB::encipherSecret(TB::CipherKey::ConnectionPassword, QStringLiteral("titok"));
        QVERIFY(!stored.isEmpty());
        QCOMPARE(QFile::permissions(folder) & kModeBits, modeBits(0700));
        QCOMPARE(QFile::permissions(keyFile) & kModeBits, modeBits(0600));
        // What is put in the key file's place, or what a link there points at, with a mode that
        // others may read.
        const QString elsewhere = environment->home() + QStringLiteral("/elsewhere");
        QVERIFY(QDir().mkpath(elsewhere));
        QString behind = keyFile;
        if (place == QLatin1String("missing")) {
            QVERIFY(QDir(folder).removeRecursively());
        } else if (place == QLatin1String("empty") || place == QLatin1String("cut")) {
            QFile file(keyFile);
            QVERIFY(file.resize(place == QLatin1String("empty") ? 0 : file.size() / 2));
        } else if (place == QLatin1String("folder")) {
            QVERIFY(QFile::remove(keyFile));
            QVERIFY(QDir().mkdir(keyFile));
        } else if (place != QLatin1String("good")) {
            behind = elsewhere + (place == QLatin1String("link to file") ? QStringLiteral("/cipherkeys.ini") : QString());
            QVERIFY(place == QLatin1String("link to folder") || QFile::rename(keyFile, behind));
            QVERIFY(QFile::remove(keyFile) || !QFileInfo::exists(keyFile));
            QVERIFY(QFile::link(behind, keyFile));
        }
        const QFile::Permissions open = QFileInfo(behind).isDir() ? modeBits(0755) : modeBits(0644);
        QVERIFY(place == QLatin1String("missing") || place == QLatin1String("good") || QFile::setPermissions(behind, open));
        const QByteArray bytes = contentOf(behind);

        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The run needs no database server: without their addresses it sets none up.
        for (const QString& name : env.keys())
            if (name.startsWith(QLatin1String("TB_")))
                env.remove(name);
        env.insert(QStringLiteral("TB_KEY_FILE_AT_START"), keyFile);
        env.insert(QStringLiteral("TB_STORED_PASSWORD"), stored);
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("StoredSecretsTest"),
                   QStringLiteral("keyFileAtStart:") + QString::fromUtf8(QTest::currentDataTag())});
        QVERIFY(run.waitForFinished(kWaitLimitMs));
        const QString output = QString::fromUtf8(run.readAll());
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, qPrintable(output));
        QVERIFY2(
            output.contains(
                QStringLiteral("PASS   : StoredSecretsTest::keyFileAtStart(%1)").arg(QString::fromUtf8(QTest::currentDataTag()))),
            qPrintable(output));

        // What was refused is as it was, and so is what a link points at; only a file of its own
        // in the key file's place was made private.
        QCOMPARE(QFileInfo(keyFile).isSymLink(), behind != keyFile);
        const QStringList aside = QDir(folder).entryList({QStringLiteral("cipherkeys.ini.damaged-*")}, QDir::Files);
        if (!stores || behind != keyFile) {
            QCOMPARE(contentOf(behind), bytes);
            const bool fileInPlace = behind == keyFile && QFileInfo(keyFile).isFile();
            QCOMPARE(QFile::permissions(behind) & kModeBits, fileInPlace ? modeBits(0600) : open);
            QVERIFY(aside.isEmpty());
            return;
        }
        // Written whole into a file of its own, private before its first byte, in a private folder.
        QVERIFY(!QFileInfo(keyFile).isSymLink());
        QCOMPARE(QFile::permissions(folder) & kModeBits, modeBits(0700));
        QCOMPARE(QFile::permissions(keyFile) & kModeBits, modeBits(0600));
        QCOMPARE(aside.size(), answer == TB::Button::Yes ? 1 : 0);
        if (!aside.isEmpty())
            QCOMPARE(contentOf(folder + QLatin1Char('/') + aside.first()), bytes);
        // The key the password was stored under is kept whenever the file was.
        TB::setCipherKeyFile(keyFile);
        QCOMPARE(TB::decipherSecret(TB::CipherKey::ConnectionPassword, stored),
                 place == QLatin1String("good") ? QStringLiteral("titok") : QString());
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

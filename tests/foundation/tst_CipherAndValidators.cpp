/*
 * Checks the text cipher, two input validators, the copying and lookup of records, and the fixed
 * choice lists, all without opening a database. The cipher tests look at the raw bytes as well as
 * at the text: version at 0, flags at 1, a random byte at 2, the checksum from 3 and the payload
 * behind it, so a change of that layout has to be followed here. A slot whose name ends in _data
 * feeds its rows to the slot of the same name. The last test works on program-wide lists, which it
 * clears or fills before it counts them.
 */
#include "TestRegistry.h"

#include "KM/SimpleCrypt.h"
#include "KM/StringValidator.h"
#include "KM/TAbstractID.h"
#include "TB/foundation/AbstractList.h"
#include "TB/foundation/ChoiceLists.h"
#include "TB/foundation/Currency.h"

#include <QtTest>

class CipherAndValidatorsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<int>("flags");
        // An empty text still yields a cipher: version, flags, the random byte and a checksum of
        // two bytes make the 5 bytes that roundTrip() expects.
        QTest::newRow("empty") << QString() << 0x02;
        QTest::newRow("short") << QStringLiteral("secret") << 0x02;
        QTest::newRow("accents") << QStringLiteral("árvíztűrő tükörfúrógép") << 0x02;
        // 400 equal letters shrink when compressed, so bit 0x01 joins the flags; the other rows
        // are not compressed and stay at 0x02.
        QTest::newRow("repetitive is compressed") << QString(400, QLatin1Char('a')) << 0x03;
    }
    void roundTrip()
    {
        QFETCH(QString, plain);
        QFETCH(int, flags);
        SimpleCrypt crypt(Q_UINT64_C(0x0c2ad4a4acb9f023));
        const QByteArray cipher = crypt.encryptToBytes(plain);
        QCOMPARE(cipher.at(0), char(3));
        QCOMPARE(int(cipher.at(1)), flags);
        if (plain.isEmpty())
            QCOMPARE(cipher.size(), 5);
        // The cipher must be shorter than the text even with its leading bytes, which shows that
        // the body was really compressed and not just flagged so.
        if (flags & 0x01)
            QVERIFY(cipher.size() < plain.size());
        QCOMPARE(crypt.decryptToText(cipher), plain);
        QCOMPARE(crypt.lastError(), SimpleCrypt::NoError);

        const QString text = crypt.encryptToBase64(plain);
        // A second object with the same key reads the Base64 text, so nothing that decryption
        // needs may live only in the object that encrypted.
        SimpleCrypt other(Q_UINT64_C(0x0c2ad4a4acb9f023));
        QCOMPARE(other.decryptToText(text), plain);
        QCOMPARE(other.lastError(), SimpleCrypt::NoError);
    }

    void damagedInput_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("expected");
        QTest::newRow("version byte") << 0 << int(SimpleCrypt::WrongVersion);
        QTest::newRow("random byte") << 2 << int(SimpleCrypt::IntegrityFailed);
        QTest::newRow("checksum") << 3 << int(SimpleCrypt::IntegrityFailed);
        QTest::newRow("payload") << 7 << int(SimpleCrypt::IntegrityFailed);
        QTest::newRow("last byte") << -1 << int(SimpleCrypt::IntegrityFailed);
    }
    void damagedInput()
    {
        QFETCH(int, position);
        QFETCH(int, expected);
        SimpleCrypt crypt(Q_UINT64_C(0x1122334455667788));
        QByteArray cipher = crypt.encryptToBytes(QStringLiteral("a password of some length"));
        // -1 stands for the last byte, whose index depends on the length of the cipher.
        const int at = position < 0 ? cipher.size() - 1 : position;
        // XOR with a value other than zero changes the byte whatever it held, so the damage is
        // certain although the random byte varies the cipher.
        cipher[at] = char(cipher.at(at) ^ 0x5a);
        QVERIFY(crypt.decryptFromBytes(cipher).isEmpty());
        QCOMPARE(int(crypt.lastError()), expected);
    }

    void wrongKeyAndNoKey()
    {
        SimpleCrypt right(Q_UINT64_C(42));
        const QString text = right.encryptToBase64(QStringLiteral("password"));
        int rejected = 0;
        // The keys 1001 to 1020 are all wrong for a text written with 42. One of the 20 may get
        // past the check, as a checksum of two bytes can match by chance.
        for (quint64 key = 1; key <= 20; ++key) {
            SimpleCrypt wrong(key == 42 ? 43 : key + 1000);
            wrong.decryptToText(text);
            rejected += wrong.lastError() == SimpleCrypt::IntegrityFailed ? 1 : 0;
        }
        QVERIFY(rejected >= 19);

        SimpleCrypt none;
        QVERIFY(none.encryptToBytes(QStringLiteral("x")).isEmpty());
        QCOMPARE(none.lastError(), SimpleCrypt::NoKeySet);
        QVERIFY(none.decryptToText(text).isEmpty());
        QCOMPARE(none.lastError(), SimpleCrypt::NoKeySet);
        none.setKey(42);
        QCOMPARE(none.decryptToText(text), QStringLiteral("password"));
    }

    // Encrypts with key 0 and decrypts with 0xff, so the two keys differ in one byte and the wrong
    // characters show where that byte acts. Body position 0 is the random byte, which puts
    // character i at i + 1: of the 20 characters, only those at 7 and 15 (body positions 8 and 16)
    // come back changed.
    void keyByteOrder()
    {
        // Only the least significant byte is set: the key acts at body positions 0, 8, 16...
        SimpleCrypt zero(0);
        SimpleCrypt low(0xff);
        // With a checksum the wrong key would end in an integrity error and give no bytes to
        // compare, and the characters would sit at other body positions.
        zero.setCompressionMode(SimpleCrypt::CompressionNever);
        low.setCompressionMode(SimpleCrypt::CompressionNever);
        zero.setIntegrityProtectionMode(SimpleCrypt::ProtectionNone);
        low.setIntegrityProtectionMode(SimpleCrypt::ProtectionNone);
        const QByteArray plain("0123456789abcdefghij");
        const QByteArray a = zero.encryptToBytes(plain);
        // Decrypt a's body with the low key: only positions 0, 8, 16 of the body differ.
        const QByteArray viaLow = low.decryptFromBytes(a);
        QCOMPARE(viaLow.size(), plain.size());
        for (int i = 0; i < plain.size(); ++i) {
            const int bodyPosition = i + 1; // behind the random byte
            QCOMPARE(viaLow.at(i) != plain.at(i), bodyPosition % 8 == 0);
        }
    }

    void stringValidator_data()
    {
        QTest::addColumn<int>("minLength");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("state");
        QTest::newRow("0-70 empty") << 0 << 70 << QString() << int(QValidator::Acceptable);
        QTest::newRow("0-70 at max") << 0 << 70 << QString(70, QLatin1Char('x')) << int(QValidator::Acceptable);
        QTest::newRow("0-70 over max") << 0 << 70 << QString(71, QLatin1Char('x')) << int(QValidator::Invalid);
        // Too short is Intermediate, so that typing can go on; too long is Invalid, so that a line
        // edit refuses the input.
        QTest::newRow("2-2 short") << 2 << 2 << QStringLiteral("H") << int(QValidator::Intermediate);
        QTest::newRow("2-2 exact") << 2 << 2 << QStringLiteral("HU") << int(QValidator::Acceptable);
        QTest::newRow("2-2 long") << 2 << 2 << QStringLiteral("HUN") << int(QValidator::Invalid);
        QTest::newRow("1-70 blank counts") << 1 << 70 << QStringLiteral(" ") << int(QValidator::Acceptable);
        // A one-line field keeps out what the database cannot store or a line cannot show.
        QTest::newRow("0-70 pasted NUL") << 0 << 70 << QStringLiteral("Alfa") + QChar(0) << int(QValidator::Invalid);
        QTest::newRow("0-70 pasted line break") << 0 << 70 << QStringLiteral("Alfa\nKft.") << int(QValidator::Invalid);
    }
    void stringValidator()
    {
        QFETCH(int, minLength);
        QFETCH(int, maxLength);
        QFETCH(QString, input);
        QFETCH(int, state);
        KM::StringValidator validator(nullptr, minLength, maxLength);
        QString text = input;
        // Any value would do: it shows whether validate() moves the cursor. Neither the cursor nor
        // the text may change there, while fixup() does change its argument and strips blanks and
        // tabs at both ends.
        int pos = 3;
        QCOMPARE(int(validator.validate(text, pos)), state);
        QCOMPARE(text, input);
        QCOMPARE(pos, 3);
        QString padded = QStringLiteral("  word \t");
        validator.fixup(padded);
        QCOMPARE(padded, QStringLiteral("word"));
    }

    void upperCaseValidator_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("state");
        QTest::newRow("empty") << QString() << QString() << int(QValidator::Intermediate);
        QTest::newRow("letters and digits") << QStringLiteral("abc123") << QStringLiteral("ABC123")
                                            << int(QValidator::Acceptable);
        QTest::newRow("accents") << QStringLiteral("köbméter") << QStringLiteral("KÖBMÉTER") << int(QValidator::Acceptable);
        QTest::newRow("pasted NUL") << QStringLiteral("ab") + QChar(0) << QStringLiteral("ab") + QChar(0)
                                    << int(QValidator::Invalid);
    }
    // validate() rewrites the text in place, so "abc123" comes back as "ABC123" and the cursor
    // stays where it was. The refused text with the NUL comes back as it was given.
    void upperCaseValidator()
    {
        QFETCH(QString, input);
        QFETCH(QString, output);
        QFETCH(int, state);
        QString text = input;
        int pos = 1;
        QCOMPARE(int(KM::sharedUpperCaseValidator.validate(text, pos)), state);
        QCOMPARE(text, output);
        QCOMPARE(pos, 1);
    }

    void recordCopyAndFindById()
    {
        TB::Currency loaded(7, QStringLiteral("Ft"), QStringLiteral("HUF"));
        loaded.setValue(1700000000);
        loaded.setText("anna");
        // Copy construction takes over the record's own fields but starts value and text at 0 and
        // empty. Assignment, below, takes over the fields and leaves the target the value and text
        // it already had (5 and "bela").
        TB::Currency copy(loaded);
        QCOMPARE(copy.getId(), 7);
        QCOMPARE(copy.getValue(), qint64(0));
        QVERIFY(copy.getText().empty());
        TB::Currency target;
        target.setValue(5);
        target.setText("bela");
        target = loaded;
        QCOMPARE(target.getCode(), QStringLiteral("HUF"));
        QCOMPARE(target.getValue(), qint64(5));
        QCOMPARE(target.getText(), std::string("bela"));

        TB::CurrencyList list;
        // Only the id of the wanted record counts. findById() fills in the rest from the first
        // match, so of the two entries with id 7 it is HUF and not XXX that comes back.
        TB::Currency wanted(7, QString(), QString());
        QVERIFY(!list.findById(wanted));
        list.append(TB::Currency(7, QStringLiteral("Ft"), QStringLiteral("HUF")));
        list.append(TB::Currency(7, QStringLiteral("X"), QStringLiteral("XXX")));
        QVERIFY(list.findById(wanted));
        QCOMPARE(wanted.getCode(), QStringLiteral("HUF"));
        // Looking up an element of the list itself must work too, although the record found and
        // the record filled are then the same object.
        QVERIFY(list.findById(list[0]));
        QVERIFY(list.acceptsItem(list[1]));
        QCOMPARE(TB::Currency().getId(), -1);
    }

    void choiceListsAreCaseSensitive()
    {
        // The list is shared by the whole program, so it is emptied first; entries of an earlier
        // filling could otherwise add to the five.
        TB::taxPolicyList.clear();
        TB::initTAXPolicyList();
        QCOMPARE(TB::taxPolicyList.size(), 5);
        QCOMPARE(TB::taxPolicyList.at(4).getId(), QStringLiteral("FORDITOTT"));
        TB::TAXPolicy lower(QStringLiteral("kata"));
        QVERIFY(!TB::taxPolicyList.findById(lower));
        TB::TAXPolicy upper(QStringLiteral("KATA"));
        QVERIFY(TB::taxPolicyList.findById(upper));

        TB::passwordHashAlgirythmList.clear();
        TB::initPasswordHashAlgirythmList();
        QList<int> ids;
        for (const auto& a : std::as_const(TB::passwordHashAlgirythmList))
            ids << a.getId();
        QCOMPARE(ids, (QList<int>{0, 1, 2, 4, 6, 12, 14}));
        TB::PasswordHashAlgirythm plain(-9999);
        QVERIFY(!TB::passwordHashAlgirythmList.findById(plain));

        // Called twice on purpose: a second filling must not add the same names again.
        TB::initPropertyTypeNames();
        TB::initPropertyTypeNames();
        QCOMPARE(TB::propertyTypeNames.size(), 6);
        TB::initPartnerTypeNames();
        TB::initPartnerTypeNames();
        QCOMPARE(TB::partnerTypeNames.keys(), (QList<int>{0, 1, 2}));
    }
};

TB_REGISTER_TEST(CipherAndValidatorsTest)

#include "tst_CipherAndValidators.moc"

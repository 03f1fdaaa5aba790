/*
 * Checks hashing, request signing, the exchange token cipher, secret masking and the choice
 * between production and test service by calling the reporting code directly and comparing with
 * known answers. Most tests are data driven: Qt runs a slot once for each row of the slot with the
 * same name plus "_data", and QFETCH reads that row's columns by name. Signatures are compared
 * with values stored in sample XML files, while the other rows carry their expected values here.
 * The clock seam and the communicator's static configuration outlive a test function, so the first
 * is reset in cleanup and the second is put back by productionMode.
 */
#include "TestRegistry.h"
#include "TestSupport.h"
#include "XmlTestUtil.h"
#include "nav/common/GenericTimestampType.h"

#include "TB/foundation/MessageService.h"
#include "TB/reporting/ExchangeTokenCipher.h"
#include "TB/reporting/NAVOnlineCommunicator.h"
#include "TB/reporting/RequestSignature.h"

#include <QCryptographicHash>
#include <QDomDocument>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

using XmlTestUtil::kApi;
using XmlTestUtil::kCommon;

// A value the official sample states in a comment, e.g. <!--<signKey>...</signKey>-->.
QString commentValue(const QString& xml, const QString& name)
{
    // The name goes into both tags through %1 and is not escaped, so it must be a plain element
    // name. The captured text ends at the next "<", and only the first such comment in the file is
    // used.
    const QRegularExpression pattern(QStringLiteral("<!--\\s*<%1>([^<]*)</%1>\\s*-->").arg(name));
    // Without a match captured(1) is an empty string, so a sample lacking the comment shows up as
    // a failed comparison with the calculated hash.
    return pattern.match(xml).captured(1);
}

// Copies of a QDomDocument share one tree, so passing it by value costs little. An index past the
// last match yields a null node, whose text is empty.
QString elementText(QDomDocument document, const QString& ns, const QString& name, int index = 0)
{
    return document.elementsByTagNameNS(ns, name).at(index).toElement().text();
}

} // namespace

// Digests, request signatures, request ids and the token cipher: the tax authority's rules,
// checked against the known answers of its own samples.
class NavSignatureTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and after each data row, also when the row
    // failed, so a clock fixed by one test cannot reach the next.
    void cleanup() { TB::resetSeam(&TB::Seams::clock); }

    // An empty operationElement marks a request without operations: the test then leaves both
    // lists empty and the signature covers only the request id, the timestamp and the key.
    void sampleSignature_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("operationElement");
        QTest::addColumn<QString>("dataElement");
        QTest::newRow("tokenExchange, no operation") << "tokenExchange.xml" << QString() << QString();
        QTest::newRow("manageAnnulment, one operation") << "manageAnnulment.xml"
                                                        << "annulmentOperation"
                                                        << "invoiceAnnulment";
        QTest::newRow("manageInvoice, three operations") << "manageInvoice.xml"
                                                         << "invoiceOperation"
                                                         << "invoiceData";
    }
    void sampleSignature()
    {
        QFETCH(QString, sample);
        QFETCH(QString, operationElement);
        QFETCH(QString, dataElement);
        const QString xml = XmlTestUtil::readText(XmlTestUtil::navPath(QStringLiteral("samples/api/") + sample));
        QVERIFY(!xml.isEmpty());
        QDomDocument document;
        // The second argument turns on namespace processing. The lookups by kApi and kCommon
        // depend on it.
        QVERIFY(document.setContent(xml, true));
        QStringList operations;
        QStringList data;
        if (!operationElement.isEmpty()) {
            // The list element and the operation text share their name; the texts are the inner ones.
            const QDomNodeList items = document.elementsByTagNameNS(kApi, dataElement);
            // Each data element leads to its parent and from there to the operation text beside
            // it. This keeps both lists equally long and in document order, which matters because
            // the signature depends on the order of the operations.
            for (int i = 0; i < items.size(); ++i) {
                const QDomElement item = items.at(i).parentNode().toElement();
                operations << item.firstChildElement(operationElement).text();
                data << items.at(i).toElement().text();
            }
        }
        // Three names cover the largest sample used here. A sample with a fourth operation would
        // need a fourth name, because at() requires a valid index.
        const QStringList hashNames = {QStringLiteral("firstIndexHash"), QStringLiteral("secondIndexHash"),
                                       QStringLiteral("thirdIndexHash")};
        // The partial hash covers the operation text followed directly by the data text as it
        // stands in the element, still encoded. Checking it first shows whether a later signature
        // mismatch comes from a partial hash or from the way the parts are joined.
        for (int i = 0; i < operations.size(); ++i)
            QCOMPARE(NAVCOMMON::sha3_512Hex(operations.at(i) + data.at(i)), commentValue(xml, hashNames.at(i)));
        const QDateTime timestamp =
            NAVCOMMON::GenericTimestampType::parse(elementText(document, kCommon, QStringLiteral("timestamp")));
        QVERIFY(timestamp.isValid());
        // The signing key comes from a comment in the sample. The other inputs are taken from the
        // request itself, so the result must equal the signature that same request carries.
        const QString signature =
            NAVCOMMON::calculateRequestSignature(elementText(document, kCommon, QStringLiteral("requestId")), timestamp,
                                                 commentValue(xml, QStringLiteral("signKey")), operations, data);
        QCOMPARE(signature, elementText(document, kCommon, QStringLiteral("requestSignature")));
    }

    // One operation without its data cannot form a pair. The expected answer is an empty string,
    // which cannot be mistaken for a real signature of 128 hexadecimal digits.
    void unequalListsGiveNoSignature()
    {
        QVERIFY(NAVCOMMON::calculateRequestSignature(QStringLiteral("RID1"), QDateTime::currentDateTimeUtc(),
                                                     QStringLiteral("key"), {QStringLiteral("ANNUL")}, {})
                    .isEmpty());
    }

    // The exact UTF-8 bytes are hashed: an accented letter is never turned into "?".
    void digests_data()
    {
        // The text is given twice, as a QString and as the bytes it must turn into, so that the
        // expected hash does not depend on the conversion under test.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("ASCII") << QStringLiteral("Password1") << QByteArray("Password1");
        // Here "ó" is C3 B3 and "ő" is C5 91 in UTF-8. Latin-1 has no "ő", so a detour through it
        // would lose the letter and change the digest.
        QTest::newRow("o with double acute") << QStringLiteral("jelszó-ő") << QByteArray("jelsz\xc3\xb3-\xc5\x91");
    }
    void digests()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        // The expected digest is made from the handwritten bytes, in upper-case hexadecimal. The
        // comparisons therefore check the text conversion and the letter case as well as the
        // algorithm.
        const auto hex = [&](QCryptographicHash::Algorithm algorithm) {
            return QString::fromLatin1(QCryptographicHash::hash(bytes, algorithm).toHex().toUpper());
        };
        QCOMPARE(NAVCOMMON::sha512Hex(text), hex(QCryptographicHash::Sha512));
        QCOMPARE(NAVCOMMON::sha3_512Hex(text), hex(QCryptographicHash::Sha3_512));
        QCOMPARE(NAVCOMMON::sha256Hex(text), hex(QCryptographicHash::Sha256));
        // A digest of 512 bits is 64 bytes, and with two digits for each byte that makes 128
        // characters. A digest of 256 bits makes 64.
        QCOMPARE(NAVCOMMON::sha512Hex(text).size(), 128);
        QCOMPARE(NAVCOMMON::sha256Hex(text).size(), 64);
        // Comparing two calculated digests would not notice a wrong algorithm used on both sides,
        // so the empty message is also checked against fixed values.
        if (text.isEmpty()) {
            // The standard digests of the empty message (SHA3-512 of FIPS 202, not Keccak).
            QCOMPARE(NAVCOMMON::sha3_512Hex(text),
                     QStringLiteral("A69F73CCA23A9AC5C8B567DC185A756E97C982164FE25859E0D1DCC1475C80A615B2123AF1F5F94C11E3E9402C3A"
                                    "C558F500199D95B6D3E301758586281DCD26"));
            QCOMPARE(NAVCOMMON::sha512Hex(text),
                     QStringLiteral("CF83E1357EEFB8BDF1542850D66D8007D620E4050B5715DC83F4A921D36CE9CE47D0D13C5D85F2B0FF8318D2877E"
                                    "EC2F63B931BD47417A81A538327AF927DA3E"));
        }
    }

    // The header is signed with its own UTC timestamp, whatever the local time zone says.
    void headerSignedInUtc()
    {
        // The clock stands at 00:30:15.250 on 5 March, two hours ahead of UTC, which is
        // 22:30:15.250 on 4 March in UTC. The day differs too, so a header that kept the local
        // date would be noticed.
        TB::setSeam(&TB::Seams::clock, [] { return QDateTime(QDate(2024, 3, 5), QTime(0, 30, 15, 250), QTimeZone(2 * 3600)); });
        TB::NAVOnlineCommunicator communicator;
        const NAVCOMMON::BasicHeaderType header = communicator.buildBasicHeader();
        QCOMPARE(header.timestamp().dateTime(), QDateTime(QDate(2024, 3, 4), QTime(22, 30, 15, 250), Qt::UTC));
        const NAVCOMMON::UserHeaderType user =
            communicator.buildUserHeader(header, QStringLiteral("tallowtest01"), QStringLiteral("pw"),
                                         QStringLiteral("signing-key"), QStringLiteral("12345678"), {}, {});
        // The signed text is the request id, the timestamp as 20240304223015 and the key, with no
        // separators. The 250 milliseconds stay in the header's timestamp but are left out of the
        // signed text.
        QCOMPARE(user.requestSignature().value(),
                 NAVCOMMON::sha3_512Hex(header.requestId().value() + QStringLiteral("20240304223015signing-key")));
        QCOMPARE(user.requestSignature().cryptoType(), QStringLiteral("SHA3-512"));
        // The password uses SHA-512 and the signature SHA3-512. Both give 128 digits, so a mix-up
        // would not show in the length, only in the value.
        QCOMPARE(user.passwordHash().value(), NAVCOMMON::sha512Hex(QStringLiteral("pw")));
        QCOMPARE(user.passwordHash().cryptoType(), QStringLiteral("SHA-512"));
    }

    // "RID" and 27 hexadecimal digits: within the schema's 30 characters and never repeated.
    void requestIds()
    {
        static const QRegularExpression pattern(QStringLiteral("^RID[0-9A-F]{27}$"));
        QSet<QString> seen;
        // The set drops repeated ids, so its final size equals the number of rounds only if no id
        // came twice. The 27 digits leave room for 108 bits, so a chance repeat is not to be
        // expected.
        for (int i = 0; i < 2000; ++i) {
            const QString id = TB::NAVOnlineCommunicator::newRequestId();
            QVERIFY2(pattern.match(id).hasMatch(), qPrintable(id));
            seen.insert(id);
        }
        QCOMPARE(seen.size(), 2000);
    }

    // An empty firstBlock means that the row has no published cipher text, and only the size and
    // the round trip are checked.
    void tokenCipher_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("firstBlock");
        // FIPS-197 appendix C.1; the rest of the cipher text is the PKCS#7 padding block.
        QTest::newRow("FIPS-197 C.1") << QByteArray::fromHex("00112233445566778899aabbccddeeff")
                                      << QByteArray::fromHex("000102030405060708090a0b0c0d0e0f")
                                      << QByteArray::fromHex("69c4e0d86a7b0430d8cdb78070b4c55a");
        QTest::newRow("token of 48 characters")
            << QByteArray("b1aca173-d9e8-4561-9237-0511eed99eaa2P0ZHLXBRI2U") << QByteArray("7K3M9P2X5R8T1W4Z") << QByteArray();
        QTest::newRow("longer key, first 16 bytes count")
            << QByteArray("token") << QByteArray("7K3M9P2X5R8T1W4Zextra") << QByteArray();
    }
    // Deciphering gives every byte back, the padding block included.
    void tokenCipher()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, firstBlock);
        QByteArray cipher;
        QVERIFY(TB::ExchangeTokenCipher::encrypt(plain, key, cipher));
        // A text of whole blocks still gets a full padding block: 16 bytes become 32 and 48 become
        // 64, while the 5 bytes of "token" become 16.
        QCOMPARE(cipher.size(), (plain.size() / 16 + 1) * 16);
        if (!firstBlock.isEmpty())
            QCOMPARE(cipher.left(16), firstBlock);
        // PKCS#7 fills up with bytes that hold the padding length: 16 bytes of value 16 after a
        // 48-byte text, 11 bytes of value 11 after "token".
        const int pad = int(cipher.size() - plain.size());
        const QByteArray padded = plain + QByteArray(pad, char(pad));
        QByteArray back;
        QVERIFY(TB::ExchangeTokenCipher::decrypt(cipher, key, back));
        QCOMPARE(back, padded);
        // Only the row with the 21-character key makes a difference here: cutting the key to 16
        // bytes must not change the result.
        QVERIFY(TB::ExchangeTokenCipher::decrypt(cipher, key.left(16), back));
        QCOMPARE(back, padded);
    }

    // The token is the first 48 characters of the deciphered text, whether the service sent a
    // standard padding block after them or none at all; a key that does not fit gives no token.
    void tokenDecryption_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QString>("padding"); // standard, none, zeros
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QString>("token");
        const QByteArray token48("b1aca173-d9e8-4561-9237-0511eed99eaa2P0ZHLXBRI2U");
        const QByteArray key("7K3M9P2X5R8T1W4Z");
        QTest::newRow("48 characters, padding block") << token48 << "standard" << key << QString::fromLatin1(token48);
        QTest::newRow("48 characters, no padding") << token48 << "none" << key << QString::fromLatin1(token48);
        QTest::newRow("48 characters, a block of zeros after") << token48 << "zeros" << key << QString::fromLatin1(token48);
        QTest::newRow("longer text: its first 48 characters") << token48 + "0123456789abcdef"
                                                              << "none" << key << QString::fromLatin1(token48);
        // The 11 characters are followed by five padding bytes. The token must come back without
        // them, although it is shorter than 48 characters.
        QTest::newRow("shorter token, padded") << QByteArray("short-token") << "standard" << key << "short-token";
        QTest::newRow("longer key, first 16 bytes count") << token48 << "none" << key + "extra" << QString::fromLatin1(token48);
        QTest::newRow("other key") << token48 << "standard" << QByteArray("0000000000000000") << QString();
        QTest::newRow("other key, no padding") << token48 << "none" << QByteArray("0000000000000000") << QString();
        QTest::newRow("short key") << token48 << "standard" << QByteArray("7K3M9P2X") << QString();
        QTest::newRow("empty key") << token48 << "none" << QByteArray() << QString();
    }
    void tokenDecryption()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QString, padding);
        QFETCH(QByteArray, key);
        QFETCH(QString, token);
        // Each row is enciphered with this key, and the row's own key is used only for
        // deciphering. That is how the rows with another, a short or an empty key arise.
        const QByteArray enciphering("7K3M9P2X5R8T1W4Z");
        QByteArray cipher;
        // ECB enciphers block by block: without its last (padding) block the cipher text is
        // that of the unpadded whole blocks.
        if (padding == QLatin1String("zeros")) {
            // The 48 characters and 16 zero bytes make 64 bytes, and encrypt adds a padding block
            // to reach 80. Cutting 16 leaves the token followed by the enciphered zeros.
            QVERIFY(TB::ExchangeTokenCipher::encrypt(plain + QByteArray(16, '\0'), enciphering, cipher));
            cipher.chop(16);
        } else {
            QVERIFY(TB::ExchangeTokenCipher::encrypt(plain, enciphering, cipher));
            if (padding == QLatin1String("none")) {
                // Only a text of whole blocks has a last block that is pure padding. For another
                // length the cut below would take part of the text with it.
                QCOMPARE(plain.size() % 16, 0);
                cipher.chop(16);
            }
        }
        TB::NAVOnlineCommunicator communicator;
        if (padding == QLatin1String("standard"))
            QCOMPARE(communicator.encryptAES(QString::fromLatin1(plain), QString::fromLatin1(enciphering)),
                     QString::fromLatin1(cipher.toBase64()));
        QCOMPARE(communicator.decryptAES(QString::fromLatin1(cipher.toBase64()), QString::fromLatin1(key)), token);
        // A cipher text cut inside a block is none.
        QCOMPARE(TB::ExchangeTokenCipher::exchangeToken(cipher.left(cipher.size() - 1), key), QString());
    }

    // Masking goes by the element's name whatever its prefix, and keeps tags and attributes. Every
    // masked value becomes eight asterisks, whether it was short, spread over lines or in a CDATA
    // section. The last row shows that the whole name must match.
    void maskSecrets_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("masked");
        QTest::newRow("prefixed with attribute") << "<common:passwordHash cryptoType=\"SHA-512\">ABC123</common:passwordHash>"
                                                 << "<common:passwordHash cryptoType=\"SHA-512\">********</common:passwordHash>";
        QTest::newRow("other prefix")
            << "<ns2:requestSignature cryptoType=\"SHA3-512\">DEF</ns2:requestSignature><ns2:login>u1</ns2:login>"
            << "<ns2:requestSignature cryptoType=\"SHA3-512\">********</ns2:requestSignature><ns2:login>u1</ns2:login>";
        QTest::newRow("default namespace, two tokens")
            << "<exchangeToken>T1</exchangeToken><x>keep</x><encodedExchangeToken>\n  E2==\n</encodedExchangeToken>"
            << "<exchangeToken>********</exchangeToken><x>keep</x><encodedExchangeToken>********</encodedExchangeToken>";
        QTest::newRow("CDATA") << "<encodedExchangeToken><![CDATA[E3==]]></encodedExchangeToken>"
                               << "<encodedExchangeToken>********</encodedExchangeToken>";
        QTest::newRow("similar name kept") << "<passwordHashType>A</passwordHashType>"
                                           << "<passwordHashType>A</passwordHashType>";
    }
    void maskSecrets()
    {
        QFETCH(QString, xml);
        QFETCH(QString, masked);
        QCOMPARE(TB::NAVOnlineCommunicator::maskSecrets(xml), masked);
    }

    // Production only with test mode off, and not before the service's start date.
    void productionMode_data()
    {
        QTest::addColumn<bool>("testMode");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("production");
        QTest::newRow("test mode off, 2020-12-31") << false << QDate(2020, 12, 31) << false;
        // This row and the one before it fix the boundary: 31 December 2020 is still test, 1
        // January 2021 is the first production day.
        QTest::newRow("test mode off, 2021-01-01") << false << QDate(2021, 1, 1) << true;
        QTest::newRow("test mode off, 2030-06-15") << false << QDate(2030, 6, 15) << true;
        QTest::newRow("test mode on, 2021-01-01") << true << QDate(2021, 1, 1) << false;
        QTest::newRow("test mode on, 2030-06-15") << true << QDate(2030, 6, 15) << false;
    }
    void productionMode()
    {
        QFETCH(bool, testMode);
        QFETCH(QDate, today);
        QFETCH(bool, production);
        // The configuration is static and therefore shared by later tests, so the current one is
        // kept for restoring.
        const TB::NAVOnlineConfiguration saved = TB::NAVOnlineCommunicator::configuration();
        TB::NAVOnlineConfiguration configuration;
        configuration.testMode = testMode;
        configuration.productionRoot = QStringLiteral("https://production.example/root");
        configuration.testRoot = QStringLiteral("https://test.example/");
        TB::NAVOnlineCommunicator::setConfiguration(configuration);
        TB::setSeam(&TB::Seams::clock, [today] { return QDateTime(today, QTime(0, 0, 1)); });
        const bool isProduction = TB::NAVOnlineCommunicator::isProductionMode();
        const QString url = TB::NAVOnlineCommunicator::baseUrl();
        // The restoring comes before the first comparison, because a failing QCOMPARE leaves the
        // function at once and the example roots would stay in force.
        TB::NAVOnlineCommunicator::setConfiguration(saved);
        QCOMPARE(isProduction, production);
        // A root without its final "/" gets one.
        QCOMPARE(url, production ? QStringLiteral("https://production.example/root/") : QStringLiteral("https://test.example/"));
    }

    // Pins the values that apply when nothing is configured. Test mode must be on by default, so
    // production takes a deliberate setting. Both time limits are in milliseconds.
    void defaultConfiguration()
    {
        const TB::NAVOnlineConfiguration defaults;
        QVERIFY(defaults.testMode);
        QCOMPARE(defaults.productionRoot, QStringLiteral("https://api.onlineszamla.nav.gov.hu/"));
        QCOMPARE(defaults.testRoot, QStringLiteral("https://api-test.onlineszamla.nav.gov.hu/"));
        QCOMPARE(defaults.transferTimeout, 15000);
        QCOMPARE(defaults.requestDeadline, 60000);
    }

private:
    // A client makes its log folder in the settings folder: never the real one.
    ScratchHome home;
};

// The moc output is included after the class because a Q_OBJECT class defined in a .cpp file needs
// its generated code in the same translation unit.
TB_REGISTER_TEST(NavSignatureTest)
#include "tst_NavSignature.moc"

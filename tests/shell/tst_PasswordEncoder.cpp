/*
 * Checks how passwords are merged with a salt, hashed, compared and validated, first through the
 * encoder classes directly and then through the global TB::settings object. Most tests are
 * data-driven: a slot with the _data suffix fills a table, and the slot of the same name fetches
 * one row at a time and compares results. The encoder tests pass algorithm, output form and
 * iteration count to the constructor, while the settings tests write them into TB::settings before
 * calling it. That object is shared by the whole process, so it is reset before and after every
 * row. Refusals arrive as exceptions thrown by pointer, which a helper turns into text that the
 * tables can hold.
 */
#include "TestRegistry.h"
#include "TestSupport.h"

#include "TB/foundation/PasswordEncoder.h"
#include "TB/foundation/Settings.h"

#include <QRegularExpression>
#include <QtTest>
#include <memory>
#include <stdexcept>

using TB::AbstractPasswordEncoder;
using TB::MessageDigestPasswordEncoder;

namespace {
// Used where a stored hash made without a salt is checked with one. It holds no brace, so merging
// accepts it and the check fails on the hash itself.
const QString SALT = QStringLiteral("0123456789abcdef0123456789abcdef");

// The text of the std::invalid_argument* thrown by the call, empty when nothing is thrown.
template <typename Call>
QString thrownText(Call call)
{
    // Only a pointer to std::invalid_argument is caught here. An exception thrown by value or of
    // another type passes through to the test framework instead of being reported as text.
    try {
        call();
    } catch (std::invalid_argument* e) {
        // The exception was thrown as a pointer, so the catcher has to delete it. The text is
        // copied into a QString before the owner goes out of scope.
        std::unique_ptr<std::invalid_argument> owned(e);
        return QString::fromUtf8(owned->what());
    }
    // A null QString compares equal to "", so rows that expect no exception can simply give an
    // empty text.
    return QString();
}

// Writes to the shared settings object, so the values stay in force until the next resetGlobals().
// The encoder and merge function are passed on as plain strings, which lets a row try spellings
// such as "base64".
void configure(int algorithm, const QString& encoder, bool useSalt, const QString& mergeFunction)
{
    TB::settings.setPasswordAlgorithm(algorithm);
    TB::settings.setPasswordHashEncoder(encoder);
    TB::settings.setPasswordUseSalt(useSalt);
    TB::settings.setPasswordMergeFunction(mergeFunction);
}
}

// Qt Test finds the private slots through the meta-object, so a new test needs only a slot here,
// plus an optional slot with the _data suffix for its rows.
class PasswordEncoderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every data row, not just once per test function. The catalogue is
    // set up after the reset, so each row starts from the same state and cannot see what an
    // earlier configure() call left behind.
    void init()
    {
        resetGlobals();
        TB::settings.initPropertyCatalogue();
    }
    void cleanup() { resetGlobals(); }

    // The expected texts were computed independently with Python's hashlib (MD4 with a small
    // pure-Python MD4 checked against the RFC 1320 vectors): merged = raw, or raw "{" salt "}";
    // d = H(merged UTF-8); then iterations - 1 times d = H(d + merged); Base64 or lower-case hex.
    void knownAnswers_data()
    {
        // The values streamed into each row must follow the order and types of these columns.
        // QFETCH later looks them up by name and type, so renaming a column means changing the
        // fetch as well.
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<bool>("base64");
        QTest::addColumn<int>("iterations");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("salt");
        QTest::addColumn<QString>("expected");
        // The first value selects the digest: 0 is MD4, 1 MD5, 2 SHA1, 4 SHA2-256, 6 SHA2-512, 12
        // SHA3-256 and 14 SHA3-512. The numbers are written out rather than taken from an enum, so
        // a renumbering in the encoder would make these rows fail.
        QTest::newRow("MD4 BASE64 5000 unsalted 'titok'")
            << 0 << true << 5000 << QStringLiteral(u"titok") << QStringLiteral("") << QStringLiteral("kOrDnGmHsQseZdIfP0Fkww==");
        // With the salt the hashed text is titok{0123456789abcdef0123456789abcdef}, 39 characters
        // long, and it is this whole text that is appended again in each later round.
        QTest::newRow("MD4 BASE64 5000 salted 'titok'")
            << 0 << true << 5000 << QStringLiteral(u"titok") << QStringLiteral("0123456789abcdef0123456789abcdef")
            << QStringLiteral("4uLt/X0z4u6dcVPmNl9xow==");
        // The HEX rows hold the same digests as the BASE64 rows, only written differently: kOrD at
        // the start of the unsalted Base64 text decodes to the bytes 90 ea c3, the start of this
        // one. When changing an expected value, change both forms.
        QTest::newRow("MD4 HEX 5000 unsalted 'titok'") << 0 << false << 5000 << QStringLiteral(u"titok") << QStringLiteral("")
                                                       << QStringLiteral("90eac39c6987b10b1e65d21f3f4164c3");
        QTest::newRow("MD4 HEX 5000 salted 'titok'")
            << 0 << false << 5000 << QStringLiteral(u"titok") << QStringLiteral("0123456789abcdef0123456789abcdef")
            << QStringLiteral("e2e2edfd7d33e2ee9d7153e6365f71a3");
        QTest::newRow("MD5 BASE64 5000 unsalted 'titok'")
            << 1 << true << 5000 << QStringLiteral(u"titok") << QStringLiteral("") << QStringLiteral("hxsxidhqPJhmfrMN+zahmA==");
        QTest::newRow("MD5 BASE64 5000 salted 'titok'")
            << 1 << true << 5000 << QStringLiteral(u"titok") << QStringLiteral("0123456789abcdef0123456789abcdef")
            << QStringLiteral("wiJP8K4aGlkaDyPT7S1y6w==");
        QTest::newRow("MD5 HEX 5000 unsalted 'titok'") << 1 << false << 5000 << QStringLiteral(u"titok") << QStringLiteral("")
                                                       << QStringLiteral("871b3189d86a3c98667eb30dfb36a198");
        QTest::newRow("MD5 HEX 5000 salted 'titok'")
            << 1 << false << 5000 << QStringLiteral(u"titok") << QStringLiteral("0123456789abcdef0123456789abcdef")
            << QStringLiteral("c2224ff0ae1a1a591a0f23d3ed2d72eb");
        QTest::newRow("SHA1 BASE64 5000 unsalted 'titok'") << 2 << true << 5000 << QStringLiteral(u"titok") << QStringLiteral("")
                                                           << QStringLiteral("sxed+BU9t0878bWFvqe29wZDWHQ=");
        QTest::newRow("SHA1 BASE64 5000 salted 'titok'")
            << 2 << true << 5000 << QStringLiteral(u"titok") << QStringLiteral("0123456789abcdef0123456789abcdef")
            << QStringLiteral("SQ00Jh3a3/GFmA6Dvz2qUkH98qw=");
        QTest::newRow("SHA1 HEX 5000 unsalted 'titok'") << 2 << false << 5000 << QStringLiteral(u"titok") << QStringLiteral("")
                                                        << QStringLiteral("b3179df8153db74f3bf1b585bea7b6f706435874");
        QTest::newRow("SHA1 HEX 5000 salted 'titok'")
            << 2 << false << 5000 << QStringLiteral(u"titok") << QStringLiteral("0123456789abcdef0123456789abcdef")
            << QStringLiteral("490d34261ddadff185980e83bf3daa5241fdf2ac");
        QTest::newRow("SHA2-256 BASE64 5000 unsalted 'titok'")
            << 4 << true << 5000 << QStringLiteral(u"titok") << QStringLiteral("")
            << QStringLiteral("ihtE43ll3LUyxkWLsX5WYd+ARYfJQk2GBc7gIIr/Mr8=");
        QTest::newRow("SHA2-256 BASE64 5000 salted 'titok'")
            << 4 << true << 5000 << QStringLiteral(u"titok") << QStringLiteral("0123456789abcdef0123456789abcdef")
            << QStringLiteral("lgfK11F52I+PrSf/CGnjJbFhvewiisyFcJOWOBphxgU=");
        QTest::newRow("SHA2-256 HEX 5000 unsalted 'titok'")
            << 4 << false << 5000 << QStringLiteral(u"titok") << QStringLiteral("")
            << QStringLiteral("8a1b44e37965dcb532c6458bb17e5661df804587c9424d8605cee0208aff32bf");
        QTest::newRow("SHA2-256 HEX 5000 salted 'titok'")
            << 4 << false << 5000 << QStringLiteral(u"titok") << QStringLiteral("0123456789abcdef0123456789abcdef")
            << QStringLiteral("9607cad75179d88f8fad27ff0869e325b161bdec228acc85709396381a61c605");
        QTest::newRow("SHA2-512 BASE64 5000 unsalted 'titok'")
            << 6 << true << 5000 << QStringLiteral(u"titok") << QStringLiteral("")
            << QStringLiteral("L63qpLjLkvHy0ZAwQfpuF6/rLcLJ4CeEN5rxvUfQRTVqPJn2BJh1MtkiP6GY6p/1vPxb6qXxn3bZinfYC9LLlw==");
        QTest::newRow("SHA2-512 BASE64 5000 salted 'titok'")
            << 6 << true << 5000 << QStringLiteral(u"titok") << QStringLiteral("0123456789abcdef0123456789abcdef")
            << QStringLiteral("nX9jb8EIEkie+v8IIDaOmQkSRvti4qtg9ObzKQguY/G/Nkq9QZ7J8zh3GhQpqYAMhmFpoaCCldrm5WbgCuOxiQ==");
        // A 64-byte digest takes 128 hex characters, so the text is split over two adjacent
        // literals that the compiler joins into one.
        QTest::newRow("SHA2-512 HEX 5000 unsalted 'titok'")
            << 6 << false << 5000 << QStringLiteral(u"titok") << QStringLiteral("")
            << QStringLiteral("2fadeaa4b8cb92f1f2d1903041fa6e17afeb2dc2c9e02784379af1bd47d045356a3c99f604987532d9223fa198ea9ff5bc"
                              "fc5beaa5f19f76d98a77d80bd2cb97");
        QTest::newRow("SHA2-512 HEX 5000 salted 'titok'")
            << 6 << false << 5000 << QStringLiteral(u"titok") << QStringLiteral("0123456789abcdef0123456789abcdef")
            << QStringLiteral("9d7f636fc10812489efaff0820368e99091246fb62e2ab60f4e6f329082e63f1bf364abd419ec9f338771a1429a9800c86"
                              "6169a1a08295dae6e566e00ae3b189");
        QTest::newRow("SHA3-256 BASE64 5000 unsalted 'titok'")
            << 12 << true << 5000 << QStringLiteral(u"titok") << QStringLiteral("")
            << QStringLiteral("NrQlXax+BApaoUGr6vIsy4Jzg/MuOKfwArQ0a5/vSqU=");
        QTest::newRow("SHA3-256 BASE64 5000 salted 'titok'")
            << 12 << true << 5000 << QStringLiteral(u"titok") << QStringLiteral("0123456789abcdef0123456789abcdef")
            << QStringLiteral("j6eO1HO6QfIp9yA74wmSW2B+fUVMIIrpWNBBmK40tpo=");
        QTest::newRow("SHA3-256 HEX 5000 unsalted 'titok'")
            << 12 << false << 5000 << QStringLiteral(u"titok") << QStringLiteral("")
            << QStringLiteral("36b4255dac7e040a5aa141abeaf22ccb827383f32e38a7f002b4346b9fef4aa5");
        QTest::newRow("SHA3-256 HEX 5000 salted 'titok'")
            << 12 << false << 5000 << QStringLiteral(u"titok") << QStringLiteral("0123456789abcdef0123456789abcdef")
            << QStringLiteral("8fa78ed473ba41f229f7203be309925b607e7d454c208ae958d04198ae34b69a");
        QTest::newRow("SHA3-512 BASE64 5000 unsalted 'titok'")
            << 14 << true << 5000 << QStringLiteral(u"titok") << QStringLiteral("")
            << QStringLiteral("s1RPm59c1hwHbSObd+WtcnombRf5N6hY1lOq8lEUH487qQwI5aVj/pTtYKdO22odZe1shnHSbuBjgG0GzRH8Wg==");
        QTest::newRow("SHA3-512 BASE64 5000 salted 'titok'")
            << 14 << true << 5000 << QStringLiteral(u"titok") << QStringLiteral("0123456789abcdef0123456789abcdef")
            << QStringLiteral("kXLC52wYu56BNmJUnuMlt07TP4qybNpd8Btezu0dck4X6AstlB6FsrCfad+DXrV1pL1CTMzwfalBjaxdOl4w+w==");
        QTest::newRow("SHA3-512 HEX 5000 unsalted 'titok'")
            << 14 << false << 5000 << QStringLiteral(u"titok") << QStringLiteral("")
            << QStringLiteral("b3544f9b9f5cd61c076d239b77e5ad727a266d17f937a858d653aaf251141f8f3ba90c08e5a563fe94ed60a74edb6a1d65"
                              "ed6c8671d26ee063806d06cd11fc5a");
        QTest::newRow("SHA3-512 HEX 5000 salted 'titok'")
            << 14 << false << 5000 << QStringLiteral(u"titok") << QStringLiteral("0123456789abcdef0123456789abcdef")
            << QStringLiteral("9172c2e76c18bb9e813662549ee325b74ed33f8ab26cda5df01b5eceed1d724e17e80b2d941e85b2b09f69df835eb575a4"
                              "bd424cccf07da9418dac5d3a5e30fb");
        // With one iteration the repeat loop does not run at all, so the expected text is the
        // Base64 form of a single SHA2-512 over the password.
        QTest::newRow("SHA2-512 BASE64 1 unsalted 'titok'")
            << 6 << true << 1 << QStringLiteral(u"titok") << QStringLiteral("")
            << QStringLiteral("9Vlvb+9RFp3v58x7uodXZWLZHi/7NNI16a2eEzGcbw4IDA1pqFE1rmD2vUKWcVmlERqO1lOT3zzH4q+kMB2Tnw==");
        // Zero iterations still hash once, because the first digest is taken before the loop and 0
        // - 1 gives no further rounds. A loop count that wrapped round to a huge unsigned number
        // would show up here.
        QTest::newRow("SHA2-512 HEX 0 salted 'titok'")
            << 6 << false << 0 << QStringLiteral(u"titok") << QStringLiteral("0123456789abcdef0123456789abcdef")
            << QStringLiteral("5559b2353148beadf4baa5d56cecceaa2e9bfb474a16464fd1d50fc97da7b5671d151047461a8df5df236e8eb63f39a0aa"
                              "e68d4e37d78651d3072a455c5cf79d");
        // The smallest count that enters the loop: d1 = MD5(titok), then d2 = MD5(d1 + titok),
        // where d1 is joined as its 16 raw bytes and not as hex text.
        QTest::newRow("MD5 HEX 2 unsalted 'titok'") << 1 << false << 2 << QStringLiteral(u"titok") << QStringLiteral("")
                                                    << QStringLiteral("d9152bdf2f097bb773fbc6b0ba3fbef7");
        QTest::newRow("SHA2-512 BASE64 5000 salted 'accented'")
            << 6 << true << 5000 << QStringLiteral(u"\u00c1rv\u00edzt\u0171r\u0151 t\u00fck\u00f6rf\u00far\u00f3g\u00e9p")
            << QStringLiteral("0123456789abcdef0123456789abcdef")
            << QStringLiteral("LXA4EinaQhmY3hKKVFyiEesbPubMXiZAHbSQhmEFBQg891xkbXnbCP9HgPClVSTH+EDK3zOMvvd7ZuPLev7/9Q==");
        // Braces are refused in the salt but allowed in the password. The hashed text here is
        // a{b}c{x}.
        QTest::newRow("SHA2-256 HEX 5000 salted 'a{b}c'")
            << 4 << false << 5000 << QStringLiteral(u"a{b}c") << QStringLiteral("x")
            << QStringLiteral("9de8f170f0ee7e1825766325263d520eb448ecb382743d8ebbe9b4de87d5d280");
        // An empty password is encoded like any other: the first round hashes zero bytes, and the
        // later rounds hash the previous digest alone.
        QTest::newRow("SHA2-512 BASE64 5000 unsalted ''")
            << 6 << true << 5000 << QStringLiteral(u"") << QStringLiteral("")
            << QStringLiteral("Vdbm7LMUbfL6Wm1WDrTLshjJD5r50nPo/ABPfoCRBAff6IdF0TP160zGRILuVYIHXyoDyhTV/BvquNQgEY2uew==");
        // The hashed text must be 100%{%1}. Merging with QString::arg() could take the %1 in the
        // salt for a placeholder and change the result.
        QTest::newRow("MD5 BASE64 5000 salted '100%'")
            << 1 << true << 5000 << QStringLiteral(u"100%") << QStringLiteral("%1") << QStringLiteral("lu0s6zQoC1jDz9cwYchryA==");
    }
    void knownAnswers()
    {
        QFETCH(int, algorithm);
        QFETCH(bool, base64);
        QFETCH(int, iterations);
        QFETCH(QString, raw);
        QFETCH(QString, salt);
        QFETCH(QString, expected);
        // One const encoder serves the encoding and all three validity checks, so a result that
        // depended on state left by an earlier call would be noticed.
        const MessageDigestPasswordEncoder encoder(algorithm, base64, iterations);
        QCOMPARE(encoder.encodePassword(raw, salt), expected);
        QVERIFY(encoder.isPasswordValid(expected, raw, salt));
        // Guards against a validity check that accepts too much: the same hash must fail once the
        // password has one more character.
        QVERIFY(!encoder.isPasswordValid(expected, raw + QLatin1Char('x'), salt));
        // The added 0 also covers the unsalted rows: an empty salt becomes "0", so titok turns
        // into titok{0} and the hash must no longer match.
        QVERIFY(!encoder.isPasswordValid(expected, raw, salt + QLatin1Char('0')));
    }

    // These rows cover merging only; the way back is tested by splitMerged. An empty thrown column
    // means that the call must succeed, and for a refused salt the merged column is empty because
    // no result is produced.
    void mergeAndSplit_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("salt");
        QTest::addColumn<QString>("merged");
        QTest::addColumn<QString>("thrown");
        // An empty salt leaves the password untouched, without an empty {} at the end. The
        // unsalted known answers depend on this.
        QTest::newRow("empty salt") << "pa{ss}"
                                    << ""
                                    << "pa{ss}"
                                    << "";
        QTest::newRow("salted") << "pass"
                                << "s4lt"
                                << "pass{s4lt}"
                                << "";
        QTest::newRow("percent signs are literal") << "%1%2"
                                                   << "%1"
                                                   << "%1%2{%1}"
                                                   << "";
        // Merging does not look at braces in the password. The result {a}{b} cannot be taken apart
        // again into {a} and b, since splitting goes by the first brace.
        QTest::newRow("braces in the password") << "{a}"
                                                << "b"
                                                << "{a}{b}"
                                                << "";
        QTest::newRow("salt with {") << "pass"
                                     << "a{b"
                                     << ""
                                     << "Cannot use { or } in salt.";
        // Each brace is refused by itself, so a check that looked only for the opening one would
        // fail this row.
        QTest::newRow("salt with } only") << "pass"
                                          << "ab}"
                                          << ""
                                          << "Cannot use { or } in salt.";
        // The brace stands at index 0, so a search result of 0 has to count as found.
        QTest::newRow("salt of one {") << "pass"
                                       << "{"
                                       << ""
                                       << "Cannot use { or } in salt.";
    }
    void mergeAndSplit()
    {
        QFETCH(QString, raw);
        QFETCH(QString, salt);
        QFETCH(QString, merged);
        QFETCH(QString, thrown);
        // Stays empty when mergeWithSalt throws, since the assignment is then never reached. That
        // is what the empty merged column of the refused rows is compared with.
        QString result;
        QCOMPARE(thrownText([&] { result = AbstractPasswordEncoder::mergeWithSalt(raw, salt); }), thrown);
        QCOMPARE(result, merged);
        // The encoder refuses the same salts.
        QCOMPARE(thrownText([&] { MessageDigestPasswordEncoder(6, true, 5000).encodePassword(raw, salt); }), thrown);
    }

    void splitMerged_data()
    {
        QTest::addColumn<QString>("merged");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("salt");
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("no brace") << "pass"
                                  << "pass"
                                  << "";
        QTest::newRow("salted") << "pass{s4lt}"
                                << "pass"
                                << "s4lt";
        // Splitting takes the text between the first { and the last character, whatever that
        // character is. In pass{s4ltX the brace is at index 4 and the length is 10, so the salt is
        // the four characters at indexes 5 to 8.
        QTest::newRow("last character is not looked at") << "pass{s4ltX"
                                                         << "pass"
                                                         << "s4lt";
        // At least one character must lie between the brace and the last character. Here there is
        // none, so the whole text, braces included, is returned as the password with an empty
        // salt.
        QTest::newRow("nothing between brace and end") << "pass{}"
                                                       << "pass{}"
                                                       << "";
        // The brace at index 0 already splits, which gives an empty password and a salt made of
        // indexes 1 to 4, a}{b.
        QTest::newRow("first brace splits") << "{a}{b}"
                                            << ""
                                            << "a}{b";
    }
    void splitMerged()
    {
        QFETCH(QString, merged);
        QFETCH(QString, password);
        QFETCH(QString, salt);
        // Both outputs start with a value that no row expects, so a path that forgets to assign
        // one of them is caught, even where the expected result is empty.
        QString gotPassword = QStringLiteral("old");
        QString gotSalt = QStringLiteral("old");
        AbstractPasswordEncoder::splitMerged(merged, gotPassword, gotSalt);
        QCOMPARE(gotPassword, password);
        QCOMPARE(gotSalt, salt);
    }

    void compareEncoded_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("equal");
        QTest::newRow("equal") << "abc=="
                               << "abc==" << true;
        QTest::newRow("both empty") << ""
                                    << "" << true;
        // Case has to count, because in Base64 upper-case and lower-case letters stand for
        // different values.
        QTest::newRow("case differs") << "abc"
                                      << "ABC" << false;
        // A comparison that ran only over the shorter length would call these two equal.
        QTest::newRow("prefix") << "abc"
                                << "abcd" << false;
        QTest::newRow("one empty") << ""
                                   << "a" << false;
        // The difference is in the very last position, so the comparison has to reach the end of
        // the text.
        QTest::newRow("last character") << "abcd"
                                        << "abce" << false;
    }
    void compareEncoded()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, equal);
        // Only zero against non-zero is part of the contract tested here; the sign and size of a
        // non-zero result are left open. The swapped call makes sure that the answer does not
        // depend on which text is the longer one.
        QCOMPARE(AbstractPasswordEncoder::compareEncoded(first, second) == 0, equal);
        QCOMPARE(AbstractPasswordEncoder::compareEncoded(second, first) == 0, equal);
    }

    void passwordLengthLimit_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("thrown");
        // The limit is inclusive: 4096 characters are still encoded and 4097 are refused.
        QTest::newRow("4096 characters") << 4096 << "";
        QTest::newRow("4097 characters") << 4097 << "Invalid 'raw' password.";
    }
    void passwordLengthLimit()
    {
        QFETCH(int, length);
        QFETCH(QString, thrown);
        const QString raw(length, QLatin1Char('x'));
        const MessageDigestPasswordEncoder encoder(6, true, 5000);
        // Stays empty for the overlong password, because the encoding throws before the
        // assignment. The validity check further down then gets an empty stored text.
        QString encoded;
        // The length is tested before the salt.
        QCOMPARE(thrownText([&] { encoded = encoder.encodePassword(raw, QString()); }), thrown);
        // Both arguments are bad in the 4097 row, and the password message must win. In the 4096
        // row only the salt is bad, so its message is expected.
        QCOMPARE(thrownText([&] { encoder.encodePassword(raw, QStringLiteral("{")); }),
                 thrown.isEmpty() ? QStringLiteral("Cannot use { or } in salt.") : thrown);
        // Encoding an overlong password throws, but checking one must just return false. The call
        // is made outside thrownText, so an exception would not be taken for a pass.
        QCOMPARE(encoder.isPasswordValid(encoded, raw, QString()), thrown.isEmpty());
        // The stored text belongs to 4096 characters x. The password with 4097 must not match it,
        // which would happen if the input were cut to the limit instead of refused.
        QCOMPARE(
            TB::settings.isPasswordValid(TB::settings.encodePassword(QString(4096, QLatin1Char('x')), QString()), raw, QString()),
            thrown.isEmpty());
        QString salt;
        QCOMPARE(thrownText([&] { TB::settings.encodeNewPassword(raw, salt); }), thrown);
    }

    void invalidAlgorithmIsRefused()
    {
        // The constructor and the encoding call both run inside the lambda, so the test does not
        // fix which of the two refuses the number 99.
        QCOMPARE(thrownText([] { MessageDigestPasswordEncoder(99, true, 5000).encodePassword(QStringLiteral("a"), QString()); }),
                 QStringLiteral("Invalid password algorithm."));
        // -1 is neither a digest number nor the plain-text marker -9999. Stored and typed text are
        // the same "a", so falling back to a plain comparison would wrongly return true.
        configure(-1, QStringLiteral("BASE64"), false, QStringLiteral("MSG_DIGEST"));
        QVERIFY(!TB::settings.isPasswordValid(QStringLiteral("a"), QStringLiteral("a"), QString()));
    }

    void createSalt()
    {
        // Lower-case hex contains no brace, so a generated salt can always be merged without being
        // refused.
        const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
        const QString first = AbstractPasswordEncoder::createSalt();
        const QString second = AbstractPasswordEncoder::createSalt();
        QVERIFY2(hex.match(first).hasMatch(), qPrintable(first));
        QVERIFY2(hex.match(second).hasMatch(), qPrintable(second));
        QVERIFY(first != second);
    }

    // Settings::encodePassword under the stored configuration.
    void settingsEncoding_data()
    {
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<QString>("expected");
        // The same text as the unsalted SHA2-512 known answer with 5000 iterations, so it also
        // ties the settings to that iteration count. Changing the count would make hashes already
        // stored stop matching.
        const QString sha512Base64 =
            QStringLiteral("L63qpLjLkvHy0ZAwQfpuF6/rLcLJ4CeEN5rxvUfQRTVqPJn2BJh1MtkiP6GY6p/1vPxb6qXxn3bZinfYC9LLlw==");
        const QString sha512Hex = QStringLiteral("2fadeaa4b8cb92f1f2d1903041fa6e17afeb2dc2c9e02784379af1bd47d045356a3c99f6"
                                                 "04987532d9223fa198ea9ff5bcfc5beaa5f19f76d98a77d80bd2cb97");
        QTest::newRow("SHA-512 BASE64") << 6 << "BASE64" << sha512Base64;
        QTest::newRow("SHA-512 HEX") << 6 << "HEX" << sha512Hex;
        // The encoder name is compared with case: base64 is not taken as BASE64, and the result
        // comes out as hex.
        QTest::newRow("lower-case base64 gives hex") << 6 << "base64" << sha512Hex;
        // The marker -9999 allows older plain passwords to be checked, but encoding under it still
        // produces a SHA-512 hash and never the plain text.
        QTest::newRow("plain-text marker encodes with SHA-512") << -9999 << "BASE64" << sha512Base64;
        QTest::newRow("MD5 BASE64") << 1 << "BASE64"
                                    << "hxsxidhqPJhmfrMN+zahmA==";
        QTest::newRow("SHA3-256 HEX") << 12 << "HEX"
                                      << "36b4255dac7e040a5aa141abeaf22ccb827383f32e38a7f002b4346b9fef4aa5";
    }
    void settingsEncoding()
    {
        QFETCH(int, algorithm);
        QFETCH(QString, encoder);
        QFETCH(QString, expected);
        configure(algorithm, encoder, false, QStringLiteral("MSG_DIGEST"));
        QCOMPARE(TB::settings.encodePassword(QStringLiteral("titok"), QString()), expected);
        QVERIFY(TB::settings.isPasswordValid(expected, QStringLiteral("titok"), QString()));
    }

    void encodeNewPassword_data()
    {
        QTest::addColumn<bool>("useSalt");
        QTest::newRow("salt off") << false;
        QTest::newRow("salt on") << true;
    }
    void encodeNewPassword()
    {
        QFETCH(bool, useSalt);
        configure(6, QStringLiteral("BASE64"), useSalt, QStringLiteral("MSG_DIGEST"));
        // Starts with a leftover value to show that the call clears the caller's salt when salting
        // is off.
        QString firstSalt = QStringLiteral("old");
        QString secondSalt;
        const QString first = TB::settings.encodeNewPassword(QStringLiteral("titok"), firstSalt);
        const QString second = TB::settings.encodeNewPassword(QStringLiteral("titok"), secondSalt);
        // SHA-512 gives 64 bytes. Base64 writes each started group of 3 bytes as 4 characters, so
        // 22 groups make 88, and the single byte in the last group leaves == at the end.
        QCOMPARE(first.size(), 88);
        QVERIFY(first.endsWith(QLatin1String("==")));
        QVERIFY(first != QLatin1String("titok"));
        if (useSalt) {
            QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(firstSalt).hasMatch());
            // Two calls with the same password must draw separate salts, and therefore give
            // different hashes. Without a salt the encoding is deterministic and the two results
            // are equal.
            QVERIFY(firstSalt != secondSalt);
            QVERIFY(first != second);
        } else {
            QCOMPARE(firstSalt, QString());
            QCOMPARE(first, second);
        }
        // Each hash is checked with the salt returned by its own call, so the caller has to store
        // the two together.
        QVERIFY(TB::settings.isPasswordValid(first, QStringLiteral("titok"), firstSalt));
        QVERIFY(TB::settings.isPasswordValid(second, QStringLiteral("titok"), secondSalt));
        QVERIFY(!TB::settings.isPasswordValid(first, QStringLiteral("Titok"), firstSalt));
    }

    // The test against the stored text, with older plain data (raw passwords in FPASSWORD).
    void settingsTest_data()
    {
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<QString>("mergeFunction");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("salt");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        // The unsalted SHA-512 hash of titok. Rows that pair it with an empty salt and titok are
        // therefore genuine matches.
        const QString encoded =
            QStringLiteral("L63qpLjLkvHy0ZAwQfpuF6/rLcLJ4CeEN5rxvUfQRTVqPJn2BJh1MtkiP6GY6p/1vPxb6qXxn3bZinfYC9LLlw==");
        QTest::newRow("encoded, right") << 6 << "MSG_DIGEST" << encoded << ""
                                        << "titok" << true;
        QTest::newRow("encoded, wrong") << 6 << "MSG_DIGEST" << encoded << ""
                                        << "titoK" << false;
        // The salt passed to the check is used even though useSalt is off: titok{0123...} is
        // hashed and does not match. The setting governs new passwords, while the stored salt
        // governs checking.
        QTest::newRow("encoded, salt not used at encoding") << 6 << "MSG_DIGEST" << encoded << SALT << "titok" << false;
        QTest::newRow("older plain (-9999), typed exactly") << -9999 << "MSG_DIGEST"
                                                            << "titok"
                                                            << ""
                                                            << "titok" << true;
        QTest::newRow("older plain (-9999), other case") << -9999 << "MSG_DIGEST"
                                                         << "titok"
                                                         << ""
                                                         << "TITOK" << false;
        // In plain mode a stored hash is still recognised and checked by digest, so old plain
        // entries and newly encoded ones can exist side by side.
        QTest::newRow("older plain (-9999), encoded since") << -9999 << "MSG_DIGEST" << encoded << ""
                                                            << "titok" << true;
        QTest::newRow("older plain (merge function)") << 6 << "PLAIN"
                                                      << "titok"
                                                      << ""
                                                      << "titok" << true;
        // Same data as the row before, but with the MSG_DIGEST merge function. Plain comparison is
        // then off, and a stored plain password no longer lets its owner in.
        QTest::newRow("digest algorithm saved: plain refused") << 6 << "MSG_DIGEST"
                                                               << "titok"
                                                               << ""
                                                               << "titok" << false;
        // The encoder throws for a salt with a brace, but the check has to turn that into a plain
        // false.
        QTest::newRow("salt with brace, digest") << 6 << "MSG_DIGEST" << encoded << "a}"
                                                 << "titok" << false;
        // The plain comparison does not use the salt, so a brace in it does not prevent a match.
        QTest::newRow("salt with brace, older plain") << -9999 << "MSG_DIGEST"
                                                      << "titok"
                                                      << "{"
                                                      << "titok" << true;
        QTest::newRow("empty typed against encoded") << 6 << "MSG_DIGEST" << encoded << ""
                                                     << "" << false;
        // A hash read from the database is never a password, whatever the configuration says.
        const QString hexEncoded = QString::fromLatin1(QByteArray::fromBase64(encoded.toLatin1()).toHex());
        QTest::newRow("older plain (-9999), the stored hash typed") << -9999 << "MSG_DIGEST" << encoded << "" << encoded << false;
        QTest::newRow("older plain (merge function), the stored hash typed") << 6 << "PLAIN" << encoded << "" << encoded << false;
        // The configured encoder is BASE64 in every row of this test, so a hex hash must be
        // recognised by its own form and not by the current setting.
        QTest::newRow("older plain (merge function), a stored hex hash typed")
            << 6 << "PLAIN" << hexEncoded << "" << hexEncoded << false;
        QTest::newRow("older plain (merge function), the hash's password typed") << 6 << "PLAIN" << encoded << ""
                                                                                 << "titok" << true;
        // Stored and typed texts are identical, so only the 4096-character limit can make this
        // false. It therefore applies to the plain comparison as well.
        QTest::newRow("overlong typed, older plain")
            << -9999 << "MSG_DIGEST" << QString(4097, QLatin1Char('x')) << "" << QString(4097, QLatin1Char('x')) << false;
    }
    void settingsTest()
    {
        QFETCH(int, algorithm);
        QFETCH(QString, mergeFunction);
        QFETCH(QString, stored);
        QFETCH(QString, salt);
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        // The encoder and the salt switch are fixed; only the algorithm and the merge function
        // vary, since they decide whether a plain comparison is allowed.
        configure(algorithm, QStringLiteral("BASE64"), false, mergeFunction);
        QCOMPARE(TB::settings.isPasswordValid(stored, typed, salt), valid);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated .moc file has to be included
// after it; otherwise its meta-object code would be missing at link time.
TB_REGISTER_TEST(PasswordEncoderTest)
#include "tst_PasswordEncoder.moc"

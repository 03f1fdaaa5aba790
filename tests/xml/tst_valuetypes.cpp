/*
 * Checks how the schema's value types turn input into stored text, a set or unset state, and
 * written XML. Most tests are table driven: a slot ending in _data() declares columns and rows,
 * and Qt Test runs the slot of the same name once per row, fetching the cells by column name.
 * Values go in through a setter, through fromXml(), or through both where the two ways have to
 * agree or differ on purpose. Leaves are built afresh inside the test slots, so no state passes
 * from one row or test to another. The later tests cover the free validators, the namespace of
 * leaves and the enumeration texts.
 */
#include "QueryTestSupport.h"
#include "TestTypes.h"
#include "XmlTestMain.h"
#include "XmlTestUtil.h"
#include "nav/api/ApiLeaves.h"
#include "nav/base/BaseSimpleTypes.h"
#include "nav/base/TaxNumberType.h"
#include "nav/common/CommonLeaves.h"
#include "nav/common/GenericDecimalType.h"
#include "nav/common/GenericTimestampType.h"
#include "nav/common/Validators.h"
#include "nav/data/AmountPairs.h"
#include "nav/data/DataLeaves.h"

#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>
#include <QXmlParseException>
#include <cmath>
#include <memory>

namespace TSTXML {
// Gives these three types an element name so that schemaLengths() can create them. That test holds
// them through AtomicStringNotBlankType, so each one has to convert to that base.
TB_XML_LEAF(EntityIdLeaf, NAVCOMMON::EntityIdType, "entityId")
TB_XML_LEAF(BankAccountLeaf, NAVCOMMON::BankAccountNumberType, "bankAccount")
TB_XML_LEAF(Sha512Leaf, NAVCOMMON::Sha512HashType, "sha512")
}

namespace {

using XmlTestUtil::kBase;
using XmlTestUtil::kCommon;

using QueryTest::written;

// A text leaf of any length, for the table of text rules.
class TextLeaf : public NAVCOMMON::AtomicStringNotBlankType
{
public:
    explicit TextLeaf(int maxLength) : AtomicStringNotBlankType(maxLength) {}
    // Same name as the tag in the document that text() builds for reading back.
    QString elementName() const override { return QStringLiteral("text"); }
};

} // namespace

// Qt Test finds the tests through the meta-object: private slots are run in order of declaration,
// and those ending in _data are called only to fill the table of their partner.
class TstValueTypes : public QObject
{
    Q_OBJECT

private slots:
    void text_data()
    {
        // Rows stream their cells in the order of these columns, and QFETCH needs the same name
        // and type. Plain literals in a QString column are converted by Qt Test.
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("set");
        const QString sixty(60, QLatin1Char('x'));
        // One character outside the 16-bit range, so two QChars. The rows using it tell counting
        // characters from counting QChars.
        const QString smile = QString::fromUtf16(u"\U0001F600");
        // CR and LF together give a single blank, not one each.
        QTest::newRow("CR LF between letters") << 50 << "a\r\nb"
                                               << "a b" << true;
        QTest::newRow("tab inside") << 50 << "a\tb"
                                    << "a b" << true;
        // The NUL is joined on as a QChar, because a plain literal would end at it.
        QTest::newRow("NUL removed") << 50 << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << "ab" << true;
        // XML 1.0 does not allow these two controls. They vanish without leaving a blank, unlike
        // the tab and the line ends above.
        QTest::newRow("forbidden control removed") << 50 << QString::fromUtf16(u"a\u0007b\u000Bc") << "abc" << true;
        QTest::newRow("cut to length") << 50 << sixty << sixty.left(50) << true;
        // Nothing is left once the white space is gone, and an empty text counts as unset.
        QTest::newRow("white space only") << 50 << " \n\t \r "
                                          << "" << false;
        // The cut comes before the trimming: the first five characters are three blanks and "ab",
        // and trimming leaves "ab". Trimming first would give "abcde".
        QTest::newRow("leading blanks count") << 5 << "   abcdef"
                                              << "ab" << true;
        // Four characters in five QChars. The limit of 3 keeps a, b and the pair, which is four
        // QChars.
        QTest::newRow("pair counts as one") << 3 << "ab" + smile + "c"
                                            << "ab" + smile << true;
        QTest::newRow("pair never split") << 2 << smile + smile + smile << smile + smile << true;
        QTest::newRow("pair at the cut") << 2 << "a" + smile << "a" + smile << true;
        // The literal is split because a hex escape takes every hex digit that follows, so an
        // adjoining c would become part of the number.
        QTest::newRow("lone surrogate removed") << 5
                                                << QString::fromUtf16(u"ab\xDC00"
                                                                      "c")
                                                << "abc" << true;
        // Exactly five characters but seven bytes in UTF-8, so a limit counted in bytes would cut
        // this text.
        QTest::newRow("accents kept") << 5 << QString::fromUtf8("Érd ő") << QString::fromUtf8("Érd ő") << true;
    }
    void text()
    {
        QFETCH(int, maxLength);
        QFETCH(QString, text);
        QFETCH(QString, value);
        QFETCH(bool, set);
        TextLeaf leaf(maxLength);
        leaf.setValue(text);
        QCOMPARE(leaf.value(), value);
        QCOMPARE(leaf.isSet(), set);

        // Read from a document, the same rules apply (where a document can carry the text).
        if (XML::removeForbiddenCharacters(text) == text && !text.contains(QLatin1Char('\r'))) {
            // Controls and lone surrogates cannot stand in a well-formed document, and an XML
            // parser turns a raw CR into a line feed before the leaf sees it. Such rows are tested
            // through the setter alone.
            TextLeaf read(maxLength);
            read.fromXml(QStringLiteral("<text xmlns=\"%1\">%2</text>").arg(kCommon, text.toHtmlEscaped()));
            QCOMPARE(read.value(), value);
        }
    }

    // The lengths here are the expected limits in characters. The first column is only a key by
    // which schemaLengths() picks the class.
    void schemaLengths_data()
    {
        QTest::addColumn<QString>("leaf");
        QTest::addColumn<int>("maxLength");
        QTest::newRow("request id") << "entityId" << 30;
        QTest::newRow("postal code") << "postalCode" << 10;
        QTest::newRow("currency") << "currencyCode" << 3;
        QTest::newRow("bank account") << "bankAccount" << 34;
        QTest::newRow("sha-512 digest") << "sha512" << 128;
        QTest::newRow("city") << "city" << 255;
        QTest::newRow("door") << "door" << 50;
    }
    void schemaLengths()
    {
        QFETCH(QString, leaf);
        QFETCH(int, maxLength);
        std::unique_ptr<NAVCOMMON::AtomicStringNotBlankType> text;
        // The last branch takes whatever key is left, so a new row needs its own branch here.
        // Without one it would silently test Door with its limit of 50.
        if (leaf == QLatin1String("entityId"))
            text.reset(new TSTXML::EntityIdLeaf);
        else if (leaf == QLatin1String("bankAccount"))
            text.reset(new TSTXML::BankAccountLeaf);
        else if (leaf == QLatin1String("sha512"))
            text.reset(new TSTXML::Sha512Leaf);
        else if (leaf == QLatin1String("postalCode"))
            text.reset(new NAVCOMMON::PostalCode);
        else if (leaf == QLatin1String("currencyCode"))
            text.reset(new NAVCOMMON::CurrencyType);
        else if (leaf == QLatin1String("city"))
            text.reset(new NAVCOMMON::City);
        else
            text.reset(new NAVCOMMON::Door);
        // 300 digits exceed the longest limit in the table, 255. The line feed and the x lie
        // behind the cut, so neither a blank nor the x may show up in the value.
        text->setValue(QString(300, QLatin1Char('7')) + QStringLiteral("\nx"));
        QCOMPARE(text->value(), QString(maxLength, QLatin1Char('7')));
    }

    // Two rules act together: "hun" is cut to two characters and put in upper case, giving "HU".
    void countryCodeUpperCased()
    {
        NAVCOMMON::CountryCodeType code;
        code.setValue(QStringLiteral("hun"));
        QCOMPARE(code.value(), QStringLiteral("HU"));
    }

    // The default constructor already fills in the version, so the element counts as set without a
    // call to a setter.
    void headerVersionPreset()
    {
        NAVCOMMON::HeaderVersionType version;
        QVERIFY(version.isSet());
        QCOMPARE(version.value(), QStringLiteral("1.0"));
    }

    // The decimal types of the schema, set from doubles and from texts (as a document carries
    // them). An empty expected text means refused: the setter says false and nothing is set.
    void decimal_data()
    {
        QTest::addColumn<QString>("type");
        // QVariant lets one column hold both kinds of input. decimal() looks at the stored type to
        // choose the setter, so 1.005 and "1.005" are different cases.
        QTest::addColumn<QVariant>("input"); // double, or text
        QTest::addColumn<QString>("text");
        const QVariant nan = qQNaN();
        QTest::newRow("amount: two decimals") << "amount" << QVariant(1234.5) << "1234.50";
        QTest::newRow("amount: zero") << "amount" << QVariant(0.0) << "0.00";
        QTest::newRow("amount: negative") << "amount" << QVariant(-12.345) << "-12.35";
        // The double nearest to 2.675 lies slightly below it, at 2.67499999999999982. Rounding the
        // binary value would give 2.67; the expected 2.68 follows the decimal number as it was
        // typed.
        QTest::newRow("amount: half up, binary below") << "amount" << QVariant(2.675) << "2.68";
        QTest::newRow("amount: 1.005") << "amount" << QVariant(1.005) << "1.01";
        QTest::newRow("amount: half away from zero") << "amount" << QVariant(-1.005) << "-1.01";
        // The carry runs through both decimals into the whole part.
        QTest::newRow("amount: carry") << "amount" << QVariant(0.995) << "1.00";
        // The value rounds to zero, and the minus sign has to go with it.
        QTest::newRow("amount: no negative zero") << "amount" << QVariant(-0.001) << "0.00";
        QTest::newRow("amount: sum error hidden") << "amount" << QVariant(0.1 + 0.2) << "0.30";
        // 0.125 is exact in binary, so this is a true tie. It goes away from zero to 0.13, where
        // rounding to even would give 0.12.
        QTest::newRow("amount: exact half") << "amount" << QVariant(0.125) << "0.13";
        QTest::newRow("amount: exact half, negative") << "amount" << QVariant(-0.125) << "-0.13";
        // The neighbouring double is about 1.4e-17 below the tie and must still round down. An
        // absolute tolerance wide enough to lift 2.675, which is off by about 1.8e-16, would
        // wrongly lift this one too.
        QTest::newRow("amount: just below a half") << "amount" << QVariant(std::nextafter(0.125, 0.0)) << "0.12";
        QTest::newRow("amount: just above a half") << "amount" << QVariant(std::nextafter(0.125, 1.0)) << "0.13";
        QTest::newRow("amount: product of a price") << "amount" << QVariant(19.99 * 3) << "59.97";
        QTest::newRow("amount: 13 whole digits, half") << "amount" << QVariant(1234567890123.125) << "1234567890123.13";
        QTest::newRow("amount: 16 whole digits") << "amount" << QVariant(1e15) << "1000000000000000.00";
        // The written form has 20 digits, yet it is accepted: zeros at the end of the decimals do
        // not count towards the limit of 18. The next row has 19 whole digits and is refused.
        QTest::newRow("amount: 18 digits") << "amount" << QVariant(1e17) << "100000000000000000.00";
        QTest::newRow("amount: 19 digits refused") << "amount" << QVariant(1e18) << "";
        QTest::newRow("amount: not a number refused") << "amount" << nan << "";
        QTest::newRow("amount: infinity refused") << "amount" << QVariant(qInf()) << "";
        // The text is stored as it is. 18 digits are more than a double can hold reliably, so a
        // detour through a double could change the last ones.
        QTest::newRow("amount: text of 18 digits kept") << "amount" << QVariant("1234567890123456.78") << "1234567890123456.78";
        // Blanks around the number are dropped, but the plus sign stays; the text is not brought
        // into the two-decimal form used for doubles.
        QTest::newRow("amount: text as written") << "amount" << QVariant(" +7.5 ") << "+7.5";
        QTest::newRow("amount: negative text") << "amount" << QVariant("-0.10") << "-0.10";
        QTest::newRow("amount: no whole part") << "amount" << QVariant(".5") << ".5";
        // A text with too many decimals is refused, not rounded, whereas the double 1.005 above
        // becomes 1.01.
        QTest::newRow("amount: three decimals refused") << "amount" << QVariant("1.005") << "";
        // Only the 5 counts as a decimal here, so the text fits, and its zeros are kept.
        QTest::newRow("amount: trailing zeros are no decimals") << "amount" << QVariant("1.500") << "1.500";
        QTest::newRow("amount: 19 digits text refused") << "amount" << QVariant("12345678901234567.89") << "";
        QTest::newRow("amount: letters refused") << "amount" << QVariant("12a") << "";
        QTest::newRow("amount: comma refused") << "amount" << QVariant("1,5") << "";
        QTest::newRow("amount: exponent refused") << "amount" << QVariant("1e3") << "";
        QTest::newRow("amount: empty refused") << "amount" << QVariant("") << "";
        QTest::newRow("quantity: whole") << "quantity" << QVariant(3.0) << "3";
        // A quantity from a double has no fixed number of decimals: up to ten are written and
        // zeros at the end are dropped.
        QTest::newRow("quantity: trailing zeros dropped") << "quantity" << QVariant(1999.5) << "1999.5";
        QTest::newRow("quantity: ten decimals") << "quantity" << QVariant(0.1234567891) << "0.1234567891";
        // The eleventh decimal is a 5, so the tenth goes up from 0 to 1.
        QTest::newRow("quantity: rounded to ten") << "quantity" << QVariant(2.00000000005) << "2.0000000001";
        QTest::newRow("quantity: sixteen digits") << "quantity" << QVariant(123456.1234567891) << "123456.1234567891";
        QTest::newRow("quantity: below a half of the tenth decimal") << "quantity" << QVariant(0.00000000004999) << "0";
        QTest::newRow("quantity: negative") << "quantity" << QVariant(-2.5) << "-2.5";
        QTest::newRow("quantity: text of ten decimals") << "quantity" << QVariant("12.0000000001") << "12.0000000001";
        QTest::newRow("quantity: eleven decimals refused") << "quantity" << QVariant("1.00000000001") << "";
        // Twelve whole digits and ten decimals make 22, the most a quantity takes. One more whole
        // digit is refused in the next row.
        QTest::newRow("quantity: 22 digits") << "quantity" << QVariant("123456789012.1234567891") << "123456789012.1234567891";
        QTest::newRow("quantity: 23 digits refused") << "quantity" << QVariant("1234567890123.1234567891") << "";
        QTest::newRow("exchange rate: six decimals") << "exchangeRate" << QVariant(389.5) << "389.500000";
        QTest::newRow("exchange rate: one") << "exchangeRate" << QVariant(1.0) << "1.000000";
        QTest::newRow("exchange rate: rounded") << "exchangeRate" << QVariant(0.0031255) << "0.003126";
        // An exchange rate has to be above zero, unlike amounts and quantities.
        QTest::newRow("exchange rate: zero refused") << "exchangeRate" << QVariant(0.0) << "";
        QTest::newRow("exchange rate: negative refused") << "exchangeRate" << QVariant(-1.0) << "";
        QTest::newRow("exchange rate: text kept") << "exchangeRate" << QVariant("360.54") << "360.54";
        // Nine whole digits and six decimals: the decimals fit, but 15 digits in total are too
        // many.
        QTest::newRow("exchange rate: 15 digits refused") << "exchangeRate" << QVariant("123456789.123456") << "";
        QTest::newRow("rate: fraction") << "rate" << QVariant(0.27) << "0.2700";
        QTest::newRow("rate: zero") << "rate" << QVariant(0.0) << "0.0000";
        QTest::newRow("rate: one") << "rate" << QVariant(1.0) << "1.0000";
        // A rate is a fraction from 0 to 1. The number 27 is refused and not taken for 27 percent;
        // only a text with a percent sign is divided by 100, as "27%" giving 0.2700.
        QTest::newRow("rate: percent number refused") << "rate" << QVariant(27.0) << "";
        QTest::newRow("rate: negative refused") << "rate" << QVariant(-0.05) << "";
        QTest::newRow("rate: percent text") << "rate" << QVariant("27%") << "0.2700";
        QTest::newRow("rate: percent text with blanks") << "rate" << QVariant(" 12.5 % ") << "0.1250";
        QTest::newRow("rate: text kept") << "rate" << QVariant("0.18") << "0.18";
        QTest::newRow("rate: above one refused") << "rate" << QVariant("1.5") << "";
        QTest::newRow("rate: five decimals refused") << "rate" << QVariant("0.27001") << "";
        QTest::newRow("rate: bad percent refused") << "rate" << QVariant("x%") << "";
    }
    // Runs each row through the setter that suits its input, and text rows through fromXml() as
    // well. The four types are held as GenericDecimalType, so the same calls apply to all of them.
    void decimal()
    {
        QFETCH(QString, type);
        QFETCH(QVariant, input);
        QFETCH(QString, text);
        std::unique_ptr<NAVCOMMON::GenericDecimalType> leaf;
        // The last branch stands for "rate" but also catches a mistyped key, so a further type
        // needs a branch of its own.
        if (type == QLatin1String("amount"))
            leaf.reset(new NAVDATA::InvoiceNetAmount);
        else if (type == QLatin1String("quantity"))
            leaf.reset(new NAVDATA::Quantity);
        else if (type == QLatin1String("exchangeRate"))
            leaf.reset(new NAVDATA::ExchangeRate);
        else
            leaf.reset(new NAVDATA::VatPercentage);
        const bool fromText = input.typeId() == QMetaType::QString;

        // A refused value leaves the value held before.
        leaf->setValue(QStringLiteral("0.5"));
        // The 0.5 set just before fits all four types, so it is a valid earlier value that a
        // refusal has to leave in place.
        const bool accepted = fromText ? leaf->setDecimalText(input.toString()) : leaf->setDecimal(input.toDouble());
        QCOMPARE(accepted, !text.isEmpty());
        QCOMPARE(leaf->value(), accepted ? text : QStringLiteral("0.5"));
        // decimal() has to give the number of the stored text, not of the input: after 2.675 it is
        // 2.68.
        if (accepted)
            QCOMPARE(leaf->decimal(), text.toDouble());

        // Read from a document: the same text, or nothing for a text that is refused (the rate
        // reads a percentage there too). Never a 0 in place of a wrong text.
        if (fromText) {
            // The arg() call with three strings replaces the markers in a single pass, so a
            // percent sign in the input, as in "27%", is not taken for a marker.
            const QString document =
                QStringLiteral("<data:%1 xmlns:data=\"%2\">%3</data:%1>")
                    .arg(leaf->elementName(), XML::schemaUri(XML::Schema::Data), input.toString().toHtmlEscaped());
            // Here a refusal clears the leaf, unlike in the setters: the leaf still holds 0.5 from
            // above, and after reading a refused text its value must be empty.
            leaf->fromXml(document);
            QCOMPARE(leaf->value(), text);
            QCOMPARE(leaf->isSet(), !text.isEmpty());
        }
    }

    void decimalConstructionAndCopy()
    {
        NAVDATA::Quantity fresh;
        QVERIFY(fresh.isOptional());
        QVERIFY(!fresh.isSet());
        QVERIFY(written(fresh).indexOf(QLatin1String("quantity")) < 0); // optional, unset: not written

        NAVDATA::InvoiceNetAmount source;
        // Eighteen digits show that copying and assigning carry the text itself; a copy made by
        // way of a double could lose the last digits.
        QVERIFY(source.setDecimalText(QStringLiteral("1234567890123456.78")));
        // The flag is changed so that the copy can be told apart: value and precision are taken
        // over, but the copy is optional again although its source is not.
        source.setOptional(false);
        const NAVDATA::InvoiceNetAmount copy(source);
        QCOMPARE(copy.precision(), quint16(2));
        QCOMPARE(copy.value(), QStringLiteral("1234567890123456.78"));
        QVERIFY(copy.isSet());
        QVERIFY(copy.isOptional());

        NAVDATA::InvoiceNetAmount assigned;
        assigned = source;
        QCOMPARE(assigned.value(), QStringLiteral("1234567890123456.78"));
        assigned = NAVDATA::InvoiceNetAmount(); // an unset source leaves nothing behind
        QVERIFY(!assigned.isSet());
        QCOMPARE(assigned.value(), QString());
    }

    // An empty second column means that the text is refused and the date stays unset.
    void date_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("date") << "2024-01-15"
                              << "2024-01-15";
        QTest::newRow("blanks") << " 2024-01-15\n"
                                << "2024-01-15";
        // A trailing Z is accepted but not kept, while a time of day makes the whole text invalid.
        QTest::newRow("time zone Z") << "2024-01-15Z"
                                     << "2024-01-15";
        QTest::newRow("impossible date") << "2024-02-30"
                                         << "";
        QTest::newRow("with time") << "2024-01-15T10:00:00"
                                   << "";
        QTest::newRow("short year") << "24-01-15"
                                    << "";
        QTest::newRow("letters") << "2024-0a-15"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void date()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        NAVBASE::InvoiceDateType date;
        date.fromXml(QStringLiteral("<invoiceDate xmlns=\"%1\">%2</invoiceDate>").arg(kBase, text));
        QCOMPARE(date.value(), written);
        QCOMPARE(date.isSet(), !written.isEmpty());
        QCOMPARE(date.date().isValid(), !written.isEmpty());
        // The fetched column is a local variable called written and hides the helper function,
        // hence the leading colons. The count is 1 for refused texts too, because this date is not
        // optional and is written even when empty.
        QCOMPARE(XmlTestUtil::countElements(::written(date), QStringLiteral("invoiceDate")), 1);
        // Set through the text setter, the typed date follows the text.
        NAVBASE::InvoiceDateType byText;
        byText.setValue(text);
        // For refused texts both dates are invalid, and two invalid dates compare equal.
        QCOMPARE(byText.date(), date.date());
    }

    // Accepted texts end in Z and have either no fraction or one to three digits. They are stored
    // with exactly three. An empty second column means that no timestamp is held.
    void timestamp_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("milliseconds") << "2024-01-15T09:30:00.123Z"
                                      << "2024-01-15T09:30:00.123Z";
        QTest::newRow("no fraction") << "2024-01-15T09:30:00Z"
                                     << "2024-01-15T09:30:00.000Z";
        // The digits are a decimal fraction, not a count of milliseconds: .4 is 400 ms and the
        // next row's .05 is 50 ms.
        QTest::newRow("one digit") << "2024-01-15T09:30:00.4Z"
                                   << "2024-01-15T09:30:00.400Z";
        QTest::newRow("two digits") << "2024-01-15T09:30:00.05Z"
                                    << "2024-01-15T09:30:00.050Z";
        QTest::newRow("blanks") << " 2024-01-15T09:30:00.123Z "
                                << "2024-01-15T09:30:00.123Z";
        // Too many digits are refused rather than cut to three.
        QTest::newRow("four digits") << "2024-01-15T09:30:00.1234Z"
                                     << "";
        QTest::newRow("point without digits") << "2024-01-15T09:30:00.Z"
                                              << "";
        QTest::newRow("no Z") << "2024-01-15T09:30:00.123"
                              << "";
        // An offset is not converted when it comes as text. Only setDateTime() converts, as
        // timestampWrittenInUtc() shows.
        QTest::newRow("offset") << "2024-01-15T09:30:00+01:00"
                                << "";
        QTest::newRow("bad month") << "2024-13-15T09:30:00Z"
                                   << "";
        QTest::newRow("bad hour") << "2024-01-15T24:30:00Z"
                                  << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("impossible date and time") << "2021-13-45T99:99:99Z"
                                                  << "";
    }
    // A document whose timestamp is none is refused, as a document that does not fit (an empty
    // element is read as unset); the text setter leaves the element unset instead.
    void timestamp()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        NAVBASE::InvoiceTimestampType stamp;
        // Blank text also expects an empty value, but it is merely unset. Only text with other
        // content has to raise the exception.
        const bool refused = written.isEmpty() && !text.trimmed().isEmpty();
        // This has to come before fromXml(), since it announces the critical message. Qt Test
        // fails the row if the announced message does not arrive.
        if (refused)
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("is no timestamp")));
        QString refusal;
        try {
            stamp.fromXml(QStringLiteral("<timestamp xmlns=\"%1\">%2</timestamp>").arg(kBase, text));
        } catch (QXmlParseException* e) {
            // The exception is thrown as a pointer, so the handler has to delete it. The owner
            // does so even if reading the message throws.
            std::unique_ptr<QXmlParseException> owned(e);
            refusal = owned->message();
        }
        QCOMPARE(!refusal.isEmpty(), refused);
        QCOMPARE(stamp.value(), written);
        QCOMPARE(stamp.isSet(), !written.isEmpty());
        if (!written.isEmpty())
            QCOMPARE(stamp.dateTime().timeSpec(), Qt::UTC);
        NAVBASE::InvoiceTimestampType byText;
        // The same text goes through the setter outside the try block: a refused text must leave
        // the element unset without an exception.
        byText.setValue(text);
        QCOMPARE(byText.value(), written);
    }

    void timestampWrittenInUtc()
    {
        NAVBASE::InvoiceTimestampType stamp;
        // The zone is given as an offset of 3600 seconds, so 10:30 local time is 09:30 in UTC.
        stamp.setDateTime(QDateTime(QDate(2024, 1, 15), QTime(10, 30), QTimeZone(3600)));
        QCOMPARE(stamp.value(), QStringLiteral("2024-01-15T09:30:00.000Z"));
        QVERIFY(written(stamp).contains(QLatin1String(">2024-01-15T09:30:00.000Z<")));
        // Passing an invalid date and time is the way to clear the element again.
        stamp.setDateTime(QDateTime());
        QVERIFY(!stamp.isSet());
    }

    // A hash counts as set only when it has both a value and an algorithm name. The steps build on
    // each other: the same object is written as optional, then as mandatory, before it gets its
    // algorithm.
    void crypto()
    {
        NAVCOMMON::PasswordHash hash;
        hash.setValue(QStringLiteral("ABC"));
        QVERIFY(!hash.isSet()); // no algorithm name
        hash.setOptional(true);
        // Optional and not set means that the whole element is left out, even though it holds the
        // value ABC.
        QVERIFY(written(hash).indexOf(QLatin1String("passwordHash")) < 0);
        hash.setOptional(false);
        // As a mandatory element it is written although incomplete, with an empty attribute.
        QVERIFY(written(hash).contains(QLatin1String("cryptoType=\"\">ABC<")));
        hash.setCryptoType(QStringLiteral("SHA-512"));
        QVERIFY(hash.isSet());

        NAVCOMMON::PasswordHash read;
        read.fromXml(
            QStringLiteral("<c:passwordHash xmlns:c=\"%1\" cryptoType=\"SHA-512\"> DEAD </c:passwordHash>").arg(kCommon));
        QCOMPARE(read.value(), QStringLiteral("DEAD"));
        QCOMPARE(read.cryptoType(), QStringLiteral("SHA-512"));
        QVERIFY(read.isSet());
        NAVCOMMON::RequestSignature noAttribute;
        noAttribute.fromXml(QStringLiteral("<requestSignature xmlns=\"%1\">DEAD</requestSignature>").arg(kCommon));
        QCOMPARE(noAttribute.value(), QStringLiteral("DEAD"));
        // Reading without the attribute raises no error. The value is kept, but the element does
        // not count as set, so callers have to ask isSet() and not just look at the value.
        QVERIFY(!noAttribute.isSet());

        const NAVCOMMON::PasswordHash copy(read);
        QCOMPARE(copy.cryptoType(), QStringLiteral("SHA-512"));
    }

    // Two forms pass: two or three groups of eight digits joined by hyphens, or an IBAN with its
    // country code in upper case.
    void bankAccountNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("two groups") << "12345678-12345678" << true;
        QTest::newRow("three groups") << "12345678-12345678-12345678" << true;
        QTest::newRow("no hyphen") << "1234567812345678" << false;
        QTest::newRow("short group") << "12345678-1234567" << false;
        QTest::newRow("IBAN") << "HU42117730161111101800000000" << true;
        QTest::newRow("IBAN lower-case country") << "hu42117730161111101800000000" << false;
        // The validator does not trim, so callers have to remove surrounding blanks first. The
        // same holds for postal codes below.
        QTest::newRow("blank at the end") << "12345678-12345678 " << false;
    }
    void bankAccountNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(NAVCOMMON::isValidBankAccountNumber(text), valid);
    }

    void postalCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("four digits") << "1234" << true;
        QTest::newRow("with letter and hyphen") << "H-1234" << true;
        QTest::newRow("with blank inside") << "SW1A 1AA" << true;
        QTest::newRow("lower case") << "ab12" << false;
        QTest::newRow("too short") << "12" << false;
        // Eleven characters, one more than the ten that schemaLengths_data() gives for a postal
        // code.
        QTest::newRow("too long") << "12345678901" << false;
        QTest::newRow("trailing blank") << "1234 " << false;
    }
    void postalCode()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(NAVCOMMON::isValidPostalCode(text), valid);
    }

    // The third column is the country code expected back. It is used only for valid numbers.
    void communityVatNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("country");
        QTest::newRow("lower case read upper") << "hu12345678" << true << "HU";
        QTest::newRow("Greece as EL") << "EL123456789" << true << "EL";
        QTest::newRow("not a member") << "US12345678" << false << "";
        QTest::newRow("too short") << "HU1" << false << "";
        QTest::newRow("Northern Ireland not listed") << "XI123456789" << false << "";
    }
    void communityVatNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, country);
        // A marker that is no country code, to show that a refused number leaves the caller's
        // variable untouched.
        QString code = QStringLiteral("--");
        QCOMPARE(NAVCOMMON::isValidCommunityVatNumber(text, code), valid);
        QCOMPARE(code, valid ? country : QStringLiteral("--"));

        // The old entry must be replaced, not added to: a successful split leaves two parts, a
        // failed one leaves the list at its single entry.
        QStringList parts = {QStringLiteral("old")};
        const bool split = NAVCOMMON::splitCommunityVatNumber(text, parts);
        QCOMPARE(parts.size(), split ? 2 : 1);
    }

    void leafSchemas_data()
    {
        QTest::addColumn<QString>("leaf");
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("elementName");
        const QString base = XML::schemaUri(XML::Schema::Base);
        const QString data = XML::schemaUri(XML::Schema::Data);
        const QString api = XML::schemaUri(XML::Schema::Api);
        const QString common = XML::schemaUri(XML::Schema::Common);
        QTest::newRow("base integer leaf") << "index" << base << "index";
        QTest::newRow("base unsigned leaf") << "lineNumber" << base << "lineNumber";
        QTest::newRow("data boolean leaf") << "mergedItemIndicator" << data << "mergedItemIndicator";
        // This leaf and currentPage take their type from another schema, yet their element belongs
        // to the namespace of the leaf's own schema.
        QTest::newRow("data leaf on base type") << "batchIndex" << data << "batchIndex";
        QTest::newRow("api boolean leaf") << "compressedContent" << api << "compressedContent";
        QTest::newRow("api leaf on common type") << "currentPage" << api << "currentPage";
        QTest::newRow("common integer leaf") << "page" << common << "page";
        QTest::newRow("base date") << "invoiceDate" << base << "invoiceDate";
        QTest::newRow("base text") << "paymentMethod" << base << "paymentMethod";
    }
    void leafSchemas()
    {
        QFETCH(QString, leaf);
        QFETCH(QString, uri);
        QFETCH(QString, elementName);
        std::unique_ptr<XML::BaseXMLType> object;
        // As in the other tests with a key column, the last branch catches what is left, here
        // "paymentMethod".
        if (leaf == QLatin1String("index"))
            object.reset(new NAVBASE::InvoiceIndexType);
        else if (leaf == QLatin1String("lineNumber"))
            object.reset(new NAVBASE::LineNumberType);
        else if (leaf == QLatin1String("mergedItemIndicator"))
            object.reset(new NAVDATA::MergedItemIndicator);
        else if (leaf == QLatin1String("batchIndex"))
            object.reset(new NAVDATA::BatchIndex);
        else if (leaf == QLatin1String("compressedContent"))
            object.reset(new NAVAPI::CompressedContent);
        else if (leaf == QLatin1String("currentPage"))
            object.reset(new NAVAPI::CurrentPage);
        else if (leaf == QLatin1String("page"))
            object.reset(new NAVCOMMON::PageType);
        else if (leaf == QLatin1String("invoiceDate"))
            object.reset(new NAVBASE::InvoiceDateType);
        else
            object.reset(new NAVBASE::PaymentMethodType);
        QCOMPARE(object->namespaceUri(), uri);
        QCOMPARE(object->elementName(), elementName);
        // These leaves start unset and mandatory, whereas the decimal types tested above start
        // optional.
        QVERIFY(!object->isSet());
        QVERIFY(!object->isOptional());
    }

    void monetaryType()
    {
        class Amount : public NAVBASE::MonetaryType
        {
        public:
            QString elementName() const override { return QStringLiteral("amount"); }
        };
        Amount amount;
        QVERIFY(amount.isOptional());
        QVERIFY(!amount.isSet());
        QCOMPARE(amount.precision(), quint16(2));
        QCOMPARE(amount.namespaceUri(), XML::schemaUri(XML::Schema::Base));
        amount.setSchema(XML::Schema::Data);
        // A schema set on an object is not passed on to its copies: the source is in the Data
        // namespace, the copy is back in Base.
        QCOMPARE(Amount(amount).namespaceUri(), XML::schemaUri(XML::Schema::Base));
    }

    // The lists are compared with their order, so adding, renaming or moving a value has to be
    // repeated here.
    void enumerationTexts()
    {
        QCOMPARE(NAVBASE::PaymentMethod::all, QStringList({"TRANSFER", "CASH", "CARD", "VOUCHER", "OTHER"}));
        QCOMPARE(NAVBASE::InvoiceCategory::all, QStringList({"NORMAL", "SIMPLIFIED", "AGGREGATE"}));
        QCOMPARE(NAVBASE::InvoiceAppearance::all, QStringList({"PAPER", "ELECTRONIC", "EDI", "UNKNOWN"}));
    }
};

// The moc file included next has to follow the class definition, because a class with Q_OBJECT in
// a .cpp file gets its meta-object code only through that include.
TB_XML_TEST(TstValueTypes)
#include "tst_valuetypes.moc"

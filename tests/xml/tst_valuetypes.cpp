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
#include "nav/data/DataLeaves.h"

#include <QTest>
#include <QTimeZone>

#include <memory>

namespace TSTXML {
TB_XML_LEAF(EntityIdLeaf, NAVCOMMON::EntityIdType, "entityId")
TB_XML_LEAF(BankAccountLeaf, NAVCOMMON::BankAccountNumberType, "bankAccount")
TB_XML_LEAF(Sha512Leaf, NAVCOMMON::Sha512HashType, "sha512")
}

namespace {

QString written(XML::BaseXMLType& object)
{
    QString text;
    object.saveToString(&text, false);
    return text;
}

// A text leaf of any length, for the table of text rules.
class TextLeaf : public NAVCOMMON::AtomicStringNotBlankType
{
public:
    explicit TextLeaf(int maxLength) : AtomicStringNotBlankType(maxLength) {}
    QString elementName() const override { return QStringLiteral("text"); }
};

class DecimalLeaf : public NAVCOMMON::GenericDecimalType
{
public:
    explicit DecimalLeaf(quint16 precision) : GenericDecimalType(precision) {}
    QString elementName() const override { return QStringLiteral("decimal"); }
};

} // namespace

class TstValueTypes : public QObject
{
    Q_OBJECT

private slots:
    void text_data()
    {
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("set");
        const QString sixty(60, QLatin1Char('x'));
        const QString smile = QString::fromUtf16(u"\U0001F600");
        QTest::newRow("CR LF between letters") << 50 << "a\r\nb" << "a b" << true;
        QTest::newRow("tab inside") << 50 << "a\tb" << "a b" << true;
        QTest::newRow("NUL removed") << 50 << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << "ab" << true;
        QTest::newRow("forbidden control removed") << 50 << QString::fromUtf16(u"a\u0007b\u000Bc") << "abc" << true;
        QTest::newRow("cut to length") << 50 << sixty << sixty.left(50) << true;
        QTest::newRow("white space only") << 50 << " \n\t \r " << "" << false;
        QTest::newRow("leading blanks count") << 5 << "   abcdef" << "ab" << true;
        QTest::newRow("pair counts as one") << 3 << "ab" + smile + "c" << "ab" + smile << true;
        QTest::newRow("pair never split") << 2 << smile + smile + smile << smile + smile << true;
        QTest::newRow("pair at the cut") << 2 << "a" + smile << "a" + smile << true;
        QTest::newRow("lone surrogate removed") << 5 << QString::fromUtf16(u"ab\xDC00" "c") << "abc" << true;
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
            TextLeaf read(maxLength);
            read.fromXml(QStringLiteral("<text>%1</text>").arg(text.toHtmlEscaped()));
            QCOMPARE(read.value(), value);
        }
    }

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
        text->setValue(QString(300, QLatin1Char('7')) + QStringLiteral("\nx"));
        QCOMPARE(text->value(), QString(maxLength, QLatin1Char('7')));
    }

    void countryCodeUpperCased()
    {
        NAVCOMMON::CountryCodeType code;
        code.setValue(QStringLiteral("hun"));
        QCOMPARE(code.value(), QStringLiteral("HU"));
    }

    void headerVersionPreset()
    {
        NAVCOMMON::HeaderVersionType version;
        QVERIFY(version.isSet());
        QCOMPARE(version.value(), QStringLiteral("1.0"));
    }

    void decimal_data()
    {
        QTest::addColumn<int>("precision");
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("two decimals") << 2 << 1234.5 << "1234.50";
        QTest::newRow("six decimals") << 6 << 1234.5 << "1234.500000";
        QTest::newRow("zero") << 2 << 0.0 << "0.00";
        QTest::newRow("no decimals") << 0 << 7.5 << "8";
        QTest::newRow("whole number") << 6 << 3.0 << "3.000000";
        QTest::newRow("negative") << 2 << -12.345 << "-12.35";
        QTest::newRow("half up, binary below") << 2 << 2.675 << "2.68";
        QTest::newRow("half up, 1.005") << 2 << 1.005 << "1.01";
        QTest::newRow("half away from zero") << 2 << -1.005 << "-1.01";
        QTest::newRow("carry into whole part") << 2 << 0.995 << "1.00";
        QTest::newRow("carry adds a digit") << 1 << 99.96 << "100.0";
        QTest::newRow("no negative zero") << 2 << -0.001 << "0.00";
        QTest::newRow("sum error hidden") << 2 << 0.1 + 0.2 << "0.30";
        QTest::newRow("small") << 4 << 0.00005 << "0.0001";
        QTest::newRow("large, no exponent") << 2 << 1e20 << "100000000000000000000.00";
        QTest::newRow("not a number") << 2 << qQNaN() << "0.00";
        QTest::newRow("infinity") << 2 << qInf() << "0.00";
    }
    void decimal()
    {
        QFETCH(int, precision);
        QFETCH(double, number);
        QFETCH(QString, text);
        DecimalLeaf leaf(precision);
        leaf.setDecimal(number);
        QCOMPARE(leaf.value(), text);
        QVERIFY(leaf.isSet());
    }

    void decimalRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("written");
        QTest::newRow("fewer decimals") << "12.5" << 12.5 << "12.50";
        QTest::newRow("blanks") << " 7 " << 7.0 << "7.00";
        QTest::newRow("plus sign") << "+1.5" << 1.5 << "1.50";
        QTest::newRow("no whole part") << ".5" << 0.5 << "0.50";
        QTest::newRow("empty") << "" << 0.0 << "0.00";
        QTest::newRow("not a number") << "abc" << 0.0 << "0.00";
        QTest::newRow("comma") << "1,5" << 0.0 << "0.00";
    }
    void decimalRead()
    {
        QFETCH(QString, text);
        QFETCH(double, number);
        QFETCH(QString, written);
        DecimalLeaf leaf(2);
        leaf.fromXml(QStringLiteral("<decimal>%1</decimal>").arg(text));
        QCOMPARE(leaf.decimal(), number);
        QCOMPARE(leaf.value(), written);
        QVERIFY(leaf.isSet());
    }

    void decimalConstructionAndCopy()
    {
        DecimalLeaf fresh(6);
        QVERIFY(fresh.isOptional());
        QVERIFY(!fresh.isSet());
        QVERIFY(written(fresh).indexOf(QLatin1String("decimal")) < 0);   // optional, unset: not written

        DecimalLeaf source(2);
        source.setDecimal(3.1);
        source.setOptional(false);
        const DecimalLeaf copy(source);
        QCOMPARE(copy.precision(), quint16(2));
        QCOMPARE(copy.value(), QStringLiteral("3.10"));
        QVERIFY(copy.isSet());
        QVERIFY(copy.isOptional());

        DecimalLeaf assigned(6);
        assigned = source;
        QCOMPARE(assigned.precision(), quint16(2));
        QCOMPARE(assigned.value(), QStringLiteral("3.10"));
    }

    void date_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("date") << "2024-01-15" << "2024-01-15";
        QTest::newRow("blanks") << " 2024-01-15\n" << "2024-01-15";
        QTest::newRow("time zone Z") << "2024-01-15Z" << "2024-01-15";
        QTest::newRow("impossible date") << "2024-02-30" << "";
        QTest::newRow("with time") << "2024-01-15T10:00:00" << "";
        QTest::newRow("short year") << "24-01-15" << "";
        QTest::newRow("letters") << "2024-0a-15" << "";
        QTest::newRow("empty") << "" << "";
    }
    void date()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        NAVBASE::InvoiceDateType date;
        date.fromXml(QStringLiteral("<invoiceDate>%1</invoiceDate>").arg(text));
        QCOMPARE(date.value(), written);
        QCOMPARE(date.isSet(), !written.isEmpty());
        QCOMPARE(date.date().isValid(), !written.isEmpty());
        QCOMPARE(XmlTestUtil::countElements(::written(date), QStringLiteral("invoiceDate")), 1);
        // Set through the text setter, the typed date follows the text.
        NAVBASE::InvoiceDateType byText;
        byText.setValue(text);
        QCOMPARE(byText.date(), date.date());
    }

    void timestamp_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("milliseconds") << "2024-01-15T09:30:00.123Z" << "2024-01-15T09:30:00.123Z";
        QTest::newRow("no fraction") << "2024-01-15T09:30:00Z" << "2024-01-15T09:30:00.000Z";
        QTest::newRow("one digit") << "2024-01-15T09:30:00.4Z" << "2024-01-15T09:30:00.400Z";
        QTest::newRow("two digits") << "2024-01-15T09:30:00.05Z" << "2024-01-15T09:30:00.050Z";
        QTest::newRow("blanks") << " 2024-01-15T09:30:00.123Z " << "2024-01-15T09:30:00.123Z";
        QTest::newRow("four digits") << "2024-01-15T09:30:00.1234Z" << "";
        QTest::newRow("point without digits") << "2024-01-15T09:30:00.Z" << "";
        QTest::newRow("no Z") << "2024-01-15T09:30:00.123" << "";
        QTest::newRow("offset") << "2024-01-15T09:30:00+01:00" << "";
        QTest::newRow("bad month") << "2024-13-15T09:30:00Z" << "";
        QTest::newRow("bad hour") << "2024-01-15T24:30:00Z" << "";
        QTest::newRow("empty") << "" << "";
    }
    void timestamp()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        NAVBASE::InvoiceTimestampType stamp;
        stamp.fromXml(QStringLiteral("<timestamp>%1</timestamp>").arg(text));
        QCOMPARE(stamp.value(), written);
        QCOMPARE(stamp.isSet(), !written.isEmpty());
        if (!written.isEmpty())
            QCOMPARE(stamp.dateTime().timeSpec(), Qt::UTC);
    }

    void timestampWrittenInUtc()
    {
        NAVBASE::InvoiceTimestampType stamp;
        stamp.setDateTime(QDateTime(QDate(2024, 1, 15), QTime(10, 30), QTimeZone(3600)));
        QCOMPARE(stamp.value(), QStringLiteral("2024-01-15T09:30:00.000Z"));
        QVERIFY(written(stamp).contains(QLatin1String(">2024-01-15T09:30:00.000Z<")));
        stamp.setDateTime(QDateTime());
        QVERIFY(!stamp.isSet());
    }

    void crypto()
    {
        NAVCOMMON::PasswordHash hash;
        hash.setValue(QStringLiteral("ABC"));
        QVERIFY(!hash.isSet());   // no algorithm name
        hash.setOptional(true);
        QVERIFY(written(hash).indexOf(QLatin1String("passwordHash")) < 0);
        hash.setOptional(false);
        QVERIFY(written(hash).contains(QLatin1String("cryptoType=\"\">ABC<")));
        hash.setCryptoType(QStringLiteral("SHA-512"));
        QVERIFY(hash.isSet());

        NAVCOMMON::PasswordHash read;
        read.fromXml(QStringLiteral("<c:passwordHash xmlns:c=\"x\" cryptoType=\"SHA-512\"> DEAD </c:passwordHash>"));
        QCOMPARE(read.value(), QStringLiteral("DEAD"));
        QCOMPARE(read.cryptoType(), QStringLiteral("SHA-512"));
        QVERIFY(read.isSet());
        NAVCOMMON::RequestSignature noAttribute;
        noAttribute.fromXml(QStringLiteral("<requestSignature>DEAD</requestSignature>"));
        QCOMPARE(noAttribute.value(), QStringLiteral("DEAD"));
        QVERIFY(!noAttribute.isSet());

        const NAVCOMMON::PasswordHash copy(read);
        QCOMPARE(copy.cryptoType(), QStringLiteral("SHA-512"));
    }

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
        QTest::newRow("too long") << "12345678901" << false;
        QTest::newRow("trailing blank") << "1234 " << false;
    }
    void postalCode()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(NAVCOMMON::isValidPostalCode(text), valid);
    }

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
        QString code = QStringLiteral("--");
        QCOMPARE(NAVCOMMON::isValidCommunityVatNumber(text, code), valid);
        QCOMPARE(code, valid ? country : QStringLiteral("--"));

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
        if (leaf == QLatin1String("index")) object.reset(new NAVBASE::InvoiceIndexType);
        else if (leaf == QLatin1String("lineNumber")) object.reset(new NAVBASE::LineNumberType);
        else if (leaf == QLatin1String("mergedItemIndicator")) object.reset(new NAVDATA::MergedItemIndicator);
        else if (leaf == QLatin1String("batchIndex")) object.reset(new NAVDATA::BatchIndex);
        else if (leaf == QLatin1String("compressedContent")) object.reset(new NAVAPI::CompressedContent);
        else if (leaf == QLatin1String("currentPage")) object.reset(new NAVAPI::CurrentPage);
        else if (leaf == QLatin1String("page")) object.reset(new NAVCOMMON::PageType);
        else if (leaf == QLatin1String("invoiceDate")) object.reset(new NAVBASE::InvoiceDateType);
        else object.reset(new NAVBASE::PaymentMethodType);
        QCOMPARE(object->namespaceUri(), uri);
        QCOMPARE(object->elementName(), elementName);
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
        QCOMPARE(Amount(amount).namespaceUri(), XML::schemaUri(XML::Schema::Base));
    }

    void enumerationTexts()
    {
        QCOMPARE(NAVBASE::PaymentMethod::all, QStringList({"TRANSFER", "CASH", "CARD", "VOUCHER", "OTHER"}));
        QCOMPARE(NAVBASE::InvoiceCategory::all, QStringList({"NORMAL", "SIMPLIFIED", "AGGREGATE"}));
        QCOMPARE(NAVBASE::InvoiceAppearance::all, QStringList({"PAPER", "ELECTRONIC", "EDI", "UNKNOWN"}));
    }
};

TB_XML_TEST(TstValueTypes)
#include "tst_valuetypes.moc"

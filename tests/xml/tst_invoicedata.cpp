/*
 * Checks the invoice and digest binding classes against references from outside the library:
 * sample invoices, hand-made fixtures, xmllint and the schema files. roundTrip goes from a
 * document to objects and back, builtThroughSetters from setters to a document, and writerRules
 * looks at single elements written by small objects. schemaCoverage turns each class's member
 * table and the matching schema type into the same Member list and compares the two. The shared
 * folder has to be there before any test starts, and the tests that validate also need xmllint.
 */
#include "NavFixtures.h"
#include "QueryTestSupport.h"
#include "XmlTestMain.h"
#include "nav/api/InvoiceDigestType.h"
#include "nav/data/InvoiceDataType.h"

#include <QDir>
#include <QDomDocument>
#include <QTest>
#include <QXmlStreamReader>
#include <functional>
#include <memory>

// The shared folder is checked before any test runs: without it the program stops at once.
static const bool tbNavFolderChecked = !XmlTestUtil::navDir().isEmpty();

using QueryTest::leaf;

namespace {

// Asks for the standalone form of the document, so validation, comparison and the second writing
// in roundTrip all work on the same kind of text.
QString standaloneXml(XML::BaseXMLType& object) { return QueryTest::written(object, true); }

// An empty name gives the folder itself, which is how roundTrip_data lists the fixtures.
QString invoiceFixture(const QString& name) { return NavFixtures::path(QStringLiteral("invoices/") + name); }

// One member of a complex type as the schema or a member table gives it.
struct Member
{
    // The local element name; the namespace of a member takes no part in the comparison.
    QString name;
    bool optional = false;
    bool list = false;
    // Comparing two QLists goes through this operator, so one == in schemaCoverage checks order,
    // names and both flags together.
    bool operator==(const Member& o) const { return name == o.name && optional == o.optional && list == o.list; }
};

// Gives one word per member for the failure message, with ? for optional and * for repeated: a
// required list named line becomes "line*", an optional one "line?*".
QString describe(const QList<Member>& members)
{
    QStringList parts;
    for (const Member& m : members)
        parts << m.name + (m.optional ? QStringLiteral("?") : QString()) + (m.list ? QStringLiteral("*") : QString());
    return parts.join(QLatin1Char(' '));
}

// Whether a member is optional is an entry's option, while a list is recognised by the kind of its
// operations. The table's order is kept, because it is compared too.
QList<Member> tableMembers(const XML::MemberTable& table)
{
    QList<Member> members;
    for (const XML::MemberTable::Entry& e : table.entries())
        members.append({e.name, e.options.optional, e.ops->kind == XML::MemberOps::Kind::List});
    return members;
}

// The schema nodes are recognised by this namespace and not by a prefix, which each schema file
// may choose for itself.
const QString kXs = QStringLiteral("http://www.w3.org/2001/XMLSchema");

// The named complex types of the schemas by "prefix:Name" (data, base, api).
class SchemaTypes
{
public:
    // All three files are loaded before the first lookup, because a type may extend one from
    // another schema. The prefixes given here have to be those the files use in their extension
    // bases, since collect looks such a name up in m_types as it stands.
    SchemaTypes()
    {
        load(QStringLiteral("data"), QStringLiteral("invoiceData.xsd"));
        load(QStringLiteral("base"), QStringLiteral("invoiceBase.xsd"));
        load(QStringLiteral("api"), QStringLiteral("invoiceApi.xsd"));
    }

    QStringList names(const QString& prefix) const
    {
        QStringList list;
        // The map is walked in key order, so the names come out sorted and the test rows keep a
        // stable order. The colon in the comparison keeps one prefix from matching a longer one.
        for (auto it = m_types.cbegin(); it != m_types.cend(); ++it) {
            if (it.key().startsWith(prefix + QLatin1Char(':')))
                list << it.key();
        }
        return list;
    }

    // Elements in schema order; in a choice or an optional group every element is optional.
    QList<Member> members(const QString& qualifiedName) const
    {
        QList<Member> result;
        // The part before the colon tells which schema unprefixed names belong to: "data:LineType"
        // starts with "data". An unknown name gives a null element and so an empty list, which
        // schemaCoverage refuses.
        collect(m_types.value(qualifiedName), qualifiedName.section(QLatin1Char(':'), 0, 0), false, false, &result);
        return result;
    }

private:
    void load(const QString& prefix, const QString& file)
    {
        QDomDocument document;
        const QString text = XmlTestUtil::readText(XmlTestUtil::navPath(QStringLiteral("schemas/") + file));
        // A file that does not parse adds no types. schemaCoverage then shows it, either by too
        // few rows or by an empty member list.
        if (!document.setContent(text, true))
            return;
        m_documents.append(document);
        // Only direct children of the schema root are registered. Those are the types with a name;
        // a type declared inside an element has none to be looked up by.
        for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            if (e.namespaceURI() == kXs && e.localName() == QLatin1String("complexType"))
                m_types.insert(prefix + QLatin1Char(':') + e.attribute(QStringLiteral("name")), e);
        }
    }

    // An absent maxOccurs means 1 in XML Schema. The word "unbounded" needs its own test because
    // toInt turns it into 0, which would look like a single element.
    static bool many(const QDomElement& e)
    {
        const QString max = e.attribute(QStringLiteral("maxOccurs"), QStringLiteral("1"));
        return max == QLatin1String("unbounded") || max.toInt() > 1;
    }

    // The flags carry down what the surroundings have decided, and on the way they can be switched
    // on but not off. An element without minOccurs inside a sequence with minOccurs="0" therefore
    // comes out as optional.
    void collect(const QDomElement& parent, const QString& prefix, bool optional, bool list, QList<Member>* out) const
    {
        for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            if (e.namespaceURI() != kXs)
                continue;
            // Kinds not named below, such as annotations and attributes, are passed over together
            // with their content.
            const QString kind = e.localName();
            const bool zero = e.attribute(QStringLiteral("minOccurs"), QStringLiteral("1")) == QLatin1String("0");
            if (kind == QLatin1String("element")) {
                // The walk stops at an element: the members of its own type are not members of the
                // type being collected.
                out->append({e.attribute(QStringLiteral("name")), optional || zero, list || many(e)});
            } else if (kind == QLatin1String("sequence")) {
                collect(e, prefix, optional || zero, list || many(e), out);
            } else if (kind == QLatin1String("choice")) {
                // One arm of a choice excludes the others, so each arm is optional whatever its
                // own minOccurs says. A sequence used as an arm passes this on to its elements.
                collect(e, prefix, true, list || many(e), out);
            } else if (kind == QLatin1String("complexContent")) {
                // A mere wrapper around an extension, so both flags go through unchanged.
                collect(e, prefix, optional, list, out);
            } else if (kind == QLatin1String("extension")) {
                QString base = e.attribute(QStringLiteral("base"));
                // A base without a prefix belongs to the schema being read: inside the base schema
                // "AddressType" becomes "base:AddressType", the form of the keys in m_types.
                if (!base.contains(QLatin1Char(':')))
                    base = prefix + QLatin1Char(':') + base;
                // The base type is walked under its own prefix. With the prefix of the extending
                // type, an unprefixed name inside it would be looked up in the wrong schema.
                const QString basePrefix = base.section(QLatin1Char(':'), 0, 0);
                // The inherited elements are collected before the added ones. That is the order
                // XML Schema prescribes for an extension and the order a member table has to
                // follow.
                collect(m_types.value(base), basePrefix, optional, list, out);
                collect(e, prefix, optional, list, out);
            }
        }
    }

    // Nothing reads this list; it keeps the parsed trees alive for the elements in m_types.
    QList<QDomDocument> m_documents;
    // Holds elements that belong to the trees in m_documents, under keys such as "data:LineType".
    QMap<QString, QDomElement> m_types;
};

using TableFunction = const XML::MemberTable& (*)();

// The binding class of every complex type of the data and base schemas, and of the api types of
// the invoice digest.
const QMap<QString, TableFunction>& bindingClasses()
{
    using namespace NAVDATA;
    // The keys have to match those of SchemaTypes. A class without a table of its own would still
    // compile here with the one inherited from its base class; the comparison in schemaCoverage
    // finds that, because the added members are missing.
    static const QMap<QString, TableFunction> classes = {
        {"data:AdditionalDataType", &AdditionalDataType::memberTable},
        {"data:AdvanceDataType", &AdvanceDataType::memberTable},
        {"data:AdvancePaymentDataType", &AdvancePaymentDataType::memberTable},
        {"data:AggregateInvoiceLineDataType", &AggregateInvoiceLineDataType::memberTable},
        {"data:AircraftType", &AircraftType::memberTable},
        {"data:BatchInvoiceType", &BatchInvoiceType::memberTable},
        {"data:ContractNumbersType", &ContractNumbersType::memberTable},
        {"data:ConventionalInvoiceInfoType", &ConventionalInvoiceInfoType::memberTable},
        {"data:CostCentersType", &CostCentersType::memberTable},
        {"data:CustomerCompanyCodesType", &CustomerCompanyCodesType::memberTable},
        {"data:CustomerDeclarationType", &CustomerDeclarationType::memberTable},
        {"data:CustomerInfoType", &CustomerInfoType::memberTable},
        {"data:CustomerTaxNumberType", &CustomerTaxNumberType::memberTable},
        {"data:CustomerVatDataType", &CustomerVatDataType::memberTable},
        {"data:DealerCodesType", &DealerCodesType::memberTable},
        {"data:DeliveryNotesType", &DeliveryNotesType::memberTable},
        {"data:DetailedReasonType", &DetailedReasonType::memberTable},
        {"data:DieselOilPurchaseType", &DieselOilPurchaseType::memberTable},
        {"data:DiscountDataType", &DiscountDataType::memberTable},
        {"data:EkaerIdsType", &EkaerIdsType::memberTable},
        {"data:FiscalRepresentativeType", &FiscalRepresentativeType::memberTable},
        {"data:GeneralLedgerAccountNumbersType", &GeneralLedgerAccountNumbersType::memberTable},
        {"data:GlnNumbersType", &GlnNumbersType::memberTable},
        {"data:InvoiceDataType", &InvoiceDataType::memberTable},
        {"data:InvoiceDetailType", &InvoiceDetailType::memberTable},
        {"data:InvoiceHeadType", &InvoiceHeadType::memberTable},
        {"data:InvoiceMainType", &InvoiceMainType::memberTable},
        {"data:InvoiceReferenceType", &InvoiceReferenceType::memberTable},
        {"data:InvoiceType", &InvoiceType::memberTable},
        {"data:ItemNumbersType", &ItemNumbersType::memberTable},
        {"data:LineAmountsNormalType", &LineAmountsNormalType::memberTable},
        {"data:LineAmountsSimplifiedType", &LineAmountsSimplifiedType::memberTable},
        {"data:LineGrossAmountDataType", &LineGrossAmountDataType::memberTable},
        {"data:LineModificationReferenceType", &LineModificationReferenceType::memberTable},
        {"data:LineNetAmountDataType", &LineNetAmountDataType::memberTable},
        {"data:LinesType", &LinesType::memberTable},
        {"data:LineType", &LineType::memberTable},
        {"data:LineVatDataType", &LineVatDataType::memberTable},
        {"data:MaterialNumbersType", &MaterialNumbersType::memberTable},
        {"data:NewTransportMeanType", &NewTransportMeanType::memberTable},
        {"data:OrderNumbersType", &OrderNumbersType::memberTable},
        {"data:PaymentEvidenceDocumentDataType", &PaymentEvidenceDocumentDataType::memberTable},
        {"data:ProductCodesType", &ProductCodesType::memberTable},
        {"data:ProductCodeType", &ProductCodeType::memberTable},
        {"data:ProductFeeClauseType", &ProductFeeClauseType::memberTable},
        {"data:ProductFeeDataType", &ProductFeeDataType::memberTable},
        {"data:ProductFeeSummaryType", &ProductFeeSummaryType::memberTable},
        {"data:ProductFeeTakeoverDataType", &ProductFeeTakeoverDataType::memberTable},
        {"data:ProjectNumbersType", &ProjectNumbersType::memberTable},
        {"data:ReferencesToOtherLinesType", &ReferencesToOtherLinesType::memberTable},
        {"data:ShippingDatesType", &ShippingDatesType::memberTable},
        {"data:SummaryByVatRateType", &SummaryByVatRateType::memberTable},
        {"data:SummaryGrossDataType", &SummaryGrossDataType::memberTable},
        {"data:SummaryNormalType", &SummaryNormalType::memberTable},
        {"data:SummarySimplifiedType", &SummarySimplifiedType::memberTable},
        {"data:SummaryType", &SummaryType::memberTable},
        {"data:SupplierCompanyCodesType", &SupplierCompanyCodesType::memberTable},
        {"data:SupplierInfoType", &SupplierInfoType::memberTable},
        {"data:VatAmountMismatchType", &VatAmountMismatchType::memberTable},
        {"data:VatRateGrossDataType", &VatRateGrossDataType::memberTable},
        {"data:VatRateNetDataType", &VatRateNetDataType::memberTable},
        {"data:VatRateType", &VatRateType::memberTable},
        {"data:VatRateVatDataType", &VatRateVatDataType::memberTable},
        {"data:VehicleType", &VehicleType::memberTable},
        {"data:VesselType", &VesselType::memberTable},
        {"base:AddressType", &NAVBASE::AddressType::memberTable},
        {"base:DetailedAddressType", &NAVBASE::DetailedAddressType::memberTable},
        {"base:SimpleAddressType", &NAVBASE::SimpleAddressType::memberTable},
        {"base:TaxNumberType", &NAVBASE::TaxNumberType::memberTable},
        {"api:InvoiceDigestType", &NAVAPI::InvoiceDigestType::memberTable},
        {"api:InvoiceDigestResultType", &NAVAPI::InvoiceDigestResultType::memberTable},
    };
    return classes;
}

// All three types are deduced from the two setter pointers, so a call names just the amounts and
// the setters. Both setters have to belong to the same class.
template <class Pair, class First, class Second>
Pair amountPair(double amount, double amountHuf, void (Pair::*setFirst)(const First&), void (Pair::*setSecond)(const Second&))
{
    Pair pair;
    First first;
    Second second;
    // Both amounts are converted before either is stored, so a refused one leaves the pair without
    // any amount instead of half filled.
    if (first.setDecimal(amount) && second.setDecimal(amountHuf)) {
        (pair.*setFirst)(first);
        (pair.*setSecond)(second);
    }
    return pair;
}

// The smallest invoice, built the way the reporting builds one: each block filled through its
// setters, one arm of each choice, the lists handed over whole.
NAVDATA::InvoiceDataType minimumInvoice()
{
    using namespace NAVDATA;
    NAVBASE::SimpleAddressType simple;
    // Handed over in lower case and written as HU; writerRules has a row for this rule.
    simple.setCountryCode(leaf<NAVCOMMON::CountryCodeType>(QStringLiteral("hu")));
    simple.setPostalCode(leaf<NAVCOMMON::PostalCode>(QStringLiteral("1234")));
    simple.setCity(leaf<NAVCOMMON::City>(QStringLiteral("Budapest")));
    simple.setAdditionalAddressDetail(leaf<NAVCOMMON::AdditionalAddressDetail>(QString::fromUtf8("Fő utca 1.")));
    SupplierAddress address;
    address.setSimpleAddress(simple); // the address choice: one arm
    SupplierTaxNumber taxNumber;
    taxNumber.setTaxpayerId(leaf<NAVBASE::TaxpayerId>(QStringLiteral("11111111")));
    SupplierInfoType supplier;
    supplier.setSupplierTaxNumber(taxNumber);
    supplier.setSupplierName(leaf<SupplierName>(QString::fromUtf8("Értékesítő Kft.")));
    supplier.setSupplierAddress(address);

    InvoiceDetailType detail;
    detail.setInvoiceCategory(leaf<NAVBASE::InvoiceCategoryType>(NAVBASE::InvoiceCategory::Normal));
    InvoiceDeliveryDate delivery;
    delivery.setDate(QDate(2024, 1, 2));
    detail.setInvoiceDeliveryDate(delivery);
    detail.setCurrencyCode(leaf<NAVCOMMON::CurrencyType>(QStringLiteral("HUF")));
    ExchangeRate rate;
    // This helper cannot fail a test itself. A refused rate leaves the member unset, and
    // builtThroughSetters then stops at validation or at the comparison with minimum.xml.
    if (rate.setDecimal(1.0))
        detail.setExchangeRate(rate);
    detail.setInvoiceAppearance(leaf<NAVBASE::InvoiceAppearanceType>(NAVBASE::InvoiceAppearance::Paper));
    // Blocks are filled from the inside out. The setters take the value as it is at the call, so a
    // later change to supplier or detail would not reach head.
    InvoiceHeadType head;
    head.setSupplierInfo(supplier);
    head.setInvoiceDetail(detail);

    VatRateType vatRate;
    VatPercentage percentage;
    // The percentage is a fraction: 0.27 stands for 27 percent.
    if (percentage.setDecimal(0.27))
        vatRate.setVatPercentage(percentage); // the VAT choice: one arm
    SummaryByVatRateType row;
    row.setVatRate(vatRate);
    // The figures fit together: 1000 net at 0.27 gives 270 VAT. The currency is HUF at a rate of
    // 1, so each amount equals its HUF counterpart.
    row.setVatRateNetData(
        amountPair(1000.0, 1000.0, &VatRateNetDataType::setVatRateNetAmount, &VatRateNetDataType::setVatRateNetAmountHUF));
    row.setVatRateVatData(
        amountPair(270.0, 270.0, &VatRateVatDataType::setVatRateVatAmount, &VatRateVatDataType::setVatRateVatAmountHUF));
    SummaryNormalType normal;
    normal.setSummaryByVatRate({row}); // a list is handed over whole
    // With a single VAT rate row the invoice totals are simply that row's 1000 and 270.
    InvoiceNetAmount net;
    InvoiceNetAmountHUF netHuf;
    InvoiceVatAmount vat;
    InvoiceVatAmountHUF vatHuf;
    // The totals are stored together or not at all, so one refused amount cannot leave a partly
    // filled summary.
    if (net.setDecimal(1000.0) && netHuf.setDecimal(1000.0) && vat.setDecimal(270.0) && vatHuf.setDecimal(270.0)) {
        normal.setInvoiceNetAmount(net);
        normal.setInvoiceNetAmountHUF(netHuf);
        normal.setInvoiceVatAmount(vat);
        normal.setInvoiceVatAmountHUF(vatHuf);
    }
    InvoiceSummary summary;
    summary.setSummaryNormal(normal); // the summary choice: the normal arm

    InvoiceType invoice;
    invoice.setInvoiceHead(head);
    invoice.setInvoiceSummary(summary);
    InvoiceMainType main;
    main.setInvoice(invoice); // the main choice: a single invoice

    InvoiceDataType data;
    data.setInvoiceNumber(leaf<InvoiceNumber>(QStringLiteral("TB/2024/00001")));
    InvoiceIssueDate issued;
    issued.setDate(QDate(2024, 1, 2));
    data.setInvoiceIssueDate(issued);
    data.setInvoiceMain(main);
    return data;
}

// Reads text into a fresh document; the message of a thrown parse exception, empty when none.
QString readInvoice(NAVDATA::InvoiceDataType& invoice, const QString& text)
{
    // The read runs inside a lambda so that thrownMessage can wrap it and catch what it throws.
    return NavFixtures::thrownMessage([&] { invoice.fromXml(text); });
}

} // namespace

// writerRules and schemaCoverage run without xmllint, since they look only at written text and at
// the schema files. The other tests ask for it before they start.
class TstInvoiceData : public QObject
{
    Q_OBJECT

private slots:
    // The value was worked out during static initialisation, before main; checking it here ties
    // that early step to the test run.
    void initTestCase() { QVERIFY(tbNavFolderChecked); }

    // Every official invoice and every hand-made one: read, written, valid, equal to the original,
    // and written again byte for byte the same.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("path");
        const QDir samples(XmlTestUtil::navPath(QStringLiteral("samples/data")));
        // Sorted by name, so the rows come in the same order on every machine.
        const QStringList sampleFiles = samples.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
        // The word in front keeps a sample and a fixture with the same file name apart.
        for (const QString& file : sampleFiles)
            QTest::newRow(qPrintable(QStringLiteral("sample ") + file)) << samples.filePath(file);
        const QDir fixtures(invoiceFixture(QString()));
        const QStringList fixtureFiles = fixtures.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
        for (const QString& file : fixtureFiles)
            QTest::newRow(qPrintable(QStringLiteral("fixture ") + file)) << fixtures.filePath(file);
        // Without this check a nearly empty folder would give a handful of rows, and the test
        // would pass having looked at almost nothing.
        QVERIFY2(sampleFiles.size() >= 20 && fixtureFiles.size() >= 3, "samples and fixtures are there");
    }
    void roundTrip()
    {
        TB_REQUIRE_XMLLINT();
        QFETCH(QString, path);
        const QString original = XmlTestUtil::readText(path);
        QVERIFY2(!original.isEmpty(), qPrintable(path));
        // The original is validated first, so an invalid result further down points to the reading
        // or writing and not to the input.
        const auto [originalValid, originalErrors] = XmlTestUtil::validateWithXmllint(original);
        QVERIFY2(originalValid, qPrintable(originalErrors));

        NAVDATA::InvoiceDataType invoice;
        QCOMPARE(readInvoice(invoice, original), QString());
        const QString xml = standaloneXml(invoice);
        const auto [valid, errors] = XmlTestUtil::validateWithXmllint(xml);
        QVERIFY2(valid, qPrintable(errors + xml));
        QString diff;
        // Compared by namespace and content, because the original may use other prefixes and
        // another layout than the writer.
        QVERIFY2(XmlTestUtil::equalNamespaceAware(original, xml, &diff, true), qPrintable(diff));

        NAVDATA::InvoiceDataType again;
        QCOMPARE(readInvoice(again, xml), QString());
        // The first pass has brought the text into the writer's own form, so here an exact
        // comparison is possible. It shows that reading back loses nothing the writer puts out.
        QCOMPARE(standaloneXml(again), xml);
    }

    // The document the builder makes through the setters is the hand-made minimum invoice.
    void builtThroughSetters()
    {
        TB_REQUIRE_XMLLINT();
        NAVDATA::InvoiceDataType invoice = minimumInvoice();
        const QString xml = standaloneXml(invoice);
        // Validity is checked before equality, so a broken rule of the schema is reported as such
        // and not as a mere difference.
        const auto [valid, errors] = XmlTestUtil::validateWithXmllint(xml);
        QVERIFY2(valid, qPrintable(errors + xml));
        QString diff;
        QVERIFY2(XmlTestUtil::equalNamespaceAware(XmlTestUtil::readText(invoiceFixture(QStringLiteral("minimum.xml"))), xml,
                                                  &diff, true),
                 qPrintable(diff));
        // equalNamespaceAware does not look at prefixes, so the root tag is checked as plain text:
        // data is the default namespace, base and common are declared with their prefixes in this
        // order.
        QVERIFY2(xml.contains(QStringLiteral("<InvoiceData xmlns=\"%1\" xmlns:base=\"%2\" xmlns:common=\"%3\">")
                                  .arg(XML::schemaUri(XML::Schema::Data), XML::schemaUri(XML::Schema::Base),
                                       XML::schemaUri(XML::Schema::Common))),
                 qPrintable(xml));
    }

    // What the writer does with values that were never set, with fixed and upper-case values and
    // with an empty list of lines.
    void writerRules_data()
    {
        // The rule names a builder in writerRules, and element is the local name counted in its
        // output. The text is the content of the first such element and is not looked at when the
        // count is 0.
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("element");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        // The amount is required, so its element appears once but empty; a 0 there would be a
        // value nobody gave.
        QTest::newRow("amount never set, after copies") << "pairWithHufOnly"
                                                        << "lineNetAmount" << 1 << "";
        // The amount is set as 390.5 and written with two decimals.
        QTest::newRow("amount set, after copies") << "pairWithHufOnly"
                                                  << "lineNetAmountHUF" << 1 << "390.50";
        QTest::newRow("boolean never set, after copies") << "referenceWithNumberOnly"
                                                         << "modifyWithoutMaster" << 1 << "";
        QTest::newRow("index never set, after copies") << "referenceWithNumberOnly"
                                                       << "modificationIndex" << 1 << "";
        // A new document already holds false in this member, unlike the members above, which stay
        // empty until they are set.
        QTest::newRow("completeness preset") << "newDocument"
                                             << "completenessIndicator" << 1 << "false";
        QTest::newRow("new document: no invoice") << "newDocument"
                                                  << "invoice" << 0 << "";
        // A false leaves this element out altogether, whereas an ordinary optional boolean is
        // written as "false" once it is set.
        QTest::newRow("reverse charge false") << "reverseChargeFalse"
                                              << "vatDomesticReverseCharge" << 0 << "";
        QTest::newRow("reverse charge true") << "reverseChargeTrue"
                                             << "vatDomesticReverseCharge" << 1 << "true";
        QTest::newRow("no VAT charge false") << "noVatChargeFalse"
                                             << "noVatCharge" << 0 << "";
        // The VAT rate is a choice: with the reverse charge filled in, the arms that were not set
        // leave no trace.
        QTest::newRow("other arms not written") << "reverseChargeTrue"
                                                << "vatPercentage" << 0 << "";
        QTest::newRow("country code upper-cased") << "lowerCase"
                                                  << "countryCode" << 1 << "HU";
        QTest::newRow("community VAT number upper-cased") << "lowerCase"
                                                          << "communityVatNumber" << 1 << "ATU12345678";
        // The indicator is set in this builder too, so it is the missing line that suppresses the
        // whole block.
        QTest::newRow("zero lines: no invoiceLines") << "noLines"
                                                     << "invoiceLines" << 0 << "";
        QTest::newRow("one line: invoiceLines") << "oneLine"
                                                << "invoiceLines" << 1 << "";
        QTest::newRow("one line: merged indicator") << "oneLine"
                                                    << "mergedItemIndicator" << 1 << "true";
    }
    void writerRules()
    {
        using namespace NAVDATA;
        QFETCH(QString, rule);
        QFETCH(QString, element);
        QFETCH(int, count);
        QFETCH(QString, text);
        // The builders are only stored here; a row runs just the one it names.
        const QMap<QString, std::function<QString()>> build = {
            {"pairWithHufOnly",
             [] {
                 LineNetAmountDataType pair;
                 LineNetAmountHUF huf = pair.lineNetAmountHUF();
                 // An empty text stands for a refused amount, and the isEmpty check after the call
                 // turns it into a failure.
                 if (!huf.setDecimal(390.5))
                     return QString();
                 pair.setLineNetAmountHUF(huf);
                 LineAmountsNormalType amounts;
                 amounts.setLineNetAmountData(pair);
                 LineType line;
                 line.setLineAmountsNormal(amounts);
                 // By now the pair has been copied into the amounts, from there into the line and
                 // out again. An unset amount has to come through each of these steps as unset.
                 LineNetAmountDataType copied = line.lineAmountsNormal().lineNetAmountData();
                 // Fetching the unset amount and setting it back is the critical step: it must not
                 // turn "no value" into a 0.
                 copied.setLineNetAmount(copied.lineNetAmount());
                 return standaloneXml(copied);
             }},
            {"referenceWithNumberOnly",
             [] {
                 InvoiceReferenceType reference;
                 reference.setOriginalInvoiceNumber(leaf<OriginalInvoiceNumber>(QStringLiteral("INV-1")));
                 InvoiceType invoice;
                 invoice.setInvoiceReference(reference);
                 InvoiceReferenceType copied = invoice.invoiceReference();
                 // The same round for a boolean and an integer, neither of which may come back as
                 // "false" or "0".
                 copied.setModifyWithoutMaster(copied.modifyWithoutMaster());
                 copied.setModificationIndex(copied.modificationIndex());
                 return standaloneXml(copied);
             }},
            {"newDocument",
             [] {
                 // Nothing is set, so whatever has a value in the output was put there by the
                 // class itself.
                 InvoiceDataType data;
                 return standaloneXml(data);
             }},
            {"reverseChargeFalse",
             [] {
                 VatRateType rate;
                 rate.setVatDomesticReverseCharge(leaf<VatDomesticReverseCharge>(QStringLiteral("false")));
                 return standaloneXml(rate);
             }},
            {"reverseChargeTrue",
             [] {
                 VatRateType rate;
                 rate.setVatDomesticReverseCharge(leaf<VatDomesticReverseCharge>(QStringLiteral("true")));
                 return standaloneXml(rate);
             }},
            {"noVatChargeFalse",
             [] {
                 VatRateType rate;
                 NoVatCharge none;
                 // Uses the bool setter where reverseChargeFalse gives a text; by either route a
                 // false leaves the element out.
                 none.setValue(false);
                 rate.setNoVatCharge(none);
                 return standaloneXml(rate);
             }},
            {"lowerCase",
             [] {
                 SupplierInfoType supplier;
                 supplier.setCommunityVatNumber(leaf<CommunityVatNumber>(QStringLiteral("atu12345678")));
                 NAVBASE::DetailedAddressType detailed;
                 detailed.setCountryCode(leaf<NAVCOMMON::CountryCodeType>(QStringLiteral("hu")));
                 SupplierAddress address;
                 // The country code goes through the address and then the supplier, so the
                 // upper-case form has to hold for a nested member as well.
                 address.setDetailedAddress(detailed);
                 supplier.setSupplierAddress(address);
                 return standaloneXml(supplier);
             }},
            {"noLines",
             [] {
                 LinesType lines;
                 // Set although there are no lines, to show that a filled indicator alone does not
                 // bring the block into the document.
                 lines.setMergedItemIndicator(leaf<MergedItemIndicator>(QStringLiteral("true")));
                 InvoiceType invoice;
                 invoice.setInvoiceLines(lines);
                 return standaloneXml(invoice);
             }},
            {"oneLine",
             [] {
                 LinesType lines;
                 lines.setMergedItemIndicator(leaf<MergedItemIndicator>(QStringLiteral("true")));
                 LineType line;
                 line.setLineNumber(leaf<LineNumber>(QStringLiteral("1")));
                 // A single line is enough to have the block written, now together with its
                 // indicator.
                 lines.setLine({line});
                 InvoiceType invoice;
                 invoice.setInvoiceLines(lines);
                 return standaloneXml(invoice);
             }},
        };
        // A rule that is not in the map gives an empty std::function, and calling that throws
        // std::bad_function_call. Each rule named in writerRules_data therefore needs an entry
        // here.
        const QString xml = build.value(rule)();
        QVERIFY(!xml.isEmpty());
        QCOMPARE(XmlTestUtil::countElements(xml, element), count);
        if (count > 0) {
            QXmlStreamReader reader(xml);
            // The condition does the work: it reads on until the first start tag with the wanted
            // local name. The count above has already shown that there is one, and atEnd ends the
            // loop in any case.
            while (!reader.atEnd() && !(reader.readNext() == QXmlStreamReader::StartElement && reader.name() == element)) {
            }
            // Child elements are skipped and the rest is trimmed, so a block such as invoiceLines,
            // which holds elements and indentation, gives an empty text.
            QCOMPARE(reader.readElementText(QXmlStreamReader::SkipChildElements).trimmed(), text);
        }
    }

    // A page of invoice digests, read and written back, is the page the answer held; put back
    // into the answer it still validates. Members may come in any order and are written in order.
    void digestPage()
    {
        TB_REQUIRE_XMLLINT();
        const QString answer = QueryTest::fixture(QStringLiteral("queryInvoiceDigestResponse.xml"));
        const QString page = XmlTestUtil::extractElement(answer, QStringLiteral("invoiceDigestResult"));
        QVERIFY(!page.isEmpty());
        NAVAPI::InvoiceDigestResultType result;
        QCOMPARE(NavFixtures::thrownMessage([&] { result.fromXml(page); }), QString());
        QCOMPARE(result.availablePage().intValue(), 3);
        const XML::BaseNodeList<NAVAPI::InvoiceDigestType> digests = result.invoiceDigest();
        QCOMPARE(digests.size(), 2);
        QCOMPARE(digests.at(0).invoiceOperation().value(), NAVAPI::InvoiceOperation::Modify);
        QCOMPARE(digests.at(0).currency().value(), QStringLiteral("EUR"));
        // Compared as text because the amount has 18 significant digits, more than a double can
        // hold reliably; a detour through a floating-point number could change the last ones.
        QCOMPARE(digests.at(0).invoiceNetAmount().value(), QStringLiteral("1234567890124850.17"));
        // The expected time is given in UTC and to the millisecond, so the result does not depend
        // on the time zone of the machine.
        QCOMPARE(digests.at(0).insDate().dateTime(), QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12, 345), Qt::UTC));
        // The second digest has no customer name, and reading has to leave the member unset rather
        // than take over the one before it.
        QVERIFY(!digests.at(1).customerName().isSet());

        const QString xml = standaloneXml(result);
        QString diff;
        QVERIFY2(XmlTestUtil::equalNamespaceAware(page, xml, &diff), qPrintable(diff));
        const QString document = XmlTestUtil::replaceElement(answer, QStringLiteral("invoiceDigestResult"), 0, xml);
        const auto [valid, errors] = XmlTestUtil::validateWithXmllint(document);
        QVERIFY2(valid, qPrintable(errors + document));

        // A digest with its members in another order reads the same.
        NAVAPI::InvoiceDigestType digest;
        // Besides the order, this shows that reading does not ask for completeness: the digest has
        // just three members and is accepted without an exception.
        QCOMPARE(NavFixtures::thrownMessage([&] {
                     digest.fromXml(QStringLiteral("<invoiceDigest xmlns=\"%1\"><insDate>2024-03-06T07:00:00.000Z</insDate>"
                                                   "<invoiceNumber>X1</invoiceNumber><currency>HUF</currency></invoiceDigest>")
                                        .arg(XML::schemaUri(XML::Schema::Api)));
                 }),
                 QString());
        QCOMPARE(digest.invoiceNumber().value(), QStringLiteral("X1"));
        QCOMPARE(digest.currency().value(), QStringLiteral("HUF"));
        QVERIFY(digest.insDate().isSet());
    }

    // Each named complex type of the schemas has a class whose member table lists the schema's
    // elements in schema order, optional and repeated as the schema says.
    void schemaCoverage_data()
    {
        QTest::addColumn<QString>("type");
        const SchemaTypes schema;
        // The rows come from the schemas and not from bindingClasses, so a type that is in a
        // schema but has no class gets a row, and that row fails.
        QStringList types = schema.names(QStringLiteral("data")) + schema.names(QStringLiteral("base"));
        // For the api schema only the bound types are taken. Listing the whole schema would demand
        // a class for each of its types, while bindingClasses covers the digest alone.
        for (const QString& name : bindingClasses().keys()) {
            if (name.startsWith(QLatin1String("api:")))
                types << name;
        }
        for (const QString& type : types)
            QTest::newRow(qPrintable(type)) << type;
        // Guards against schemas that did not load. bindingClasses lists 65 data, 4 base and 2 api
        // types, 71 in all, so without the data or the base schema there would be too few rows.
        QVERIFY(types.size() > 70);
    }
    void schemaCoverage()
    {
        QFETCH(QString, type);
        // Static, so the schema files are parsed once and not again for each row.
        static const SchemaTypes schema;
        // A missing key gives a null pointer, which the next check reports together with the
        // type's name before the pointer is called.
        const TableFunction table = bindingClasses().value(type);
        QVERIFY2(table, qPrintable(type + QStringLiteral(" has no binding class")));
        const QList<Member> expected = schema.members(type);
        // An empty list means that the type was not found or that collect met no elements in it;
        // comparing two empty lists would prove nothing.
        QVERIFY(!expected.isEmpty());
        const QList<Member> actual = tableMembers(table());
        // Checked with a message of its own, so that a failure shows both member lists below each
        // other in the short form of describe.
        QVERIFY2(actual == expected,
                 qPrintable(QStringLiteral("\n  class:  %1\n  schema: %2").arg(describe(actual), describe(expected))));
    }
};

TB_XML_TEST(TstInvoiceData)
#include "tst_invoicedata.moc"

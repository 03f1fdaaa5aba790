#include "NavFixtures.h"
#include "XmlTestMain.h"
#include "XmlTestUtil.h"

#include "nav/api/InvoiceDigestType.h"
#include "nav/data/InvoiceDataType.h"

#include <QDir>
#include <QDomDocument>
#include <QTest>

#include <functional>
#include <memory>

// The shared folder is checked before any test runs: without it the program stops at once.
static const bool tbNavFolderChecked = !XmlTestUtil::navDir().isEmpty();

namespace {

QString written(XML::BaseXMLType& object)
{
    QString text;
    object.saveToString(&text, true);
    return text;
}

QString invoiceFixture(const QString& name)
{
    return NavFixtures::path(QStringLiteral("invoices/") + name);
}

// One member of a complex type as the schema or a member table gives it.
struct Member
{
    QString name;
    bool optional = false;
    bool list = false;
    bool operator==(const Member& o) const { return name == o.name && optional == o.optional && list == o.list; }
};

QString describe(const QList<Member>& members)
{
    QStringList parts;
    for (const Member& m : members)
        parts << m.name + (m.optional ? QStringLiteral("?") : QString()) + (m.list ? QStringLiteral("*") : QString());
    return parts.join(QLatin1Char(' '));
}

QList<Member> tableMembers(const XML::MemberTable& table)
{
    QList<Member> members;
    for (const XML::MemberTable::Entry& e : table.entries())
        members.append({e.name, e.options.optional, e.ops->kind == XML::MemberOps::Kind::List});
    return members;
}

const QString kXs = QStringLiteral("http://www.w3.org/2001/XMLSchema");

// The named complex types of the schemas by "prefix:Name" (data, base, api).
class SchemaTypes
{
public:
    SchemaTypes()
    {
        load(QStringLiteral("data"), QStringLiteral("invoiceData.xsd"));
        load(QStringLiteral("base"), QStringLiteral("invoiceBase.xsd"));
        load(QStringLiteral("api"), QStringLiteral("invoiceApi.xsd"));
    }

    QStringList names(const QString& prefix) const
    {
        QStringList list;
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
        collect(m_types.value(qualifiedName), qualifiedName.section(QLatin1Char(':'), 0, 0), false, false, &result);
        return result;
    }

private:
    void load(const QString& prefix, const QString& file)
    {
        QDomDocument document;
        const QString text = XmlTestUtil::readText(XmlTestUtil::navPath(QStringLiteral("schemas/") + file));
        if (!document.setContent(text, true))
            return;
        m_documents.append(document);
        for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            if (e.namespaceURI() == kXs && e.localName() == QLatin1String("complexType"))
                m_types.insert(prefix + QLatin1Char(':') + e.attribute(QStringLiteral("name")), e);
        }
    }

    static bool many(const QDomElement& e)
    {
        const QString max = e.attribute(QStringLiteral("maxOccurs"), QStringLiteral("1"));
        return max == QLatin1String("unbounded") || max.toInt() > 1;
    }

    void collect(const QDomElement& parent, const QString& prefix, bool optional, bool list, QList<Member>* out) const
    {
        for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            if (e.namespaceURI() != kXs)
                continue;
            const QString kind = e.localName();
            const bool zero = e.attribute(QStringLiteral("minOccurs"), QStringLiteral("1")) == QLatin1String("0");
            if (kind == QLatin1String("element")) {
                out->append({e.attribute(QStringLiteral("name")), optional || zero, list || many(e)});
            } else if (kind == QLatin1String("sequence")) {
                collect(e, prefix, optional || zero, list || many(e), out);
            } else if (kind == QLatin1String("choice")) {
                collect(e, prefix, true, list || many(e), out);
            } else if (kind == QLatin1String("complexContent")) {
                collect(e, prefix, optional, list, out);
            } else if (kind == QLatin1String("extension")) {
                QString base = e.attribute(QStringLiteral("base"));
                if (!base.contains(QLatin1Char(':')))
                    base = prefix + QLatin1Char(':') + base;
                const QString basePrefix = base.section(QLatin1Char(':'), 0, 0);
                collect(m_types.value(base), basePrefix, optional, list, out);
                collect(e, prefix, optional, list, out);
            }
        }
    }

    QList<QDomDocument> m_documents;
    QMap<QString, QDomElement> m_types;
};

using TableFunction = const XML::MemberTable& (*)();

// The binding class of every complex type of the data and base schemas, and of the api types of
// the invoice digest.
const QMap<QString, TableFunction>& bindingClasses()
{
    using namespace NAVDATA;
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

// Reads text into a fresh document; the message of a thrown parse exception, empty when none.
QString readInvoice(NAVDATA::InvoiceDataType& invoice, const QString& text)
{
    return NavFixtures::thrownMessage([&] { invoice.fromXml(text); });
}

} // namespace

class TstInvoiceData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(tbNavFolderChecked); }

    // Every official invoice and every hand-made one: read, written, valid, equal to the original,
    // and written again byte for byte the same.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("path");
        const QDir samples(XmlTestUtil::navPath(QStringLiteral("samples/data")));
        const QStringList sampleFiles = samples.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
        for (const QString& file : sampleFiles)
            QTest::newRow(qPrintable(QStringLiteral("sample ") + file)) << samples.filePath(file);
        const QDir fixtures(invoiceFixture(QString()));
        const QStringList fixtureFiles = fixtures.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
        for (const QString& file : fixtureFiles)
            QTest::newRow(qPrintable(QStringLiteral("fixture ") + file)) << fixtures.filePath(file);
        QVERIFY2(sampleFiles.size() >= 20, "samples and fixtures are there");
    }
    void roundTrip()
    {
        TB_REQUIRE_XMLLINT();
        QFETCH(QString, path);
        const QString original = XmlTestUtil::readText(path);
        QVERIFY2(!original.isEmpty(), qPrintable(path));
        const auto [originalValid, originalErrors] = XmlTestUtil::validateWithXmllint(original);
        QVERIFY2(originalValid, qPrintable(originalErrors));

        NAVDATA::InvoiceDataType invoice;
        QCOMPARE(readInvoice(invoice, original), QString());
        const QString xml = written(invoice);
        const auto [valid, errors] = XmlTestUtil::validateWithXmllint(xml);
        QVERIFY2(valid, qPrintable(errors + xml));
        QString diff;
        QVERIFY2(XmlTestUtil::equalNamespaceAware(original, xml, &diff, true), qPrintable(diff));

        NAVDATA::InvoiceDataType again;
        QCOMPARE(readInvoice(again, xml), QString());
        QCOMPARE(written(again), xml);
    }

    // Each named complex type of the schemas has a class whose member table lists the schema's
    // elements in schema order, optional and repeated as the schema says.
    void schemaCoverage_data()
    {
        QTest::addColumn<QString>("type");
        const SchemaTypes schema;
        QStringList types = schema.names(QStringLiteral("data")) + schema.names(QStringLiteral("base"));
        for (const QString& name : bindingClasses().keys()) {
            if (name.startsWith(QLatin1String("api:")))
                types << name;
        }
        for (const QString& type : types)
            QTest::newRow(qPrintable(type)) << type;
        QVERIFY(types.size() > 70);
    }
    void schemaCoverage()
    {
        QFETCH(QString, type);
        static const SchemaTypes schema;
        const TableFunction table = bindingClasses().value(type);
        QVERIFY2(table, qPrintable(type + QStringLiteral(" has no binding class")));
        const QList<Member> expected = schema.members(type);
        QVERIFY(!expected.isEmpty());
        const QList<Member> actual = tableMembers(table());
        QVERIFY2(actual == expected, qPrintable(QStringLiteral("\n  class:  %1\n  schema: %2")
                                                    .arg(describe(actual), describe(expected))));
    }
};

TB_XML_TEST(TstInvoiceData)
#include "tst_invoicedata.moc"

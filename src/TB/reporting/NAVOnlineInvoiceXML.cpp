#include "TB/reporting/NAVOnlineInvoiceXML.h"

#include "nav/common/Validators.h"
#include "nav/data/InvoiceDataType.h"

#include "TB/document/Document.h"
#include "TB/numbers/Money.h"
#include "TB/reporting/UnitOfMeasure.h"

#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>
#include <cmath>

namespace TB {

namespace {

// Amounts of the tax authority are forints; an invoice in forints has the exchange rate 1.
const QString homeCurrency = QStringLiteral("HUF");
// The schema takes no invoice date before this one.
const QDate firstInvoiceDate(2010, 1, 1);
// Data names have exactly five digits after their letter.
constexpr int maxDataIndex = 99999;

bool isInvoiceDate(const QDate& date) { return date.isValid() && date >= firstInvoiceDate && date.year() <= 9999; }

template <class Leaf>
Leaf textLeaf(const QString& text)
{
    Leaf leaf;
    leaf.setValue(text);
    return leaf;
}

template <class Leaf>
Leaf flagLeaf(bool value)
{
    Leaf leaf;
    leaf.setValue(value);
    return leaf;
}

template <class Leaf>
Leaf dateLeaf(const QDate& date)
{
    Leaf leaf;
    leaf.setDate(date);
    return leaf;
}

// The text without NUL and CR, with line feeds and tabs as blanks, trimmed: how remarks become
// one-line data values.
QString invoiceOneLine(const QString& text)
{
    return NAVCOMMON::AtomicStringNotBlankType::normalizeText(text, QLatin1Char(' ')).trimmed();
}

// "X00001_REMARK": a letter, the index in five digits and a fixed tag. The tag carries no
// random part, so the same invoice always gives the same names.
QString additionalDataName(QChar letter, int index, const QString& tag)
{
    return QString(letter) + QStringLiteral("%1_").arg(index, 5, 10, QLatin1Char('0')) + tag;
}

// What keeps an address from being written in either of the schema's forms.
enum class AddressProblem { None, CountryCode, PostalCode, Town, Street };

// Fills address with the detailed form, or with the simple form when the street cannot be given
// in parts; both forms need a country code, a postal code and a town.
AddressProblem buildAddress(NAVBASE::AddressType& address, const DocumentParty& party)
{
    static const QRegularExpression countryPattern(QStringLiteral("^[A-Z]{2}$"));
    const QString countryCode = party.countryCode.trimmed().toUpper();
    if (!countryPattern.match(countryCode).hasMatch())
        return AddressProblem::CountryCode;
    // Checked as stored: a postal code with blanks around it is not the one the user meant.
    if (!NAVCOMMON::isValidPostalCode(party.postalCode))
        return AddressProblem::PostalCode;
    const QString town = invoiceOneLine(party.town);
    if (town.isEmpty())
        return AddressProblem::Town;

    NAVBASE::DetailedAddressType detailed;
    detailed.setCountryCode(textLeaf<NAVCOMMON::CountryCodeType>(countryCode));
    detailed.setPostalCode(textLeaf<NAVCOMMON::PostalCode>(party.postalCode));
    detailed.setCity(textLeaf<NAVCOMMON::City>(town));
    const QString placeType = party.publicPlaceType.toLower();
    detailed.setPublicPlaceCategory(textLeaf<NAVCOMMON::PublicPlaceCategory>(placeType.trimmed()));
    // A land-registry lot ("helyrajzi szám", "hrsz."): the place name field holds the lot number,
    // and there is no street.
    const bool lot = placeType.contains(QStringLiteral("helyrajz")) || placeType.contains(QStringLiteral("hrsz"));
    if (lot) {
        detailed.setLotNumber(textLeaf<NAVCOMMON::LotNumber>(party.publicPlaceName));
        detailed.setStreetName(textLeaf<NAVCOMMON::StreetName>(QStringLiteral("-")));
    } else {
        detailed.setStreetName(textLeaf<NAVCOMMON::StreetName>(party.publicPlaceName));
        detailed.setNumber(textLeaf<NAVCOMMON::Number>(party.houseNumber));
    }
    detailed.setBuilding(textLeaf<NAVCOMMON::Building>(party.building));
    detailed.setStaircase(textLeaf<NAVCOMMON::Staircase>(party.staircase));
    detailed.setFloor(textLeaf<NAVCOMMON::Floor>(party.floor));
    detailed.setDoor(textLeaf<NAVCOMMON::Door>(party.door));
    if (detailed.streetName().isSet() && detailed.publicPlaceCategory().isSet()) {
        address.setDetailedAddress(detailed);
        return AddressProblem::None;
    }

    // The one line needs something of the street itself, not only a floor or a door.
    if (invoiceOneLine(party.publicPlaceName + party.publicPlaceType + party.houseNumber).isEmpty())
        return AddressProblem::Street;
    const QString street = invoiceOneLine(party.streetAddress()).simplified();
    NAVBASE::SimpleAddressType simple;
    simple.setCountryCode(textLeaf<NAVCOMMON::CountryCodeType>(countryCode));
    simple.setPostalCode(textLeaf<NAVCOMMON::PostalCode>(party.postalCode));
    simple.setCity(textLeaf<NAVCOMMON::City>(town));
    simple.setAdditionalAddressDetail(textLeaf<NAVCOMMON::AdditionalAddressDetail>(street));
    address.setSimpleAddress(simple);
    return AddressProblem::None;
}

// Builds the invoice data of one document, or stops at the first value the schema would refuse
// and says which.
class InvoiceDataAssembler
{
    Q_DECLARE_TR_FUNCTIONS(TB::NAVOnlineInvoiceXML)

public:
    // A check only wants the refusal: it keeps no line (see buildLines).
    InvoiceDataAssembler(const Document& document, bool checkOnly);

    bool buildInvoiceData(NAVDATA::InvoiceDataType& data);
    const QString& refusal() const { return reason; }

private:
    bool refuse(const QString& why);
    // A value the binding refuses (out of the schema's range) refuses the export.
    template <class Leaf>
    bool setDecimal(Leaf& leaf, double value)
    {
        if (leaf.setDecimal(value))
            return true;
        return refuse(tr("the value %1 of %2 is outside what the tax authority accepts")
                          .arg(QString::number(value, 'g', 17), leaf.elementName()));
    }
    // An amount and its forint amount, each set where it stands in the tree.
    template <class A, class B>
    bool setAmounts(A& amount, B& amountHuf, double value, double valueHuf)
    {
        return setDecimal(amount, value) && setDecimal(amountHuf, valueHuf);
    }

    bool buildInvoiceHead(NAVDATA::InvoiceHeadType& head);
    bool buildSupplierInfo(NAVDATA::SupplierInfoType& supplier);
    void buildCustomerInfo(NAVDATA::CustomerInfoType& customer);
    bool buildCustomerVatData(NAVDATA::CustomerInfoType& customer, const QString& taxNumber);
    bool buildInvoiceDetail(NAVDATA::InvoiceDetailType& detail);
    bool buildLines(NAVDATA::LinesType& lines);
    // The document's line of the index, reported under the number.
    bool buildLine(NAVDATA::LineType& line, int index, uint number);
    bool buildVatRate(NAVDATA::VatRateType& rate, const Vat& vat);
    bool buildSummary(NAVDATA::InvoiceSummary& summary);
    // The forint amount of a line amount: 2 decimals, as the model rounds.
    double lineHuf(qint64 cents) const;

    const Document& doc;
    const bool checkOnly;
    // The groups and totals of the one rule of money, which the print shows too.
    const DocumentTotals totals;
    // The net and VAT amount of each line in cents, as the model rounds them and the invoice
    // states them (computed once).
    struct LineCents
    {
        qint64 net;
        qint64 vat;
    };
    QList<LineCents> lineCents;
    bool reverseCharge = false;
    bool inHomeCurrency = true;
    double exchangeRate = 1.0;
    // The line the builder is in (its place in the document, from 1; 0: none), named by a
    // refusal ("in line 3").
    int lineInBuild = 0;
    QString reason;
};

InvoiceDataAssembler::InvoiceDataAssembler(const Document& document, bool checkOnly)
    : doc(document), checkOnly(checkOnly), totals(document.totals())
{
    // The layout of the format marks the tax treatment; read from the built-in table, so no
    // painter (GUI thread) is consulted.
    reverseCharge = totals.reverseCharge;
    lineCents.reserve(doc.items().size());
    for (const DocumentItem& item : doc.items())
        lineCents.append({item.netCents(), totals.lineVatCents(item)});
}

bool InvoiceDataAssembler::refuse(const QString& why)
{
    if (reason.isEmpty())
        reason = lineInBuild == 0 ? why : tr("in line %1").arg(lineInBuild) + QStringLiteral(", ") + why;
    return false;
}

double InvoiceDataAssembler::lineHuf(qint64 cents) const
{
    return inHomeCurrency ? fromCents(cents) : roundedProduct(exchangeRate, fromCents(cents), 2);
}

bool InvoiceDataAssembler::buildInvoiceData(NAVDATA::InvoiceDataType& data)
{
    using namespace NAVDATA;
    // The date first: an invoice dated long ago is numbered in that year, which no number has.
    if (doc.issueDate().isValid() && doc.issueDate() < firstInvoiceDate)
        return refuse(tr("the issue date %1 is earlier than %2, the first date the tax authority takes")
                          .arg(doc.issueDate().toString(QStringLiteral("yyyy.MM.dd")),
                               firstInvoiceDate.toString(QStringLiteral("yyyy.MM.dd"))));
    if (!isInvoiceDate(doc.issueDate()))
        return refuse(tr("the issue date is missing or invalid"));
    if (doc.serialNumber() < 1 || doc.year() <= 2000)
        return refuse(tr("the invoice has no final number"));
    const QString number = doc.numberText();
    // A cut number would report another invoice.
    if (number.size() > 50)
        return refuse(tr("the invoice number \"%1\" is longer than 50 characters").arg(number));
    if (doc.items().isEmpty())
        return refuse(tr("the invoice has no lines"));

    InvoiceType invoice;
    if (doc.subtype() == Document::StornoInvoice) {
        // The cancelled invoice by the number it was issued and reported with.
        if (doc.stornoReference() < 1)
            return refuse(tr("the storno invoice does not name the invoice it cancels"));
        const QString original = doc.stornoReferenceText();
        if (original.size() > 50)
            return refuse(tr("the number of the cancelled invoice \"%1\" is longer than 50 characters").arg(original));
        InvoiceReferenceType reference;
        reference.setOriginalInvoiceNumber(textLeaf<OriginalInvoiceNumber>(original));
        reference.setModifyWithoutMaster(flagLeaf<ModifyWithoutMaster>(false));
        ModificationIndex index;
        index.setValue(1);
        reference.setModificationIndex(index);
        invoice.setInvoiceReference(reference);
    }

    InvoiceHeadType head;
    LinesType lines;
    InvoiceSummary summary;
    if (!buildInvoiceHead(head) || !buildLines(lines) || !buildSummary(summary))
        return false;
    invoice.setInvoiceHead(head);
    invoice.setInvoiceLines(lines);
    invoice.setInvoiceSummary(summary);
    InvoiceMainType main;
    main.setInvoice(invoice);

    data.setInvoiceNumber(textLeaf<InvoiceNumber>(number));
    data.setInvoiceIssueDate(dateLeaf<InvoiceIssueDate>(doc.issueDate()));
    // The invoice is always the PDF or the paper, never this data alone, electronic or not.
    data.setCompletenessIndicator(flagLeaf<CompletenessIndicator>(false));
    data.setInvoiceMain(main);
    return true;
}

bool InvoiceDataAssembler::buildInvoiceHead(NAVDATA::InvoiceHeadType& head)
{
    NAVDATA::SupplierInfoType supplier;
    NAVDATA::CustomerInfoType customer;
    NAVDATA::InvoiceDetailType detail;
    if (!buildSupplierInfo(supplier) || !buildCustomerVatData(customer, doc.customer().taxNumber.trimmed()) ||
        !buildInvoiceDetail(detail))
        return false;
    buildCustomerInfo(customer);
    head.setSupplierInfo(supplier);
    head.setCustomerInfo(customer);
    head.setInvoiceDetail(detail);
    return true;
}

bool InvoiceDataAssembler::buildSupplierInfo(NAVDATA::SupplierInfoType& supplier)
{
    using namespace NAVDATA;
    const DocumentParty& seller = doc.seller();
    const QString taxNumber = seller.taxNumber.trimmed();
    QStringList parts;
    if (!NAVBASE::TaxNumberType::setFromString(taxNumber, parts))
        return refuse(tr("Seller tax number is invalid: \"%1\"").arg(taxNumber));
    SupplierTaxNumber supplierTaxNumber;
    supplierTaxNumber.setTaxpayerId(textLeaf<NAVBASE::TaxpayerId>(parts.at(0)));
    supplierTaxNumber.setVatCode(textLeaf<NAVCOMMON::VatCodeType>(parts.at(1)));
    supplier.setSupplierTaxNumber(supplierTaxNumber);

    const SupplierName name = textLeaf<SupplierName>(seller.name);
    if (!name.isSet())
        return refuse(tr("Seller name is empty"));
    supplier.setSupplierName(name);

    SupplierAddress address;
    switch (buildAddress(address, seller)) {
    case AddressProblem::CountryCode:
        return refuse(tr("Seller country code is invalid: \"%1\"").arg(seller.countryCode));
    case AddressProblem::PostalCode:
        return refuse(tr("Seller postal code is invalid: \"%1\"").arg(seller.postalCode));
    case AddressProblem::Town:
        return refuse(tr("Seller town is empty"));
    case AddressProblem::Street:
        return refuse(tr("Seller street address is empty"));
    case AddressProblem::None:
        break;
    }
    supplier.setSupplierAddress(address);

    const QString account = seller.bankAccount.trimmed();
    if (NAVCOMMON::isValidBankAccountNumber(account))
        supplier.setSupplierBankAccountNumber(textLeaf<SupplierBankAccountNumber>(account));
    // As the company was when the invoice was issued, not when its data are built.
    if (doc.individualExemption())
        supplier.setIndividualExemption(flagLeaf<IndividualExemption>(true));
    return true;
}

bool InvoiceDataAssembler::buildCustomerVatData(NAVDATA::CustomerInfoType& customer, const QString& taxNumber)
{
    using namespace NAVDATA;
    const DocumentParty& buyer = doc.customer();
    if (taxNumber.isEmpty() && buyer.euTaxNumber.trimmed().isEmpty()) {
        customer.setCustomerVatStatus(textLeaf<CustomerVatStatusType>(CustomerVatStatus::PrivatePerson));
        return true;
    }
    CustomerVatDataType vatData;
    QString status = CustomerVatStatus::Other;
    QStringList parts;
    QString country;
    const bool community = NAVCOMMON::isValidCommunityVatNumber(taxNumber, country);
    if (NAVBASE::TaxNumberType::setFromString(taxNumber, parts)) {
        status = CustomerVatStatus::Domestic;
        CustomerTaxNumberType customerTaxNumber;
        customerTaxNumber.setTaxpayerId(textLeaf<NAVBASE::TaxpayerId>(parts.at(0)));
        customerTaxNumber.setVatCode(textLeaf<NAVCOMMON::VatCodeType>(parts.at(1)));
        vatData.setCustomerTaxNumber(customerTaxNumber);
    } else if (community && country == QLatin1String("HU")) {
        // A Hungarian buyer is reported by its tax number, never by a community VAT number.
        static const QRegularExpression taxpayerId(QStringLiteral("^[0-9]{8}$"));
        const QString digits = taxNumber.mid(2);
        if (!taxpayerId.match(digits).hasMatch())
            return refuse(tr("Customer tax number is invalid: \"%1\"").arg(taxNumber));
        status = CustomerVatStatus::Domestic;
        CustomerTaxNumberType customerTaxNumber;
        customerTaxNumber.setTaxpayerId(textLeaf<NAVBASE::TaxpayerId>(digits));
        vatData.setCustomerTaxNumber(customerTaxNumber);
    } else if (community) {
        // Written in capitals, as the schema wants.
        vatData.setCommunityVatNumber(textLeaf<CommunityVatNumber>(taxNumber));
    } else {
        vatData.setThirdStateTaxId(textLeaf<ThirdStateTaxId>(taxNumber));
    }
    customer.setCustomerVatStatus(textLeaf<CustomerVatStatusType>(status));
    customer.setCustomerVatData(vatData);
    return true;
}

void InvoiceDataAssembler::buildCustomerInfo(NAVDATA::CustomerInfoType& customer)
{
    using namespace NAVDATA;
    // A private person is reported without name and address.
    if (customer.customerVatStatus().value() == CustomerVatStatus::PrivatePerson)
        return;
    const DocumentParty& buyer = doc.customer();
    customer.setCustomerName(textLeaf<CustomerName>(buyer.name));
    // The address is optional for the buyer: one that fits neither form is left out.
    CustomerAddress address;
    if (buildAddress(address, buyer) == AddressProblem::None)
        customer.setCustomerAddress(address);
    const QString account = buyer.bankAccount.trimmed();
    if (NAVCOMMON::isValidBankAccountNumber(account))
        customer.setCustomerBankAccountNumber(textLeaf<CustomerBankAccountNumber>(account));
}

bool InvoiceDataAssembler::buildInvoiceDetail(NAVDATA::InvoiceDetailType& detail)
{
    using namespace NAVDATA;
    detail.setInvoiceCategory(textLeaf<NAVBASE::InvoiceCategoryType>(NAVBASE::InvoiceCategory::Normal));
    if (!isInvoiceDate(doc.fulfilmentDate()))
        return refuse(tr("the delivery date is missing or invalid"));
    detail.setInvoiceDeliveryDate(dateLeaf<InvoiceDeliveryDate>(doc.fulfilmentDate()));
    if (isInvoiceDate(doc.periodStart()) && isInvoiceDate(doc.periodEnd()) && isInvoiceDate(doc.accountingFulfilmentDate())) {
        detail.setPeriodicalSettlement(flagLeaf<PeriodicalSettlement>(true));
        detail.setInvoiceDeliveryPeriodStart(dateLeaf<InvoiceDeliveryPeriodStart>(doc.periodStart()));
        detail.setInvoiceDeliveryPeriodEnd(dateLeaf<InvoiceDeliveryPeriodEnd>(doc.periodEnd()));
        detail.setInvoiceAccountingDeliveryDate(dateLeaf<InvoiceAccountingDeliveryDate>(doc.accountingFulfilmentDate()));
    }
    if (doc.taxPolicy() == QLatin1String("KATA") || doc.taxPolicy() == QLatin1String("KIVA"))
        detail.setSmallBusinessIndicator(flagLeaf<SmallBusinessIndicator>(true));

    static const QRegularExpression currencyPattern(QStringLiteral("^[A-Z]{3}$"));
    const QString currencyCode = doc.currencyCode().trimmed().toUpper();
    if (!currencyPattern.match(currencyCode).hasMatch())
        return refuse(tr("the currency code \"%1\" is not three letters").arg(doc.currencyCode()));
    detail.setCurrencyCode(textLeaf<NAVCOMMON::CurrencyType>(currencyCode));
    inHomeCurrency = currencyCode == homeCurrency;
    exchangeRate = inHomeCurrency ? 1.0 : doc.exchangeRate();
    if (!std::isfinite(exchangeRate) || exchangeRate <= 0)
        return refuse(tr("the exchange rate of %1 must be above 0").arg(currencyCode));
    ExchangeRate rate;
    if (!setDecimal(rate, exchangeRate))
        return false;
    detail.setExchangeRate(rate);

    detail.setSelfBillingIndicator(flagLeaf<SelfBillingIndicator>(false));
    detail.setPaymentMethod(textLeaf<NAVBASE::PaymentMethodType>(mapPaymentMethod(doc.paymentMethod())));
    if (isInvoiceDate(doc.paymentDueDate()))
        detail.setPaymentDate(dateLeaf<PaymentDate>(doc.paymentDueDate()));
    detail.setCashAccountingIndicator(flagLeaf<CashAccountingIndicator>(doc.cashAccounting()));
    detail.setInvoiceAppearance(textLeaf<NAVBASE::InvoiceAppearanceType>(
        doc.electronicInvoice() ? NAVBASE::InvoiceAppearance::Electronic : NAVBASE::InvoiceAppearance::Paper));

    const QString remark = invoiceOneLine(doc.remark());
    if (!remark.isEmpty()) {
        AdditionalInvoiceData notice;
        notice.setDataName(textLeaf<DataNameType>(additionalDataName(QLatin1Char('I'), 1, QStringLiteral("NOTICE"))));
        notice.setDataDescription(textLeaf<DataDescription>(QStringLiteral("Invoice notice at the end of the document")));
        notice.setDataValue(textLeaf<DataValue>(remark));
        detail.setAdditionalInvoiceData({notice});
    }
    return true;
}

bool InvoiceDataAssembler::buildLines(NAVDATA::LinesType& lines)
{
    // Filled in place: a line is a large tree, and a copy per line would cost as much as its build.
    // Numbered in the order the print shows the lines; a refusal names the line by its place in
    // the document, as the editor lists it.
    // A check builds every line over one object: each line's refusal counts, not the line.
    QList<NAVDATA::LineType> built(checkOnly ? 1 : doc.items().size());
    uint number = 0;
    for (int index : totals.lineOrder()) {
        lineInBuild = index + 1;
        ++number;
        if (!buildLine(built[checkOnly ? 0 : number - 1], index, number))
            return false;
    }
    lineInBuild = 0;
    lines.setMergedItemIndicator(flagLeaf<NAVDATA::MergedItemIndicator>(false));
    lines.setLine(built);
    return true;
}

bool InvoiceDataAssembler::buildLine(NAVDATA::LineType& line, int index, uint number)
{
    using namespace NAVDATA;
    const DocumentItem& item = doc.items().at(index);
    LineNumber lineNumber;
    lineNumber.setValue(number);
    line.setLineNumber(lineNumber);
    if (doc.subtype() == Document::StornoInvoice) {
        // The storno's lines follow the lines of the invoice it cancels.
        LineModificationReferenceType reference;
        LineNumberReference referenced;
        referenced.setValue(number + uint(doc.items().size()));
        reference.setLineNumberReference(referenced);
        reference.setLineOperation(textLeaf<LineOperationType>(LineOperation::Create));
        line.setLineModificationReference(reference);
    }

    // A unit of the tax authority's list by its value; any other by its text, marked OWN as the
    // schema's samples do; no unit at all leaves the quantity without one.
    const QString unit = unitOfMeasureCode(item.unit());
    const UnitOfMeasureOwn ownUnit = textLeaf<UnitOfMeasureOwn>(item.unit());
    line.setLineExpressionIndicator(flagLeaf<LineExpressionIndicator>(!unit.isEmpty() || ownUnit.isSet()));
    if (!unit.isEmpty()) {
        line.setUnitOfMeasure(textLeaf<UnitOfMeasure>(unit));
    } else if (ownUnit.isSet()) {
        line.setUnitOfMeasure(textLeaf<UnitOfMeasure>(QStringLiteral("OWN")));
        line.setUnitOfMeasureOwn(ownUnit);
    }
    line.setLineDescription(textLeaf<LineDescription>(item.getName()));
    // The parts of a line are filled where they stand: a check fills every line into one tree.
    if (!setDecimal(line.quantityToFill(), item.quantity()) || !setDecimal(line.unitPriceToFill(), item.price()))
        return false;

    const qint64 net = lineCents.at(index).net;
    // A negative discount would leave a line whose quantity and unit price do not give its net.
    if (!(item.discountPercent() >= 0 && item.discountPercent() <= 100))
        return refuse(tr("the discount %1 % is outside 0 to 100").arg(QString::number(item.discountPercent(), 'g', 15)));
    if (item.discountPercent() > 0) {
        DiscountDataType& discount = line.lineDiscountDataToFill();
        if (!setDecimal(discount.discountRateToFill(), item.discountPercent() / 100.0) ||
            !setDecimal(discount.discountValueToFill(),
                        fromCents(toCents(roundedProduct(item.quantity(), item.price(), 2)) - net)))
            return false;
    }

    const qint64 vat = lineCents.at(index).vat;
    const double netHuf = lineHuf(net);
    const double vatHuf = lineHuf(vat);
    LineAmountsNormalType& amounts = line.lineAmountsNormalToFill();
    LineNetAmountDataType& netData = amounts.lineNetAmountDataToFill();
    LineVatDataType& vatData = amounts.lineVatDataToFill();
    LineGrossAmountDataType& grossData = amounts.lineGrossAmountDataToFill();
    if (!setAmounts(netData.lineNetAmountToFill(), netData.lineNetAmountHUFToFill(), fromCents(net), netHuf) ||
        !buildVatRate(amounts.lineVatRateToFill(), item.vat()) ||
        !setAmounts(vatData.lineVatAmountToFill(), vatData.lineVatAmountHUFToFill(), fromCents(vat), vatHuf) ||
        !setAmounts(grossData.lineGrossAmountNormalToFill(), grossData.lineGrossAmountNormalHUFToFill(), fromCents(net + vat),
                    fromCents(toCents(netHuf) + toCents(vatHuf))))
        return false;

    if (item.intermediatedService())
        line.setIntermediatedService(flagLeaf<IntermediatedService>(true));
    line.setNetaDeclaration(flagLeaf<NetaDeclaration>(false));

    QList<AdditionalLineData> remarks;
    for (const QString& text : item.remarkLines()) {
        const QString remark = invoiceOneLine(text);
        if (remark.isEmpty())
            continue;
        if (remarks.size() == maxDataIndex)
            return refuse(tr("more than %1 remark lines").arg(maxDataIndex));
        AdditionalLineData data;
        data.setDataName(
            textLeaf<DataNameType>(additionalDataName(QLatin1Char('X'), int(remarks.size()) + 1, QStringLiteral("REMARK"))));
        data.setDataDescription(textLeaf<DataDescription>(QStringLiteral("description")));
        data.setDataValue(textLeaf<DataValue>(remark));
        remarks.append(data);
    }
    if (!remarks.isEmpty())
        line.setAdditionalLineData(remarks);
    return true;
}

bool InvoiceDataAssembler::buildVatRate(NAVDATA::VatRateType& rate, const Vat& vat)
{
    using namespace NAVDATA;
    if (reverseCharge) {
        rate.setVatDomesticReverseCharge(flagLeaf<VatDomesticReverseCharge>(true));
        return true;
    }
    const double percentage = vat.percentage();
    if (!std::isfinite(percentage) || percentage < 0 || percentage > 100)
        return refuse(tr("the VAT rate \"%1\" has the percentage %2, outside 0 to 100")
                          .arg(vat.getName(), QString::number(percentage, 'g', 15)));
    // Rounded to the four decimals of the schema it would state another rate than the VAT.
    if (!Vat::isReportablePercentage(percentage))
        return refuse(tr("the VAT rate \"%1\" has the percentage %2, which the invoice data cannot carry: at most two "
                         "decimals")
                          .arg(vat.getName(), QString::number(percentage, 'g', 15)));
    if (percentage > 0)
        return setDecimal(rate.vatPercentageToFill(), percentage / 100.0);
    QString caseCode;
    bool outOfScope = false;
    if (Vat::reportedCase(vat.exemption(), caseCode, outOfScope)) {
        const auto reasoned = [&](auto detailed) {
            detailed.setCaseCode(textLeaf<Case>(caseCode));
            detailed.setReason(textLeaf<Reason>(vat.exemptionText()));
            return detailed;
        };
        if (outOfScope)
            rate.setVatOutOfScope(reasoned(VatOutOfScope()));
        else
            rate.setVatExemption(reasoned(VatExemption()));
        return true;
    }
    return refuse(tr("the 0 % VAT rate \"%1\" has the exemption code %2, which names no exemption case of the tax "
                     "authority; choose a rate with its case in the VAT rates")
                      .arg(vat.getName())
                      .arg(vat.exemption()));
}

bool InvoiceDataAssembler::buildSummary(NAVDATA::InvoiceSummary& summary)
{
    using namespace NAVDATA;
    // One group per VAT rate as it is reported, in ascending order of the rates' ids; the totals
    // are the sums of the groups (DocumentTotals).
    QList<SummaryByVatRateType> rows;
    for (const VatGroupTotal& group : totals.groups) {
        SummaryByVatRateType& row = rows.emplaceBack();
        VatRateNetDataType& netData = row.vatRateNetDataToFill();
        VatRateVatDataType& vatData = row.vatRateVatDataToFill();
        VatRateGrossDataType& grossData = row.vatRateGrossDataToFill();
        if (!buildVatRate(row.vatRateToFill(), group.rate) ||
            !setAmounts(netData.vatRateNetAmountToFill(), netData.vatRateNetAmountHUFToFill(), group.net(), group.netHuf()) ||
            !setAmounts(vatData.vatRateVatAmountToFill(), vatData.vatRateVatAmountHUFToFill(), group.vat(), group.vatHuf()) ||
            !setAmounts(grossData.vatRateGrossAmountToFill(), grossData.vatRateGrossAmountHUFToFill(), group.gross(),
                        group.grossHuf()))
            return false;
    }

    SummaryNormalType normal;
    InvoiceNetAmount netAmount;
    InvoiceNetAmountHUF netAmountHuf;
    InvoiceVatAmount vatAmount;
    InvoiceVatAmountHUF vatAmountHuf;
    SummaryGrossDataType grossData;
    if (!setDecimal(netAmount, totals.net()) || !setDecimal(netAmountHuf, totals.netHuf()) ||
        !setDecimal(vatAmount, totals.vat()) || !setDecimal(vatAmountHuf, totals.vatHuf()) ||
        !setAmounts(grossData.invoiceGrossAmountToFill(), grossData.invoiceGrossAmountHUFToFill(), totals.gross(),
                    totals.grossHuf()))
        return false;
    normal.setSummaryByVatRate(rows);
    normal.setInvoiceNetAmount(netAmount);
    normal.setInvoiceNetAmountHUF(netAmountHuf);
    normal.setInvoiceVatAmount(vatAmount);
    normal.setInvoiceVatAmountHUF(vatAmountHuf);
    summary.setSummaryNormal(normal);
    summary.setSummaryGrossData(grossData);
    return true;
}

} // namespace

QString mapPaymentMethod(const QString& paymentMethodName)
{
    const QString name = paymentMethodName.trimmed().toLower();
    const auto contains = [&name](std::initializer_list<const char*> words) {
        for (const char* word : words)
            if (name.contains(QString::fromUtf8(word)))
                return true;
        return false;
    };
    // "Bankkártya" is a card: the card words come before the bank words.
    if (contains({"utalvány"}))
        return NAVBASE::PaymentMethod::Voucher;
    if (contains({"kártya", "kartya", "card"}))
        return NAVBASE::PaymentMethod::Card;
    if (contains({"utal", "bank", "transfer"}))
        return NAVBASE::PaymentMethod::Transfer;
    if (contains({"készpénz", "kp", "cash"}))
        return NAVBASE::PaymentMethod::Cash;
    if (contains({"csekk", "cheque"}))
        return NAVBASE::PaymentMethod::Transfer;
    if (contains({"voucher"}))
        return NAVBASE::PaymentMethod::Voucher;
    return NAVBASE::PaymentMethod::Other;
}

namespace {
// The invoice data of the document, or false with the reason the tax authority would refuse it.
bool assembleInvoiceData(const Document& document, NAVDATA::InvoiceDataType& data, QString& error, bool checkOnly)
{
    if (document.type() != Document::Invoice) {
        error = NAVOnlineInvoiceXML::tr("This is not an invoice!");
        return false;
    }
    InvoiceDataAssembler builder(document, checkOnly);
    if (builder.buildInvoiceData(data))
        return true;
    // A document not stored yet is checked before its save gives it its number.
    const QString name = document.getId() <= 0 ? NAVOnlineInvoiceXML::tr("This invoice")
                         : document.serialNumber() >= 1 && document.year() > 2000
                             ? NAVOnlineInvoiceXML::tr("Invoice %1").arg(document.numberText())
                             : NAVOnlineInvoiceXML::tr("The unnumbered invoice #%1").arg(document.getId());
    error = NAVOnlineInvoiceXML::tr("%1 cannot be reported to the tax authority: %2.").arg(name, builder.refusal());
    return false;
}
} // namespace

bool NAVOnlineInvoiceXML::check(const Document& document, QString& error)
{
    NAVDATA::InvoiceDataType data;
    return assembleInvoiceData(document, data, error, true);
}

int NAVOnlineInvoiceXML::doExport(const QString& fileName, const Document& document, QString& xml, QString& error)
{
    NAVDATA::InvoiceDataType data;
    if (!assembleInvoiceData(document, data, error, false))
        return -1;
    QString text;
    data.saveToString(&text, true);
    if (!fileName.isEmpty()) {
        // The file holds the very bytes that are reported.
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
            error = tr("The invoice data file %1 cannot be written: %2").arg(fileName, file.errorString());
            return -1;
        }
    }
    xml += text;
    return 0;
}

} // namespace TB

/*
 * Binds the conventional references in three layers: a leaf for one text, a plural container that
 * holds a list of such leaves, and ConventionalInvoiceInfoType, which gathers the containers. The
 * list inside a container is required while the container itself is optional, so a kind of
 * reference without items is left out by not setting its container, not by setting an empty one.
 * The last layer is bound under two element names, so a change to it reaches both the invoice
 * detail and the line.
 */
#pragma once

#include "nav/data/DataLeaves.h"

namespace NAVDATA {

// The conventional references of an invoice or a line (order numbers, delivery notes, ...):
// fifteen optional lists of texts, each with at least one item when it is there.

TB_XML_LEAF(OrderNumber, NAVCOMMON::SimpleText100NotBlankType, "orderNumber")
TB_XML_LEAF(DeliveryNote, NAVCOMMON::SimpleText100NotBlankType, "deliveryNote")
TB_XML_LEAF(ShippingDate, NAVCOMMON::SimpleText100NotBlankType, "shippingDate")
TB_XML_LEAF(ContractNumber, NAVCOMMON::SimpleText100NotBlankType, "contractNumber")
TB_XML_LEAF(SupplierCompanyCode, NAVCOMMON::SimpleText100NotBlankType, "supplierCompanyCode")
TB_XML_LEAF(CustomerCompanyCode, NAVCOMMON::SimpleText100NotBlankType, "customerCompanyCode")
TB_XML_LEAF(DealerCode, NAVCOMMON::SimpleText100NotBlankType, "dealerCode")
TB_XML_LEAF(CostCenter, NAVCOMMON::SimpleText100NotBlankType, "costCenter")
TB_XML_LEAF(ProjectNumber, NAVCOMMON::SimpleText100NotBlankType, "projectNumber")
TB_XML_LEAF(GeneralLedgerAccountNumber, NAVCOMMON::SimpleText100NotBlankType, "generalLedgerAccountNumber")
TB_XML_LEAF(GlnNumber, NAVCOMMON::SimpleText100NotBlankType, "glnNumber")
TB_XML_LEAF(MaterialNumber, NAVCOMMON::SimpleText100NotBlankType, "materialNumber")
TB_XML_LEAF(ItemNumber, NAVCOMMON::SimpleText100NotBlankType, "itemNumber")
// EKAER ids: "E", six digits and eight hex digits.
TB_XML_LEAF(EkaerId, NAVCOMMON::AtomicStringType15, "ekaerId")

class OrderNumbersType : public XML::ComplexType<OrderNumbersType, DataBase>
{
    // The pattern of the containers below: the plural element is written once and the singular
    // orderNumber element repeats inside it, so two order numbers give one orderNumbers with two
    // orderNumber children.
    TB_XML_NAME("orderNumbers")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(XML::BaseNodeList<OrderNumber>, orderNumber, setOrderNumber, XML::Required)
    TB_XML_COMPLEX_END
};

class DeliveryNotesType : public XML::ComplexType<DeliveryNotesType, DataBase>
{
    TB_XML_NAME("deliveryNotes")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(XML::BaseNodeList<DeliveryNote>, deliveryNote, setDeliveryNote, XML::Required)
    TB_XML_COMPLEX_END
};

// The items are free texts and not InvoiceDateType like the dates in DataLeaves.h, so no date
// format is imposed by their type.
class ShippingDatesType : public XML::ComplexType<ShippingDatesType, DataBase>
{
    TB_XML_NAME("shippingDates")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(XML::BaseNodeList<ShippingDate>, shippingDate, setShippingDate, XML::Required)
    TB_XML_COMPLEX_END
};

class ContractNumbersType : public XML::ComplexType<ContractNumbersType, DataBase>
{
    TB_XML_NAME("contractNumbers")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(XML::BaseNodeList<ContractNumber>, contractNumber, setContractNumber, XML::Required)
    TB_XML_COMPLEX_END
};

// Codes on the seller's side; the buyer's have a container and an item element of their own, so
// the side is told by the element names and not by an attribute or a flag.
class SupplierCompanyCodesType : public XML::ComplexType<SupplierCompanyCodesType, DataBase>
{
    TB_XML_NAME("supplierCompanyCodes")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(XML::BaseNodeList<SupplierCompanyCode>, supplierCompanyCode, setSupplierCompanyCode, XML::Required)
    TB_XML_COMPLEX_END
};

class CustomerCompanyCodesType : public XML::ComplexType<CustomerCompanyCodesType, DataBase>
{
    TB_XML_NAME("customerCompanyCodes")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(XML::BaseNodeList<CustomerCompanyCode>, customerCompanyCode, setCustomerCompanyCode, XML::Required)
    TB_XML_COMPLEX_END
};

class DealerCodesType : public XML::ComplexType<DealerCodesType, DataBase>
{
    TB_XML_NAME("dealerCodes")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(XML::BaseNodeList<DealerCode>, dealerCode, setDealerCode, XML::Required)
    TB_XML_COMPLEX_END
};

class CostCentersType : public XML::ComplexType<CostCentersType, DataBase>
{
    TB_XML_NAME("costCenters")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(XML::BaseNodeList<CostCenter>, costCenter, setCostCenter, XML::Required)
    TB_XML_COMPLEX_END
};

class ProjectNumbersType : public XML::ComplexType<ProjectNumbersType, DataBase>
{
    TB_XML_NAME("projectNumbers")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(XML::BaseNodeList<ProjectNumber>, projectNumber, setProjectNumber, XML::Required)
    TB_XML_COMPLEX_END
};

// The items are texts, so leading zeros of an account number are part of the value.
class GeneralLedgerAccountNumbersType : public XML::ComplexType<GeneralLedgerAccountNumbersType, DataBase>
{
    TB_XML_NAME("generalLedgerAccountNumbers")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(XML::BaseNodeList<GeneralLedgerAccountNumber>, generalLedgerAccountNumber, setGeneralLedgerAccountNumber,
                  XML::Required)
    TB_XML_COMPLEX_END
};

// Has no element name of its own, unlike its neighbours, because it is used for two elements; the
// leaves GlnNumbersSupplier and GlnNumbersCustomer supply the names. Used directly as a member, it
// would lack that name.
class GlnNumbersType : public XML::ComplexType<GlnNumbersType, DataBase>
{
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(XML::BaseNodeList<GlnNumber>, glnNumber, setGlnNumber, XML::Required)
    TB_XML_COMPLEX_END
};

class MaterialNumbersType : public XML::ComplexType<MaterialNumbersType, DataBase>
{
    TB_XML_NAME("materialNumbers")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(XML::BaseNodeList<MaterialNumber>, materialNumber, setMaterialNumber, XML::Required)
    TB_XML_COMPLEX_END
};

// Same shape as materialNumbers but a separate element; an item number set here does not appear
// among the material numbers.
class ItemNumbersType : public XML::ComplexType<ItemNumbersType, DataBase>
{
    TB_XML_NAME("itemNumbers")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(XML::BaseNodeList<ItemNumber>, itemNumber, setItemNumber, XML::Required)
    TB_XML_COMPLEX_END
};

// The items use the 15-character text type, which the id fills exactly: 1 letter + 6 digits + 8
// hex digits = 15. The form itself is not checked in this class.
class EkaerIdsType : public XML::ComplexType<EkaerIdsType, DataBase>
{
    TB_XML_NAME("ekaerIds")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(XML::BaseNodeList<EkaerId>, ekaerId, setEkaerId, XML::Required)
    TB_XML_COMPLEX_END
};

// Both elements share one content type, so the repeated item is called glnNumber in either of
// them; only the outer name tells the seller's numbers from the buyer's. The leaves must follow
// GlnNumbersType and precede the class that has them as members.
TB_XML_LEAF(GlnNumbersSupplier, GlnNumbersType, "glnNumbersSupplier")
TB_XML_LEAF(GlnNumbersCustomer, GlnNumbersType, "glnNumbersCustomer")

// Used as conventionalInvoiceInfo (invoice detail) and conventionalLineInfo (line).
class ConventionalInvoiceInfoType : public XML::ComplexType<ConventionalInvoiceInfoType, DataBase>
{
    // No element name is given here, since the two leaves after the class name it. As every member
    // is optional, the type itself accepts an instance with nothing set; a new kind of reference
    // needs its leaf, its container and a member line here.
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(OrderNumbersType, orderNumbers, setOrderNumbers, XML::Optional)
    TB_XML_MEMBER(DeliveryNotesType, deliveryNotes, setDeliveryNotes, XML::Optional)
    TB_XML_MEMBER(ShippingDatesType, shippingDates, setShippingDates, XML::Optional)
    TB_XML_MEMBER(ContractNumbersType, contractNumbers, setContractNumbers, XML::Optional)
    TB_XML_MEMBER(SupplierCompanyCodesType, supplierCompanyCodes, setSupplierCompanyCodes, XML::Optional)
    TB_XML_MEMBER(CustomerCompanyCodesType, customerCompanyCodes, setCustomerCompanyCodes, XML::Optional)
    TB_XML_MEMBER(DealerCodesType, dealerCodes, setDealerCodes, XML::Optional)
    TB_XML_MEMBER(CostCentersType, costCenters, setCostCenters, XML::Optional)
    TB_XML_MEMBER(ProjectNumbersType, projectNumbers, setProjectNumbers, XML::Optional)
    TB_XML_MEMBER(GeneralLedgerAccountNumbersType, generalLedgerAccountNumbers, setGeneralLedgerAccountNumbers, XML::Optional)
    TB_XML_MEMBER(GlnNumbersSupplier, glnNumbersSupplier, setGlnNumbersSupplier, XML::Optional)
    TB_XML_MEMBER(GlnNumbersCustomer, glnNumbersCustomer, setGlnNumbersCustomer, XML::Optional)
    TB_XML_MEMBER(MaterialNumbersType, materialNumbers, setMaterialNumbers, XML::Optional)
    TB_XML_MEMBER(ItemNumbersType, itemNumbers, setItemNumbers, XML::Optional)
    TB_XML_MEMBER(EkaerIdsType, ekaerIds, setEkaerIds, XML::Optional)
    TB_XML_COMPLEX_END
};

// Two distinct types over the same content, so a holder picks the element name by the type of its
// member.
TB_XML_LEAF(ConventionalInvoiceInfo, ConventionalInvoiceInfoType, "conventionalInvoiceInfo")
TB_XML_LEAF(ConventionalLineInfo, ConventionalInvoiceInfoType, "conventionalLineInfo")

} // namespace NAVDATA

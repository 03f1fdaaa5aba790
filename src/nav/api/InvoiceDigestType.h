/*
 * Models one page of an invoice digest query: the result type holds the page numbers and a list of
 * digests, and each digest holds the summary fields of one invoice. Most field types are borrowed
 * from the data, base and common schemas, while a few leaves are defined here because their
 * element names belong to the digest alone. A caller reads the page numbers first to learn whether
 * more pages have to be asked for.
 */
#pragma once

#include "nav/api/ApiLeaves.h"
#include "nav/api/AuditDataType.h"
#include "nav/api/SupplierTaxNumber.h"
#include "nav/data/DataLeaves.h"

namespace NAVAPI {

// These three tax numbers share one value type and differ only in element name. Each needs its own
// class because the name belongs to the leaf class, not to the member that uses it.
TB_XML_LEAF(SupplierGroupMemberTaxNumber, NAVCOMMON::TaxpayerIdType, "supplierGroupMemberTaxNumber")
TB_XML_LEAF(CustomerTaxNumber, NAVCOMMON::TaxpayerIdType, "customerTaxNumber")
TB_XML_LEAF(CustomerGroupMemberTaxNumber, NAVCOMMON::TaxpayerIdType, "customerGroupMemberTaxNumber")
TB_XML_LEAF(Currency, NAVCOMMON::AtomicStringType4, "currency", 3)
// The digest's insertion time ("insDate"; the audit data calls it "insdate", InsDate).
TB_XML_LEAF(DigestInsDate, NAVBASE::InvoiceTimestampType, "insDate")

// The summary of one invoice in the answer to an invoice digest query. Every member is an api
// element, those of the data schema's classes included.
class InvoiceDigestType : public XML::ComplexType<InvoiceDigestType, ApiBase>
{
    // A digest is complete without any customer data, payment data or amounts, so code that reads
    // one must test those members before using them. The supplier's tax number and name, by
    // contrast, are required. Net and VAT amounts each have a separate HUF member, and all four
    // are optional independently: one being present says nothing about the others.
    TB_XML_NAME("invoiceDigest")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(NAVDATA::InvoiceNumber, invoiceNumber, setInvoiceNumber, XML::Required)
    TB_XML_MEMBER(NAVDATA::BatchIndex, batchIndex, setBatchIndex, XML::Optional)
    TB_XML_MEMBER(ManageInvoiceOperationType, invoiceOperation, setInvoiceOperation, XML::Required)
    TB_XML_MEMBER(NAVBASE::InvoiceCategoryType, invoiceCategory, setInvoiceCategory, XML::Required)
    TB_XML_MEMBER(NAVDATA::InvoiceIssueDate, invoiceIssueDate, setInvoiceIssueDate, XML::Required)
    TB_XML_MEMBER(SupplierTaxNumber, supplierTaxNumber, setSupplierTaxNumber, XML::Required)
    TB_XML_MEMBER(SupplierGroupMemberTaxNumber, supplierGroupMemberTaxNumber, setSupplierGroupMemberTaxNumber, XML::Optional)
    TB_XML_MEMBER(NAVDATA::SupplierName, supplierName, setSupplierName, XML::Required)
    TB_XML_MEMBER(CustomerTaxNumber, customerTaxNumber, setCustomerTaxNumber, XML::Optional)
    TB_XML_MEMBER(CustomerGroupMemberTaxNumber, customerGroupMemberTaxNumber, setCustomerGroupMemberTaxNumber, XML::Optional)
    TB_XML_MEMBER(NAVDATA::CustomerName, customerName, setCustomerName, XML::Optional)
    TB_XML_MEMBER(NAVBASE::PaymentMethodType, paymentMethod, setPaymentMethod, XML::Optional)
    TB_XML_MEMBER(NAVDATA::PaymentDate, paymentDate, setPaymentDate, XML::Optional)
    TB_XML_MEMBER(NAVBASE::InvoiceAppearanceType, invoiceAppearance, setInvoiceAppearance, XML::Optional)
    TB_XML_MEMBER(SourceType, source, setSource, XML::Optional)
    TB_XML_MEMBER(NAVDATA::InvoiceDeliveryDate, invoiceDeliveryDate, setInvoiceDeliveryDate, XML::Optional)
    TB_XML_MEMBER(Currency, currency, setCurrency, XML::Optional)
    TB_XML_MEMBER(NAVDATA::InvoiceNetAmount, invoiceNetAmount, setInvoiceNetAmount, XML::Optional)
    TB_XML_MEMBER(NAVDATA::InvoiceNetAmountHUF, invoiceNetAmountHUF, setInvoiceNetAmountHUF, XML::Optional)
    TB_XML_MEMBER(NAVDATA::InvoiceVatAmount, invoiceVatAmount, setInvoiceVatAmount, XML::Optional)
    TB_XML_MEMBER(NAVDATA::InvoiceVatAmountHUF, invoiceVatAmountHUF, setInvoiceVatAmountHUF, XML::Optional)
    TB_XML_MEMBER(TransactionId, transactionId, setTransactionId, XML::Optional)
    TB_XML_MEMBER(NAVBASE::InvoiceIndexType, index, setIndex, XML::Optional)
    TB_XML_MEMBER(NAVDATA::OriginalInvoiceNumber, originalInvoiceNumber, setOriginalInvoiceNumber, XML::Optional)
    TB_XML_MEMBER(NAVDATA::ModificationIndex, modificationIndex, setModificationIndex, XML::Optional)
    TB_XML_MEMBER(DigestInsDate, insDate, setInsDate, XML::Required)
    TB_XML_MEMBER(NAVDATA::CompletenessIndicator, completenessIndicator, setCompletenessIndicator, XML::Optional)
    TB_XML_COMPLEX_END
};

// One page of invoice digests: the page delivered, the pages available and the digests.
class InvoiceDigestResultType : public XML::ComplexType<InvoiceDigestResultType, ApiBase>
{
    // Both page numbers are required but the digests are not, so a page without digests is still a
    // valid result. The digests follow the page numbers directly, without the "invoiceDigestList"
    // wrapper that InvoiceDigestListType puts around the same items.
    TB_XML_NAME("invoiceDigestResult")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(CurrentPage, currentPage, setCurrentPage, XML::Required)
    TB_XML_MEMBER(AvailablePage, availablePage, setAvailablePage, XML::Required)
    TB_XML_MEMBER(XML::BaseNodeList<InvoiceDigestType>, invoiceDigest, setInvoiceDigest, XML::Optional)
    TB_XML_COMPLEX_END
};

} // namespace NAVAPI

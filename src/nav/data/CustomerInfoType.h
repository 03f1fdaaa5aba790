/*
 * Binds the buyer's block of the invoice, combining the address leaf, the VAT identification and
 * the text leaves of the included headers.
 */
#pragma once

#include "nav/data/AddressElements.h"
#include "nav/data/CustomerVatDataType.h"

namespace NAVDATA {

// The buyer: VAT status (CustomerVatStatus), VAT identification, name, address, bank account.
class CustomerInfoType : public XML::ComplexType<CustomerInfoType, DataBase>
{
    // Only the VAT status is required; nothing here ties its value to which of the other members
    // are set.
    TB_XML_NAME("customerInfo")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(CustomerVatStatusType, customerVatStatus, setCustomerVatStatus, XML::Required)
    TB_XML_MEMBER(CustomerVatDataType, customerVatData, setCustomerVatData, XML::Optional)
    TB_XML_MEMBER(CustomerName, customerName, setCustomerName, XML::Optional)
    TB_XML_MEMBER(CustomerAddress, customerAddress, setCustomerAddress, XML::Optional)
    TB_XML_MEMBER(CustomerBankAccountNumber, customerBankAccountNumber, setCustomerBankAccountNumber, XML::Optional)
    TB_XML_COMPLEX_END
};

} // namespace NAVDATA

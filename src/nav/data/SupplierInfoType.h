#pragma once

#include "nav/data/AddressElements.h"
#include "nav/data/DataLeaves.h"
#include "nav/data/TaxNumberElements.h"

namespace NAVDATA {

// The seller: tax number (and a VAT group member's own), community VAT number, name, address,
// bank account, individual exemption and excise licence.
class SupplierInfoType : public XML::ComplexType<SupplierInfoType, DataBase>
{
    TB_XML_NAME("supplierInfo")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(SupplierTaxNumber, supplierTaxNumber, setSupplierTaxNumber, XML::Required)
    TB_XML_MEMBER(GroupMemberTaxNumber, groupMemberTaxNumber, setGroupMemberTaxNumber, XML::Optional)
    TB_XML_MEMBER(CommunityVatNumber, communityVatNumber, setCommunityVatNumber, XML::Optional)
    TB_XML_MEMBER(SupplierName, supplierName, setSupplierName, XML::Required)
    TB_XML_MEMBER(SupplierAddress, supplierAddress, setSupplierAddress, XML::Required)
    TB_XML_MEMBER(SupplierBankAccountNumber, supplierBankAccountNumber, setSupplierBankAccountNumber, XML::Optional)
    TB_XML_MEMBER(IndividualExemption, individualExemption, setIndividualExemption, XML::Optional)
    TB_XML_MEMBER(ExciseLicenceNum, exciseLicenceNum, setExciseLicenceNum, XML::Optional)
    TB_XML_COMPLEX_END
};

} // namespace NAVDATA

/*
 * Describes the fiscal representative as one XML element in which tax number, name and address are
 * required and only the bank account number may be left out. InvoiceHeadType holds the whole
 * element as optional.
 */
#pragma once

#include "nav/data/AddressElements.h"
#include "nav/data/DataLeaves.h"
#include "nav/data/TaxNumberElements.h"

namespace NAVDATA {

// The seller's fiscal representative.
class FiscalRepresentativeType : public XML::ComplexType<FiscalRepresentativeType, DataBase>
{
    // InvoiceHeadType uses this type directly, with no TB_XML_LEAF to rename it, so the element
    // name given here is the one that applies there.
    TB_XML_NAME("fiscalRepresentativeInfo")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(FiscalRepresentativeTaxNumber, fiscalRepresentativeTaxNumber, setFiscalRepresentativeTaxNumber, XML::Required)
    TB_XML_MEMBER(FiscalRepresentativeName, fiscalRepresentativeName, setFiscalRepresentativeName, XML::Required)
    TB_XML_MEMBER(FiscalRepresentativeAddress, fiscalRepresentativeAddress, setFiscalRepresentativeAddress, XML::Required)
    TB_XML_MEMBER(FiscalRepresentativeBankAccountNumber, fiscalRepresentativeBankAccountNumber,
                  setFiscalRepresentativeBankAccountNumber, XML::Optional)
    TB_XML_COMPLEX_END
};

} // namespace NAVDATA

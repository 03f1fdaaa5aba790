/*
 * Gives the structured type NAVBASE::TaxNumberType several element names, so each role a tax
 * number can have is a type of its own.
 */
#pragma once

#include "nav/base/TaxNumberType.h"
#include "nav/data/DataBase.h"

namespace NAVDATA {

TB_XML_LEAF(SupplierTaxNumber, NAVBASE::TaxNumberType, "supplierTaxNumber")
TB_XML_LEAF(GroupMemberTaxNumber, NAVBASE::TaxNumberType, "groupMemberTaxNumber")
TB_XML_LEAF(FiscalRepresentativeTaxNumber, NAVBASE::TaxNumberType, "fiscalRepresentativeTaxNumber")
TB_XML_LEAF(ObligatedTaxNumber, NAVBASE::TaxNumberType, "obligatedTaxNumber")

} // namespace NAVDATA

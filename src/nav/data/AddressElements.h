/*
 * Gives the base schema's address types their element names in the invoice data: the parties use
 * AddressType, while the purchase location uses SimpleAddressType.
 */
#pragma once

#include "nav/base/AddressType.h"
#include "nav/data/DataBase.h"

namespace NAVDATA {

TB_XML_LEAF(SupplierAddress, NAVBASE::AddressType, "supplierAddress")
TB_XML_LEAF(CustomerAddress, NAVBASE::AddressType, "customerAddress")
TB_XML_LEAF(FiscalRepresentativeAddress, NAVBASE::AddressType, "fiscalRepresentativeAddress")
TB_XML_LEAF(ObligatedAddress, NAVBASE::AddressType, "obligatedAddress")
TB_XML_LEAF(PurchaseLocation, NAVBASE::SimpleAddressType, "purchaseLocation")

} // namespace NAVDATA

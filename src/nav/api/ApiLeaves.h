/*
 * Defines small api elements shared by several messages, each a value type bound to its element
 * name.
 */
#pragma once

#include "nav/api/ApiBase.h"
#include "nav/base/BaseSimpleTypes.h"
#include "nav/common/CommonLeaves.h"
#include "xml/Boolean.h"

namespace NAVAPI {

// The two compression flags are not interchangeable: invoice operation lists carry this one, query
// results carry compressedContentIndicator.
TB_XML_LEAF(CompressedContent, XML::Boolean, "compressedContent")
TB_XML_LEAF(CompressedContentIndicator, XML::Boolean, "compressedContentIndicator")
TB_XML_LEAF(ReturnOriginalRequest, XML::Boolean, "returnOriginalRequest")
TB_XML_LEAF(TaxpayerValidity, XML::Boolean, "taxpayerValidity")

TB_XML_LEAF(CurrentPage, NAVCOMMON::PageType, "currentPage")
TB_XML_LEAF(AvailablePage, NAVCOMMON::PageType, "availablePage")
TB_XML_LEAF(Line, NAVBASE::LineNumberType, "line")

TB_XML_LEAF(ElectronicInvoiceHash, NAVCOMMON::CryptoType, "electronicInvoiceHash")

} // namespace NAVAPI

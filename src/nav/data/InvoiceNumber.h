/*
 * Puts two element names on one text type, so an invoice's own number and the number a
 * modification refers to obey the same rules.
 */
#pragma once

#include "nav/common/AtomicStringNotBlankType.h"
#include "nav/data/DataBase.h"

namespace NAVDATA {

TB_XML_LEAF(InvoiceNumber, NAVCOMMON::SimpleText50NotBlankType, "invoiceNumber")
TB_XML_LEAF(OriginalInvoiceNumber, NAVCOMMON::SimpleText50NotBlankType, "originalInvoiceNumber")

} // namespace NAVDATA

/*
 * Gathers the simple types that invoice structures share: the amount type, the leaf elements for
 * codes, dates and indexes, and the texts of three code lists. Each code list has a namespace with
 * one constant per code and a list of them all, separate from the leaf that carries the chosen
 * text. Nothing here ties the two together, so a caller that wants a check must compare against
 * the list itself.
 */
#pragma once

#include "nav/base/BaseBase.h"
#include "nav/common/AtomicStringNotBlankType.h"
#include "nav/common/GenericDateType.h"
#include "nav/common/GenericDecimalType.h"
#include "nav/common/GenericTimestampType.h"
#include "xml/Integer.h"
#include "xml/UInteger.h"

#include <QStringList>

namespace NAVBASE {

// Amounts: up to 18 digits, 2 of them decimals; written with exactly 2. Optional after
// construction.
TB_XML_DECIMAL_TYPE(MonetaryType, 2, true, 18)

// The schema's code lists are plain texts: the builder picks one, the classes check none.

TB_XML_LEAF(InvoiceAppearanceType, NAVCOMMON::AtomicStringType15, "invoiceAppearance")
TB_XML_LEAF(InvoiceCategoryType, NAVCOMMON::AtomicStringType15, "invoiceCategory")
TB_XML_LEAF(PaymentMethodType, NAVCOMMON::AtomicStringType15, "paymentMethod")
TB_XML_LEAF(InvoiceDateType, NAVCOMMON::GenericDateType, "invoiceDate")
TB_XML_LEAF(InvoiceTimestampType, NAVCOMMON::GenericTimestampType, "timestamp")
TB_XML_LEAF(InvoiceIndexType, XML::Integer, "index")
TB_XML_LEAF(InvoiceUnboundedIndexType, XML::Integer, "unboundedIndex")
TB_XML_LEAF(LineNumberType, XML::UInteger, "lineNumber")

namespace InvoiceAppearance {
// Being inline, each constant is one object shared by every source file that includes this header.
inline const QString Paper = QStringLiteral("PAPER");
inline const QString Electronic = QStringLiteral("ELECTRONIC");
inline const QString Edi = QStringLiteral("EDI");
inline const QString Unknown = QStringLiteral("UNKNOWN");
// Has to stay below the constants: they are initialized in order of definition, and a list placed
// above them would copy strings not yet constructed.
inline const QStringList all = {Paper, Electronic, Edi, Unknown};
}

namespace InvoiceCategory {
inline const QString Normal = QStringLiteral("NORMAL");
inline const QString Simplified = QStringLiteral("SIMPLIFIED");
inline const QString Aggregate = QStringLiteral("AGGREGATE");
inline const QStringList all = {Normal, Simplified, Aggregate};
}

namespace PaymentMethod {
inline const QString Transfer = QStringLiteral("TRANSFER");
inline const QString Cash = QStringLiteral("CASH");
inline const QString Card = QStringLiteral("CARD");
inline const QString Voucher = QStringLiteral("VOUCHER");
inline const QString Other = QStringLiteral("OTHER");
// Kept by hand: a payment method added above is missing from this list until it is entered here
// too.
inline const QStringList all = {Transfer, Cash, Card, Voucher, Other};
}

} // namespace NAVBASE

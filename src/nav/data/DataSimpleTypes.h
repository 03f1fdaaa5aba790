#pragma once

#include "nav/common/AtomicStringNotBlankType.h"
#include "nav/common/GenericDecimalType.h"
#include "nav/data/DataBase.h"

#include <QStringList>

namespace NAVDATA {

// Quantities and unit prices: up to 22 digits, up to 10 of them decimals (trailing zeros are not
// written: 3 is "3", 1999.5 is "1999.5").
TB_XML_DECIMAL_TYPE(QuantityType, 10, false, 22)

// Exchange rates: above 0, up to 14 digits, written with exactly 6 decimals.
TB_XML_DECIMAL_TYPE(ExchangeRateType, 6, true, 14, true, true, 0.0)

// Rates (VAT percentage, VAT content, discount): a fraction from 0 to 1 with 4 decimals, 27 %
// being 0.2700. A text with a trailing percent sign is read as a percentage ("27%" is 0.27).
TB_XML_DECIMAL_TYPE(RateType, 4, true, 5, true, false, 0.0, true, 1.0, true)

// Value lists of the schema: the builder picks a text, the classes check none.

namespace CustomerVatStatus {
inline const QString Domestic = QStringLiteral("DOMESTIC");
inline const QString Other = QStringLiteral("OTHER");
inline const QString PrivatePerson = QStringLiteral("PRIVATE_PERSON");
inline const QStringList all = {Domestic, Other, PrivatePerson};
}

namespace LineOperation {
inline const QString Create = QStringLiteral("CREATE");
inline const QString Modify = QStringLiteral("MODIFY");
inline const QStringList all = {Create, Modify};
}

namespace LineNatureIndicator {
inline const QString Product = QStringLiteral("PRODUCT");
inline const QString Service = QStringLiteral("SERVICE");
inline const QString Other = QStringLiteral("OTHER");
inline const QStringList all = {Product, Service, Other};
}

namespace UnitOfMeasureCode {
inline const QStringList all = {
    QStringLiteral("PIECE"),        QStringLiteral("KILOGRAM"),  QStringLiteral("TON"),         QStringLiteral("KWH"),
    QStringLiteral("DAY"),          QStringLiteral("HOUR"),      QStringLiteral("MINUTE"),      QStringLiteral("MONTH"),
    QStringLiteral("LITER"),        QStringLiteral("KILOMETER"), QStringLiteral("CUBIC_METER"), QStringLiteral("METER"),
    QStringLiteral("LINEAR_METER"), QStringLiteral("CARTON"),    QStringLiteral("PACK"),        QStringLiteral("OWN")};
}

namespace MarginScheme {
inline const QStringList all = {QStringLiteral("TRAVEL_AGENCY"), QStringLiteral("SECOND_HAND"), QStringLiteral("ARTWORK"),
                                QStringLiteral("ANTIQUES")};
}

namespace ProductCodeCategory {
inline const QStringList all = {QStringLiteral("VTSZ"), QStringLiteral("SZJ"),  QStringLiteral("KN"), QStringLiteral("AHK"),
                                QStringLiteral("CSK"),  QStringLiteral("KT"),   QStringLiteral("EJ"), QStringLiteral("TESZOR"),
                                QStringLiteral("OWN"),  QStringLiteral("OTHER")};
}

namespace VatExemptionCase {
inline const QStringList all = {QStringLiteral("AAM"),   QStringLiteral("TAM"), QStringLiteral("KBAET"),
                                QStringLiteral("KBAUK"), QStringLiteral("EAM"), QStringLiteral("NAM")};
}

namespace VatOutOfScopeCase {
inline const QStringList all = {QStringLiteral("ATK"), QStringLiteral("EUFAD37"), QStringLiteral("EUFADE"), QStringLiteral("EUE"),
                                QStringLiteral("HO")};
}

namespace VatAmountMismatchCase {
inline const QStringList all = {QStringLiteral("REFUNDABLE_VAT"), QStringLiteral("NONREFUNDABLE_VAT")};
}

} // namespace NAVDATA

#pragma once

#include "nav/base/BaseBase.h"
#include "nav/common/CommonLeaves.h"

#include <QStringList>

namespace NAVBASE {

TB_XML_LEAF(TaxpayerId, NAVCOMMON::TaxpayerIdType, "taxpayerId")

// Hungarian tax number: taxpayer id, VAT code, county code. Used through its element classes
// (supplierTaxNumber, ...); the parts are always written in the base namespace.
class TaxNumberType : public XML::ComplexType<TaxNumberType, BaseBase>
{
    TB_XML_NAME("TaxNumberType")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(TaxpayerId, taxpayerId, setTaxpayerId, XML::Required)
    TB_XML_MEMBER(NAVCOMMON::VatCodeType, vatCode, setVatCode, XML::Optional)
    TB_XML_MEMBER(NAVCOMMON::CountyCodeType, countyCode, setCountyCode, XML::Optional)
    TB_XML_COMPLEX_END

public:
    // "12345678-2-42" -> parts {"12345678", "2", "42"}; false (parts untouched) when the text is
    // no tax number. The VAT code is 1 to 5, as the schema allows.
    static bool setFromString(const QString& text, QStringList& parts);
};

} // namespace NAVBASE

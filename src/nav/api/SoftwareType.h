#pragma once

#include "nav/api/ApiBase.h"
#include "nav/common/CommonLeaves.h"

namespace NAVAPI {

TB_XML_LEAF(SoftwareIdType, NAVCOMMON::AtomicStringType32, "softwareId")
TB_XML_LEAF(SoftwareName, NAVCOMMON::SimpleText50NotBlankType, "softwareName")
TB_XML_LEAF(SoftwareOperationType, NAVCOMMON::AtomicStringType15, "softwareOperation")
TB_XML_LEAF(SoftwareMainVersion, NAVCOMMON::SimpleText50NotBlankType, "softwareMainVersion", 15)
TB_XML_LEAF(SoftwareDevName, NAVCOMMON::SimpleText512NotBlankType, "softwareDevName")
TB_XML_LEAF(SoftwareDevContact, NAVCOMMON::SimpleText200NotBlankType, "softwareDevContact")
TB_XML_LEAF(SoftwareDevCountryCode, NAVCOMMON::CountryCodeType, "softwareDevCountryCode")
TB_XML_LEAF(SoftwareDevTaxnumber, NAVCOMMON::SimpleText50NotBlankType, "softwareDevTaxNumber")

namespace SoftwareOperation {
inline const QString LocalSoftware = QStringLiteral("LOCAL_SOFTWARE");
inline const QString OnlineService = QStringLiteral("ONLINE_SERVICE");
}

// How this installation introduces itself to the tax authority. The application fills it from
// its settings at start-up; the defaults name no real developer.
struct SoftwareIdentification
{
    QString applicationName = QStringLiteral("QtTallowbridge");
    quint16 majorVersion = 1;
    quint16 minorVersion = 7;
    QString operation = QStringLiteral("LOCAL_SOFTWARE");
    QString developerName = QStringLiteral("Not configured");
    QString developerContact = QStringLiteral("not-configured@example.invalid");
    QString developerCountryCode = QStringLiteral("HU");
    // Optional in the schema: left out while empty.
    QString developerTaxNumber;
};

// The software block of every request and answer. A new block carries the installation's
// identification; reading an answer's block overwrites what the answer holds.
class SoftwareType : public XML::ComplexType<SoftwareType, ApiBase>
{
    TB_XML_NAME("software")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(SoftwareIdType, softwareId, setSoftwareId, XML::Required)
    TB_XML_MEMBER(SoftwareName, softwareName, setSoftwareName, XML::Required)
    TB_XML_MEMBER(SoftwareOperationType, softwareOperation, setSoftwareOperation, XML::Required)
    TB_XML_MEMBER(SoftwareMainVersion, softwareMainVersion, setSoftwareMainVersion, XML::Required)
    TB_XML_MEMBER(SoftwareDevName, softwareDevName, setSoftwareDevName, XML::Required)
    TB_XML_MEMBER(SoftwareDevContact, softwareDevContact, setSoftwareDevContact, XML::Required)
    TB_XML_MEMBER(SoftwareDevCountryCode, softwareDevCountryCode, setSoftwareDevCountryCode, XML::Optional)
    TB_XML_MEMBER(SoftwareDevTaxnumber, softwareDevTaxNumber, setSoftwareDevTaxNumber, XML::Optional)
    TB_XML_COMPLEX_END

public:
    SoftwareType();

    // Used by every block constructed afterwards; safe to call while other threads build requests.
    static void setDefaultIdentification(const SoftwareIdentification& identification);
    static SoftwareIdentification defaultIdentification();

    // The upper-cased application name followed by major * 10 + minor, zero-filled to the 18
    // characters of the schema. The name gives way to the number when both do not fit, and a
    // character the schema does not allow ([0-9A-Z-]) becomes '-'.
    static QString composeSoftwareId(const QString& applicationName, quint16 majorVersion, quint16 minorVersion);
    // "major.minor".
    static QString composeMainVersion(quint16 majorVersion, quint16 minorVersion);
};

} // namespace NAVAPI

#pragma once

#include "nav/common/AtomicStringNotBlankType.h"

namespace NAVCOMMON {

// Texts of an answer's result and of its validation messages. Codes are kept as the answer
// gives them; none is compared with the schema's lists.
TB_XML_LEAF(FunctionCodeType, AtomicStringType8, "funcCode")
TB_XML_LEAF(ErrorCode, SimpleText50NotBlankType, "errorCode")
TB_XML_LEAF(Message, SimpleText1024NotBlankType, "message")
TB_XML_LEAF(NotificationCode, SimpleText100NotBlankType, "notificationCode")
TB_XML_LEAF(NotificationText, SimpleText1024NotBlankType, "notificationText")
TB_XML_LEAF(ValidationResultCode, TechnicalResultCodeType, "validationResultCode")
TB_XML_LEAF(ValidationErrorCode, SimpleText100NotBlankType, "validationErrorCode")

namespace FunctionCode {
inline const QString Ok = QStringLiteral("OK");
inline const QString Error = QStringLiteral("ERROR");
}

namespace TechnicalResultCode {
inline const QString Error = QStringLiteral("ERROR");
inline const QString Critical = QStringLiteral("CRITICAL");
}

} // namespace NAVCOMMON

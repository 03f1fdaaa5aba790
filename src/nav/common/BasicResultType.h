/*
 * Binds the outcome of an operation to XML: a result needs its function code, while the error
 * code, message and notifications may be absent. Within the list, a notification needs both its
 * code and its text.
 */
#pragma once

#include "nav/common/CommonBase.h"
#include "nav/common/ResultLeaves.h"
#include "xml/BaseNodeListContainer.h"

namespace NAVCOMMON {

class NotificationType : public XML::ComplexType<NotificationType, CommonBase>
{
    TB_XML_NAME("notification")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(NotificationCode, notificationCode, setNotificationCode, XML::Required)
    TB_XML_MEMBER(NotificationText, notificationText, setNotificationText, XML::Required)
    TB_XML_COMPLEX_END
};

// The element name and schema go to the container's constructor here; tbSchema is this namespace's
// constant, so the list belongs to the common schema.
class NotificationsType : public XML::BaseNodeListContainer<NotificationType>
{
public:
    NotificationsType() : BaseNodeListContainer(QStringLiteral("notifications"), tbSchema) {}
};

// The outcome of an operation: "OK" or the error code and message, with notifications.
class BasicResultType : public XML::ComplexType<BasicResultType, CommonBase>
{
    TB_XML_NAME("result")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(FunctionCodeType, funcCode, setFuncCode, XML::Required)
    TB_XML_MEMBER(ErrorCode, errorCode, setErrorCode, XML::Optional)
    TB_XML_MEMBER(Message, message, setMessage, XML::Optional)
    TB_XML_MEMBER(NotificationsType, notifications, setNotifications, XML::Optional)
    TB_XML_COMPLEX_END
};

} // namespace NAVCOMMON

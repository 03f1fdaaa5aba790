"""Building the service's answers."""
import copy
import uuid

from lxml import etree

import security

API = "http://schemas.nav.gov.hu/OSA/3.0/api"
COMMON = "http://schemas.nav.gov.hu/NTCA/1.0/common"
BASE = "http://schemas.nav.gov.hu/OSA/3.0/base"
NSMAP = {None: API, "common": COMMON, "base": BASE}


def q(namespace, name):
    return f"{{{namespace}}}{name}"


def sub(parent, namespace, name, text=None):
    element = etree.SubElement(parent, q(namespace, name))
    if text is not None:
        element.text = text
    return element


def default_software():
    software = etree.Element(q(API, "software"), nsmap=NSMAP)
    for name, value in (("softwareId", "HU00000000-STANDIN"), ("softwareName", "Online Invoice stand-in"),
                        ("softwareOperation", "ONLINE_SERVICE"), ("softwareMainVersion", "3.0"),
                        ("softwareDevName", "Tallowbridge tests"), ("softwareDevContact", "tests@tallowbridge.test")):
        sub(software, API, name, value)
    return software


def envelope(root_name, request_id=None, func_code="OK", error_code=None, message=None, software=None):
    """header, result and software of an answer; the operation's members follow."""
    root = etree.Element(q(API, root_name), nsmap=NSMAP)
    header = sub(root, COMMON, "header")
    sub(header, COMMON, "requestId", request_id or "RID" + uuid.uuid4().hex[:27].upper())
    sub(header, COMMON, "timestamp", security.format_timestamp(security.now_utc()))
    sub(header, COMMON, "requestVersion", "3.0")
    sub(header, COMMON, "headerVersion", "1.0")
    result = sub(root, COMMON, "result")
    sub(result, COMMON, "funcCode", func_code)
    if error_code:
        sub(result, COMMON, "errorCode", error_code)
    if message:
        sub(result, COMMON, "message", message)
    root.append(copy.deepcopy(software) if software is not None else default_software())
    return root


def general_error(error_code, message, request_id=None, software=None, validation_messages=()):
    root = envelope("GeneralErrorResponse", request_id, "ERROR", error_code, message, software)
    add_validation_messages(root, validation_messages, ())
    return root


def add_validation_messages(parent, technical, business):
    """The messages of a processing result: technical ones (members in common), then business ones."""
    for result_code, error_code, text in technical:
        messages = sub(parent, API, "technicalValidationMessages")
        sub(messages, COMMON, "validationResultCode", result_code)
        if error_code:
            sub(messages, COMMON, "validationErrorCode", error_code)
        if text:
            sub(messages, COMMON, "message", text[:1024])
    for result_code, error_code, text in business:
        messages = sub(parent, API, "businessValidationMessages")
        sub(messages, API, "validationResultCode", result_code)
        if error_code:
            sub(messages, API, "validationErrorCode", error_code[:100])
        if text:
            sub(messages, API, "message", text[:512])


def with_numbered_validation_messages(body, count):
    """An error answer with count technical validation messages ("line N: ...") before its end, as
    text: tens of MB of them are made in a moment, where as elements they would take seconds."""
    if count <= 0:
        return body
    end = body.rindex(b"</GeneralErrorResponse>")
    item = ("<technicalValidationMessages><common:validationResultCode>ERROR</common:validationResultCode>"
            "<common:message>line {}: the element is not expected here</common:message></technicalValidationMessages>\n")
    messages = "".join(item.format(i) for i in range(1, count + 1)).encode("utf-8")
    return body[:end] + messages + body[end:]


def to_bytes(root):
    return etree.tostring(root, xml_declaration=True, encoding="UTF-8", standalone=True, pretty_print=True)

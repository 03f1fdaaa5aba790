"""The stand-in's state and the checks every request goes through.

Every request is checked against the official schema first. It is then answered in this order:
a queued fault for it (stall, HTTP 500, HTML, a GeneralErrorResponse); well-formed XML with the
operation's root; a valid request; a request
id never seen before; the technical user, password hash and taxpayer id; the request signature;
then the operation's handler. Every answer is checked against the schema too, so that a fault of
the stand-in never passes for one of the client. Each request leaves an entry in the ledger.
"""
import copy
import json
import threading

from lxml import etree

import answers
import operations
import security
from answers import API, COMMON, q

HTML_PAGE = (b"<!DOCTYPE html>\n<html><head><title>Maintenance</title></head>"
             b"<body><p>The service is down for maintenance.<br></body></html>\n")


class ServiceError(Exception):
    def __init__(self, status, error_code, message, validation_messages=()):
        super().__init__(message)
        self.status = status
        self.error_code = error_code
        self.message = message
        self.validation_messages = validation_messages


class Request:
    """A request that passed the checks: its root, header facts and technical user."""

    def __init__(self, operation, root):
        self.operation = operation
        self.root = root
        self.request_id = root.findtext(f"{{{COMMON}}}header/{{{COMMON}}}requestId")
        self.timestamp = root.findtext(f"{{{COMMON}}}header/{{{COMMON}}}timestamp")
        user = root.find(q(COMMON, "user"))
        self.login = user.findtext(q(COMMON, "login")) if user is not None else None
        self.user = user
        self.software = root.find(q(API, "software"))
        self.account = None


class Answer:
    def __init__(self, status, body, content_type="application/xml;charset=UTF-8", stall=0.0):
        self.status = status
        self.body = body
        self.content_type = content_type
        self.stall = stall


class Service:
    def __init__(self, schema_path, accounts, taxpayers):
        self.schema = etree.XMLSchema(etree.parse(schema_path))
        self.schema_lock = threading.Lock()
        self.accounts = {a["login"]: a for a in accounts}
        self.taxpayers = taxpayers
        self.lock = threading.Lock()
        self.faults = []
        self.ledger = []
        self.request_ids = set()
        self.tokens = {}
        self.transactions = {}
        self.invoices = {}

    # ---- state used by the operations -------------------------------------------------------

    def remember_token(self, token, login, valid_to):
        with self.lock:
            self.tokens[token] = {"login": login, "validTo": valid_to}

    def taxpayer_data(self, taxpayer_id):
        data = self.taxpayers.get(taxpayer_id or "")
        return copy.deepcopy(data) if data is not None else None

    def processing_results(self, transaction_id):
        with self.lock:
            results = self.transactions.get(transaction_id)
        return copy.deepcopy(results) if results is not None else None

    def invoice_data_result(self, invoice_number):
        with self.lock:
            result = self.invoices.get(invoice_number)
        return copy.deepcopy(result) if result is not None else None

    # ---- control ----------------------------------------------------------------------------

    def reset(self):
        # Request ids stay known: the service refuses a repeated id for ever.
        with self.lock:
            self.faults.clear()
            self.ledger.clear()

    def add_fault(self, fault):
        if fault.get("kind") not in ("stall", "http500", "html", "generalError"):
            raise ValueError(f"unknown fault kind {fault.get('kind')!r}")
        fault.setdefault("operation", "*")
        fault.setdefault("count", 1)
        with self.lock:
            self.faults.append(fault)

    def ledger_entries(self, login=None):
        with self.lock:
            return [e for e in self.ledger if login is None or e.get("login") == login]

    def _take_fault(self, operation, login):
        with self.lock:
            for fault in self.faults:
                if fault["operation"] in ("*", operation) and fault.get("login") in (None, login):
                    fault["count"] -= 1
                    if fault["count"] <= 0:
                        self.faults.remove(fault)
                    return fault
        return None

    # ---- requests ---------------------------------------------------------------------------

    def validate(self, root):
        with self.schema_lock:
            valid = self.schema.validate(etree.ElementTree(root))
            errors = [f"line {e.line}: {e.message}" for e in self.schema.error_log]
        return valid, errors

    def handle(self, operation, body, headers):
        entry = {"operation": operation, "contentType": headers.get("Content-Type"),
                 "accept": headers.get("Accept"), "request": body.decode("utf-8", "replace")}
        parser = etree.XMLParser(resolve_entities=False, no_network=True)
        try:
            root = etree.fromstring(body, parser)
        except etree.XMLSyntaxError:
            root = None
        request = Request(operation, root) if root is not None else None
        if request is not None:
            entry.update(login=request.login, requestId=request.request_id)
            # Validated before any fault, so that every request the tests send is checked.
            entry["schemaValid"], errors = self.validate(root)
            if errors:
                entry["schemaErrors"] = errors
        answer = self._fault_answer(operation, request, entry)
        if answer is None:
            try:
                answer = self._answer(operation, root, request, entry)
            except ServiceError as error:
                entry["errorCode"] = error.error_code
                answer = Answer(error.status, answers.to_bytes(answers.general_error(
                    error.error_code, error.message, request.request_id if request else None,
                    request.software if request else None, error.validation_messages)))
        entry["status"] = answer.status
        entry["answer"] = answer.body.decode("utf-8", "replace")
        with self.lock:
            entry["seq"] = len(self.ledger) + 1
            self.ledger.append(entry)
        return answer

    def _fault_answer(self, operation, request, entry):
        fault = self._take_fault(operation, request.login if request else None)
        if fault is None:
            return None
        entry["fault"] = fault["kind"]
        kind = fault["kind"]
        if kind == "stall":
            return Answer(0, b"", stall=float(fault.get("seconds", 5)))
        if kind == "http500":
            return Answer(int(fault.get("status", 500)), b"Internal Server Error\n", "text/plain")
        if kind == "html":
            return Answer(int(fault.get("status", 200)), HTML_PAGE, "text/html")
        root = answers.general_error(fault.get("errorCode", "OPERATION_FAILED"),
                                     fault.get("message", "The stand-in was told to fail."),
                                     request.request_id if request else None,
                                     request.software if request else None)
        return Answer(int(fault.get("status", 500)), answers.to_bytes(root))

    def _answer(self, operation, root, request, entry):
        handler = operations.OPERATIONS.get(operation)
        if handler is None:
            raise ServiceError(404, "OPERATION_NOT_SUPPORTED", f"No such operation: {operation}")
        if root is None:
            raise ServiceError(400, "INVALID_REQUEST", "The request is not well-formed XML.")
        expected = q(API, operation[0].upper() + operation[1:] + "Request")
        if root.tag != expected:
            raise ServiceError(400, "INVALID_REQUEST", f"Expected {expected}, got {root.tag}.")
        if not entry["schemaValid"]:
            raise ServiceError(400, "SCHEMA_VIOLATION", "Request schema violation",
                               [("ERROR", "SCHEMA_VIOLATION", e) for e in entry["schemaErrors"]])
        self._check_request_id(request)
        self._check_user(operation, request)
        answer_root, facts = operations.OPERATIONS[operation](self, request)
        entry.update(facts)
        entry["funcCode"] = answer_root.findtext(f"{{{COMMON}}}result/{{{COMMON}}}funcCode")
        valid, errors = self.validate(answer_root)
        if not valid:
            entry["answerErrors"] = errors
            return Answer(500, ("The stand-in made an invalid answer:\n" + "\n".join(errors)).encode(), "text/plain")
        return Answer(200, answers.to_bytes(answer_root))

    def _check_request_id(self, request):
        with self.lock:
            if request.request_id in self.request_ids:
                raise ServiceError(400, "REQUEST_ID_NOT_UNIQUE", f"The request id {request.request_id} was used before.")
            self.request_ids.add(request.request_id)

    def _check_user(self, operation, request):
        account = self.accounts.get(request.login)
        user = request.user
        password_hash = user.find(q(COMMON, "passwordHash"))
        tax_number = user.findtext(q(COMMON, "taxNumber"))
        if (account is None or password_hash.get("cryptoType") != "SHA-512"
                or password_hash.text != security.sha512_hex(account["password"])
                or tax_number != account["taxpayerId"]):
            raise ServiceError(401, "INVALID_SECURITY_USER", "Helytelen authentikációs adatok!")
        signature = user.find(q(COMMON, "requestSignature"))
        expected = security.request_signature(request.request_id, request.timestamp, account["signingKey"],
                                              operations.signature_operations(operation, request.root))
        if signature.get("cryptoType") != "SHA3-512" or signature.text != expected:
            raise ServiceError(401, "INVALID_REQUEST_SIGNATURE", "A kérés aláírása érvénytelen.")
        request.account = account


def load_accounts(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)

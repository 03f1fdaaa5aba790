"""The stand-in's state and the checks every request goes through.

Every request is checked against the official schema first. A fault queued for it (or drawn by
the seeded random mode) may then take over: it answers in its own way, after running the
operation when it says so ("process"; always for latency, drip, okWithoutTransactionId and
badTimestamp).
The stand-in serves any number of services side by side, each under a path of its own
("/<service>/invoiceService/v3/..."; the plain path is one more): each keeps its own invoices and
tokens, as the tax authority's test and production services do.
Otherwise the request must be well-formed XML with the operation's root, valid, carry a request
id never seen before, the technical user's password hash and taxpayer id and a correct request
signature, and a submission an exchange token that was issued to the same user, is still valid
and was never used; then the operation's handler answers. Every answer is checked against the
schema too, so that a fault of the stand-in never passes for one of the client. Each request
leaves an entry in the ledger.
"""
import copy
import json
import random
import string
import threading
import time
import uuid
from datetime import timedelta

from lxml import etree

import answers
import books
import operations
import security
from answers import API, COMMON, q

HTML_PAGE = (b"<!DOCTYPE html>\n<html><head><title>Maintenance</title></head>"
             b"<body><p>The service is down for maintenance.<br></body></html>\n")
GARBAGE = b"\x00\x8f<ManageInvoiceResp\xff\xfe<<this is no answer of the service"

DEFAULT_CONFIG = {"receivedSeconds": 0.0, "processingSeconds": 0.0, "tokenValiditySeconds": 300.0}

FAULT_KINDS = ("stall", "drop", "drip", "latency", "http500", "html", "garbage", "empty", "operationFailed",
               "maintenance", "generalError", "okWithoutTransactionId", "oversize", "badTimestamp", "padded")
# Faults that delay or spoil the real answer, so the operation always runs first.
ANSWERING_FAULTS = ("latency", "drip", "okWithoutTransactionId", "badTimestamp", "padded")
NAMED_ONLY_FAULTS = ("oversize", "badTimestamp", "padded")  # drawn by the random mode only when named
ERROR_FAULTS = {"operationFailed": (500, "OPERATION_FAILED", "Átmeneti hiba, a műveletet később kell megismételni."),
                "maintenance": (503, "MAINTENANCE", "A szolgáltatás karbantartás miatt szünetel."),
                "generalError": (500, "OPERATION_FAILED", "The stand-in was told to fail.")}
LEDGER_ANSWER_BYTES = 1024 * 1024
TOKEN_REFUSALS = {"unknown": "Ismeretlen tranzakciós kulcs.",
                  "reused": "A tranzakciós kulcsot már felhasználták.",
                  "expired": "A tranzakciós kulcs lejárt."}
RESULT_CODES = ("INFO", "WARN", "ERROR")


class ServiceError(Exception):
    def __init__(self, status, error_code, message, validation_messages=(), facts=None):
        super().__init__(message)
        self.status = status
        self.error_code = error_code
        self.message = message
        self.validation_messages = validation_messages
        self.facts = facts or {}


class Request:
    """A request that passed the checks: its root, header facts and technical user."""

    def __init__(self, operation, root, realm=""):
        self.operation = operation
        self.realm = realm          # the service asked: "" or the path before invoiceService
        self.root = root
        self.request_id = root.findtext(f"{{{COMMON}}}header/{{{COMMON}}}requestId")
        self.timestamp = root.findtext(f"{{{COMMON}}}header/{{{COMMON}}}timestamp")
        user = root.find(q(COMMON, "user"))
        self.login = user.findtext(q(COMMON, "login")) if user is not None else None
        self.user = user
        self.software = root.find(q(API, "software"))
        self.account = None


class Answer:
    """What to send: a status and body, or a misbehaviour (stall, drop, drip, delay)."""

    def __init__(self, status, body, content_type="application/xml;charset=UTF-8", stall=0.0, drop=False):
        self.status = status
        self.body = body
        self.content_type = content_type
        self.stall = stall          # seconds of silence, then the connection is closed
        self.drop = drop            # the connection is closed at once, without an answer
        self.drip = 0.0             # seconds between single bytes of the answer
        self.drip_head = False      # the status line and headers dribble too
        self.reason = None          # the status line's reason phrase instead of the standard one
        self.delay = 0.0            # seconds before the answer
        self.declared = None        # Content-Length sent instead of the body's (oversize)


class Service:
    def __init__(self, schema_path, accounts, taxpayers, seed=15):
        self.schema = etree.XMLSchema(etree.parse(schema_path))
        self.schema_lock = threading.Lock()
        self.accounts = {a["login"]: a for a in accounts}
        self.taxpayers = taxpayers
        self.lock = threading.RLock()
        self.seed = seed
        self.rng = random.Random(seed)
        self.faults = []
        self.random_faults = {}
        self.scripts = []
        self.configs = {}
        self.ledger = []
        self.seq = 0
        self.request_ids = set()
        self.tokens = {}
        self.realms = {}            # service path -> Books

    # ---- state used by the operations -------------------------------------------------------

    def books_of(self, request_or_realm):
        """The invoices of one service (a request's, or one named by its path)."""
        realm = getattr(request_or_realm, "realm", request_or_realm) or ""
        with self.lock:
            if realm not in self.realms:
                self.realms[realm] = books.Books(self.validate)
            return self.realms[realm]

    def all_books(self):
        with self.lock:
            return list(self.realms.items())

    def config(self, login):
        with self.lock:
            merged = dict(DEFAULT_CONFIG)
            merged.update(self.configs.get(None, {}))
            merged.update(self.configs.get(login, {}))
            return merged

    def taxpayer_data(self, taxpayer_id):
        data = self.taxpayers.get(taxpayer_id or "")
        return copy.deepcopy(data) if data is not None else None

    def issue_token(self, login, realm=""):
        # Shaped like the service's tokens: a UUID and twelve more characters, 48 in all.
        with self.lock:
            token = str(uuid.UUID(int=self.rng.getrandbits(128), version=4)) \
                + "".join(self.rng.choices(string.ascii_uppercase + string.digits, k=12))
            start = security.now_utc()
            end = start + timedelta(seconds=float(self.config(login)["tokenValiditySeconds"]))
            self.tokens[token] = {"login": login, "validTo": end, "used": False, "realm": realm}
        return token, start, end

    def use_token(self, request):
        """The submission's exchange token, spent; ServiceError when it may not be used."""
        token = request.root.findtext(q(API, "exchangeToken"))
        with self.lock:
            known = self.tokens.get(token)
            # A token of another service is unknown here.
            if known is None or known["login"] != request.login or known["realm"] != request.realm:
                refusal = "unknown"
            elif known["used"]:
                refusal = "reused"
            elif security.now_utc() > known["validTo"]:
                refusal = "expired"
            else:
                known["used"] = True
                return token
        raise ServiceError(400, "INVALID_EXCHANGE_TOKEN", TOKEN_REFUSALS[refusal],
                           facts={"exchangeToken": token, "tokenRefusal": refusal})

    def add_transaction(self, request, items, annulment=False):
        login = request.login
        with self.lock:
            books_here = self.books_of(request)
            add = books_here.add_annulments if annulment else books_here.add_invoices
            transaction = add(login, request.account["taxpayerId"], items, self.config(login),
                              lambda number: self._take_script(login, number))
            transaction.inserted = security.now_utc()
        return transaction

    def _take_script(self, login, number):
        for script in self.scripts:
            if script.get("login") in (None, login) and script.get("invoiceNumber") in (None, number):
                if script["count"] > 0:
                    script["count"] -= 1
                    if script["count"] == 0:
                        self.scripts.remove(script)
                return [(m.get("kind", "business"), m["resultCode"], m.get("errorCode"), m.get("message"))
                        for m in script["messages"]]
        return []

    # ---- control ----------------------------------------------------------------------------

    def reset(self, login=None):
        """Forgets faults, scripts, settings, the ledger and the invoices, of one user or of all.
        Request ids stay known: the service refuses a repeated id for ever."""
        def keep(item):
            return login is not None and item.get("login") != login
        with self.lock:
            self.faults = [f for f in self.faults if keep(f)]
            self.scripts = [s for s in self.scripts if keep(s)]
            self.ledger = [e for e in self.ledger if keep(e)]
            if login is None:
                self.configs.clear()
                self.random_faults.clear()
            else:
                self.configs.pop(login, None)
                self.random_faults.pop(login, None)
            for _, kept in self.all_books():
                kept.forget(login)

    def add_fault(self, fault):
        if fault.get("kind") not in FAULT_KINDS:
            raise ValueError(f"unknown fault kind {fault.get('kind')!r}")
        fault.setdefault("operation", "*")
        fault.setdefault("count", 1)
        with self.lock:
            self.faults.append(fault)

    def set_random_faults(self, mode):
        login = mode.get("login")
        rate = float(mode.get("rate", 0))
        # An oversized answer only when asked for by name (it holds a connection for long), nor
        # one added after the random runs were seeded.
        kinds = mode.get("kinds") or [kind for kind in FAULT_KINDS if kind not in NAMED_ONLY_FAULTS]
        if any(kind not in FAULT_KINDS for kind in kinds):
            raise ValueError(f"unknown fault kind in {kinds!r}")
        with self.lock:
            if rate <= 0:
                self.random_faults.pop(login, None)
                return
            self.random_faults[login] = {"rng": random.Random(mode.get("seed", self.seed)), "rate": rate,
                                         "kinds": kinds, "operations": mode.get("operations") or ["*"],
                                         "params": mode.get("params", {}), "process": mode.get("process", "random")}

    def set_config(self, values):
        login = values.pop("login", None)
        unknown = set(values) - set(DEFAULT_CONFIG)
        if unknown:
            raise ValueError(f"unknown settings {sorted(unknown)!r}")
        checked = {name: float(value) for name, value in values.items()}
        with self.lock:
            self.configs.setdefault(login, {}).update(checked)

    def finish_processing(self, values):
        login = values.get("login")
        with self.lock:
            for t in [t for _, kept in self.all_books() for t in kept.transactions.values()]:
                if login is None or t.login == login:
                    t.started = min(t.started, time.monotonic() - t.received - t.processing)

    def add_script(self, script):
        messages = script.get("messages")
        if not messages or any(m.get("resultCode") not in RESULT_CODES
                               or m.get("kind", "business") not in ("business", "technical") for m in messages):
            raise ValueError("a script needs messages, each with a resultCode of INFO, WARN or ERROR")
        script.setdefault("count", 1)
        with self.lock:
            self.scripts.append(script)

    def add_batch(self, values):
        """One transaction of several invoices, as another program of the taxpayer may send:
        {"login", "service" (its path, "" by default), "invoices": [{"data": Base64 invoice data,
        "operation": "CREATE"}, ...]}, indexed 1, 2, ... in that order."""
        login = values["login"]
        account = self.accounts[login]
        realm = values.get("service", "")
        books_here = self.books_of(realm)
        items = []
        for index, invoice in enumerate(values["invoices"], start=1):
            item = books.Item(index, invoice.get("operation", "CREATE"))
            books_here.read_invoice(item, invoice["data"], False, None, None)
            items.append(item)
        with self.lock:
            transaction = books_here.add_invoices(login, account["taxpayerId"], items, self.config(login),
                                                  lambda number: self._take_script(login, number))
            transaction.inserted = security.now_utc()

    def ledger_entries(self, login=None, since=0):
        with self.lock:
            return [e for e in self.ledger if (login is None or e.get("login") == login) and e["seq"] > since]

    def transactions(self, login=None):
        with self.lock:
            return [dict(t.as_json(), realm=realm) for realm, kept in self.all_books()
                    for t in kept.transactions.values() if login is None or t.login == login]

    def _take_fault(self, operation, login):
        with self.lock:
            for fault in self.faults:
                if fault["operation"] in ("*", operation) and fault.get("login") in (None, login):
                    # A count of 0 keeps the fault until it is reset.
                    if fault["count"] > 0:
                        fault["count"] -= 1
                        if fault["count"] == 0:
                            self.faults.remove(fault)
                    return dict(fault)
            mode = self.random_faults.get(login) or self.random_faults.get(None)
            if mode and ("*" in mode["operations"] or operation in mode["operations"]):
                rng = mode["rng"]
                if rng.random() < mode["rate"]:
                    fault = dict(mode["params"], kind=rng.choice(mode["kinds"]), random=True)
                    process = mode["process"]
                    fault["process"] = rng.random() < 0.5 if process == "random" else bool(process)
                    return fault
        return None

    # ---- requests ---------------------------------------------------------------------------

    def validate(self, root):
        with self.schema_lock:
            valid = self.schema.validate(etree.ElementTree(root))
            errors = [f"line {e.line}: {e.message}" for e in self.schema.error_log]
        return valid, errors

    def handle(self, operation, body, headers, connection=None, realm=""):
        entry = {"operation": operation, "realm": realm, "connection": connection, "contentType": headers.get("Content-Type"),
                 "accept": headers.get("Accept"), "request": body.decode("utf-8", "replace"), "processed": False}
        parser = etree.XMLParser(resolve_entities=False, no_network=True)
        try:
            root = etree.fromstring(body, parser)
        except etree.XMLSyntaxError:
            root = None
        request = Request(operation, root, realm) if root is not None else None
        if request is not None:
            entry.update(login=request.login, requestId=request.request_id)
            # Validated before any fault, so that every request the tests send is checked.
            entry["schemaValid"], errors = self.validate(root)
            if errors:
                entry["schemaErrors"] = errors
        fault = self._take_fault(operation, request.login if request else None)
        answer = None
        if fault is None or fault["kind"] in ANSWERING_FAULTS or fault.get("process"):
            answer = self._process(operation, root, request, entry)
        if fault is not None:
            entry["fault"] = fault["kind"]
            if "tag" in fault:
                entry["faultTag"] = fault["tag"]
            answer = self._fault_answer(fault, answer, request)
        entry["status"] = answer.status
        # A huge answer is kept by its head: the ledger goes to the tests as one JSON text.
        entry["answerBytes"] = len(answer.body)
        entry["answer"] = answer.body[:LEDGER_ANSWER_BYTES].decode("utf-8", "replace")
        with self.lock:
            self.seq += 1
            entry["seq"] = self.seq
            self.ledger.append(entry)
        return answer

    def _process(self, operation, root, request, entry):
        try:
            return self._answer(operation, root, request, entry)
        except ServiceError as error:
            entry["errorCode"] = error.error_code
            entry.update(error.facts)
            return Answer(error.status, answers.to_bytes(answers.general_error(
                error.error_code, error.message, request.request_id if request else None,
                request.software if request else None, error.validation_messages)))

    def _fault_answer(self, fault, answer, request):
        kind = fault["kind"]
        if kind == "latency":
            answer.delay = float(fault.get("ms", 20)) / 1000
            return answer
        if kind == "drip":
            answer.drip = float(fault.get("interval", 10))
            answer.drip_head = bool(fault.get("head", False))
            return answer
        if kind == "okWithoutTransactionId":
            return without_transaction_id(answer)
        if kind == "badTimestamp":
            return with_header_timestamp(answer, fault.get("timestamp", "2021-13-45T99:99:99Z"))
        if kind == "padded":
            return padded(answer, int(fault.get("comment", 0)), int(fault.get("text", 0)), int(fault.get("elements", 0)))
        if kind == "stall":
            return Answer(0, b"", stall=float(fault.get("seconds", 5)))
        if kind == "drop":
            return Answer(0, b"", drop=True)
        if kind == "http500":
            plain = Answer(int(fault.get("status", 500)), fault.get("body", "Internal Server Error\n").encode(), "text/plain")
            plain.reason = fault.get("reason")
            return plain
        if kind == "html":
            return Answer(int(fault.get("status", 200)), HTML_PAGE, "text/html")
        if kind == "garbage":
            return Answer(int(fault.get("status", 200)), GARBAGE)
        if kind == "empty":
            return Answer(int(fault.get("status", 200)), b"")
        if kind == "oversize":
            # The head of an answer, then padding, then silence: the body never ends, so only a
            # client that counts what it reads (or trusts the declared length) gets past it.
            size = int(fault.get("bytes", 1024 * 1024))
            body = b'<?xml version="1.0" encoding="UTF-8"?>\n<QueryTransactionStatusResponse>' + b" " * size
            oversize = Answer(200, body, stall=float(fault.get("seconds", 30)))
            oversize.declared = int(fault["declare"]) if fault.get("declare") else None
            return oversize
        status, code, message = ERROR_FAULTS[kind]
        root = answers.general_error(fault.get("errorCode", code), fault.get("message", message),
                                     request.request_id if request else None,
                                     request.software if request else None)
        # "validationMessages": that many technical validation messages, numbered.
        body = answers.with_numbered_validation_messages(answers.to_bytes(root), int(fault.get("validationMessages", 0)))
        return Answer(int(fault.get("status", status)), body)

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
        entry["processed"] = True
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
        # A technical user registered with one service only is unknown to the other, as the tax
        # authority's test and production services register their users apart.
        if account is not None and "services" in account and request.realm not in account["services"]:
            account = None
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


def without_transaction_id(answer):
    """An "OK" answer whose transaction id is missing (not valid: sent without the schema check)."""
    if answer.status != 200:
        return answer
    root = etree.fromstring(answer.body)
    for element in root.findall(q(API, "transactionId")):
        root.remove(element)
    return Answer(200, answers.to_bytes(root))


def padded(answer, comment, text, elements):
    """The answer with a comment of that many characters after its end and, before the end of its
    root, an element of no schema with a text of that many characters or that many empty elements
    (sent without the schema check)."""
    body = answer.body
    if text > 0 or elements > 0:
        end = body.rindex(b"</")
        body = (body[:end] + b'<p:padding xmlns:p="urn:padding">' + b"t" * text + b"<p:e/>" * elements + b"</p:padding>\n"
                + body[end:])
    if comment > 0:
        body = body + b"<!--" + b"c" * comment + b"-->\n"
    return Answer(answer.status, body, answer.content_type)


def with_header_timestamp(answer, timestamp):
    """The answer with another text in its header's timestamp (not valid: sent without the schema check)."""
    if answer.status != 200:
        return answer
    root = etree.fromstring(answer.body)
    for element in root.findall(f"{q(COMMON, 'header')}/{q(COMMON, 'timestamp')}"):
        element.text = timestamp
    return Answer(200, answers.to_bytes(root))


def load_accounts(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)

"""What the service knows of each taxpayer's invoices: transactions, their items and the rules of
manageInvoice and manageAnnulment.

A transaction is RECEIVED for `receivedSeconds`, PROCESSING for `processingSeconds` more, and
then each of its items shows the final status decided when the request came in: DONE, or ABORTED
when any validation message is an ERROR. Validation messages are shown only with the final
status. Everything here runs under the service's lock.
"""
import base64
import binascii
import gzip
import hashlib
import time

from lxml import etree

DATA = "http://schemas.nav.gov.hu/OSA/3.0/data"
ANNUL = "http://schemas.nav.gov.hu/OSA/3.0/annul"

ERROR = "ERROR"


class Item:
    """One invoice or annulment operation of a transaction."""

    def __init__(self, index, operation):
        self.index = index
        self.operation = operation
        self.number = None          # invoice number, or the annulment's reference
        self.data = b""             # the decoded document
        self.data_base64 = ""
        self.hash = None            # electronicInvoiceHash as sent (invoices)
        self.hash_type = None
        self.hash_ok = None
        self.reference = None       # invoice operations: has invoiceReference
        self.target = None          # annulments: the invoice Item they annul
        self.technical = []         # (resultCode, errorCode, message)
        self.business = []
        self.final = None

    def add(self, kind, result_code, error_code, message):
        (self.technical if kind == "technical" else self.business).append((result_code, error_code, message))

    def decide(self):
        failed = any(code == ERROR for code, _, _ in self.technical + self.business)
        self.final = "ABORTED" if failed else "DONE"


class Transaction:
    def __init__(self, transaction_id, login, taxpayer_id, kind, items, received, processing):
        self.id = transaction_id
        self.login = login
        self.taxpayer_id = taxpayer_id
        self.kind = kind            # "invoice" or "annulment"
        self.items = items
        self.started = time.monotonic()
        self.inserted = None        # wall-clock time, for the audit data
        self.received = received
        self.processing = processing

    def phase(self, now=None):
        """RECEIVED or PROCESSING while the transaction runs, None once its items are final."""
        elapsed = (now if now is not None else time.monotonic()) - self.started
        if elapsed < self.received:
            return "RECEIVED"
        if elapsed < self.received + self.processing:
            return "PROCESSING"
        return None

    def status(self, item, now=None):
        return self.phase(now) or item.final

    def as_json(self):
        return {"transactionId": self.id, "login": self.login, "kind": self.kind,
                "items": [{"index": i.index, "operation": i.operation, "number": i.number,
                           "final": i.final, "status": self.status(i), "hashOk": i.hash_ok,
                           "technical": i.technical, "business": i.business} for i in self.items]}


class Books:
    def __init__(self, schema_validate):
        self.validate = schema_validate
        self.transactions = {}
        self.counter = 0

    def forget(self, login=None):
        self.transactions = {k: t for k, t in self.transactions.items() if login is not None and t.login != login}

    def new_id(self):
        # Deterministic and never repeated while the stand-in runs; shaped like the service's ids.
        self.counter += 1
        digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
        n, text = self.counter, ""
        while n:
            n, r = divmod(n, 36)
            text = digits[r] + text
        return "SI" + text.rjust(14, "0")

    def transaction(self, transaction_id, taxpayer_id):
        t = self.transactions.get(transaction_id)
        return t if t is not None and t.taxpayer_id == taxpayer_id else None

    def _items(self, taxpayer_id, kind):
        for t in self.transactions.values():
            if t.taxpayer_id == taxpayer_id and t.kind == kind:
                for item in t.items:
                    yield t, item

    def _annulments_of(self, invoice_item):
        for t in self.transactions.values():
            if t.kind == "annulment":
                for item in t.items:
                    if item.target is invoice_item:
                        yield t, item

    def is_annulled(self, invoice_item, now=None):
        return any(t.status(a, now) == "DONE" for t, a in self._annulments_of(invoice_item))

    def done_invoice(self, taxpayer_id, number, now=None, annulled_too=False):
        """The latest processed (DONE) invoice of that number, as (transaction, item); an annulled
        one only when asked for."""
        found = None
        for t, item in self._items(taxpayer_id, "invoice"):
            if item.number == number and t.status(item, now) == "DONE" and (annulled_too or not self.is_annulled(item, now)):
                found = (t, item)
        return found

    # ---- reading the documents (outside the lock: schema validation is slow) ----------------

    def read_document(self, item, data_base64, compressed, root_tag, number_path):
        """Decodes, checks and parses one document of an operation; messages go to the item."""
        item.data_base64 = data_base64
        try:
            item.data = base64.b64decode(data_base64, validate=True)
            if compressed:
                item.data = gzip.decompress(item.data)
        except (binascii.Error, ValueError, OSError) as error:
            item.add("technical", ERROR, "INVALID_REQUEST", f"The data cannot be decoded: {error}")
            return None
        parser = etree.XMLParser(resolve_entities=False, no_network=True)
        try:
            root = etree.fromstring(item.data, parser)
        except etree.XMLSyntaxError as error:
            item.add("technical", ERROR, "SCHEMA_VIOLATION", f"Not well-formed: {error}")
            return None
        if root.tag != root_tag:
            item.add("technical", ERROR, "SCHEMA_VIOLATION", f"Expected {root_tag}, got {root.tag}.")
            return None
        valid, errors = self.validate(root)
        for error in errors[:5]:
            item.add("technical", ERROR, "SCHEMA_VIOLATION", error[:1024])
        item.number = root.findtext(number_path)
        return root if valid else None

    def read_invoice(self, item, data_base64, compressed, hash_text, hash_type):
        root = self.read_document(item, data_base64, compressed, f"{{{DATA}}}InvoiceData", f"{{{DATA}}}invoiceNumber")
        if hash_text is not None:
            item.hash, item.hash_type = hash_text, hash_type
            # The hash is taken over the decoded invoice data, byte for byte.
            item.hash_ok = hash_type == "SHA3-512" and hash_text == hashlib.sha3_512(item.data).hexdigest().upper()
            if not item.hash_ok:
                item.add("technical", ERROR, "INVOICE_HASH_MISMATCH",
                         "The electronic invoice hash is not the SHA3-512 of the invoice data.")
        if root is not None:
            item.reference = root.find(f"{{{DATA}}}invoiceMain/{{{DATA}}}invoice/{{{DATA}}}invoiceReference") is not None
            if (item.operation == "CREATE") == item.reference:
                item.add("technical", ERROR, "INVOICE_OPERATION_MISMATCH",
                         f"{item.operation} does not fit {'a modification' if item.reference else 'an original invoice'}.")

    def read_annulment(self, item, data_base64):
        self.read_document(item, data_base64, False, f"{{{ANNUL}}}InvoiceAnnulment", f"{{{ANNUL}}}annulmentReference")

    # ---- the rules (under the lock) ---------------------------------------------------------

    def add_invoices(self, login, taxpayer_id, items, config, take_script):
        now = time.monotonic()
        taken = [item for t, item in self._items(taxpayer_id, "invoice")
                 if item.final != "ABORTED" and not self.is_annulled(item, now)]
        for item in items:
            if item.number is not None:
                if any(other.number == item.number for other in taken):
                    item.add("business", ERROR, "INVOICE_NUMBER_NOT_UNIQUE",
                             f"The invoice number {item.number} has been reported already.")
                for kind, result_code, error_code, message in take_script(item.number):
                    item.add(kind, result_code, error_code, message)
            item.decide()
            if item.final == "DONE":
                taken.append(item)
        return self._add(login, taxpayer_id, "invoice", items, config)

    def add_annulments(self, login, taxpayer_id, items, config, take_script):
        now = time.monotonic()
        for item in items:
            if item.number is not None:
                found = self.done_invoice(taxpayer_id, item.number, now, annulled_too=True)
                if found is None:
                    item.add("business", ERROR, "ANNULMENT_REFERENCE_NOT_DONE",
                             f"No processed invoice has the number {item.number}.")
                elif any(a.final != "ABORTED" for _, a in self._annulments_of(found[1])):
                    item.add("business", ERROR, "ANNULMENT_ALREADY_EXISTS",
                             f"The invoice {item.number} has been annulled already.")
                else:
                    item.target = found[1]
                for kind, result_code, error_code, message in take_script(item.number):
                    item.add(kind, result_code, error_code, message)
            item.decide()
            if item.final == "ABORTED":
                item.target = None
        return self._add(login, taxpayer_id, "annulment", items, config)

    def _add(self, login, taxpayer_id, kind, items, config):
        t = Transaction(self.new_id(), login, taxpayer_id, kind, items,
                        float(config["receivedSeconds"]), float(config["processingSeconds"]))
        self.transactions[t.id] = t
        return t

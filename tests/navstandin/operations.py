"""One handler per operation of the Online Invoice 3.0 service.

A handler gets the service and the checked request (see service.Request) and returns the answer's
root element and a dict of facts for the ledger. It raises service.ServiceError for an answer of
the GeneralErrorResponse kind. New operations register in OPERATIONS; SIGNED_OPERATIONS says
which elements a request's signature covers.
"""
import base64
import os

from lxml import etree

import answers
import books
import security
from answers import API, q, sub


def token_exchange(service, request):
    token, start, end = service.issue_token(request.account["login"], request.realm)
    root = answers.envelope("TokenExchangeResponse", request.request_id, software=request.software)
    sub(root, API, "encodedExchangeToken", security.encrypt_token(token, request.account["exchangeKey"]))
    sub(root, API, "tokenValidityFrom", security.format_timestamp(start))
    sub(root, API, "tokenValidityTo", security.format_timestamp(end))
    return root, {"token": token}


def query_taxpayer(service, request):
    taxpayer_id = request.root.findtext(q(API, "taxNumber"))
    root = answers.envelope("QueryTaxpayerResponse", request.request_id, software=request.software)
    sub(root, API, "infoDate", security.format_timestamp(security.now_utc()))
    data = service.taxpayer_data(taxpayer_id)
    sub(root, API, "taxpayerValidity", "true" if data is not None else "false")
    if data is not None:
        root.append(data)
    return root, {"taxNumber": taxpayer_id, "found": data is not None}


def manage_invoice(service, request):
    token = service.use_token(request)
    operations = request.root.find(q(API, "invoiceOperations"))
    compressed = operations.findtext(q(API, "compressedContent")) in ("true", "1")
    items = []
    for element in operations.findall(q(API, "invoiceOperation")):
        item = books.Item(int(element.findtext(q(API, "index"))), element.findtext(q(API, "invoiceOperation")))
        hash_element = element.find(q(API, "electronicInvoiceHash"))
        service.books_of(request).read_invoice(item, element.findtext(q(API, "invoiceData")) or "", compressed,
                                   hash_element.text if hash_element is not None else None,
                                   hash_element.get("cryptoType") if hash_element is not None else None)
        items.append(item)
    transaction = service.add_transaction(request, items)
    root = answers.envelope("ManageInvoiceResponse", request.request_id, software=request.software)
    sub(root, API, "transactionId", transaction.id)
    return root, {"exchangeToken": token, "transactionId": transaction.id,
                  "invoices": [{"index": i.index, "operation": i.operation, "invoiceNumber": i.number,
                                "hash": i.hash, "hashOk": i.hash_ok, "final": i.final} for i in items]}


def manage_annulment(service, request):
    token = service.use_token(request)
    items = []
    for element in request.root.findall(f"{{{API}}}annulmentOperations/{{{API}}}annulmentOperation"):
        item = books.Item(int(element.findtext(q(API, "index"))), element.findtext(q(API, "annulmentOperation")))
        service.books_of(request).read_annulment(item, element.findtext(q(API, "invoiceAnnulment")) or "")
        items.append(item)
    transaction = service.add_transaction(request, items, annulment=True)
    root = answers.envelope("ManageAnnulmentResponse", request.request_id, software=request.software)
    sub(root, API, "transactionId", transaction.id)
    return root, {"exchangeToken": token, "transactionId": transaction.id,
                  "annulments": [{"index": i.index, "reference": i.number, "final": i.final} for i in items]}


def query_transaction_status(service, request):
    transaction_id = request.root.findtext(q(API, "transactionId"))
    original = request.root.findtext(q(API, "returnOriginalRequest")) in ("true", "1")
    root = answers.envelope("QueryTransactionStatusResponse", request.request_id, software=request.software)
    statuses = []
    with service.lock:
        transaction = service.books_of(request).transaction(transaction_id, request.account["taxpayerId"])
        if transaction is not None:
            results = sub(root, API, "processingResults")
            phase = transaction.phase()
            for item in transaction.items:
                result = sub(results, API, "processingResult")
                sub(result, API, "index", str(item.index))
                status = phase or item.final
                statuses.append(status)
                sub(result, API, "invoiceStatus", status)
                if phase is None:
                    answers.add_validation_messages(result, item.technical, item.business)
                sub(result, API, "compressedContentIndicator", "false")
                if original:
                    sub(result, API, "originalRequest", base64_text(item.data))
            sub(results, API, "originalRequestVersion", "3.0")
    return root, {"transactionId": transaction_id, "returnOriginalRequest": request.root.findtext(q(API, "returnOriginalRequest")),
                  "statuses": statuses}


def query_invoice_data(service, request):
    query = request.root.find(q(API, "invoiceNumberQuery"))
    number = query.findtext(q(API, "invoiceNumber"))
    direction = query.findtext(q(API, "invoiceDirection"))
    root = answers.envelope("QueryInvoiceDataResponse", request.request_id, software=request.software)
    found = None
    with service.lock:
        if direction == "OUTBOUND":
            found = service.books_of(request).done_invoice(request.account["taxpayerId"], number)
        if found is not None:
            transaction, item = found
            result = sub(root, API, "invoiceDataResult")
            sub(result, API, "invoiceData", base64_text(item.data))
            audit = sub(result, API, "auditData")
            sub(audit, API, "insdate", security.format_timestamp(transaction.inserted))
            sub(audit, API, "insCusUser", transaction.login)
            sub(audit, API, "source", "XML")
            sub(audit, API, "transactionId", transaction.id)
            sub(audit, API, "index", str(item.index))
            sub(audit, API, "originalRequestVersion", "3.0")
            sub(result, API, "compressedContentIndicator", "false")
            if item.hash is not None:
                sub(result, API, "electronicInvoiceHash", item.hash).set("cryptoType", item.hash_type)
    return root, {"invoiceNumber": number, "invoiceDirection": direction,
                  "batchIndex": query.find(q(API, "batchIndex")) is not None,
                  "supplierTaxNumber": query.find(q(API, "supplierTaxNumber")) is not None,
                  "foundTransactionId": found[0].id if found else None}


def base64_text(data):
    return base64.b64encode(data).decode("ascii")


OPERATIONS = {
    "tokenExchange": token_exchange,
    "queryTaxpayer": query_taxpayer,
    "manageInvoice": manage_invoice,
    "manageAnnulment": manage_annulment,
    "queryTransactionStatus": query_transaction_status,
    "queryInvoiceData": query_invoice_data,
}

# operation: (list element, item element, operation text element, data element)
SIGNED_OPERATIONS = {
    "manageInvoice": ("invoiceOperations", "invoiceOperation", "invoiceOperation", "invoiceData"),
    "manageAnnulment": ("annulmentOperations", "annulmentOperation", "annulmentOperation", "invoiceAnnulment"),
}


def signature_operations(operation, root):
    """The (operation, data) pairs a request's signature covers, in the order of their index."""
    if operation not in SIGNED_OPERATIONS:
        return []
    list_name, item_name, op_name, data_name = SIGNED_OPERATIONS[operation]
    items = root.findall(f"{{{API}}}{list_name}/{{{API}}}{item_name}")
    items.sort(key=lambda item: int(item.findtext(q(API, "index")) or 0))
    return [(item.findtext(q(API, op_name)) or "", item.findtext(q(API, data_name)) or "") for item in items]


def load_taxpayers(folder):
    """<taxpayer id>.xml files, each a taxpayerData element in the api namespace."""
    taxpayers = {}
    if folder and os.path.isdir(folder):
        parser = etree.XMLParser(remove_blank_text=True, resolve_entities=False, no_network=True)
        for name in os.listdir(folder):
            if name.endswith(".xml"):
                taxpayers[name[:-4]] = etree.parse(os.path.join(folder, name), parser).getroot()
    return taxpayers

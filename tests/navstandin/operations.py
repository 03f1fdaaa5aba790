"""One handler per operation of the Online Invoice 3.0 service.

A handler gets the service and the checked request (see service.Request) and returns the answer's
root element and a dict of facts for the ledger. It raises service.ServiceError for an answer of
the GeneralErrorResponse kind. New operations register in OPERATIONS; SIGNED_OPERATIONS says
which elements a request's signature covers.
"""
import os
import random
import string
import uuid
from datetime import timedelta

from lxml import etree

import answers
import security
from answers import API, q, sub

TOKEN_VALIDITY = timedelta(minutes=5)


def token_exchange(service, request):
    # Shaped like the service's tokens: a UUID and twelve more characters, 48 in all.
    token = str(uuid.uuid4()) + "".join(random.choices(string.ascii_uppercase + string.digits, k=12))
    start = security.now_utc()
    service.remember_token(token, request.account["login"], start + TOKEN_VALIDITY)
    root = answers.envelope("TokenExchangeResponse", request.request_id, software=request.software)
    sub(root, API, "encodedExchangeToken", security.encrypt_token(token, request.account["exchangeKey"]))
    sub(root, API, "tokenValidityFrom", security.format_timestamp(start))
    sub(root, API, "tokenValidityTo", security.format_timestamp(start + TOKEN_VALIDITY))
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


def query_transaction_status(service, request):
    transaction_id = request.root.findtext(q(API, "transactionId"))
    root = answers.envelope("QueryTransactionStatusResponse", request.request_id, software=request.software)
    results = service.processing_results(transaction_id)
    if results is not None:
        root.append(results)
    return root, {"transactionId": transaction_id,
                  "returnOriginalRequest": request.root.findtext(q(API, "returnOriginalRequest"))}


def query_invoice_data(service, request):
    query = request.root.find(q(API, "invoiceNumberQuery"))
    number = query.findtext(q(API, "invoiceNumber"))
    root = answers.envelope("QueryInvoiceDataResponse", request.request_id, software=request.software)
    result = service.invoice_data_result(number)
    if result is not None:
        root.append(result)
    return root, {"invoiceNumber": number, "invoiceDirection": query.findtext(q(API, "invoiceDirection")),
                  "batchIndex": query.find(q(API, "batchIndex")) is not None,
                  "supplierTaxNumber": query.find(q(API, "supplierTaxNumber")) is not None}


OPERATIONS = {
    "tokenExchange": token_exchange,
    "queryTaxpayer": query_taxpayer,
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

#!/usr/bin/python3
"""HTTPS stand-in of the tax authority's Online Invoice 3.0 service, for the tests.

    navstandin.py --cert C --key K --schema all.xsd --accounts accounts.json \
                  --taxpayers DIR --port-file F [--seed N]

Listens on 127.0.0.1 on a free port (written to --port-file once it listens) and serves
    POST /invoiceService/v3/<operation>   the service (see service.py, operations.py, books.py)
    POST /<service>/invoiceService/v3/<operation>   the same for another service (its own
                                                   invoices and tokens: a test and a
                                                   production service side by side)
Control endpoints (JSON; "login" scopes a call to one technical user, so that test executables
running at once do not disturb each other; without it a call concerns everybody):
    POST /control/reset      {"login"}: forgets faults, scripts, settings, the ledger and the
                             invoices (request ids stay known for ever)
    POST /control/fault      queues a fault: {"kind", "operation": name or "*", "login",
                             "count": n (0 = until reset), "process": run the operation first,
                             and per kind "seconds" (stall, default 5), "interval" (drip,
                             default 10), "ms" (latency, default 20),
                             "status", "errorCode", "message", "tag" (shown in the ledger entry
                             as "faultTag")}. Kinds: stall (silence, then the connection closes),
                             drop (closed at once), drip (the head, then the body a byte at a
                             time; "head": true, the head a byte at a time too), latency, http500
                             (plain text "body"; "reason": the status line's reason phrase), html
                             (status 200 unless given), garbage (200), empty (200 without a
                             body), operationFailed (500), maintenance (503),
                             generalError ("validationMessages": that many technical validation
                             messages), okWithoutTransactionId, oversize (200, "bytes" of an
                             answer that never ends, then "seconds" of silence; "declare": the
                             Content-Length to send, none without it), badTimestamp (the
                             answer with "timestamp" in its header, by default
                             "2021-13-45T99:99:99Z"), padded (the answer followed by a comment
                             of "comment" characters, with an element of no schema before its
                             root's end that holds "text" characters of text and "elements"
                             empty elements)
    POST /control/random     {"login", "seed", "rate", "kinds", "operations", "params",
                             "process": true | false | "random"}: each matching request draws a
                             fault with that probability from a generator seeded with "seed";
                             rate 0 switches it off
    POST /control/config     {"login", "receivedSeconds", "processingSeconds" (both 0 at first),
                             "tokenValiditySeconds" (300)}: for transactions and tokens made
                             from then on
    POST /control/finish     {"login"}: every transaction made so far ends its processing now (its
                             final statuses show, its invoices are found by number)
    POST /control/script     {"login", "invoiceNumber", "count", "messages": [{"kind": "business"
                             | "technical", "resultCode": "INFO" | "WARN" | "ERROR",
                             "errorCode", "message"}]}: validation messages for the next
                             submitted invoice or annulment (of that number or reference); an
                             ERROR aborts it
    POST /control/batch      {"login", "service", "invoices": [{"data", "operation"}]}: one
                             transaction of several invoices (Base64 invoice data), as another
                             program of the taxpayer may have sent it
    POST /control/hangup     {"login"}: closes the kept-alive connections that served that user,
                             as a restart of the service would
    GET  /control/ledger[?login=L][&since=N]  the requests received (those after the entry
                                              whose "seq" is N; each with the service asked
                                              ("realm", "" for the plain path), the number of
                                              the connection it came on, and the answer: its
                                              first MB and its size), as JSON
    GET  /control/transactions[?login=L]  the transactions with their items, statuses and service
"""
import argparse
import json
import os
import socket
import ssl
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import operations  # noqa: E402
import service as service_module  # noqa: E402

SERVICE_PREFIX = "/invoiceService/v3/"
CONTROLS = {"/control/reset": "reset", "/control/fault": "add_fault", "/control/random": "set_random_faults",
            "/control/config": "set_config", "/control/script": "add_script", "/control/finish": "finish_processing",
            "/control/batch": "add_batch"}
MAX_BODY = 16 * 1024 * 1024


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "NavStandIn/1.0"
    timeout = 60

    def setup(self):
        super().setup()
        self.connection_id = self.server.opened(self)

    def finish(self):
        self.server.closed(self.connection_id)
        super().finish()

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)

    def send_body(self, status, body, content_type, reason=None):
        self.send_response(status, reason)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def send_json(self, status, value):
        self.send_body(status, json.dumps(value, ensure_ascii=False).encode("utf-8"), "application/json")

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        if length > MAX_BODY:
            raise ValueError("request too large")
        return self.rfile.read(length)

    def do_POST(self):
        path = urllib.parse.urlsplit(self.path).path
        try:
            body = self.read_body()
        except ValueError:
            self.send_body(413, b"Too large\n", "text/plain")
            return
        at = path.find(SERVICE_PREFIX)
        realm = path[1:at] if at > 0 else ""
        if at >= 0 and "/" not in realm:
            self.answer(self.server.service.handle(path[at + len(SERVICE_PREFIX):], body, self.headers,
                                                   self.connection_id, realm))
        elif path == "/control/hangup":
            try:
                login = json.loads(body or b"{}").get("login")
            except (ValueError, AttributeError) as error:
                self.send_json(400, {"error": str(error)})
                return
            used = {e.get("connection") for e in self.server.service.ledger_entries(login)}
            self.server.hang_up(used - {self.connection_id})
            self.send_json(200, {"ok": True})
        elif path in CONTROLS:
            service = self.server.service
            try:
                values = json.loads(body or b"{}")
                if path == "/control/reset":
                    service.reset(values.get("login"))
                else:
                    getattr(service, CONTROLS[path])(values)
            except (ValueError, TypeError, KeyError, AttributeError) as error:
                self.send_json(400, {"error": str(error)})
                return
            self.send_json(200, {"ok": True})
        else:
            self.send_body(404, b"Not found\n", "text/plain")

    def answer(self, answer):
        if answer.delay:
            time.sleep(answer.delay)
        if answer.stall and answer.body:
            # A body that never ends: with the declared length (or none, read until the close),
            # what there is at once, then silence.
            try:
                self.send_response(answer.status)
                self.send_header("Content-Type", answer.content_type)
                if answer.declared is not None:
                    self.send_header("Content-Length", str(answer.declared))
                self.end_headers()
                self.wfile.write(answer.body)
                self.wfile.flush()
                time.sleep(answer.stall)
            except OSError:
                pass
            self.hang_up()
            return
        if answer.stall or answer.drop:
            # No answer at all: the client's transfer time-out has to end the request.
            time.sleep(answer.stall)
            self.hang_up()
            return
        if answer.drip:
            # The head at once (or a byte at a time too), then the body a byte at a time: never
            # silent long enough for an inactivity limit, never done either.
            try:
                head = (f"{self.protocol_version} {answer.status} {self.responses[answer.status][0]}\r\n"
                        f"Content-Type: {answer.content_type}\r\nContent-Length: {len(answer.body)}\r\n\r\n").encode()
                if answer.drip_head:
                    dripped = head + answer.body
                else:
                    self.connection.sendall(head)
                    dripped = answer.body
                for byte in dripped:
                    time.sleep(answer.drip)
                    self.connection.sendall(bytes([byte]))
            except OSError:
                pass
            self.hang_up()
            return
        self.send_body(answer.status, answer.body, answer.content_type, answer.reason)

    def hang_up(self):
        self.close_connection = True
        try:
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def do_GET(self):
        parts = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(parts.query)
        login = query.get("login", [None])[0]
        if parts.path == "/control/ledger":
            self.send_json(200, self.server.service.ledger_entries(login, int(query.get("since", ["0"])[0])))
        elif parts.path == "/control/transactions":
            self.send_json(200, self.server.service.transactions(login))
        else:
            self.send_body(404, b"Not found\n", "text/plain")


class TlsServer(ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, address, context, service, verbose):
        super().__init__(address, Handler)
        self.context = context
        self.service = service
        self.verbose = verbose
        self.connections = {}
        self.connection_seq = 0
        self.connections_lock = threading.Lock()

    def opened(self, handler):
        with self.connections_lock:
            self.connection_seq += 1
            self.connections[self.connection_seq] = handler.connection
            return self.connection_seq

    def closed(self, connection_id):
        with self.connections_lock:
            self.connections.pop(connection_id, None)

    def hang_up(self, connection_ids):
        with self.connections_lock:
            sockets = [self.connections[i] for i in connection_ids if i in self.connections]
        for sock in sockets:
            # On a duplicate of the descriptor: the socket's own thread may be reading it.
            try:
                with socket.socket(fileno=os.dup(sock.fileno())) as raw:
                    raw.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    def finish_request(self, request, client_address):
        # The handshake runs in the request's own thread, so a slow client holds up no other.
        request.settimeout(Handler.timeout)
        try:
            request = self.context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError) as error:
            if self.verbose:
                print(f"TLS handshake with {client_address} failed: {error}", file=sys.stderr)
            return
        super().finish_request(request, client_address)

    def handle_error(self, request, client_address):
        if self.verbose:
            super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--schema", required=True)
    parser.add_argument("--accounts", required=True)
    parser.add_argument("--taxpayers")
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--seed", type=int, default=15, help="seeds the tokens and the random faults")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(args.cert, args.key)
    service = service_module.Service(args.schema, service_module.load_accounts(args.accounts),
                                     operations.load_taxpayers(args.taxpayers), args.seed)
    server = TlsServer(("127.0.0.1", 0), context, service, args.verbose)
    with open(args.port_file + ".tmp", "w", encoding="utf-8") as f:
        f.write(str(server.server_address[1]))
    os.replace(args.port_file + ".tmp", args.port_file)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()

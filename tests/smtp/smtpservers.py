#!/usr/bin/python3
"""Local SMTP servers for the mail tests, on 127.0.0.1 only.

Three servers share one process: "plain" (no TLS, AUTH over the plain connection), "smtps"
(implicit TLS) and "starttls" (STARTTLS required before anything else). All three require AUTH
with the one test account, answer 550 for the rejected recipient, and write every message they
accept to the mail folder as <mode>-<n>.eml plus <mode>-<n>.json (envelope and the headers as
Python's e-mail package decodes them). events.jsonl in the same folder records the commands each
server saw (EHLO, STARTTLS, AUTH with its mechanism only, MAIL, RCPT, DATA).

The password comes from the environment variable named by --password-env, never from the command
line. The chosen ports are written to --ports-file as JSON once all three listen.
"""
import argparse
import asyncio
import email
import email.policy
import hashlib
import itertools
import json
import os
import signal
import ssl
import sys
import threading

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Recorder:
    """Events and received messages, shared by the three servers."""

    def __init__(self, folder):
        self.folder = folder
        self.lock = threading.Lock()
        self.counter = itertools.count(1)

    def event(self, mode, name, argument="", tls=False):
        line = json.dumps({"mode": mode, "event": name, "arg": argument, "tls": tls})
        with self.lock, open(os.path.join(self.folder, "events.jsonl"), "a", encoding="utf-8") as f:
            f.write(line + "\n")

    def store(self, mode, envelope, session):
        with self.lock:
            number = next(self.counter)
        stem = os.path.join(self.folder, f"{mode}-{number:04d}")
        message = email.message_from_bytes(envelope.content, policy=email.policy.default)
        sender = message["From"].addresses[0] if message["From"] and message["From"].addresses else None
        record = {
            "mode": mode,
            "mailFrom": envelope.mail_from,
            "rcptTos": envelope.rcpt_tos,
            "login": (session.auth_data.login.decode("utf-8", "replace")
                      if isinstance(session.auth_data, LoginPassword) else None),
            "fromName": sender.display_name if sender else None,
            "fromAddress": sender.addr_spec if sender else None,
            "to": [a.addr_spec for a in message["To"].addresses] if message["To"] else [],
            "toNames": [a.display_name for a in message["To"].addresses] if message["To"] else [],
            "bccHeader": message["Bcc"] is not None,
            "subject": str(message["Subject"]) if message["Subject"] is not None else None,
            "date": str(message["Date"]) if message["Date"] is not None else None,
            "messageId": str(message["Message-ID"]) if message["Message-ID"] is not None else None,
            "parts": [],
        }
        for part in message.walk():
            if part.is_multipart():
                continue
            payload = part.get_payload(decode=True) or b""
            entry = {"contentType": part.get_content_type(), "filename": part.get_filename(),
                     "size": len(payload), "sha256": hashlib.sha256(payload).hexdigest()}
            if part.get_content_maintype() == "text":
                entry["text"] = part.get_content()
            record["parts"].append(entry)
        for suffix, data in ((".eml", envelope.original_content or envelope.content),
                             (".json", json.dumps(record, ensure_ascii=False, indent=1).encode("utf-8"))):
            with open(stem + suffix + ".tmp", "wb") as f:
                f.write(data)
            os.replace(stem + suffix + ".tmp", stem + suffix)


class Handler:
    def __init__(self, mode, recorder, rejected):
        self.mode = mode
        self.recorder = recorder
        self.rejected = rejected.lower()

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        self.recorder.event(self.mode, "MAIL", address)
        envelope.mail_from = address
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        self.recorder.event(self.mode, "RCPT", address)
        if address.lower() == self.rejected:
            return "550 5.1.1 Mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.recorder.event(self.mode, "DATA")
        self.recorder.store(self.mode, envelope, session)
        return "250 2.0.0 OK: queued"


class RecordingSMTP(SMTP):
    """Records EHLO, STARTTLS and AUTH before the library handles them."""

    def __init__(self, handler, mode, recorder, implicit_tls, **kwargs):
        super().__init__(handler, **kwargs)
        self.mode = mode
        self.recorder = recorder
        self.implicit_tls = implicit_tls

    def encrypted(self):
        return self.implicit_tls or self._tls_protocol is not None

    async def smtp_EHLO(self, arg):
        self.recorder.event(self.mode, "EHLO", arg or "", self.encrypted())
        await super().smtp_EHLO(arg)

    async def smtp_STARTTLS(self, arg):
        self.recorder.event(self.mode, "STARTTLS", "", self.encrypted())
        await super().smtp_STARTTLS(arg)

    async def smtp_AUTH(self, arg):
        # Only the mechanism: an initial response carries the credentials.
        mechanism = (arg or "").split(" ")[0].upper()
        self.recorder.event(self.mode, "AUTH", mechanism, self.encrypted())
        await super().smtp_AUTH(arg)


def make_authenticator(user, password):
    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login == user.encode()
              and auth_data.password == password.encode())
        # handled=False: the library answers 535 itself on a failure.
        return AuthResult(success=ok, handled=False, auth_data=auth_data if ok else None)
    return authenticate


async def serve(args, password):
    loop = asyncio.get_running_loop()
    os.makedirs(args.maildir, exist_ok=True)
    recorder = Recorder(args.maildir)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(args.cert, args.key)
    authenticator = make_authenticator(args.user, password)
    modes = {
        # mode: (implicit TLS context, STARTTLS context, require STARTTLS, AUTH only over TLS)
        "plain": (None, None, False, False),
        "smtps": (context, None, False, False),
        "starttls": (None, context, True, True),
    }
    ports = {}
    servers = []
    for mode, (implicit, starttls, require_starttls, auth_tls) in modes.items():
        def factory(mode=mode, implicit=implicit, starttls=starttls, require_starttls=require_starttls,
                    auth_tls=auth_tls):
            return RecordingSMTP(Handler(mode, recorder, args.rejected), mode, recorder, implicit is not None,
                                 hostname="tallowbridge.test", tls_context=starttls,
                                 require_starttls=require_starttls, auth_required=True,
                                 auth_require_tls=auth_tls, authenticator=authenticator, loop=loop)
        server = await loop.create_server(factory, "127.0.0.1", 0, ssl=implicit)
        servers.append(server)
        ports[mode] = server.sockets[0].getsockname()[1]
    with open(args.ports_file + ".tmp", "w", encoding="utf-8") as f:
        json.dump(ports, f)
    os.replace(args.ports_file + ".tmp", args.ports_file)
    stop = asyncio.Event()
    for sig in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(sig, stop.set)
    await stop.wait()
    for server in servers:
        server.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--maildir", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password-env", required=True)
    parser.add_argument("--rejected", required=True)
    parser.add_argument("--ports-file", required=True)
    args = parser.parse_args()
    password = os.environ.get(args.password_env)
    if not password:
        sys.exit(f"the environment variable {args.password_env} holds no password")
    asyncio.run(serve(args, password))


if __name__ == "__main__":
    main()

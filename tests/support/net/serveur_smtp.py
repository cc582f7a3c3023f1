"""An SMTP server for the mail tests (aiosmtpd), on 127.0.0.1 and a free port.

It prints "PORT <n>" once it listens, stores each message it accepts as <n>.json (envelope
sender and recipients) and <n>.eml (the DATA as received) in the folder given, and stops when its
standard input closes (the test that started it is gone).

  --tls none|starttls|implicit   how TLS is offered (the certificate and key given)
  --utilisateur U --mot-de-passe P   the one login accepted (AUTH after TLS only)
  --refuser ADDRESS               a recipient answered with 550
"""
import argparse
import json
import os
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class ControleurPortLibre(Controller):
    """Listens on the port the system gives (port 0) and learns which one before its own check."""

    def _trigger_server(self):
        self.port = self.server.sockets[0].getsockname()[1]
        super()._trigger_server()


class Stockage:
    def __init__(self, dossier, refuse):
        self.dossier = dossier
        self.refuse = (refuse or "").lower()
        self.numero = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.refuse and address.lower() == self.refuse:
            return "550 5.1.1 Destinataire inconnu"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.numero += 1
        base = os.path.join(self.dossier, "%04d" % self.numero)
        with open(base + ".eml.tmp", "wb") as f:
            f.write(envelope.original_content)
        with open(base + ".json.tmp", "w") as f:
            json.dump({"mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos,
                       "authentifie": session.authenticated}, f)
        os.rename(base + ".eml.tmp", base + ".eml")
        os.rename(base + ".json.tmp", base + ".json")
        return "250 OK"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--dossier", required=True)
    p.add_argument("--tls", default="none", choices=["none", "starttls", "implicit"])
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--utilisateur")
    p.add_argument("--mot-de-passe")
    p.add_argument("--refuser")
    a = p.parse_args()

    contexte = None
    if a.tls != "none":
        contexte = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        contexte.load_cert_chain(a.cert, a.key)

    def authentifier(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and a.utilisateur is not None
              and auth_data.login.decode() == a.utilisateur
              and auth_data.password.decode() == a.mot_de_passe)
        return AuthResult(success=ok, handled=False)

    options = dict(hostname="127.0.0.1", port=0, server_hostname="smtp.test")
    if a.utilisateur is not None:
        options.update(authenticator=authentifier, auth_require_tls=True)
    if a.tls == "starttls":
        options.update(tls_context=contexte, require_starttls=False)
    elif a.tls == "implicit":
        options.update(ssl_context=contexte)
    controleur = ControleurPortLibre(Stockage(a.dossier, a.refuser), **options)
    controleur.start()
    print("PORT %d" % controleur.port, flush=True)
    try:
        sys.stdin.read()
    finally:
        controleur.stop()


if __name__ == "__main__":
    main()

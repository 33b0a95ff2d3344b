"""A throwaway SMTP server on 127.0.0.1 for the offer tests (aiosmtpd).

Every message it accepts is kept whole in the given folder as <n>.eml, beside <n>.json with its
envelope (sender and recipients). Options stage what a real server may do: ask for a login,
speak STARTTLS or TLS from the start with a certificate it makes, refuse a recipient, or drop
the connection once the message's data has come in, before accepting it. When it listens it
prints "LISTENING <port>" on stdout.
"""

import argparse
import json
import os
import socket
import ssl
import sys
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword, SMTP


def make_certificate(path):
    from OpenSSL import crypto
    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.get_subject().CN = '127.0.0.1'
    cert.set_serial_number(int.from_bytes(os.urandom(8), 'big'))
    cert.gmtime_adj_notBefore(-3600)
    cert.gmtime_adj_notAfter(24 * 3600)
    cert.set_issuer(cert.get_subject())
    cert.set_pubkey(key)
    cert.add_extensions([
        crypto.X509Extension(b'basicConstraints', True, b'CA:TRUE'),
        crypto.X509Extension(b'subjectAltName', False, b'IP:127.0.0.1'),
    ])
    cert.sign(key, 'sha256')
    with open(path, 'wb') as out:
        out.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
        out.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))


class Keeper:
    def __init__(self, folder, refuse, drop):
        self.folder = folder
        self.refuse = set(refuse)
        self.drop = drop
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address in self.refuse:
            return '550 5.1.1 Nincs ilyen postafiok'
        envelope.rcpt_tos.append(address)
        return '250 OK'

    async def handle_DATA(self, server, session, envelope):
        if self.drop:
            server.transport.abort()
            return '421 dropped'
        self.count += 1
        stem = os.path.join(self.folder, str(self.count))
        with open(stem + '.eml', 'wb') as out:
            out.write(envelope.original_content)
        with open(stem + '.json', 'w') as out:
            json.dump({'from': envelope.mail_from, 'to': envelope.rcpt_tos}, out)
        return '250 2.0.0 Ok: queued as P%d' % self.count


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--dir', required=True)
    parser.add_argument('--login', help='user:password the server asks for')
    parser.add_argument('--tls-cert', help='PEM (made here) for STARTTLS, or with --ssl for TLS')
    parser.add_argument('--ssl', action='store_true')
    parser.add_argument('--refuse', action='append', default=[])
    parser.add_argument('--drop-in-data', action='store_true')
    args = parser.parse_args()

    handler = Keeper(args.dir, args.refuse, args.drop_in_data)
    context = None
    if args.tls_cert:
        make_certificate(args.tls_cert)
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.tls_cert)

    def authenticate(server, session, envelope, mechanism, data):
        if not isinstance(data, LoginPassword) or not args.login:
            return AuthResult(success=False, handled=False)
        user, password = args.login.split(':', 1)
        ok = data.login.decode() == user and data.password.decode() == password
        return AuthResult(success=ok, handled=False)

    smtp_options = {
        'authenticator': authenticate if args.login else None,
        'auth_required': bool(args.login),
        'auth_require_tls': False,
    }
    if context and not args.ssl:
        smtp_options['tls_context'] = context
        smtp_options['require_starttls'] = True

    class Server(Controller):
        def factory(self):
            return SMTP(self.handler, hostname='pelmora-test', **smtp_options)

    port = free_port()
    controller = Server(handler, hostname='127.0.0.1', port=port,
                        ssl_context=context if args.ssl else None)
    controller.start()
    print('LISTENING %d' % port, flush=True)
    try:
        while True:
            time.sleep(3600)
    except KeyboardInterrupt:
        pass
    finally:
        controller.stop()


if __name__ == '__main__':
    sys.exit(main())

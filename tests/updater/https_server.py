"""Local update host for the test suites: serves one folder over https (or plain http) on
the loopback address and answers /redirect/<url> with a 302 to <url>, /stream/<n> with n bytes
whose length it does not announce, and /slow/<n> with n announced bytes, one every half second."""
import functools
import http.server
import os
import ssl
import sys
import time
import urllib.parse


class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        if self.path.startswith("/redirect/"):
            self.send_response(302)
            self.send_header("Location", urllib.parse.unquote(self.path[len("/redirect/"):]))
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if self.path.startswith("/stream/") or self.path.startswith("/slow/"):
            slow = self.path.startswith("/slow/")
            n = int(self.path.rsplit("/", 1)[1])
            self.send_response(200)
            if slow:
                self.send_header("Content-Length", str(n))
            self.end_headers()
            try:
                sent = 0
                while sent < n:
                    chunk = 1 if slow else min(65536, n - sent)
                    self.wfile.write(b"x" * chunk)
                    self.wfile.flush()
                    sent += chunk
                    if slow:
                        time.sleep(0.5)
            except OSError:
                pass  # the client gave up, as it should
            return
        super().do_GET()

    def log_message(self, *args):
        pass


def main():
    root, scheme, port_file = sys.argv[1], sys.argv[2], sys.argv[3]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=root))
    if scheme == "https":
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(sys.argv[4], sys.argv[5])
        server.socket = ctx.wrap_socket(server.socket, server_side=True)
    with open(port_file + ".part", "w") as f:
        f.write(str(server.server_address[1]))
    os.rename(port_file + ".part", port_file)
    server.serve_forever()


main()

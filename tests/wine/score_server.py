#!/usr/bin/env python3
"""A loopback score server for the tests under wine: it answers every registration (POST to
/r0005.asp) with the reply given on the command line and any other POST with 404, as a server
without replay uploads does, and appends each request (path and body, one JSON object a line) to
a file.

usage: score_server.py PORT_FILE REQUEST_FILE [REPLY]
The port it listens on (on 127.0.0.1, chosen by the system) is written to PORT_FILE. The REPLY
"refuse" answers each registration with status 500."""

import http.server
import json
import os
import sys


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("latin-1")
        with open(self.server.request_file, "a", encoding="utf-8") as log:
            log.write(json.dumps({"path": self.path, "contentType": self.headers.get("Content-Type"),
                                  "body": body}) + "\n")
        # Only the registration is known here, as on a server older than replay uploads.
        if not self.path.startswith("/r0005.asp"):
            self.send_error(404)
            return
        if self.server.reply == "refuse":
            self.send_error(500)
            return
        reply = self.server.reply.encode("latin-1")
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, *arguments):
        pass


def main():
    port_file, request_file = sys.argv[1], sys.argv[2]
    server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
    server.request_file = request_file
    server.reply = sys.argv[3] if len(sys.argv) > 3 else "0"
    with open(port_file + ".new", "w") as out:
        out.write(str(server.server_address[1]))
    os.replace(port_file + ".new", port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()

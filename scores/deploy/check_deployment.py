#!/usr/bin/env python3
"""Checks a running deployment of nginx in front of sandolin-scores instances (test-deployment.sh
starts one): the game's plain-HTTP registration, the move of browser pages to HTTPS, pages over
TLS with the test's certificate, the Secure session cookie, health, both instances serving and
their metrics. Prints one line per check; exits 1 when one fails."""
import argparse
import http.client
import os
import ssl
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "bench"))
from load_client import form  # noqa: E402

failures = []


def check(what, ok, detail=""):
    print(("ok    " if ok else "FAIL  ") + what + ("" if ok else ": " + detail))
    if not ok:
        failures.append(what)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--http-port", type=int, required=True)
    parser.add_argument("--https-port", type=int, required=True)
    parser.add_argument("--cafile", required=True)
    parser.add_argument("--metrics-port", type=int, action="append", required=True)
    parser.add_argument("--integrity", type=int, required=True)
    parser.add_argument("--length", type=int, required=True)
    options = parser.parse_args()
    key = bytes.fromhex("5BC2178E39A46DF0")
    tls = ssl.create_default_context(cafile=options.cafile)

    def plain(method, path, body=None, headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", options.http_port, timeout=10)
        connection.request(method, path, body, headers or {})
        response = connection.getresponse()
        return response, response.read().decode("utf-8", "replace")

    def secure(method, path, body=None, headers=None):
        connection = http.client.HTTPSConnection("localhost", options.https_port, timeout=10, context=tls)
        connection.request(method, path, body, headers or {})
        response = connection.getresponse()
        return response, response.read().decode("utf-8", "replace")

    game = {"Content-Type": "application/x-www-form-urlencoded"}
    for score in range(101, 109):
        response, body = plain("POST", "/r0005.asp",
                               form("ann@example.org", "secret1", score, key, options.integrity, options.length), game)
        check("the game registers %d over plain HTTP" % score, response.status == 200 and body in ("0", "1"),
              "%d %r" % (response.status, body))
    response, body = plain("GET", "/redirect.asp?gameid=33&button=new_user")
    check("the redirect page answers over plain HTTP", response.status == 302, str(response.status))
    response, _ = plain("GET", "/getpass.asp?mail=ann@example.org")
    location = response.getheader("Location") or ""
    check("a browser page moves to HTTPS", response.status == 301 and location.startswith("https://"),
          "%d %s" % (response.status, location))
    response, body = secure("GET", "/competition")
    check("the competition over TLS", response.status == 200 and "<td>108</td>" in body, "%d" % response.status)
    response, _ = secure("GET", "/user/default.asp?computerid=X&gameid=33&loginname=ann@example.org"
                                "&loginpassword=secret1&showable=1")
    cookie = response.getheader("Set-Cookie") or ""
    check("the session cookie is Secure over HTTPS", response.status == 303 and "; Secure" in cookie, cookie)
    response, body = secure("GET", "/healthz")
    check("health through the proxy", response.status == 200 and body == "ok\n", "%d %r" % (response.status, body))
    response, body = plain("POST", "/r0005.asp", "x" * 20000, game)
    check("a body above 16 KiB is refused by nginx", response.status == 413, str(response.status))
    served = []
    for port in options.metrics_port:
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
        connection.request("GET", "/metrics")
        text = connection.getresponse().read().decode()
        count = sum(int(line.rsplit(" ", 1)[1]) for line in text.splitlines()
                    if line.startswith('sandolin_registrations_total{'))
        served.append(count)
    check("both instances took registrations", all(count > 0 for count in served), str(served))
    if failures:
        print("%d checks failed" % len(failures))
        sys.exit(1)
    print("every check passed")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Slow and idle clients against sandolin-scores (not a test: it prints figures as one JSON line).
1. IDLE connections that send nothing and TRICKLING ones that send a header byte every 2 s are
   opened (each from an address of its own on 127.0.0.0/8, as strangers' would be);
2. while they are open, a normal client asks for a page ROUNDS times: the slowest answer;
3. a burst of BURST connections at once, each asking for a page: how many took 1 s or more;
4. after the header deadline, how many of the slow connections the server has closed.
Only ever talks to 127.0.0.1."""
import argparse
import json
import socket
import threading
import time


def source(index):
    return ("127.%d.%d.%d" % (10 + index // 62500, (index // 250) % 250 + 1, index % 250 + 1), 0)


def get(port, path, source_address=None):
    start = time.monotonic()
    connection = socket.create_connection(("127.0.0.1", port), timeout=30, source_address=source_address)
    connection.sendall(("GET %s HTTP/1.1\r\nHost: scores\r\nConnection: close\r\n\r\n" % path).encode())
    reply = b""
    while True:
        chunk = connection.recv(65536)
        if not chunk:
            break
        reply += chunk
    connection.close()
    return time.monotonic() - start, reply.split(b" ", 2)[1:2] == [b"200"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--idle", type=int, default=128)
    parser.add_argument("--trickling", type=int, default=128)
    parser.add_argument("--rounds", type=int, default=20)
    parser.add_argument("--burst", type=int, default=300)
    options = parser.parse_args()

    slow = []
    for i in range(options.idle + options.trickling):
        connection = socket.create_connection(("127.0.0.1", options.port), timeout=30, source_address=source(i))
        slow.append(connection)
    header = b"GET / HTTP/1.1\r\nHost: scores\r\n" + b"X-Slow: y\r\n" * 90 + b"\r\n"
    stop = threading.Event()

    def trickle(connection):
        for byte in header:
            if stop.wait(2.0):
                return
            try:
                connection.send(bytes([byte]))
            except OSError:
                return

    tricklers = [threading.Thread(target=trickle, args=(c,), daemon=True) for c in slow[options.idle:]]
    for thread in tricklers:
        thread.start()
    opened_at = time.monotonic()

    normal = [get(options.port, "/competition", source(100000 + i)) for i in range(options.rounds)]
    normal_slowest = max(seconds for seconds, _ in normal)
    normal_ok = all(ok for _, ok in normal)

    results = []
    lock = threading.Lock()
    go = threading.Event()

    def burst_client(i):
        go.wait()
        try:
            outcome = get(options.port, "/", source(200000 + i))
        except OSError:
            outcome = (float("inf"), False)
        with lock:
            results.append(outcome)

    burst = [threading.Thread(target=burst_client, args=(i,)) for i in range(options.burst)]
    for thread in burst:
        thread.start()
    go.set()
    for thread in burst:
        thread.join()
    delayed = sum(1 for seconds, _ in results if seconds >= 1.0)
    failed = sum(1 for _, ok in results if not ok)

    # The header deadline is 10 s and the idle time-out 5 s: by 12 s every slow one is closed.
    time.sleep(max(0.0, opened_at + 12.0 - time.monotonic()))
    closed = 0
    for connection in slow:
        connection.setblocking(False)
        try:
            connection.recv(65536)  # the end of the stream (or the last of an answer): closed
            closed += 1
        except BlockingIOError:
            pass  # still open
        except OSError:
            closed += 1
    stop.set()
    print(json.dumps({
        "slow_connections": len(slow), "normal_rounds": options.rounds, "normal_slowest_s": round(normal_slowest, 3),
        "normal_all_200": normal_ok, "burst": options.burst, "burst_delayed_1s_or_more": delayed,
        "burst_slowest_s": round(max(seconds for seconds, _ in results), 3), "burst_failed": failed,
        "slow_closed_by_the_server_after_12s": closed}))


if __name__ == "__main__":
    main()

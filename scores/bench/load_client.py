#!/usr/bin/env python3
"""Load for sandolin-scores: CLIENTS processes (so that no interpreter lock holds the clients back),
each with its own account and keep-alive connection,
send the game's registration form for SECONDS and note every registration the server acknowledged
(reply 0 or 1); the rate counts those acknowledged within the window. Prints one JSON line of counts; writes the acknowledged ones as "email<TAB>score".
Only ever talks to 127.0.0.1."""
import argparse
import http.client
import json
import multiprocessing
import time


def scramble(text, key):
    return "".join("%02X" % (b ^ key[i % 8]) for i, b in enumerate(text.encode()))


def guard_check(value):
    """The check copy that the game's guarded counters keep beside a value (objects/GuardedCounter)."""
    check = (~value ^ 0x5A3C96E1) & 0xFFFFFFFF
    return check - 2**32 if check >= 2**31 else check


def form(email, password, score, key, integrity, length):
    values = [
        ("f1", scramble(email, key)), ("f2", "33"), ("f3", scramble(password, key)),
        ("f4", scramble(str(score), key)), ("f5", scramble("60000", key)), ("f5b", scramble("120000", key)),
        ("f6", scramble("2000", key)), ("f7", scramble("CPU INTEL PENTIUM Ver 5.1 Build 2600", key)),
        ("f8", scramble(str(integrity), key)), ("f9", scramble(str(length), key)),
        ("fa", scramble(str(score) + email, key)),
        ("fb", scramble(str((length + score + 2**31) % 2**32 - 2**31), key)),
        ("fc", scramble("01234567-89AB-CDEF-0123-456789ABCDEF", key)), ("fd", scramble("0", key)),
        ("fe", scramble(str(score), key)), ("ff", scramble(str(guard_check(score)), key)), ("fg", ""), ("fh", ""), ("fi", ""),
    ]
    return "&".join(name + "=" + value for name, value in values)


def client(index, options, key, start, deadline, results):
    email = "load%d@example.org" % index
    score = options.first_score + index * 1000000
    counts = {"sent": 0, "acknowledged": 0, "late": 0, "other_replies": 0, "failed_exchanges": 0}
    acknowledged = []
    connection = None
    time.sleep(max(0.0, start - time.monotonic()))
    while time.monotonic() < deadline:
        body = form(email, options.password, score, key, options.integrity, options.length)
        try:
            if connection is None:
                # Each client from an address of its own, as real players are: the server limits
                # the connections of one address.
                connection = http.client.HTTPConnection("127.0.0.1", options.port, timeout=30,
                                                        source_address=("127.0.%d.%d" % (1 + index // 250, 1 + index % 250), 0))
            connection.request("POST", "/r0005.asp", body, {"Content-Type": "application/x-www-form-urlencoded"})
            response = connection.getresponse()
            reply = response.read().decode("ascii", "replace").strip()
            code = reply.split("\n")[0] if response.status == 200 else None
            counts["sent"] += 1
            if code in ("0", "1") and time.monotonic() > deadline:
                # Acknowledged, but after the window: stored, not counted in the rate.
                counts["late"] += 1
                acknowledged.append((email, score))
            elif code in ("0", "1"):
                counts["acknowledged"] += 1
                acknowledged.append((email, score))
            else:
                counts["other_replies"] += 1
        except (OSError, http.client.HTTPException):
            counts["failed_exchanges"] += 1
            if connection is not None:
                connection.close()
            connection = None
            time.sleep(0.05)
        score += 1
    results.put((counts, acknowledged))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--clients", type=int, default=64)
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--first-score", type=int, default=1)
    parser.add_argument("--key", default="5BC2178E39A46DF0")
    parser.add_argument("--integrity", type=int, required=True)
    parser.add_argument("--length", type=int, required=True)
    parser.add_argument("--password", default="secret1")
    parser.add_argument("--acknowledged", required=True)
    options = parser.parse_args()
    key = bytes.fromhex(options.key)
    # Every client is running before the window opens, so that the rate counts only serving.
    start = time.monotonic() + 2.0
    deadline = start + options.seconds
    results = multiprocessing.Queue()
    clients = [multiprocessing.Process(target=client, args=(i, options, key, start, deadline, results))
               for i in range(options.clients)]
    for process in clients:
        process.start()
    counts = {"sent": 0, "acknowledged": 0, "late": 0, "other_replies": 0, "failed_exchanges": 0}
    acknowledged = []
    for _ in clients:
        their_counts, their_acknowledged = results.get()
        for name, value in their_counts.items():
            counts[name] += value
        acknowledged += their_acknowledged
    for process in clients:
        process.join()
    counts["seconds"] = options.seconds
    counts["per_second"] = round(counts["acknowledged"] / options.seconds, 2)
    with open(options.acknowledged, "w") as out:
        for email, score in acknowledged:
            out.write("%s\t%d\n" % (email, score))
    print(json.dumps(counts))


if __name__ == "__main__":
    main()

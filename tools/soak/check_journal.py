#!/usr/bin/env python3
"""Compares a preference store with the write journal of the game that wrote it (write_journal.h).

Usage: check_journal.py JOURNAL DUMP_JSON
Every key must hold the value of its last acknowledged write (absent after an acknowledged
delete-all), or, for the one operation that was under way when the game was killed, its new value.
Prints one line per lost or wrong key and `checked N keys, L lost`; exit status 1 when any is lost.
"""
import json
import sys

ABSENT = object()


def model(journal_lines):
    acked = {}
    outstanding = None
    for line in journal_lines:
        words = line.split()
        if len(words) == 2 and words == ["begin", "clear"]:
            outstanding = ("clear",)
        elif len(words) == 2 and words == ["ack", "clear"]:
            acked = {}
            outstanding = None
        elif len(words) == 3 and words[0] == "begin":
            outstanding = ("write", words[1], int(words[2]))
        elif len(words) == 3 and words[0] == "ack":
            acked[words[1]] = int(words[2])
            outstanding = None
        # anything else is a torn last line of a killed run: ignored
    return acked, outstanding


def allowed(key, acked, outstanding):
    values = {acked.get(key, ABSENT)}
    if outstanding and outstanding[0] == "clear":
        values.add(ABSENT)
    elif outstanding and outstanding[1] == key:
        values.add(outstanding[2])
    return values


def show(value):
    return "absent" if value is ABSENT else str(value)


def main():
    with open(sys.argv[1]) as f:
        acked, outstanding = model(f.read().splitlines())
    with open(sys.argv[2]) as f:
        stored = json.loads(f.readline())["prefs"]
    keys = set(acked) | set(stored)
    if outstanding and outstanding[0] == "write":
        keys.add(outstanding[1])
    lost = 0
    for key in sorted(keys):
        have = stored.get(key, ABSENT)
        ok = allowed(key, acked, outstanding)
        if have not in ok:
            lost += 1
            print("lost: %s is %s, the journal says %s" % (key, show(have), " or ".join(sorted(map(show, ok)))))
    print("checked %d keys, %d lost" % (len(keys), lost))
    return 1 if lost else 0


if __name__ == "__main__":
    sys.exit(main())

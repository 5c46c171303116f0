#!/usr/bin/env python3
"""Compares a preference store with the write journal of the game that wrote it (write_journal.h).

Usage: check_journal.py JOURNAL DUMP_JSON
Every key must hold the value of its last acknowledged write (absent after an acknowledged
delete-all), or, for the operation under way when the game was killed, its new value. A batch is
acknowledged whole by "ack batch"; a batch cut short lands whole or not at all.
Prints one line per lost or wrong key and `checked N keys, L lost`; exit status 1 when any is lost.
"""
import json
import sys

ABSENT = object()


def model(journal_lines):
    """The acknowledged values, and the changes under way at the end: a list of (key, value) where
    value None is a delete-all; a batch under way counts as one change of several keys."""
    acked = {}
    outstanding = []
    in_batch = False
    for line in journal_lines:
        words = line.split()
        if words == ["begin", "batch"]:
            in_batch = True
            outstanding = []
        elif words == ["ack", "batch"]:
            for key, value in outstanding:
                if key is None:
                    acked = {}
                else:
                    acked[key] = value
            in_batch = False
            outstanding = []
        elif words == ["begin", "clear"]:
            outstanding = outstanding + [(None, None)] if in_batch else [(None, None)]
        elif words == ["ack", "clear"]:
            acked = {}
            outstanding = []
        elif len(words) == 3 and words[0] == "begin":
            change = (words[1], int(words[2]))
            outstanding = outstanding + [change] if in_batch else [change]
        elif len(words) == 3 and words[0] == "ack":
            acked[words[1]] = int(words[2])
            outstanding = []
        # anything else is a torn last line of a killed run: ignored
    return acked, outstanding


def landed(acked, outstanding):
    """The store as it is when the changes under way landed whole."""
    after = dict(acked)
    for key, value in outstanding:
        if key is None:
            after = {}
        else:
            after[key] = value
    return after


def show(value):
    return "absent" if value is ABSENT else str(value)


def main():
    with open(sys.argv[1]) as f:
        acked, outstanding = model(f.read().splitlines())
    with open(sys.argv[2]) as f:
        stored = json.loads(f.readline())["prefs"]
    before, after = acked, landed(acked, outstanding)
    keys = sorted(set(before) | set(after) | set(stored))
    lost = 0
    # The store is what was acknowledged, or that with the change under way landed whole.
    if stored != before and stored != after:
        for key in keys:
            have, was, would = stored.get(key, ABSENT), before.get(key, ABSENT), after.get(key, ABSENT)
            if have != was and have != would:
                lost += 1
                print("lost: %s is %s, the journal says %s" % (key, show(have), show(was)))
            elif have != was or have != would:
                lost += 1
                print("torn: %s is %s; the rest of the change under way did not land" % (key, show(have)))
    print("checked %d keys, %d lost" % (len(keys), lost))
    return 1 if lost else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Compares a preference store with the write journal of the game that wrote it (write_journal.h),
and the analytics queue with the event journal (backends/native/analytics_journal.h).

Usage: check_journal.py JOURNAL DUMP_JSON [--events EVENT_JOURNAL QUEUE_FILE]
Every key must hold the value of its last acknowledged write (absent after an acknowledged
delete-all), or, for the operation under way when the game was killed, its new value. A batch is
acknowledged whole by "ack batch"; a batch cut short lands whole or not at all.
Every event the queue acknowledged as stored must be in the queue under its row with its name and
parameters; any other row must be an event the game handed over in a run and that was not
acknowledged (its commit returned as the game was killed), each such event at most once.
Prints one line per lost or wrong key and `checked N keys, L lost`, and with --events one line per
lost, changed or unexplained event and `checked N events, L lost, D duplicated`; exit status 1 when
anything is lost, duplicated or the queue does not open.
"""
import collections
import json
import os
import sqlite3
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


def event_runs(journal_lines):
    """Per run of the game (the journal reopened), the events handed over (a Counter of
    (name, params)) and those acknowledged ({id: (name, params)})."""
    runs = []
    for line in journal_lines:
        words = line.split(" ", 3)
        if words == ["open"]:
            runs.append((collections.Counter(), {}))
        elif not runs:
            continue
        elif len(words) == 3 and words[0] == "record":
            runs[-1][0][(words[1], words[2])] += 1
        elif len(words) == 4 and words[0] == "stored" and words[1].isdigit():
            runs[-1][1][int(words[1])] = (words[2], words[3])
        # anything else is a torn last line of a killed run: ignored
    return runs


def queue_rows(path):
    """{id: (name, params)} of the queue's file, opened as the game opens it; raises on a damaged file."""
    if not os.path.exists(path):
        return {}
    db = sqlite3.connect(path)
    try:
        if db.execute("PRAGMA integrity_check").fetchone()[0] != "ok":
            raise sqlite3.DatabaseError("integrity check failed")
        if not db.execute("SELECT 1 FROM sqlite_master WHERE name = 'events'").fetchone():
            return {}
        return {i: (n, p) for i, n, p in db.execute("SELECT id, name, params FROM events")}
    finally:
        db.close()


def check_events(journal_path, queue_path):
    """Returns (checked, lost, duplicated, opened)."""
    with open(journal_path) as f:
        runs = event_runs(f.read().splitlines())
    try:
        rows = queue_rows(queue_path)
    except sqlite3.Error as e:
        print("unreadable: the event queue %s does not open: %s" % (queue_path, e))
        return 0, 0, 0, False
    lost = duplicated = 0
    acked = {}
    for _, stored in runs:
        for row_id, event in stored.items():
            # Rows are never numbered twice: a number acknowledged again was not stored the first time
            # (worded as when it was found missing before its row was reused, so it is counted once).
            if row_id in acked:
                lost += 1
                print("lost event: %d %s %s is not in the queue" % ((row_id,) + acked[row_id]))
            acked[row_id] = event
    for row_id, event in sorted(acked.items()):
        if row_id not in rows:
            lost += 1
            print("lost event: %d %s %s is not in the queue" % (row_id, event[0], event[1]))
        elif rows[row_id] != event:
            lost += 1
            print("lost event: %d is %s %s, the journal says %s %s" % ((row_id,) + rows[row_id] + event))
    # A row nobody acknowledged landed as its run was killed: an event of that run handed over and
    # not acknowledged, with a row between the acknowledged ones of the runs before and after it.
    unacked = [recorded - collections.Counter(stored.values()) for recorded, stored in runs]
    for row_id in sorted(set(rows) - set(acked)):
        event = rows[row_id]
        for r, pool in enumerate(unacked):
            earlier = [i for _, stored in runs[:r] for i in stored]
            later = [i for _, stored in runs[r + 1:] for i in stored]
            if pool[event] > 0 and (not earlier or max(earlier) < row_id) and (not later or row_id < min(later)):
                pool[event] -= 1
                break
        else:
            duplicated += 1
            print("duplicated event: %d %s %s is in the queue once more than the game handed it over"
                  % ((row_id,) + event))
    return len(acked), lost, duplicated, True


def main():
    if len(sys.argv) not in (3, 6) or (len(sys.argv) == 6 and sys.argv[3] != "--events"):
        print(__doc__.strip().splitlines()[3], file=sys.stderr)
        return 2
    failed = False
    if len(sys.argv) == 6:
        checked, lost, duplicated, opened = check_events(sys.argv[4], sys.argv[5])
        print("checked %d events, %d lost, %d duplicated" % (checked, lost, duplicated))
        failed = lost > 0 or duplicated > 0 or not opened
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
    return 1 if lost or failed else 0


if __name__ == "__main__":
    sys.exit(main())

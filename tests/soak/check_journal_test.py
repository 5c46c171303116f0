#!/usr/bin/env python3
"""The crash test's checker of the analytics queue: it must call a queue good only when every event
acknowledged as stored is there as it was stored and no row is more than the game handed over."""
import os
import sqlite3
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "soak", "check_journal.py")


def check(journal_lines, rows, queue_bytes=None):
    """Runs the checker on an event journal and a queue holding `rows` [(id, name, params)];
    returns (exit status, output)."""
    with tempfile.TemporaryDirectory() as d:
        prefs_journal, dump = os.path.join(d, "journal"), os.path.join(d, "dump.json")
        events, queue = os.path.join(d, "events"), os.path.join(d, "analytics.sqlite")
        open(prefs_journal, "w").close()
        with open(dump, "w") as f:
            f.write('{"prefs":{}}\n')
        with open(events, "w") as f:
            f.write("".join(line + "\n" for line in journal_lines))
        if queue_bytes is not None:
            with open(queue, "wb") as f:
                f.write(queue_bytes)
        elif rows is not None:
            db = sqlite3.connect(queue)
            db.execute("CREATE TABLE events (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL,"
                       " params TEXT NOT NULL, at INTEGER NOT NULL)")
            db.executemany("INSERT INTO events (id, name, params, at) VALUES (?, ?, ?, 0)", rows)
            db.commit()
            db.close()
        r = subprocess.run([sys.executable, CHECKER, prefs_journal, dump, "--events", events, queue],
                           capture_output=True, text=True)
        return r.returncode, r.stdout


LOGIN = ("login", "{}")
FINISH = ("level_finish_0", '{"time":"3.5"}')


class EventChecks(unittest.TestCase):
    def test_cases(self):
        cases = [
            # (what, journal, queue rows, expected failure lines or None when the queue is good)
            ("every acknowledged event there",
             ["open", "record login {}", "stored 1 login {}", 'record level_finish_0 {"time":"3.5"}',
              'stored 2 level_finish_0 {"time":"3.5"}'],
             [(1,) + LOGIN, (2,) + FINISH], None),
            ("no queue file yet and nothing acknowledged", ["open", "record login {}"], None, None),
            ("a torn last line is ignored", ["open", "record login {}", "stored 1 log"], [], None),
            ("the commit returned as the game was killed: an unacknowledged event may be there",
             ["open", "record login {}", "stored 1 login {}", "record login {}"],
             [(1,) + LOGIN, (2,) + LOGIN], None),
            ("an earlier run's unacknowledged event that landed, before the later run's rows",
             ["open", "record login {}", "open", "record login {}", "stored 2 login {}"],
             [(1,) + LOGIN, (2,) + LOGIN], None),
            ("an acknowledged event missing",
             ["open", "record login {}", "stored 1 login {}", "record login {}", "stored 2 login {}"],
             [(1,) + LOGIN], ["lost event: 2 login"]),
            ("an acknowledged event changed",
             ["open", 'record level_finish_0 {"time":"3.5"}', 'stored 1 level_finish_0 {"time":"3.5"}'],
             [(1, "level_finish_0", '{"time":"4"}')], ["lost event: 1 is level_finish_0"]),
            ("a row acknowledged twice: the first was never stored",
             ["open", "record login {}", "stored 1 login {}", "open", "record login {}", "stored 1 login {}"],
             [(1,) + LOGIN], ["lost event: 1 login {} is not in the queue"]),
            ("an event stored twice",
             ["open", "record login {}", "stored 1 login {}"],
             [(1,) + LOGIN, (2,) + LOGIN], ["duplicated event: 2 login"]),
            ("an event of an earlier run cannot explain a row after a later run's",
             ["open", "record login {}", "open", "record login {}", "stored 1 login {}"],
             [(1,) + LOGIN, (2,) + LOGIN], ["duplicated event: 2 login"]),
            ("a damaged queue", ["open"], None, ["unreadable: the event queue"]),
        ]
        for what, journal, rows, failures in cases:
            with self.subTest(what):
                damaged = b"Q" * 8192 if what == "a damaged queue" else None
                status, out = check(journal, rows, damaged)
                if failures is None:
                    self.assertEqual(status, 0, out)
                else:
                    self.assertEqual(status, 1, out)
                    for line in failures:
                        self.assertIn(line, out)


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""A throwaway ClickHouse server on loopback for the analytics tests and `./x analytics`.

  local_clickhouse.py start DIR     config and data in DIR, free ports, a random password for the
                                    user "game"; waits until it answers and prints its http address
  local_clickhouse.py stop DIR      stops the server started in DIR
  local_clickhouse.py schema DIR SQL_FILE   runs the file's statements
  local_clickhouse.py query DIR SQL         prints the answer (TabSeparated unless the SQL says)

The password is kept in DIR/password (mode 0600) and the server's config holds only its SHA-256; it is
sent in a basic-authentication header, never in an address or on a command line.
"""
import base64
import hashlib
import os
import secrets
import signal
import socket
import subprocess
import sys
import time
import urllib.error
import urllib.request

SERVER = "/usr/sbin/clickhouse-server"

CONFIG = """<?xml version="1.0"?>
<yandex>
  <logger><level>warning</level><log>{dir}/log/server.log</log><errorlog>{dir}/log/error.log</errorlog></logger>
  <listen_host>127.0.0.1</listen_host>
  <http_port>{http}</http_port>
  <tcp_port>{tcp}</tcp_port>
  <path>{dir}/data/</path>
  <tmp_path>{dir}/tmp/</tmp_path>
  <user_files_path>{dir}/user_files/</user_files_path>
  <format_schema_path>{dir}/format_schemas/</format_schema_path>
  <mark_cache_size>67108864</mark_cache_size>
  <users_config>{dir}/users.xml</users_config>
  <default_profile>default</default_profile>
  <default_database>default</default_database>
  <mlock_executable>false</mlock_executable>
</yandex>
"""

USERS = """<?xml version="1.0"?>
<yandex>
  <profiles><default></default></profiles>
  <users>
    <game>
      <password_sha256_hex>{sha}</password_sha256_hex>
      <networks><ip>127.0.0.1</ip></networks>
      <profile>default</profile>
      <quota>default</quota>
    </game>
  </users>
  <quotas><default></default></quotas>
</yandex>
"""


def free_ports(count):
    # All held open together, so the server's ports differ from each other.
    sockets = [socket.socket() for _ in range(count)]
    try:
        for s in sockets:
            s.bind(("127.0.0.1", 0))
        return [s.getsockname()[1] for s in sockets]
    finally:
        for s in sockets:
            s.close()


def tail(path, lines=8):
    try:
        with open(path, errors="replace") as f:
            return "".join(f.readlines()[-lines:])
    except OSError:
        return ""


def read(folder, name):
    with open(os.path.join(folder, name)) as f:
        return f.read().strip()


def request(folder, sql):
    url = read(folder, "url") + "/"
    token = base64.b64encode(("game:" + read(folder, "password")).encode()).decode()
    req = urllib.request.Request(url, data=sql.encode(), headers={"Authorization": "Basic " + token})
    try:
        with urllib.request.urlopen(req, timeout=60) as answer:
            return answer.read().decode()
    except urllib.error.HTTPError as e:
        sys.exit("clickhouse: %s" % e.read().decode().strip().splitlines()[0])


def start(folder):
    if not os.path.exists(SERVER):
        sys.exit("local_clickhouse: %s is missing (Debian package clickhouse-server)" % SERVER)
    folder = os.path.abspath(folder)
    for sub in ("log", "data", "tmp", "user_files", "format_schemas"):
        os.makedirs(os.path.join(folder, sub), exist_ok=True)
    password = secrets.token_urlsafe(18)
    with open(os.path.join(folder, "users.xml"), "w") as f:
        f.write(USERS.format(sha=hashlib.sha256(password.encode()).hexdigest()))
    fd = os.open(os.path.join(folder, "password"), os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    os.write(fd, password.encode())
    os.close(fd)
    # A port found free can be taken by another program before the server binds it (tests start
    # several servers side by side), so a server that ends at start is tried again on new ports.
    attempts = 3
    for attempt in range(1, attempts + 1):
        url = launch(folder)
        if url:
            return url
        why = tail(os.path.join(folder, "log", "error.log")) or tail(os.path.join(folder, "server.out"))
        print("local_clickhouse: the server ended at start (attempt %d of %d):\n%s" % (attempt, attempts, why),
              file=sys.stderr)
    sys.exit("local_clickhouse: the server ended at start %d times (see %s/server.out and log/)" % (attempts, folder))


def launch(folder):
    """Starts the server on new free ports; its address once it answers, None when it ended."""
    http, tcp = free_ports(2)
    for old_log in ("server.log", "error.log"):  # so a failed attempt's lines are its own
        open(os.path.join(folder, "log", old_log), "w").close()
    with open(os.path.join(folder, "config.xml"), "w") as f:
        f.write(CONFIG.format(dir=folder, http=http, tcp=tcp))
    url = "http://127.0.0.1:%d" % http
    with open(os.path.join(folder, "url"), "w") as f:
        f.write(url)
    with open(os.path.join(folder, "server.out"), "w") as out:
        server = subprocess.Popen([SERVER, "--config-file=" + os.path.join(folder, "config.xml")],
                                  stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                  cwd=folder, start_new_session=True)
    with open(os.path.join(folder, "pid"), "w") as f:
        f.write(str(server.pid))
    deadline = time.time() + 60
    while time.time() < deadline:
        if server.poll() is not None:
            os.remove(os.path.join(folder, "pid"))
            return None
        try:
            with urllib.request.urlopen(url + "/ping", timeout=1) as answer:
                if answer.read().startswith(b"Ok"):
                    return url
        except OSError:
            time.sleep(0.1)
    stop(folder)
    sys.exit("local_clickhouse: the server did not answer within 60 s")


def stop(folder):
    try:
        pid = int(read(folder, "pid"))
    except (OSError, ValueError):
        return
    try:
        os.kill(pid, signal.SIGTERM)
        for _ in range(200):
            os.kill(pid, 0)
            time.sleep(0.05)
            try:  # reap it when it is our child (started by this process)
                os.waitpid(pid, os.WNOHANG)
            except ChildProcessError:
                pass
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    os.remove(os.path.join(folder, "pid"))


def apply_schema(folder, path):
    with open(path) as f:
        for statement in statements(f.read()):
            request(folder, statement)


def statements(text):
    lines = [line.split("--", 1)[0] for line in text.splitlines()]
    return [s.strip() for s in "\n".join(lines).split(";") if s.strip()]


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("start", "stop", "schema", "query"):
        sys.exit(__doc__)
    command, folder = sys.argv[1], sys.argv[2]
    if command == "start":
        print(start(folder))
    elif command == "stop":
        stop(folder)
    elif command == "schema":
        apply_schema(folder, sys.argv[3])
    else:
        sys.stdout.write(request(folder, sys.argv[3]))


if __name__ == "__main__":
    main()

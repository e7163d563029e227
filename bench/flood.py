#!/usr/bin/env python3
"""ZILCHO at its menu under a caller who sends faster than any typist.

    python3 bench/flood.py [--build build] [--megabytes 200] [--cases pty-random,...]

For each case the door is taken to its menu, its memory at rest is read, and
then the flood is sent as fast as the line takes it while the door's answer
is read and thrown away. Printed per case: VmRSS at rest, its highest value
during the flood and its value 1 s and 5 s after, sampled every 0.1 s; the
bytes sent and how long that took; how long the door went on writing after
the flood (its backlog); and the time from a carriage return sent once the
door is quiet to the first byte of its answer (a door still working through
what it took in silently answers late or not at all).

  pty-random    random bytes (with no carriage return, so that the menu
                keeps its line) on a pty
  pty-utf8      bytes that are no UTF-8 at all, GATKIT_CHARSET=UTF-8, on a pty
  socket-ones   "1" over and over on a TCP socket (telnet)
  socket-nop    telnet NOP commands (no key at all) on a TCP socket
"""
import argparse
import os
import shutil
import random
import socket
import subprocess
import sys
import tempfile
import threading
import time

DOOR_SYS = ["COM1:", "38400", "8", "1", "38400", "Y", "N", "Y", "Y", "JOHN DOE", "TOWN", "", "", "",
            "100", "1", "12-01-26", "3600", "60", "GR"]
CHUNK = 64 * 1024


def flood_chunk(case):
    if case == "pty-random":
        rng = random.Random(37)
        return bytes(b if b != 13 else 32 for b in rng.randbytes(CHUNK))
    if case == "pty-utf8":
        return bytes(0x80 + i % 64 for i in range(CHUNK))  # lone continuation bytes
    if case == "socket-ones":
        return b"1" * CHUNK
    return b"\xff\xf1" * (CHUNK // 2)


class Door:
    """ZILCHO started as a BBS starts it, its caller on a pty or a socket."""

    def __init__(self, build, case):
        self.dir = tempfile.mkdtemp(prefix="gatkit-flood-")
        os.mkdir(os.path.join(self.dir, "LIB"))
        os.symlink(os.path.join(build, "kit", "libgatkit37.so"), os.path.join(self.dir, "LIB", "libgatkit37.so"))
        self.write("DOOR.SYS", "".join(line + "\n" for line in DOOR_SYS))
        self.write("ZILCHO.CFG", "DOOR.SYS\r\nBench Board\r\nSam\r\nSysop\r\n")
        self.write("LIB/GATKIT37.CFG", "PCBoard\r\nBench Board\r\nSam\r\nSysop\r\nY\r\nN\r\nN\r\n")
        subprocess.run([os.path.join(build, "tools", "gatkit-score"), "create", os.path.join(self.dir, "ZILCHO.LDR")],
                       check=True, stdout=subprocess.DEVNULL)
        env = {"LIB": os.path.join(self.dir, "LIB"), "NODE": "1", "PATH": "/usr/bin:/bin", "GATKIT_CONSOLE": "none",
               "GATKIT_CONSOLE_DIR": self.dir}
        pass_fds = ()
        if case.startswith("socket"):
            server = socket.socket()
            server.bind(("127.0.0.1", 0))
            server.listen(1)
            self.caller = socket.create_connection(server.getsockname())
            door_end, _ = server.accept()
            server.close()
            env["GATKIT_COM1"] = f"fd:{door_end.fileno()}"
            pass_fds = (door_end.fileno(),)
            self.fd = self.caller.fileno()
        else:
            self.fd, slave = os.openpty()
            env["GATKIT_COM1"] = os.ttyname(slave)
            self.slave = slave
        if case == "pty-utf8":
            env["GATKIT_CHARSET"] = "UTF-8"
        self.proc = subprocess.Popen([os.path.join(build, "game", "zilcho"), "ZILCHO.CFG"], cwd=self.dir, env=env,
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL, pass_fds=pass_fds)
        if pass_fds:
            door_end.close()
        self.got = bytearray()
        self.last_byte = time.monotonic()
        self.reading = True
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def write(self, name, text):
        with open(os.path.join(self.dir, name), "w", newline="") as f:
            f.write(text)

    def read(self):
        while self.reading:
            try:
                data = os.read(self.fd, 65536)
            except OSError:
                return
            if not data:
                return
            self.last_byte = time.monotonic()
            self.got += data
            del self.got[:-4096]

    def wait_for(self, text, seconds=10):
        deadline = time.monotonic() + seconds
        while text not in self.got:
            if time.monotonic() > deadline:
                sys.exit(f"the door did not show {text!r}: {bytes(self.got[-300:])!r}")
            time.sleep(0.01)
        self.got.clear()

    def send(self, data):
        os.write(self.fd, data)

    def rss_kb(self):
        try:
            with open(f"/proc/{self.proc.pid}/status") as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        return int(line.split()[1])
        except FileNotFoundError:
            pass
        return 0

    def close(self):
        self.proc.kill()
        self.proc.wait()
        self.reading = False
        os.close(self.fd) if not hasattr(self, "caller") else self.caller.close()
        if hasattr(self, "slave"):
            os.close(self.slave)
        shutil.rmtree(self.dir, ignore_errors=True)


def run_case(build, case, megabytes, longest, backlog_limit):
    door = Door(build, case)
    try:
        door.wait_for(b"to continue")
        door.send(b"\r")
        door.wait_for(b"any key")
        door.send(b" ")
        door.wait_for(b"What is your choice")
        time.sleep(1)
        rest = door.rss_kb()
        chunk = flood_chunk(case)
        total = megabytes * 1024 * 1024
        state = {"sent": 0}

        def flood():
            deadline = time.monotonic() + longest
            while state["sent"] < total and time.monotonic() < deadline:
                try:
                    state["sent"] += os.write(door.fd, chunk)
                except OSError:
                    return

        writer = threading.Thread(target=flood, daemon=True)
        started = time.monotonic()
        writer.start()
        highest = rest
        while writer.is_alive():
            highest = max(highest, door.rss_kb())
            time.sleep(0.1)
        ended = time.monotonic()
        samples = {}
        while time.monotonic() - ended < 5:
            rss = door.rss_kb()
            highest = max(highest, rss)
            for mark in (1, 5):
                if mark not in samples and time.monotonic() - ended >= mark:
                    samples[mark] = rss
            time.sleep(0.1)
        samples.setdefault(5, door.rss_kb())
        while time.monotonic() - door.last_byte < 0.5 and time.monotonic() - ended < backlog_limit:
            time.sleep(0.05)
        backlog = max(0.0, door.last_byte - ended)
        quiet = time.monotonic() - door.last_byte >= 0.5
        answer = None
        if quiet and door.proc.poll() is None:
            door.got.clear()
            asked = time.monotonic()
            door.send(b"\r")
            while not door.got and time.monotonic() - asked < backlog_limit:
                time.sleep(0.0005)
            if door.got:
                answer = door.last_byte - asked
        return {"rest": rest, "highest": highest, "after 1 s": samples[1], "after 5 s": samples[5],
                "sent": state["sent"], "seconds": ended - started, "backlog": backlog, "quiet": quiet,
                "answer": answer, "alive": door.proc.poll() is None}
    finally:
        door.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--megabytes", type=int, default=200)
    parser.add_argument("--nop-megabytes", type=int, default=100)
    parser.add_argument("--longest", type=float, default=90, help="seconds a flood may last at most")
    parser.add_argument("--backlog-limit", type=float, default=30, help="seconds to wait for the door to go quiet, and then for its answer")
    parser.add_argument("--cases", default="pty-random,pty-utf8,socket-ones,socket-nop")
    opts = parser.parse_args()
    build = os.path.abspath(opts.build)
    print(f"load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores; VmRSS in MB")
    print(f"{'case':<12} {'rest':>6} {'highest':>8} {'+1 s':>6} {'+5 s':>6} {'MB sent':>8} {'in s':>6} "
          f"{'backlog s':>10} {'answer ms':>10}")
    for case in opts.cases.split(","):
        megabytes = opts.nop_megabytes if case == "socket-nop" else opts.megabytes
        r = run_case(build, case, megabytes, opts.longest, opts.backlog_limit)
        mb = lambda kb: f"{kb / 1024:.1f}"
        backlog = f"{r['backlog']:.2f}" if r["quiet"] else f">{opts.backlog_limit:.0f}"
        answer = f"{r['answer'] * 1000:.1f}" if r["answer"] is not None else ("none" if r["alive"] else "ended")
        print(f"{case:<12} {mb(r['rest']):>6} {mb(r['highest']):>8} {mb(r['after 1 s']):>6} {mb(r['after 5 s']):>6} "
              f"{r['sent'] / 1e6:>8.1f} {r['seconds']:>6.1f} {backlog:>10} {answer:>10}", flush=True)
    print(f"load average {os.getloadavg()[0]:.1f} at the end")


if __name__ == "__main__":
    main()

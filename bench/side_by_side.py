#!/usr/bin/env python3
"""The kit's doors next to a floor program in C, on ptys, in one interleaved run.

    python3 bench/side_by_side.py [--build build] [--reps 7] [--lines 100000]
                                  [--idle-doors 200] [--keys 200]

Each repetition runs every program once per measure, in turn, so that the
machine's moods fall on all of them alike. Printed per measure: the median,
the spread (lowest to highest) and the ratio the table asks for.

  output       N coloured lines of about 60 characters to the caller's pty,
               timed from start to the last line; divided by `cat` of the
               very bytes the program sent, to the same kind of pty.
               The kit's door runs with no SysOp terminal and with one (a
               second pty, drained as a terminal would be).
  start-up     from the start of the program to the first byte the caller
               sees, less the floor's.
  echo         a key sent at the prompt until its echo comes back, median of
               --keys keys, divided by the floor's.
  idle         wake-ups per second and processor time of a door waiting at
               its prompt (from /proc), over --idle-seconds.
  memory       --idle-doors doors at their prompts at once: the sum of their
               proportional set sizes (PSS) and of their private dirty pages.
  languages    start-up to the first byte of the example door in C++, in C
               and in Python (the interpreter's own start included).
"""
import argparse
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import termios
import threading
import time
import tty

DOOR_SYS = ["COM1:", "38400", "8", "1", "38400", "Y", "N", "Y", "Y", "JOHN DOE", "TOWN", "", "", "",
            "100", "1", "12-01-26", "3600", "60", "GR"]


def make_pty():
    master, slave = os.openpty()
    return master, slave, os.ttyname(slave)


def raw(fd):
    tty.setraw(fd, termios.TCSANOW)


class Drain(threading.Thread):
    """Reads a pty's master end as a terminal would, and throws it away."""

    def __init__(self, fd):
        super().__init__(daemon=True)
        self.fd = fd
        self.stop = False
        self.start()

    def run(self):
        while not self.stop:
            ready, _, _ = select.select([self.fd], [], [], 0.05)
            if ready:
                try:
                    os.read(self.fd, 65536)
                except OSError:
                    return


class Setup:
    def __init__(self, build):
        self.build = os.path.abspath(build)
        self.root = tempfile.mkdtemp(prefix="gatkit-bench-")
        self.lib = os.path.join(self.root, "LIB")
        os.mkdir(self.lib)
        os.symlink(os.path.join(self.build, "kit", "libgatkit37.so"), os.path.join(self.lib, "libgatkit37.so"))
        self.write("DOOR.SYS", "".join(line + "\r\n" for line in DOOR_SYS))
        self.write("DOOR.CFG", "DOOR.SYS\r\nBench Board\r\nSam\r\nSysop\r\n")
        self.write("LIB/GATKIT37.CFG", "PCBoard\r\nBench Board\r\nSam\r\nSysop\r\nN\r\nN\r\nN\r\n")
        self.floor = os.path.join(self.build, "bench", "floordoor")
        self.lines = os.path.join(self.build, "bench", "linesdoor")
        self.example = os.path.join(self.build, "examples", "exampledoor")
        for program in (self.floor, self.lines, self.example):
            if not os.access(program, os.X_OK):
                sys.exit(f"{program} is missing: build the tree first (cmake --build {build})")

    def write(self, name, text):
        with open(os.path.join(self.root, name), "w", newline="") as f:
            f.write(text)

    def node(self, n):
        """A directory of its own for node n (drop file, configuration, logs)."""
        path = os.path.join(self.root, f"node{n}")
        if not os.path.isdir(path):
            os.mkdir(path)
            for name in ("DOOR.SYS", "DOOR.CFG"):
                shutil.copy(os.path.join(self.root, name), path)
        return path

    def start(self, kind, caller_slave, caller_path, console=None, lines=0, node=0):
        """Starts one program with its caller on the pty given."""
        if kind == "floor":
            args = [self.floor, "lines", str(lines)] if lines else [self.floor, "prompt"]
            return subprocess.Popen(args, stdin=caller_slave, stdout=caller_slave, stderr=subprocess.DEVNULL,
                                    cwd=self.root)
        env = {"LIB": self.lib, "PATH": "/usr/bin:/bin", "GATKIT_COM1": caller_path,
               "GATKIT_CONSOLE": console or "none"}
        args = [self.lines, "DOOR.CFG", f"/{lines}"] if kind == "lines" else [self.example, "DOOR.CFG"]
        return subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, env=env, cwd=self.node(node))


def read_until(fd, want, timeout, keep):
    """Reads from fd until `want` is in what arrived; the bytes are returned."""
    got = bytearray()
    deadline = time.monotonic() + timeout
    while want not in got:
        if not keep:
            del got[:-len(want)]
        left = deadline - time.monotonic()
        if left <= 0:
            raise TimeoutError(f"waited for {want!r}, got {bytes(got[-200:])!r}")
        ready, _, _ = select.select([fd], [], [], left)
        if ready:
            got += os.read(fd, 65536)
    return bytes(got)


def last_line(lines):
    """The text of the listing's last line, the same from every program."""
    return f"{lines - 1:06d} The quick brown fox jumps over the lazy dog {(lines - 1) * 7:07d}".encode()


def run_listing(setup, kind, lines, sysop, capture=None):
    """Seconds from the start of the program until the listing's last line is read.

    The program is stopped there: what a door does after its output (the kit's
    closing screen pauses on purpose) is not the output's cost."""
    master, slave, path = make_pty()
    raw(slave)
    console = drain = None
    if sysop:
        cmaster, cslave, console = make_pty()
        drain = Drain(cmaster)
    started = time.monotonic()
    proc = setup.start(kind, slave, path, console=console, lines=lines)
    got = read_until(master, last_line(lines), 120, capture is not None)
    elapsed = time.monotonic() - started
    if capture is not None:
        capture += got[:got.index(last_line(lines)) + len(last_line(lines))]
    proc.kill()
    proc.wait()
    os.close(master)
    os.close(slave)
    if drain:
        drain.stop = True
        drain.join()
        os.close(cmaster)
        os.close(cslave)
    return elapsed


def cat_time(path):
    master, slave, _ = make_pty()
    raw(slave)
    started = time.monotonic()
    proc = subprocess.Popen(["cat", path], stdout=slave)
    os.close(slave)
    while True:
        ready, _, _ = select.select([master], [], [], 1)
        try:
            if ready and os.read(master, 65536):
                continue
        except OSError:
            pass
        if proc.poll() is not None:
            break
    elapsed = time.monotonic() - started
    os.close(master)
    return elapsed


class Waiting:
    """A program at its word prompt, with its caller on a pty."""

    PROMPT = b"Type a word"

    def __init__(self, setup, kind, node=0):
        self.master, self.slave, path = make_pty()
        self.kind = kind
        self.started = time.monotonic()
        self.proc = setup.start(kind, self.slave, path, node=node)
        self.first_byte = None
        self.wait_for_prompt()

    def wait_for_prompt(self):
        ready, _, _ = select.select([self.master], [], [], 30)
        if not ready:
            raise TimeoutError(f"{self.kind}: nothing from the door")
        self.first_byte = time.monotonic() - self.started
        if self.kind == "example":
            read_until(self.master, b"to continue", 10, False)
            os.write(self.master, b"x")
        read_until(self.master, self.PROMPT, 10, False)
        time.sleep(0.05)
        while select.select([self.master], [], [], 0)[0]:
            os.read(self.master, 65536)

    def echo_time(self):
        sent = time.monotonic()
        os.write(self.master, b"a")
        read_until(self.master, b"a", 5, False)
        return time.monotonic() - sent

    def proc_counters(self):
        switches = 0
        with open(f"/proc/{self.proc.pid}/status") as f:
            for line in f:
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    switches += int(line.split()[1])
        with open(f"/proc/{self.proc.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        ticks = int(fields[11]) + int(fields[12])
        return switches, ticks / os.sysconf("SC_CLK_TCK")

    def memory_kb(self):
        pss = dirty = 0
        with open(f"/proc/{self.proc.pid}/smaps_rollup") as f:
            for line in f:
                if line.startswith("Pss:"):
                    pss = int(line.split()[1])
                elif line.startswith("Private_Dirty:"):
                    dirty = int(line.split()[1])
        return pss, dirty

    def close(self):
        self.proc.kill()
        self.proc.wait()
        os.close(self.master)
        os.close(self.slave)


def first_byte_seconds(setup, command):
    """Seconds from the start of a door to the first byte its caller sees."""
    master, slave, path = make_pty()
    env = {"LIB": setup.lib, "PATH": "/usr/bin:/bin", "GATKIT_COM1": path, "GATKIT_CONSOLE": "none",
           "PYTHONPATH": os.path.join(setup.build, "python")}
    started = time.monotonic()
    proc = subprocess.Popen(command + ["DOOR.CFG"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, env=env, cwd=setup.node(0))
    ready, _, _ = select.select([master], [], [], 30)
    elapsed = time.monotonic() - started
    proc.kill()
    proc.wait()
    os.close(master)
    os.close(slave)
    if not ready:
        raise TimeoutError(f"{command[-1]}: nothing from the door")
    return elapsed


def startup_by_language(setup, reps):
    """The example door's start-up to its first byte in each language, interleaved."""
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    doors = {"C++": [setup.example], "C": [os.path.join(setup.build, "examples", "hellodoor")],
             # The system's interpreter, as a BBS's PATH would find it.
             "Python": [shutil.which("python3", path="/usr/bin:/bin") or sys.executable,
                        os.path.join(source, "examples", "python", "hello_door.py")]}
    times = {name: [] for name in doors}
    for _ in range(reps):
        for name, command in doors.items():
            times[name].append(first_byte_seconds(setup, command))
    print("\nexample door, start-up to first byte, ms: " +
          ", ".join(f"{name} {spread(values, 1000)}" for name, values in times.items()), flush=True)


def spread(values, scale=1.0, digits=2):
    values = sorted(v * scale for v in values)
    return f"{statistics.median(values):.{digits}f} [{values[0]:.{digits}f}-{values[-1]:.{digits}f}]"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--reps", type=int, default=7)
    parser.add_argument("--lines", type=int, default=100000)
    parser.add_argument("--keys", type=int, default=200)
    parser.add_argument("--idle-seconds", type=float, default=3.0)
    parser.add_argument("--idle-doors", type=int, default=200)
    opts = parser.parse_args()
    setup = Setup(opts.build)

    # The bytes each program sends, for `cat` to send the same.
    sent = {}
    for kind in ("floor", "lines"):
        capture = bytearray()
        run_listing(setup, kind, opts.lines, False, capture)
        sent[kind] = os.path.join(setup.root, f"{kind}.out")
        with open(sent[kind], "wb") as f:
            f.write(capture)

    output = {key: [] for key in ("floor", "lines", "lines+sysop", "cat floor", "cat lines")}
    startup = {"floor": [], "example": []}
    echo = {"floor": [], "example": []}
    idle = {"floor": [], "example": []}
    idle_cpu = {"floor": [], "example": []}
    for rep in range(opts.reps):
        print(f"repetition {rep + 1} of {opts.reps}", file=sys.stderr)
        output["cat floor"].append(cat_time(sent["floor"]))
        output["floor"].append(run_listing(setup, "floor", opts.lines, False))
        output["cat lines"].append(cat_time(sent["lines"]))
        output["lines"].append(run_listing(setup, "lines", opts.lines, False))
        output["lines+sysop"].append(run_listing(setup, "lines", opts.lines, True))
        for kind in ("floor", "example"):
            door = Waiting(setup, kind)
            startup[kind].append(door.first_byte)
            keys = [door.echo_time() for _ in range(opts.keys // opts.reps + 1)]
            echo[kind].append(statistics.median(keys))
            switches, cpu = door.proc_counters()
            time.sleep(opts.idle_seconds)
            switches2, cpu2 = door.proc_counters()
            idle[kind].append((switches2 - switches) / opts.idle_seconds)
            idle_cpu[kind].append((cpu2 - cpu) / opts.idle_seconds)
            door.close()

    print(f"\n{opts.lines} lines ({os.path.getsize(sent['lines'])} bytes from the kit's door, "
          f"{os.path.getsize(sent['floor'])} from the floor), {opts.reps} repetitions; median [lowest-highest]\n")
    ratio = lambda a, b: [x / y for x, y in zip(output[a], output[b])]
    rows = [
        ("output ÷ cat, no SysOp terminal", spread(ratio("floor", "cat floor")), spread(ratio("lines", "cat lines"))),
        ("output ÷ cat, SysOp terminal drawn", "-", spread(ratio("lines+sysop", "cat lines"))),
        ("output seconds, no SysOp terminal", spread(output["floor"], 1, 3), spread(output["lines"], 1, 3)),
        ("output seconds, SysOp terminal", "-", spread(output["lines+sysop"], 1, 3)),
        ("cat of the same bytes, seconds", spread(output["cat floor"], 1, 3), spread(output["cat lines"], 1, 3)),
        ("start-up to first byte, ms", spread(startup["floor"], 1000), spread(startup["example"], 1000)),
        ("start-up, ms above the floor", "0",
         spread([e - f for e, f in zip(startup["example"], startup["floor"])], 1000)),
        ("key to echo median, µs", spread(echo["floor"], 1e6, 0), spread(echo["example"], 1e6, 0)),
        ("key to echo ÷ floor", "1", spread([e / f for e, f in zip(echo["example"], echo["floor"])])),
        ("idle wake-ups per second", spread(idle["floor"], 1, 1), spread(idle["example"], 1, 1)),
        ("idle processor, % of a core", spread(idle_cpu["floor"], 100, 1), spread(idle_cpu["example"], 100, 1)),
    ]

    width = max(len(r[0]) for r in rows) + 4
    print(f"{'measure':<{width}}  {'floor (C)':<26}  GATKIT37 (linesdoor / exampledoor)")
    for name, floor, kit in rows:
        print(f"{name:<{width}}  {floor:<26}  {kit}", flush=True)
    startup_by_language(setup, opts.reps)

    if opts.idle_doors > 0:
        for kind in ("floor", "example"):
            doors = []
            try:
                for n in range(opts.idle_doors):
                    doors.append(Waiting(setup, kind, node=n))
                time.sleep(0.5)
                counters = [d.proc_counters() for d in doors]
                time.sleep(opts.idle_seconds)
                cpu = sum(d.proc_counters()[1] - c[1] for d, c in zip(doors, counters)) / opts.idle_seconds
                memory = [d.memory_kb() for d in doors]
            finally:
                for d in doors:
                    d.close()
            pss = sum(m[0] for m in memory) / 1024
            dirty = sum(m[1] for m in memory) / len(memory) / 1024
            print(f"{opts.idle_doors} idle doors, {kind}: PSS {pss:.1f} MB in all, {dirty:.2f} MB private dirty "
                  f"each, {cpu * 100:.1f}% of a core", flush=True)
    shutil.rmtree(setup.root, ignore_errors=True)


if __name__ == "__main__":
    main()

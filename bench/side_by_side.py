#!/usr/bin/env python3
"""The kit's doors next to a floor program in C and another door kit, on ptys, in one interleaved run.

    python3 bench/side_by_side.py [--build build] [--reps 5] [--lines 100000]
                                  [--idle-doors 200] [--keys 200] [--starts 10]
                                  [--other-kit PROGRAM]
                                  [--burst-nodes 200]

Each repetition runs every program once per measure, in turn, so that the
machine's moods fall on all of them alike. Printed per measure: the median,
the spread (lowest to highest) and the ratio the table asks for, with the
machine's load average (1 minute) at the start of each repetition.

  output       N coloured lines of about 60 characters to the caller's pty,
               timed from start to the last line; divided by the floor
               writing 64 KiB at a time (the floor with 4 KiB writes shown
               too). The kit's door runs with no SysOp terminal, with one (a
               second pty, drained as a terminal would be), and with none
               but a console attached on its socket (read as gatkit-console
               reads it): there its processor time a line ÷ none attached.
  start-up     from the start of the program to the first byte the caller
               sees, less the floor's: median of --starts starts of each, in
               turn.
  echo         a key sent at the prompt until its echo is read (a blocking
               read), divided by the floor's: median of --keys keys, sent to
               each program in turn, Enter after every 40.
  idle         wake-ups per second and processor time of a door waiting at
               its prompt (from /proc), over --idle-seconds, and its private
               dirty memory (smaps_rollup, after sync).
  memory       --idle-doors doors at their prompts at once, each its own
               node: the sum of their proportional set sizes (PSS).
  burst        --burst-nodes ZILCHO nodes at the title's prompt, Enter
               pressed on all within a few milliseconds (each then writes
               the ladder): seconds to the welcome, median and longest, and
               the doors that ended with error 70 instead.
  languages    start-up to the first byte of the example door in C++, in C
               and in Python (the interpreter's own start included).

The other kit is a door program given with --other-kit that takes the same
commands as the floor (`lines N`, `prompt`), its caller on its standard input
and output and DOOR.SYS in its directory: the OpenDoors 6.30 kit built from
its public source, for instance. Without it its column says why.
"""
import argparse
import glob
import os
import select
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import termios
import threading
import time
import tty

DOOR_SYS = ["COM1:", "38400", "8", "1", "38400", "Y", "N", "Y", "Y", "JOHN DOE", "TOWN", "", "", "",
            "100", "1", "12-01-26", "3600", "60", "GR", "24", "N", "1,2", "1", "12-31-99", "5", "Z", "0", "0",
            "0", "1000", "01-01-70", "C:\\BBS", "C:\\BBS\\GEN", "Sam Sysop", "", "", "Y", "N", "N", "7", "0",
            "12-01-26", "10:00", "09:00", "999", "0", "0", "0", "A comment", "0", "0"]
NODE_LINE = 3  # DOOR.SYS line 4: the node number
CALLER_LINE = 9  # line 10: the caller's name


def write_drop_file(directory, node):
    """The drop file of node `node`, whose caller is a player of its own."""
    lines = list(DOOR_SYS)
    lines[NODE_LINE] = str(node)
    lines[CALLER_LINE] = f"PLAYER {node}"
    with open(os.path.join(directory, "DOOR.SYS"), "w", newline="") as f:
        f.write("".join(line + "\r\n" for line in lines))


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
    def __init__(self, build, other_kit):
        self.build = os.path.abspath(build)
        self.root = tempfile.mkdtemp(prefix="gatkit-bench-")
        # The benchmark's own directory for the doors' console sockets.
        self.console_dir = os.path.join(self.root, "console")
        os.mkdir(self.console_dir, 0o700)
        self.lib = self.kit_directory("LIB", multi_node=False)
        self.write("DOOR.CFG", "DOOR.SYS\r\nBench Board\r\nSam\r\nSysop\r\n")
        self.floor = os.path.join(self.build, "bench", "floordoor")
        self.lines = os.path.join(self.build, "bench", "linesdoor")
        self.example = os.path.join(self.build, "examples", "exampledoor")
        self.zilcho = os.path.join(self.build, "game", "zilcho")
        self.score_tool = os.path.join(self.build, "tools", "gatkit-score")
        for program in (self.floor, self.lines, self.example, self.zilcho, self.score_tool):
            if not os.access(program, os.X_OK):
                sys.exit(f"{program} is missing: build the tree first (cmake --build {build})")
        self.other = None
        if not other_kit:
            self.other_missing = "not given (--other-kit)"
        elif not os.access(other_kit, os.X_OK):
            self.other_missing = f"{other_kit} is not there"
        else:
            self.other = os.path.abspath(other_kit)

    def kit_directory(self, name, multi_node):
        """The kit's directory (LIB): the library and its configuration."""
        path = os.path.join(self.root, name)
        os.mkdir(path)
        os.symlink(os.path.join(self.build, "kit", "libgatkit37.so"), os.path.join(path, "libgatkit37.so"))
        shared = "Y" if multi_node else "N"
        self.write(f"{name}/GATKIT37.CFG", f"PCBoard\r\nBench Board\r\nSam\r\nSysop\r\n{shared}\r\nN\r\nN\r\n")
        return path

    def write(self, name, text):
        with open(os.path.join(self.root, name), "w", newline="") as f:
            f.write(text)

    def node(self, n):
        """The directory of node n + 1 (drop file, configuration, logs)."""
        return os.path.join(self.root, f"node{n}")

    def ready_node(self, n):
        """Makes the directory of node n + 1 ready for a door: a whole drop
        file, which a door killed while it wrote its own back may have left
        empty."""
        path = self.node(n)
        if not os.path.isdir(path):
            os.mkdir(path)
            shutil.copy(os.path.join(self.root, "DOOR.CFG"), path)
        write_drop_file(path, n + 1)

    def kit_environment(self, lib, caller_path, console=None):
        return {"LIB": lib, "PATH": "/usr/bin:/bin", "GATKIT_COM1": caller_path,
                "GATKIT_CONSOLE": console or "none", "GATKIT_CONSOLE_DIR": self.console_dir}

    def start(self, kind, caller_slave, caller_path, console=None, lines=0, node=0, command=None):
        """Starts one program with its caller on the pty given; `command`, a
        door of the kit in place of the example door."""
        if kind in ("floor", "floor64k", "other"):
            program = self.other if kind == "other" else self.floor
            args = [program, "lines", str(lines)] if lines else [program, "prompt"]
            if kind == "floor64k":
                args.append(str(64 * 1024))
            return subprocess.Popen(args, stdin=caller_slave, stdout=caller_slave, stderr=subprocess.DEVNULL,
                                    cwd=self.node(node))
        args = [self.lines, "DOOR.CFG", f"/{lines}"] if kind == "lines" else (command or [self.example]) + ["DOOR.CFG"]
        env = self.kit_environment(self.lib, caller_path, console)
        env["PYTHONPATH"] = os.path.join(self.build, "python")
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


def cpu_seconds(pid):
    """Processor time the process has had so far (from its scheduler statistics)."""
    with open(f"/proc/{pid}/schedstat") as f:
        return int(f.read().split()[0]) / 1e9


def console_sockets(console_dir, node):
    return glob.glob(os.path.join(console_dir, f"node{node + 1}-*.sock"))


def attach_console(console_dir, node):
    """Attaches a console to the door of node + 1 as gatkit-console does: its
    socket, once offered, is connected and asked for the screen, and
    everything the door sends is read and thrown away. The sockets that
    doors killed before left behind are to be removed first."""
    deadline = time.monotonic() + 10
    while True:
        console = socket.socket(socket.AF_UNIX)
        try:
            console.connect(console_sockets(console_dir, node)[0])
            break
        except (IndexError, OSError):
            console.close()
            if time.monotonic() > deadline:
                raise TimeoutError("the door offered no console socket")
            time.sleep(0.0005)
    console.sendall(b"A")
    return console, Drain(console.fileno())


def run_listing(setup, kind, lines, sysop="none"):
    """Seconds from the start of the program until the listing's last line is
    read, and the program's processor time until then. `sysop` is "none", "pty"
    (a SysOp terminal) or "socket" (a console attached on the door's socket).

    The program is stopped there: what a door does after its output (the kit's
    closing screen pauses on purpose) is not the output's cost."""
    master, slave, path = make_pty()
    raw(slave)
    setup.ready_node(0)
    console = drain = attached = None
    if sysop == "pty":
        cmaster, cslave, console = make_pty()
        drain = Drain(cmaster)
    for stale in console_sockets(setup.console_dir, 0):
        os.remove(stale)
    started = time.monotonic()
    proc = setup.start(kind, slave, path, console=console, lines=lines)
    if sysop == "socket":
        attached, drain = attach_console(setup.console_dir, 0)
    read_until(master, last_line(lines), 120, False)
    elapsed = time.monotonic() - started
    cpu = cpu_seconds(proc.pid)
    proc.kill()
    proc.wait()
    os.close(master)
    os.close(slave)
    if drain:
        drain.stop = True
        drain.join()
    if attached:
        attached.close()
    if sysop == "pty":
        os.close(cmaster)
        os.close(cslave)
    return elapsed, cpu


class Waiting:
    """A program at its word prompt, with its caller on a pty."""

    PROMPT = b"Type a word"

    def __init__(self, setup, kind, node=0):
        self.master, self.slave, path = make_pty()
        self.kind = kind
        setup.ready_node(node)
        self.proc = setup.start(kind, self.slave, path, node=node)
        self.wait_for_prompt()

    def wait_for_prompt(self):
        if self.kind == "example":
            read_until(self.master, b"to continue", 10, False)
            os.write(self.master, b"x")
        read_until(self.master, self.PROMPT, 10, False)
        time.sleep(0.05)
        while select.select([self.master], [], [], 0)[0]:
            os.read(self.master, 65536)

    def echo_time(self):
        """Seconds from a key sent until its echo is read. The echo is waited
        for in a blocking read, which wakes the moment it comes, with no poll
        before it."""
        got = b""
        signal.setitimer(signal.ITIMER_REAL, 5)
        try:
            sent = time.perf_counter()
            os.write(self.master, b"a")
            while b"a" not in got:
                got += os.read(self.master, 4096)
            return time.perf_counter() - sent
        finally:
            signal.setitimer(signal.ITIMER_REAL, 0)

    def new_word(self):
        """Enter, and what the program answers read until it is quiet, so that
        the typed word stays short."""
        os.write(self.master, b"\r")
        while select.select([self.master], [], [], 0.03)[0]:
            os.read(self.master, 65536)

    def proc_counters(self):
        switches = 0
        with open(f"/proc/{self.proc.pid}/status") as f:
            for line in f:
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    switches += int(line.split()[1])
        return switches, cpu_seconds(self.proc.pid)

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


def timed_out(*_):
    raise TimeoutError("no echo in 5 seconds")


def echo_times(doors, keys, word=40, warm_up=10):
    """Key-to-echo times of programs at their prompts, a key to each in turn,
    after a few keys that are not counted; Enter after every `word` keys."""
    times = {door.kind: [] for door in doors}
    for n in range(warm_up + keys):
        for door in doors:
            if n % word == word - 1:
                door.new_word()
            echo = door.echo_time()
            if n >= warm_up:
                times[door.kind].append(echo)
    return times


def first_byte_seconds(setup, kind, node, command=None):
    """Seconds from the start of a program until the first byte its caller
    sees. The node has no console socket left from before, as after a door
    that ended."""
    master, slave, path = make_pty()
    setup.ready_node(node)
    for stale in console_sockets(setup.console_dir, node):
        os.remove(stale)
    started = time.monotonic()
    proc = setup.start(kind, slave, path, node=node, command=command)
    ready, _, _ = select.select([master], [], [], 30)
    elapsed = time.monotonic() - started
    proc.kill()
    proc.wait()
    os.close(master)
    os.close(slave)
    if not ready:
        raise TimeoutError(f"{kind}: nothing from the program")
    return elapsed


def idle_doors(setup, kind, count, seconds):
    """`count` doors of a kind at their prompts at once, each its own node: the
    sum of their PSS in MB and their processor time, % of a core."""
    doors = []
    try:
        for n in range(count):
            doors.append(Waiting(setup, kind, node=n))
        time.sleep(0.5)
        counters = [d.proc_counters() for d in doors]
        time.sleep(seconds)
        cpu = sum(d.proc_counters()[1] - c[1] for d, c in zip(doors, counters)) / seconds
        pss = sum(d.memory_kb()[0] for d in doors) / 1024
    finally:
        for d in doors:
            d.close()
    return pss, cpu * 100


class Burst:
    """ZILCHO nodes sharing one door directory and its ladder, each at the
    title's prompt; Enter is pressed on all of them at once."""

    def __init__(self, setup, nodes):
        self.setup = setup
        self.nodes = nodes
        self.dir = os.path.join(setup.root, "zilcho")
        os.mkdir(self.dir)
        self.lib = setup.kit_directory("LIBNODES", multi_node=True)
        with open(os.path.join(self.dir, "ZILCHO.CFG"), "w", newline="") as f:
            f.write("node%NODE%/DOOR.SYS\r\nBench Board\r\nSam\r\nSysop\r\n")
        for n in range(nodes):
            os.mkdir(os.path.join(self.dir, f"node{n + 1}"))

    def run(self, wait):
        """Seconds from Enter to the welcome of each node that got there, the
        count of nodes that ended with error 70 and of those still waiting
        after `wait` seconds. Every run starts from an empty ladder and whole
        drop files (the nodes of the last run were killed wherever they were)."""
        for n in range(self.nodes):
            write_drop_file(os.path.join(self.dir, f"node{n + 1}"), n + 1)
        ladder = os.path.join(self.dir, "ZILCHO.LDR")
        if os.path.exists(ladder):
            os.remove(ladder)
        subprocess.run([self.setup.score_tool, "create", ladder], check=True, stdout=subprocess.DEVNULL)
        doors = []
        try:
            for n in range(self.nodes):
                master, slave, path = make_pty()
                env = self.setup.kit_environment(self.lib, path)
                env["NODE"] = str(n + 1)
                proc = subprocess.Popen([self.setup.zilcho, "ZILCHO.CFG"], stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, cwd=self.dir)
                doors.append((master, slave, proc))
            for master, _, _ in doors:
                read_until(master, b"to continue", 30, False)
            time.sleep(0.2)
            for master, _, _ in doors:
                while select.select([master], [], [], 0)[0]:
                    os.read(master, 65536)
            pressed = {}
            for master, _, _ in doors:
                os.write(master, b"\r")
                pressed[master] = time.monotonic()
            welcome, refused = [], 0
            got = {master: bytearray() for master in pressed}
            deadline = time.monotonic() + wait
            while pressed and time.monotonic() < deadline:
                ready, _, _ = select.select(list(pressed), [], [], 0.1)
                for master in ready:
                    try:
                        got[master] += os.read(master, 65536)
                    except OSError:
                        got[master] += b"(ended)"
                    if b"any key" in got[master]:
                        welcome.append(time.monotonic() - pressed.pop(master))
                    elif b"Permission denied" in got[master] or b"(ended)" in got[master]:
                        refused += 1
                        pressed.pop(master)
            return welcome, refused, len(pressed)
        finally:
            for master, slave, proc in doors:
                proc.kill()
                proc.wait()
                os.close(master)
                os.close(slave)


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
            times[name].append(first_byte_seconds(setup, "example", 0, command))
    print("\nexample door, start-up to first byte, ms: " +
          ", ".join(f"{name} {spread(values, 1000)}" for name, values in times.items()), flush=True)


def spread(values, scale=1.0, digits=2):
    if not values:
        return "-"
    values = sorted(v * scale for v in values)
    return f"{statistics.median(values):.{digits}f} [{values[0]:.{digits}f}-{values[-1]:.{digits}f}]"


def ratios(tops, bottoms):
    return [top / bottom for top, bottom in zip(tops, bottoms)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--reps", type=int, default=5)
    parser.add_argument("--lines", type=int, default=100000)
    parser.add_argument("--keys", type=int, default=200, help="keys a repetition, to each program")
    parser.add_argument("--starts", type=int, default=10, help="starts a repetition, of each program")
    parser.add_argument("--idle-seconds", type=float, default=3.0)
    parser.add_argument("--idle-doors", type=int, default=200)
    parser.add_argument("--other-kit", default=os.environ.get("OTHER_KIT_DOOR", ""),
                        help="the other kit's door program (default $OTHER_KIT_DOOR)")
    parser.add_argument("--burst-nodes", type=int, default=200)
    parser.add_argument("--burst-wait", type=float, default=60.0, help="seconds the burst's nodes are given")
    opts = parser.parse_args()
    signal.signal(signal.SIGALRM, timed_out)
    setup = Setup(opts.build, opts.other_kit)
    waiting_kinds = ["floor", "example"] + (["other"] if setup.other else [])
    listings = ["floor64k", "floor", "lines", "lines+sysop", "lines+console"] + (["other"] if setup.other else [])

    load = []
    output = {key: [] for key in listings}
    output_cpu = {key: [] for key in listings}
    startup, echo, idle, idle_cpu, dirty = ({kind: [] for kind in waiting_kinds} for _ in range(5))
    many_pss, many_cpu = ({kind: [] for kind in waiting_kinds} for _ in range(2))
    burst = Burst(setup, opts.burst_nodes) if opts.burst_nodes > 0 else None
    burst_median, burst_longest, burst_refused, burst_waiting = [], [], [], []
    for rep in range(opts.reps):
        load.append(os.getloadavg()[0])
        print(f"repetition {rep + 1} of {opts.reps}, load {load[-1]:.1f}", file=sys.stderr)
        for key in listings:
            kind, _, sysop = key.partition("+")
            elapsed, cpu = run_listing(setup, kind, opts.lines, {"": "none", "sysop": "pty"}.get(sysop, "socket"))
            output[key].append(elapsed)
            output_cpu[key].append(cpu)
        starts = {kind: [] for kind in waiting_kinds}
        for _ in range(opts.starts):
            for node, kind in enumerate(waiting_kinds):
                starts[kind].append(first_byte_seconds(setup, kind, node))
        for kind in waiting_kinds:
            startup[kind].append(statistics.median(starts[kind]))
        doors = [Waiting(setup, kind, node=node) for node, kind in enumerate(waiting_kinds)]
        for kind, times in echo_times(doors, opts.keys).items():
            echo[kind].append(statistics.median(times))
        before = [door.proc_counters() for door in doors]
        time.sleep(opts.idle_seconds)
        after = [door.proc_counters() for door in doors]
        os.sync()
        for door, (switches, cpu), (switches2, cpu2) in zip(doors, before, after):
            idle[door.kind].append((switches2 - switches) / opts.idle_seconds)
            idle_cpu[door.kind].append((cpu2 - cpu) / opts.idle_seconds)
            dirty[door.kind].append(door.memory_kb()[1])
            door.close()
        if opts.idle_doors > 0:
            for kind in waiting_kinds:
                pss, cpu = idle_doors(setup, kind, opts.idle_doors, opts.idle_seconds)
                many_pss[kind].append(pss)
                many_cpu[kind].append(cpu)
        if burst:
            welcome, refused, still_waiting = burst.run(opts.burst_wait)
            burst_median.append(statistics.median(welcome) if welcome else float("nan"))
            burst_longest.append(max(welcome) if welcome else float("nan"))
            burst_refused.append(refused)
            burst_waiting.append(still_waiting)

    floor = output["floor64k"]
    other = spread if setup.other else (lambda *_: "-")
    of = lambda table, kind: table.get(kind, [])
    rows = [
        ("output ÷ 64 KiB floor, no SysOp terminal", spread(ratios(output["floor"], floor)) + " (4 KiB)",
         other(ratios(of(output, "other"), floor)), spread(ratios(output["lines"], floor))),
        ("output ÷ 64 KiB floor, SysOp terminal drawn", "-", "-", spread(ratios(output["lines+sysop"], floor))),
        ("output ÷ 64 KiB floor, console attached", "-", "-", spread(ratios(output["lines+console"], floor))),
        ("CPU a line, console attached ÷ none", "-", "-",
         spread(ratios(output_cpu["lines+console"], output_cpu["lines"]))),
        ("output seconds (64 KiB floor; other; none)", spread(floor, 1, 3), other(of(output, "other"), 1, 3),
         spread(output["lines"], 1, 3)),
        ("CPU a line, µs, none attached", spread(ratios(output_cpu["floor64k"], [opts.lines] * opts.reps), 1e6),
         other(ratios(of(output_cpu, "other"), [opts.lines] * opts.reps), 1e6),
         spread(ratios(output_cpu["lines"], [opts.lines] * opts.reps), 1e6)),
        ("start-up to first byte, ms", spread(startup["floor"], 1000), other(of(startup, "other"), 1000),
         spread(startup["example"], 1000)),
        ("start-up, ms above the floor", "0",
         other([o - f for o, f in zip(of(startup, "other"), startup["floor"])], 1000),
         spread([e - f for e, f in zip(startup["example"], startup["floor"])], 1000)),
        ("key to echo median, µs", spread(echo["floor"], 1e6, 0), other(of(echo, "other"), 1e6, 0),
         spread(echo["example"], 1e6, 0)),
        ("key to echo ÷ floor", "1", other(ratios(of(echo, "other"), echo["floor"])),
         spread(ratios(echo["example"], echo["floor"]))),
        ("idle wake-ups per second", spread(idle["floor"], 1, 1), other(of(idle, "other"), 1, 1),
         spread(idle["example"], 1, 1)),
        ("idle processor, % of a core", spread(idle_cpu["floor"], 100, 1), other(of(idle_cpu, "other"), 100, 1),
         spread(idle_cpu["example"], 100, 1)),
        ("private dirty of an idle door, KB", spread(dirty["floor"], 1, 0), other(of(dirty, "other"), 1, 0),
         spread(dirty["example"], 1, 0)),
    ]
    if opts.idle_doors > 0:
        rows += [
            (f"{opts.idle_doors} idle doors, sum of PSS, MB", spread(many_pss["floor"], 1, 1),
             other(of(many_pss, "other"), 1, 1), spread(many_pss["example"], 1, 1)),
            (f"{opts.idle_doors} idle doors, % of a core", spread(many_cpu["floor"], 1, 1),
             other(of(many_cpu, "other"), 1, 1), spread(many_cpu["example"], 1, 1)),
        ]
    if burst:
        rows += [
            (f"{opts.burst_nodes} ZILCHO nodes' Enter: s to the welcome, median", "-", "-", spread(burst_median)),
            (f"{opts.burst_nodes} ZILCHO nodes' Enter: s to the welcome, longest", "-", "-", spread(burst_longest)),
            (f"{opts.burst_nodes} ZILCHO nodes' Enter: ended with error 70", "-", "-", spread(burst_refused, 1, 0)),
            (f"{opts.burst_nodes} ZILCHO nodes' Enter: not welcomed in {opts.burst_wait:.0f} s", "-", "-",
             spread(burst_waiting, 1, 0)),
        ]

    print(f"\n{opts.lines} lines, {opts.reps} repetitions; median [lowest-highest]; load average (1 min) at "
          f"the repetitions' starts {spread(load, 1, 1)} on {os.cpu_count()} cores")
    if not setup.other:
        print(f"the other kit: {setup.other_missing}")
    width = max(len(r[0]) for r in rows) + 2
    print(f"{'measure':<{width}}  {'floor (C)':<28}  {'other kit':<24}  GATKIT37 (linesdoor / exampledoor)")
    for name, floor_figure, other_figure, kit in rows:
        print(f"{name:<{width}}  {floor_figure:<28}  {other_figure:<24}  {kit}", flush=True)
    startup_by_language(setup, opts.reps)
    shutil.rmtree(setup.root, ignore_errors=True)


if __name__ == "__main__":
    main()

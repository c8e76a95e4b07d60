#!/usr/bin/env python3
"""tarvaxen-studio driven on a virtual X server, its screenshots against the capture tool's stills.

Usage: session_test.py CASE STUDIO CAPTURE SOURCE_DIR
  keys    real key presses (xdotool): screenshots of a caption frame and a chart frame
  fluid   scripted: a jump into the fluid, a frame step on and one back
  reload  scripted, on a copy of the shaders: an edited chart shader, a broken one, the original
  sound   the disk audio driver's output after a jump and a second of play, against the song
  refusals  command lines refused at once (times, command files), and no display
  commands  refused command lines (over-long, times, unknown words) on a pipe whose flags stay
            as they were, and escape taken during a long fluid replay
  tree    shader trees with missing files, a FIFO and a folder for a shader: said, not waited on
Exit 77 (skipped) when Xvfb or xdotool is missing. Every wait is bounded.
"""
import fcntl
import fractions
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import wave

WAIT = 300  # seconds any one step may take before the test gives up


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def free_display():
    for n in range(151, 250):
        if not os.path.exists(f"/tmp/.X{n}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{n}"):
            return f":{n}"
    fail("no free X display number")


class Xvfb:
    def __enter__(self):
        self.display = free_display()
        self.proc = subprocess.Popen(["Xvfb", self.display, "-screen", "0", "1920x1080x24",
                                      "-nolisten", "tcp"], stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        os.environ["DISPLAY"] = self.display
        os.environ.pop("SDL_VIDEODRIVER", None)
        for _ in range(100):
            if subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True).returncode == 0:
                return self
            time.sleep(0.1)
        fail("Xvfb did not start")

    def __exit__(self, *_):
        self.proc.kill()
        self.proc.wait()


class Studio:
    """The studio with its commands on stdin and its stdout and stderr collected as lines."""

    def __init__(self, studio, folder, *args, env=None):
        self.proc = subprocess.Popen([studio, "--commands", "-", *args], cwd=folder,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True, env=env)
        self.out, self.err = [], []
        self.cond = threading.Condition()
        for stream, lines in ((self.proc.stdout, self.out), (self.proc.stderr, self.err)):
            threading.Thread(target=self._collect, args=(stream, lines), daemon=True).start()

    def _collect(self, stream, lines):
        for line in stream:
            with self.cond:
                lines.append(line.rstrip("\n"))
                self.cond.notify_all()

    def send(self, *commands):
        for command in commands:
            self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()

    def wait_for(self, text, lines=None, seen=0):
        """Waits until a line from index `seen` on contains text; returns its index."""
        lines = self.out if lines is None else lines
        deadline = time.time() + WAIT
        ended_at = None
        with self.cond:
            while True:
                for i in range(seen, len(lines)):
                    if text in lines[i]:
                        return i
                now = time.time()
                if self.proc.poll() is not None:
                    ended_at = ended_at or now
                    if now - ended_at > 2:  # its last lines have been read by now
                        fail(f"the studio ended (exit {self.proc.returncode}) before '{text}'; "
                             f"stderr: {self.err[-5:]}")
                if now > deadline:
                    fail(f"no '{text}' within {WAIT} s; stdout {self.out[-5:]}, "
                         f"stderr {self.err[-5:]}")
                self.cond.wait(0.5)

    def idle(self):
        seen = len(self.out)
        self.send("idle")
        return self.wait_for("idle t=", seen=seen)

    def shot(self, folder, t, keep_as):
        seen = len(self.out)
        self.send("s")
        self.wait_for(f"screenshot tarvaxen-{t}.png", seen=seen)
        os.replace(os.path.join(folder, f"tarvaxen-{t}.png"), os.path.join(folder, keep_as))
        return os.path.join(folder, keep_as)

    def quit(self):
        self.send("escape")
        self.proc.stdin.close()
        try:
            code = self.proc.wait(WAIT)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            fail("the studio did not end on escape")
        if code != 0:
            fail(f"the studio ended with exit code {code}")


def capture_frame(capture, folder, t):
    path = os.path.join(folder, f"capture-{t}.png")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
    subprocess.run([capture, "--frame", str(t), "--out", path], env=env, check=True,
                   timeout=WAIT, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return path


def same_file(a, b):
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


def expect_capture(capture, folder, t, shot):
    if not same_file(shot, capture_frame(capture, folder, t)):
        fail(f"the screenshot at t {t} differs from tarvaxen-capture --frame {t}")
    print(f"t {t}: the screenshot equals the capture tool's still")


def window_picture(folder, name):
    """The whole virtual screen as RGB rows."""
    path = os.path.join(folder, name)
    subprocess.run(["import", "-silent", "-window", "root", "-depth", "8", "rgb:" + path],
                   check=True, timeout=60)
    with open(path, "rb") as f:
        return f.read()


def case_keys(studio, capture, folder, _source):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    proc = subprocess.Popen([studio, "--at", "16500"], cwd=folder, env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        deadline = time.time() + WAIT
        while subprocess.run(["xdotool", "search", "--name", "tarvaxen-studio"],
                             capture_output=True).returncode != 0:
            if proc.poll() is not None or time.time() > deadline:
                fail(f"no studio window; stderr: {proc.stderr.read() if proc.poll() is not None else ''}")
            time.sleep(0.2)
        subprocess.run(["xdotool", "mousemove", "200", "200"], check=True, timeout=60)

        def shot_after(keys, t):
            subprocess.run(["xdotool", "key", "--delay", "100", *keys, "s"], check=True,
                           timeout=60)
            path = os.path.join(folder, f"tarvaxen-{t}.png")
            deadline = time.time() + WAIT
            while not os.path.exists(path):
                if proc.poll() is not None or time.time() > deadline:
                    fail(f"no tarvaxen-{t}.png after the keys {keys}")
                time.sleep(0.2)
            return path

        # Keys that keep away from the fluid, whose steps cost seconds each without a GPU.
        expect_capture(capture, folder, 16500, shot_after([], 16500))  # the first text block
        # Back two scene starts to the chart, a second and ten on, one back, one frame on.
        shot = shot_after(["Prior", "Prior", "Right", "shift+Right", "Left", "period"], 11767)
        expect_capture(capture, folder, 11767, shot)
        expect_capture(capture, folder, 0, shot_after(["Home"], 0))  # the black first frame
        subprocess.run(["xdotool", "key", "Escape"], check=True, timeout=60)
        code = proc.wait(WAIT)
        if code != 0:
            fail(f"the studio ended with exit code {code} on Esc")
    finally:
        if proc.poll() is None:
            proc.kill()


def case_fluid(studio, capture, folder, _source):
    # Few fluid steps: each costs seconds without a GPU. The show has taken one step by 2939
    # (due at 2938) and two by 2945 (2944), the studio's next frame.
    s = Studio(studio, folder, "--at", "600", env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    s.send("at 2939")
    s.idle()
    expect_capture(capture, folder, 2939, s.shot(folder, 2939, "jump-2939.png"))
    s.send("period")  # one more fluid step, as a run at 60 fps takes it
    s.idle()
    expect_capture(capture, folder, 2945, s.shot(folder, 2945, "step-2945.png"))
    s.send("comma")  # back: the fluid is replayed from the scene's start
    s.idle()
    if not same_file(s.shot(folder, 2939, "back-2939.png"), os.path.join(folder, "jump-2939.png")):
        fail("a frame back does not give the frame of the jump again")
    print("t 2939 again after a step back: the same picture")
    s.quit()


def case_reload(studio, capture, folder, source):
    tree = os.path.join(folder, "tree")
    for sub in ("scenes", "fluid"):
        shutil.copytree(os.path.join(source, sub), os.path.join(tree, sub))
    chart = os.path.join(tree, "scenes", "chart.frag")
    with open(chart) as f:
        original = f.read()
    line = "gl_FragColor.xyz = i * color;"
    if line not in original:
        fail(f"chart.frag no longer has the line '{line}' this test edits")

    def write(text):
        with open(chart + ".new", "w") as f:
            f.write(text)
        os.replace(chart + ".new", chart)  # as editors that save by renaming do

    s = Studio(studio, folder, "--at", "9100", "--shaders", tree,
               env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    s.idle()
    first = s.shot(folder, 9100, "original.png")
    expect_capture(capture, folder, 9100, first)

    seen = len(s.out)
    write(original.replace(line, "gl_FragColor.xyz = i * vec3(1.0, 0.25, 0.1);"))
    s.idle()
    s.wait_for("reloaded scenes", seen=seen)
    edited = s.shot(folder, 9100, "edited.png")
    if same_file(edited, first):
        fail("the edited chart shader did not change the picture")
    print("an edited chart shader changes the screenshot")
    time.sleep(5)  # until the status line has gone from the window
    window_edited = window_picture(folder, "window-edited.rgb")

    seen_err = len(s.err)
    write(original.replace(line, "gl_FragColor.xyz = i * no_such_colour;"))
    s.idle()
    s.wait_for("chart shader failed to build", lines=s.err, seen=seen_err)
    s.wait_for("no_such_colour", lines=s.err, seen=seen_err)
    if not same_file(s.shot(folder, 9100, "broken.png"), edited):
        fail("a broken chart shader did not leave the last good one drawing")
    time.sleep(5)
    window_broken = window_picture(folder, "window-broken.rgb")
    if window_broken == window_edited:
        fail("the compiler's log does not show over the picture")
    row = 1920 * 3
    if window_broken[: 300 * row] != window_edited[: 300 * row]:
        fail("the window changed above the log band too")
    print("a broken shader keeps the last good program; its log is on stderr and on the window")

    seen = len(s.out)
    write(original)
    s.idle()
    s.wait_for("reloaded scenes", seen=seen)
    if not same_file(s.shot(folder, 9100, "restored.png"), first):
        fail("the restored chart shader does not give the original frame")
    print("the restored shader gives the original frame again")
    s.quit()


def case_sound(studio, capture, folder, _source):
    t = 20005  # 20005 units are 2646661.5 song frames: the half rounds up
    raw = os.path.join(folder, "device.raw")
    env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=raw)
    s = Studio(studio, folder, "--at", str(t), env=env)
    s.idle()
    s.send("space")
    time.sleep(1.5)
    s.send("space")
    s.idle()
    s.quit()

    song = os.path.join(folder, "song.wav")
    subprocess.run([capture, "--audio", song], check=True, timeout=WAIT,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with wave.open(song) as w:
        frames = w.readframes(w.getnframes())
    exact = fractions.Fraction(t * 3 * 44100, 1000)  # ms per unit times frames per ms
    first = int(exact + fractions.Fraction(1, 2))     # to the nearest, halves up
    expected = frames[first * 4:]
    with open(raw, "rb") as f:
        played = f.read()
    start = next((i for i in range(0, len(played), 4) if played[i:i + 4] != b"\0" * 4), None)
    if start is None:
        fail("the device played only silence")
    lead = next(i for i in range(0, len(expected), 4) if expected[i:i + 4] != b"\0" * 4)
    begin = start - lead
    end = len(played.rstrip(b"\0"))
    end += -end % 4
    if begin < 0 or played[begin:end] != expected[: end - begin]:
        fail("the sound after the jump is not the song from the jump's frame")
    seconds = (end - begin) / 4 / 44100
    if seconds < 0.5:
        fail(f"only {seconds:.2f} s of the song were played")
    print(f"{seconds:.2f} s of sound equal the song from frame {first} (t {t}), silence around")


def run_briefly(studio, args, env, limit=60):
    """The studio's exit status, stdout and stderr, or fail when it runs past `limit` seconds."""
    try:
        done = subprocess.run([studio, *args], env=env, capture_output=True, timeout=limit)
    except subprocess.TimeoutExpired:
        fail(f"tarvaxen-studio {args} still ran after {limit} s")
    return done.returncode, done.stdout.decode(errors="replace"), done.stderr.decode(errors="replace")


def case_refusals(studio, _capture, folder, _source):
    """Command lines and surroundings the studio refuses at once, each in one line."""
    no_display = {k: v for k, v in os.environ.items()
                  if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    usage = "try 'tarvaxen-studio --help' for the usage\n"
    cases = [
        (["--at", "abc"], None, 105, '--at: "abc" is not a whole decimal number\n' + usage),
        (["--at", "0x10"], None, 105, '--at: "0x10" is not a whole decimal number\n' + usage),
        (["--at", " 5"], None, 105, '--at: " 5" is not a whole decimal number\n' + usage),
        (["--at", "28884"], None, 105, "--at: 28884 is after the end (28883)\n" + usage),
        (["--commands", folder], None, 1, f"cannot read {folder}: Is a directory\n"),
        (["--commands", ""], None, 1, 'cannot read "": the name is empty\n'),
        ([], no_display, 1, "no display to show the window on (SDL video driver offscreen): run "
                            "it from a desktop session, or choose SDL_VIDEODRIVER=offscreen for a "
                            "session driven by commands\n"),
    ]
    for args, env, code, said in cases:
        got_code, out, err = run_briefly(studio, args, env or os.environ)
        # The program's own lines (a display library may have its say when it finds none).
        err = "".join(line for line in err.splitlines(True)
                      if line.startswith(("tarvaxen-studio:", "try ")))
        want = "".join("tarvaxen-studio: " + line + "\n" if not line.startswith("try ") else
                       line + "\n" for line in said.splitlines())
        if (got_code, out, err) != (code, "", want):
            fail(f"tarvaxen-studio {args}: exit {got_code}, stdout {out!r}, stderr {err!r}; "
                 f"wanted exit {code} and {want!r}")
        print(f"tarvaxen-studio {args}: exit {code}, {err.splitlines()[0]}")


def nonblocking(fd):
    return fcntl.fcntl(fd, fcntl.F_GETFL) & os.O_NONBLOCK != 0


def case_commands(studio, _capture, folder, _source):
    """Lines the studio refuses, over-long ones cut unread, on a pipe whose flags it leaves alone;
    and an escape taken while a long fluid replay runs."""
    read_end, write_end = os.pipe()
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    proc = subprocess.Popen([studio, "--at", "600", "--commands", "-"], cwd=folder, env=env,
                            stdin=read_end, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    watchdog = threading.Timer(WAIT, proc.kill)  # bounds the reads below
    watchdog.start()
    try:
        pipe = os.fdopen(write_end, "wb")
        long_line = b"x" * 3_000_000 + b"\0tail"
        lines = [long_line, b"at -0", b"at +100", b"at 28884", b"jump\0\x1b[2J" + b"j" * 100,
                 b"idle"]
        threading.Thread(target=lambda: (pipe.write(b"\n".join(lines) + b"\n"), pipe.flush()),
                         daemon=True).start()
        out = proc.stdout.readline().decode()
        if out != "idle t=600\n":
            fail(f"the studio answered {out!r} to idle, not 'idle t=600'")
        if nonblocking(read_end):
            fail("the studio made the pipe of its commands non-blocking")
        started = time.time()
        pipe.write(b"at 8000\nescape\n")  # a replay of 912 fluid steps, seconds each
        pipe.flush()
        try:
            code = proc.wait(240)
        except subprocess.TimeoutExpired:
            fail("escape did not end the studio within 240 s of a long fluid replay")
        if code != 0:
            fail(f"the studio ended with {code} on escape")
        print(f"escape during the replay of 'at 8000' ended the studio in "
              f"{time.time() - started:.1f} s")
        if nonblocking(read_end):
            fail("the studio left the pipe of its commands non-blocking")
        err = proc.stderr.read().decode(errors="replace").splitlines()
        expected = [
            'tarvaxen-studio: a command line longer than 4096 bytes, refused: "' + "x" * 64 + '"...',
            'tarvaxen-studio: at: "-0" is not a whole decimal number',
            'tarvaxen-studio: at: "+100" is not a whole decimal number',
            "tarvaxen-studio: at: 28884 is after the end (28883)",
            'tarvaxen-studio: no such command: "jump\\x00\\x1b[2J' + "j" * 55 + '"...',
        ]
        refusals = [line for line in err if "command" in line or "at:" in line]
        if refusals != expected:
            fail(f"the refusals said {refusals}, not {expected}")
        print("\n".join(refusals))
    finally:
        watchdog.cancel()
        os.close(read_end)
        if proc.poll() is None:
            proc.kill()
            proc.wait()


def case_tree(studio, _capture, folder, source):
    """Shader trees the studio cannot read from: each file said at start, the session live."""
    empty = os.path.join(folder, "empty")
    odd = os.path.join(folder, "odd")
    for sub in ("scenes", "fluid"):
        os.makedirs(os.path.join(empty, sub))
        shutil.copytree(os.path.join(source, sub), os.path.join(odd, sub))
    fifo = os.path.join(odd, "scenes", "chart.frag")
    os.remove(fifo)
    os.mkfifo(fifo)  # an open of it for reading would wait for a writer
    hollow = os.path.join(odd, "fluid", "display.frag")
    os.remove(hollow)
    os.mkdir(hollow)

    def said_at_start(tree):
        s = Studio(studio, folder, "--at", "600", "--shaders", tree,
                   env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
        s.idle()
        s.quit()
        return sorted(line for line in s.err if "cannot read" in line)

    missing = sorted(f"tarvaxen-studio: {sub}: cannot read {empty}/{sub}/{name}: No such file or "
                     "directory" for sub in ("scenes", "fluid")
                     for name in os.listdir(os.path.join(source, sub)) if name.endswith(".frag"))
    said = said_at_start(empty)
    if said != missing:
        fail(f"a tree with no shaders: said {said}, not {missing}")
    print(f"a tree with no shaders: {len(said)} lines, one per file")
    odd_files = [f"tarvaxen-studio: fluid: cannot read {hollow}: Is a directory",
                 f"tarvaxen-studio: scenes: cannot read {fifo}: not a regular file"]
    said = said_at_start(odd)
    if said != odd_files:
        fail(f"a FIFO and a folder for shaders: said {said}, not {odd_files}")
    print("\n".join(said))


def main():
    case, studio, capture, source = sys.argv[1:5]
    for tool in ("Xvfb", "xdotool", "import"):
        if shutil.which(tool) is None:
            print(f"skipped: {tool} is not installed")
            sys.exit(77)
    cases = {"keys": case_keys, "fluid": case_fluid, "reload": case_reload, "sound": case_sound,
             "refusals": case_refusals, "commands": case_commands, "tree": case_tree}
    with tempfile.TemporaryDirectory(prefix="studio-test-") as folder, Xvfb():
        cases[case](os.path.abspath(studio), os.path.abspath(capture), folder, source)


if __name__ == "__main__":
    main()

"""A first start played in a real window: the reward popups and message of a new player's first
online start, two levels spelled with the keyboard, the interstitial between them, and the
third level at rest, which the idle phase measures. The same run is played offline (no popups,
no ads) to show what being online costs.

The window cannot be asked where its buttons are, so the run is first rehearsed headless at the
same size, against the same server, with a data folder of its own: the rehearsal waits for each
button with `await`, notes where a tap lands with `where`, and reads each level's words. The
window then gets the same clicks and keys, each after a pause long enough for what it waits for
(the server's answers, the share step, the level-complete card). Its peak RSS is its own; the
rehearsal's peak RSS is the headless figure of the same run.
"""
import json
import os
import shutil
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))

# A new player's first online start: both reward cards and the server's welcome message, in
# the order the game queues them.
FIRST_START = ["Popup_oneTimeRewPopup/Card/OkButton", "Popup_DailyRewardPopup/Card/OkButton", "DismissBtn"]


class Server:
    """A brenvik-server on a free loopback port, started and stopped as the tests do."""

    def __init__(self, build):
        self.dir = tempfile.mkdtemp(prefix="brenvik-window-bench-server-")
        self.env = dict(os.environ, BRENVIK_SERVER=os.path.join(build, "brenvik-server"))
        out = subprocess.run([os.path.join(REPO, "scripts", "run-server"), "start", self.dir],
                             capture_output=True, text=True, env=self.env, timeout=60)
        if out.returncode != 0:
            self.stop()
            raise RuntimeError("brenvik-server did not start: " + out.stderr.strip())
        self.client_json = out.stdout.strip()

    def stop(self):
        subprocess.run([os.path.join(REPO, "scripts", "run-server"), "stop", self.dir],
                       capture_output=True, env=self.env, timeout=60)
        shutil.rmtree(self.dir, ignore_errors=True)


def content_args(build, folder):
    """The shipped content with ads paced for a short run: the interstitial may come after the
    first level (players see it from the sixth) and once only."""
    with open(os.path.join(REPO, "assets", "config", "ads.json")) as f:
        ads = json.load(f)
    ads.setdefault("pacing", {}).update({"noInterstitialInFirstLevels": 1, "minSecondsBetweenInterstitials": 600})
    os.makedirs(os.path.join(folder, "config"), exist_ok=True)
    with open(os.path.join(folder, "config", "ads.json"), "w") as f:
        json.dump(ads, f)
    return ["--assets", folder, "--assets", os.path.join(REPO, "assets"), "--assets", os.path.join(build, "assets"),
            "--seed", "1"]


class Rehearsal:
    """The headless game driven line by line, noting each step for the window."""

    def __init__(self, build, args, env):
        self.proc = subprocess.Popen([os.path.join(build, "brenvik"), "--headless", "--size", "540x960",
                                      "--script", "-"] + args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, env=env)
        self.steps = []  # ("click", x, y, pause before) or ("type", word, pause before)

    def run(self, line):
        """Runs a command and returns its JSON answer (the commands used here all give one)."""
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        answer = json.loads(self.proc.stdout.readline())
        if "error" in answer:
            raise RuntimeError(f"rehearsal: {line}: {answer['error']}")
        return answer

    def quiet(self, line):
        """A command that answers nothing when it works (an error shows at the next run)."""
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def tap(self, name, pause):
        self.quiet(f"await {name} 30")
        where = self.run(f"where {name}")
        self.quiet(f"tap {name}\ntick 0.6")
        self.steps.append(("click", where["x"], where["y"], pause))

    def where(self, name):
        """Where a tap on name lands now; None when it would not land."""
        self.proc.stdin.write(f"where {name}\n")
        self.proc.stdin.flush()
        answer = json.loads(self.proc.stdout.readline())
        return None if "error" in answer else answer

    def take_cards(self, names, pause, seconds=30):
        """Taps each of names once, in whichever order they come up."""
        left = list(names)
        end = time.time() + seconds
        while left:
            for name in left:
                where = self.where(name)
                if where:
                    self.quiet(f"tap {name}\ntick 0.6")
                    self.steps.append(("click", where["x"], where["y"], pause))
                    left.remove(name)
                    break
            else:
                if time.time() > end:
                    raise RuntimeError("rehearsal: not shown after %d s: %s" % (seconds, ", ".join(left)))
                self.quiet("wait 0.25")

    def spell_level(self, pause):
        level = self.run("state")["level"]
        for word in level["words"]:
            self.quiet("".join(f"key {c}\n" for c in word) + "key enter\ntick 0.3")
            self.steps.append(("type", word, pause))
            pause = 0.4
        return level["id"]

    def finish(self):
        """Quits; returns the process's peak RSS in MB."""
        peak = 0.0
        with open(f"/proc/{self.proc.pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    peak = int(line.split()[1]) / 1024
        self.proc.stdin.write("quit\n")
        self.proc.stdin.close()
        self.proc.wait(timeout=30)
        return peak


def rehearse(build, args, env, online):
    """Plays the run headless; returns (steps for the window, the headless peak RSS in MB)."""
    data = tempfile.mkdtemp(prefix="brenvik-window-bench-rehearsal-")
    try:
        r = Rehearsal(build, args + ["--data-dir", data], env)
        r.quiet("tick 2")
        if online:
            r.take_cards(FIRST_START, 3.0)
        r.tap("PlayButton", 1.0)
        r.quiet("tick 1.5")
        levels = []
        for n in range(2):
            levels.append(r.spell_level(1.5))
            r.quiet("tick 2.5")
            r.tap("DismissBtn", 3.0)  # the share step: not now
            r.quiet("tick 2")
            r.tap("NextLevelButton", 2.5)  # the level-complete card
            r.quiet("tick 1")
            if online and n == 0:
                overlay = r.run("state")["ads"]["overlay"]
                if overlay != "interstitial":
                    raise RuntimeError(f"rehearsal: no interstitial after the first level ({overlay})")
                r.quiet("tick 3.2")
                r.tap("CloseAdButton", 4.0)
                r.quiet("tick 1")
        if r.run("state")["level"]["id"] in levels:
            raise RuntimeError("rehearsal: the third level did not start")
        return r.steps, r.finish()
    finally:
        shutil.rmtree(data, ignore_errors=True)


def play_in_window(steps, window, env):
    subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=True, timeout=10)
    for step in steps:
        time.sleep(step[-1])
        if step[0] == "click":
            subprocess.run(["xdotool", "mousemove", "--window", window, str(int(step[1])), str(int(step[2])),
                            "click", "1"], env=env, check=True, timeout=10)
        else:
            subprocess.run(["xdotool", "type", "--delay", "60", step[1]], env=env, check=True, timeout=10)
            subprocess.run(["xdotool", "key", "Return"], env=env, check=True, timeout=10)
    time.sleep(2)  # the third level slides in; the idle phase starts at rest

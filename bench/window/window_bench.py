#!/usr/bin/env python3
"""The game in a real window under Xvfb, against a bare SDL program in the same run.

For each program: time to the first drawn frame, CPU seconds and frames drawn during 10 s
idle, and (the game) during 10 s of dragging round the letter wheel with xdotool, and peak
RSS. Goals: idle CPU at most 2% of one core and no frame drawn while idle; a drag at most
60 frames per second and at most 25% of one core; peak RSS at most 60 MB; first frame at
most 1.5x the bare program's.

Then the configuration players run: online against a brenvik-server started on loopback,
with house ads, through the first start's popups and two levels with an interstitial between
them (play_run.py), beside the same run offline. Goals: peak RSS at most 60 MB online, idle
CPU at most 0.2% of one core and no frame drawn while idle, and being online costing at most
5 MB of peak RSS over the offline run, in the window and headless.

usage: window_bench.py BUILD_DIR [--phase SECONDS] [--also-gl] [--no-online]
"""
import json
import math
import os
import subprocess
import sys
import tempfile
import time

import play_run

CLK_TCK = os.sysconf("SC_CLK_TCK")


def start_xvfb():
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_fd, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read_fd)
    return xvfb, ":" + number.decode().strip()


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLK_TCK  # utime, stime


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return 0.0


def read_stats(path):
    try:
        with open(path) as f:
            words = f.read().split()
        return int(words[1]), int(words[3])
    except (OSError, IndexError, ValueError):
        return 0, 0


def play_layout(build, env, data):
    """The home screen's play button and the first level's wheel box in a 540x960 window, from
    the headless driver: the game opens on the home screen, the benchmark plays from there.
    The run also types the first letter, which ends the first level's tutorial (a hand that
    moves for as long as it shows), so the idle phase measures a game at rest."""
    script = "tick 1.5\nstate\ntap PlayButton\ntick 1.5\nstate\n"
    out = subprocess.run([f"{build}/brenvik", "--headless", "--size", "540x960", "--data-dir",
                          data, "--script", "-"], input=script, capture_output=True, text=True,
                         env=env, timeout=60).stdout
    home, level = (json.loads(l) for l in out.strip().splitlines()[-2:])
    first = level["level"]["words"][0][0]
    subprocess.run([f"{build}/brenvik", "--headless", "--size", "540x960", "--data-dir", data,
                    "--script", "-"], input=f"tick 1.5\ntap PlayButton\ntick 1.5\nkey {first}\n"
                   "key escape\ntick 1\nquit\n", capture_output=True, text=True, env=env,
                   timeout=60, check=True)
    return home["layout"]["buttons"]["PlayButton"], level["layout"]["wheel"]


def drag_commands(window, box, seconds):
    """xdotool commands: press on the top letter, go round the wheel for `seconds`, release."""
    x, y, w, h = box
    cx, cy, r = x + w / 2, y + h / 2, 0.33 * w
    steps = int(seconds * 120)  # about 120 pointer events per second, twice the frame cap
    cmds = ["mousemove", "--window", window, str(int(cx)), str(int(cy - r)), "mousedown", "1"]
    for i in range(1, steps + 1):
        a = 2 * math.pi * i / 90 - math.pi / 2
        cmds += ["sleep", f"{seconds / steps:.4f}", "mousemove", "--window", window,
                 str(int(cx + r * math.cos(a))), str(int(cy + r * math.sin(a)))]
    return cmds + ["mouseup", "1"]


def first_frame_ms(argv, env, runs=3):
    """The fastest of a few launches: time from start to the first drawn frame."""
    best = None
    for _ in range(runs):
        tmp = tempfile.mkdtemp(prefix="brenvik-window-bench-")
        stats = os.path.join(tmp, "stats")
        start = time.time()
        proc = subprocess.Popen(argv + ["--stats", stats], env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        first = 0
        while time.time() - start < 20 and proc.poll() is None and not first:
            first = read_stats(stats)[1]
            time.sleep(0.002)
        proc.terminate()
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
        subprocess.run(["rm", "-rf", tmp])
        if first:
            ms = first - start * 1000
            best = ms if best is None else min(best, ms)
    return best if best is not None else float("inf")


def click(window, rect, env):
    x, y, w, h = rect
    subprocess.run(["xdotool", "mousemove", "--window", window, str(int(x + w / 2)),
                    str(int(y + h / 2)), "click", "1"], env=env, check=True)


def measure(name, argv, env, phase, box=None, play=None):
    tmp = tempfile.mkdtemp(prefix="brenvik-window-bench-")
    stats = os.path.join(tmp, "stats")
    start = time.time()
    proc = subprocess.Popen(argv + ["--stats", stats], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    first = 0
    while time.time() - start < 20 and proc.poll() is None:
        first = read_stats(stats)[1]
        if first:
            break
        time.sleep(0.005)
    if not first:
        proc.kill()
        raise RuntimeError(f"{name}: no frame drawn ({proc.stderr.read().strip()})")
    result = {"name": name, "first_frame_ms": first - start * 1000}
    time.sleep(3)  # the launch screen hands over to the home screen after a second
    window = None
    if play is not None:
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                 str(proc.pid)], capture_output=True, text=True, env=env,
                                timeout=10).stdout.split()[0]
        click(window, play, env)
        time.sleep(2)  # the game screen slides in; the idle phase starts at rest
    cpu0, frames0 = cpu_seconds(proc.pid), read_stats(stats)[0]
    time.sleep(phase)
    cpu1, frames1 = cpu_seconds(proc.pid), read_stats(stats)[0]
    result["idle_cpu_percent"] = 100 * (cpu1 - cpu0) / phase
    result["idle_frames"] = frames1 - frames0
    if box is not None and window is not None:
        t0 = time.time()
        cpu0, frames0 = cpu_seconds(proc.pid), read_stats(stats)[0]
        subprocess.run(["xdotool"] + drag_commands(window, box, phase), env=env, check=True)
        elapsed = time.time() - t0
        cpu1, frames1 = cpu_seconds(proc.pid), read_stats(stats)[0]
        result["drag_cpu_percent"] = 100 * (cpu1 - cpu0) / elapsed
        result["drag_fps"] = (frames1 - frames0) / elapsed
        result["drag_seconds"] = elapsed
    result["peak_rss_mb"] = peak_rss_mb(proc.pid)
    proc.terminate()  # SDL turns it into a quit
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
    # Start-up varies with what else the machine does: the fastest of this and a few more. The
    # game's first start also probes the OpenGL driver, later ones reuse its answer.
    result["cold_first_frame_ms"] = result["first_frame_ms"]
    result["first_frame_ms"] = min(result["first_frame_ms"], first_frame_ms(argv, env))
    log = [l for l in proc.stderr.read().splitlines() if "renderer" in l]
    result["renderer"] = "; ".join(l.replace("[info] ", "") for l in log) or "SDL default"
    subprocess.run(["rm", "-rf", tmp])
    return result


def game_at(build, data):
    """The next level the data folder's save file leads to, as [pack, category, level]."""
    out = subprocess.run([f"{build}/brenvik", "--headless", "--size", "540x960", "--data-dir", data,
                          "--offline", "--script", "-"], input="tick 1.5\nstate\n", capture_output=True,
                         text=True, env=dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy"),
                         timeout=60).stdout
    return json.loads(out.strip().splitlines()[-1]).get("next")


def measure_run(name, build, args, env, phase, online):
    """The rehearsed first start and two levels played in a window, then the idle phase."""
    steps, headless_peak = play_run.rehearse(build, args, dict(env, SDL_VIDEODRIVER="dummy"), online)
    data = tempfile.mkdtemp(prefix="brenvik-window-bench-data-")
    stats = os.path.join(data, "stats")
    argv = [f"{build}/brenvik", "--data-dir", data] + args
    start = time.time()
    proc = subprocess.Popen(argv + ["--stats", stats], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        first = 0
        while time.time() - start < 20 and proc.poll() is None and not first:
            first = read_stats(stats)[1]
            time.sleep(0.005)
        if not first:
            raise RuntimeError(f"{name}: no frame drawn")
        result = {"name": name, "cold_first_frame_ms": first - start * 1000, "headless_peak_rss_mb": headless_peak}
        time.sleep(3)  # the launch screen hands over to the home screen after a second
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(proc.pid)],
                                capture_output=True, text=True, env=env, timeout=10).stdout.split()[0]
        play_run.play_in_window(steps, window, env)
        cpu0, frames0 = cpu_seconds(proc.pid), read_stats(stats)[0]
        time.sleep(phase)
        cpu1, frames1 = cpu_seconds(proc.pid), read_stats(stats)[0]
        result["idle_cpu_percent"] = 100 * (cpu1 - cpu0) / phase
        result["idle_frames"] = frames1 - frames0
        result["peak_rss_mb"] = peak_rss_mb(proc.pid)
    finally:
        proc.terminate()
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
    # The window got the rehearsal's clicks at the right moments only if it stands where the
    # rehearsal stood: two levels done.
    result["reached"] = game_at(build, data)
    subprocess.run(["rm", "-rf", data])
    result["first_frame_ms"] = min(result["cold_first_frame_ms"], first_frame_ms(argv, env))
    return result


def online_runs(build, env, phase):
    """The online-with-ads run and the same run offline."""
    server = play_run.Server(build)
    content = tempfile.mkdtemp(prefix="brenvik-window-bench-content-")
    try:
        args = play_run.content_args(build, content)
        offline = measure_run("offline, two levels", build, args + ["--offline"], env, phase, False)
        online = measure_run("online with ads, two levels", build, args + ["--online", server.client_json], env,
                             phase, True)
    finally:
        server.stop()
        subprocess.run(["rm", "-rf", content])
    return offline, online


def main():
    args = sys.argv[1:]
    if not args:
        print(__doc__)
        return 2
    build = os.path.abspath(args[0])
    phase = float(args[args.index("--phase") + 1]) if "--phase" in args else 10.0
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    data = tempfile.mkdtemp(prefix="brenvik-window-bench-data-")
    try:
        play, box = play_layout(build, dict(env, SDL_VIDEODRIVER="dummy"), data)
        game = [f"{build}/brenvik", "--data-dir", data]
        runs = [measure("bare SDL program", [f"{build}/bench/brenvik_bare_window"], env, phase),
                measure("brenvik", game, env, phase, box, play)]
        if "--also-gl" in args:
            runs.append(measure("brenvik --gl", game + ["--gl"], env, phase, box, play))
        played = online_runs(build, env, phase) if "--no-online" not in args else None
    finally:
        xvfb.terminate()
        xvfb.wait()
        subprocess.run(["rm", "-rf", data])

    bare, ours = runs[0], runs[1]
    print(f"window benchmark under Xvfb, {phase:g} s per phase")
    for r in runs:
        print(f"  {r['name']}: {r['renderer']}")
        print(f"    first frame {r['first_frame_ms']:.0f} ms (the first start: "
              f"{r['cold_first_frame_ms']:.0f} ms), peak RSS {r['peak_rss_mb']:.1f} MB")
        print(f"    idle: CPU {r['idle_cpu_percent']:.2f}% of one core, {r['idle_frames']} frames drawn")
        if "drag_fps" in r:
            print(f"    drag: CPU {r['drag_cpu_percent']:.1f}% of one core, {r['drag_fps']:.1f} frames per second")
    goals = [
        ("idle CPU <= 2% of one core", ours["idle_cpu_percent"] <= 2),
        ("no frame drawn while idle", ours["idle_frames"] == 0),
        ("drag <= 60 frames per second", ours["drag_fps"] <= 60.5),
        ("drag CPU <= 25% of one core", ours["drag_cpu_percent"] <= 25),
        ("peak RSS <= 60 MB", ours["peak_rss_mb"] <= 60),
        ("first frame <= 1.5x the bare program's",
         ours["first_frame_ms"] <= 1.5 * bare["first_frame_ms"]),
    ]
    if played:
        offline, online = played
        print("  the configuration players run, 540x960:")
        for r in played:
            print(f"    {r['name']}: first frame {r['first_frame_ms']:.0f} ms (the first start: "
                  f"{r['cold_first_frame_ms']:.0f} ms), peak RSS {r['peak_rss_mb']:.1f} MB "
                  f"(headless {r['headless_peak_rss_mb']:.1f} MB)")
            print(f"      idle on the third level: CPU {r['idle_cpu_percent']:.2f}% of one core, "
                  f"{r['idle_frames']} frames drawn; the save file leads to {r['reached']}")
        goals += [
            ("the window played both levels as rehearsed",
             all(r["reached"] == [0, 0, 2] for r in played)),
            ("online peak RSS <= 60 MB", online["peak_rss_mb"] <= 60),
            ("online idle CPU <= 0.2% of one core", online["idle_cpu_percent"] <= 0.2),
            ("online: no frame drawn while idle", online["idle_frames"] == 0),
            ("online costs <= 5 MB of peak RSS in the window",
             online["peak_rss_mb"] - offline["peak_rss_mb"] <= 5),
            ("online costs <= 5 MB of peak RSS headless",
             online["headless_peak_rss_mb"] - offline["headless_peak_rss_mb"] <= 5),
        ]
    for what, met in goals:
        print(f"  {'met   ' if met else 'MISSED'} {what}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

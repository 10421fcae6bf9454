#!/usr/bin/env python3
"""Runs the real game once in a hostile environment and checks that it copes.

    run_hostile.py --game BUILD/src/app/pinrova --generated BUILD/assets/generated CASE

Every case takes something away (the sound device, a writable data folder, disk space, an asset,
the fonts, a known locale, a sensible window size, a network that answers) and then plays a ball
or two of a match through an automation script (tests/automation/hostile/). It passes when the game exits as it should, the
log has the line saying what went wrong, no error line floods the log, and stored data survives.
Exit 77 means the case cannot be set up here (no X server, no permission to mount): skipped.
"""
import argparse
import json
import os
import re
import shutil
import socket
import sqlite3
import struct
import subprocess
import sys
import tempfile
import threading
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPTS = os.path.join(SOURCE, "tests", "automation", "hostile")
SKIP = 77
FLOOD = 3  # an error line seen more often than this is being logged over and over


class Skip(Exception):
    pass


class Failure(Exception):
    pass


class Context:
    def __init__(self, game, generated, work):
        self.game = game
        self.generated = generated
        self.work = work
        self.data = os.path.join(work, "data")

    def headless(self, script, scene="1", fast=True, data=None):
        args = [self.game, "--headless", "--seed", "7", "--scene", scene, "--script", script,
                "--data-dir", data or self.data]
        return args + (["--fast"] if fast else [])

    def windowed(self, script, screen="1280x1024", data=None):
        if not shutil.which("xvfb-run"):
            raise Skip("xvfb-run is not installed")
        return ["xvfb-run", "-a", "-s", f"-screen 0 {screen}x24", self.game, "--windowed", "--fast",
                "--size", "270x480", "--seed", "7", "--scene", "1", "--script", script,
                "--data-dir", data or self.data]


def script(name):
    return os.path.join(SCRIPTS, name)


def run(ctx, args, env=None, expect=(), exit_code=0, on_line=None):
    """Runs the game; returns its output. Fails unless it exits with `exit_code`, every pattern
    of `expect` is in the output and no error line floods it."""
    full_env = dict(os.environ)
    full_env.setdefault("SDL_AUDIODRIVER", "dummy")
    full_env.setdefault("LP_NUM_THREADS", "2")  # llvmpipe's rasteriser threads: the machine is shared
    full_env.update(env or {})
    process = subprocess.Popen(args, cwd=ctx.work, env=full_env, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True, errors="replace")
    lines = []
    for line in process.stdout:
        lines.append(line)
        sys.stdout.write(line)
        sys.stdout.flush()
        if on_line:
            on_line(line)
    process.wait(timeout=900)
    output = "".join(lines)
    if process.returncode != exit_code:
        raise Failure(f"the game exited with {process.returncode}, expected {exit_code}")
    for pattern in expect:
        found = len(re.findall(pattern, output))
        if found == 0:
            raise Failure(f"no log line matches {pattern!r}")
        print(f"hostile: {found} line(s) match {pattern!r}")
    errors = {}
    for line in lines:
        if line.startswith("[error]"):
            errors[line] = errors.get(line, 0) + 1
    for line, count in errors.items():
        if count > FLOOD:
            raise Failure(f"logged {count} times: {line.strip()}")
    return output


def stored(data_dir):
    """The preference rows in the data folder's store, after checking the file is sound."""
    file = os.path.join(data_dir, "preferences.sqlite")
    if not os.path.exists(file):
        raise Failure(f"no store in {data_dir}: {os.listdir(data_dir)}")
    # Read-only, so that looking changes nothing (not even on a read-only mount).
    with sqlite3.connect(f"file:{file}?mode=ro", uri=True) as db:
        check = db.execute("PRAGMA integrity_check").fetchone()[0]
        if check != "ok":
            raise Failure(f"the store is damaged: {check}")
        return dict(db.execute("SELECT key, value FROM prefs"))


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure(f"{path} is not a PNG")
    return struct.unpack(">II", head[16:24])


def play_once(ctx):
    """A first, ordinary run, so the data folder holds a store with a played match's values."""
    run(ctx, ctx.headless(script("plays_two_balls.json")))
    return stored(ctx.data)


# --- mounts, for the cases that need a disk that is read-only or full even to root ------------

def mount_tmpfs(path, options):
    if os.geteuid() != 0:
        raise Skip("mounting a small disk needs root")
    os.makedirs(path, exist_ok=True)
    if subprocess.run(["mount", "-t", "tmpfs", "-o", options, "tmpfs", path]).returncode != 0:
        raise Skip("cannot mount a tmpfs here")


def unmount(path):
    subprocess.run(["umount", "-l", path])


def make_read_only(path):
    if os.geteuid() != 0:
        for root, dirs, files in os.walk(path):
            for name in files:
                os.chmod(os.path.join(root, name), 0o444)
        os.chmod(path, 0o555)
        return lambda: os.chmod(path, 0o755)
    # Root writes through file modes, so a read-only mount it is.
    copy = path + "-copy"
    shutil.copytree(path, copy)
    mount_tmpfs(path, "size=8m")
    shutil.copytree(copy, path, dirs_exist_ok=True)
    if subprocess.run(["mount", "-o", "remount,ro", path]).returncode != 0:
        unmount(path)
        raise Skip("cannot remount read-only")
    return lambda: unmount(path)


# --- the cases ---------------------------------------------------------------------------------

def no_audio_headless(ctx):
    run(ctx, ctx.headless(script("plays_two_balls.json")), env={"SDL_AUDIODRIVER": "pinrova-no-such-driver"},
        expect=[r"automation: .* finished"])


def no_audio_windowed(ctx):
    run(ctx, ctx.windowed(script("plays_one_ball_270x480.json")), env={"SDL_AUDIODRIVER": "pinrova-no-such-driver"},
        expect=[r"audio: no sound device .*; playing silently"])


def read_only_data_dir(ctx):
    before = play_once(ctx)
    restore = make_read_only(ctx.data)
    try:
        run(ctx, ctx.headless(script("plays_two_balls.json")),
            expect=[r"cannot open preference store .*; keeping preferences in memory only"])
    finally:
        restore()
    if stored(ctx.data) != before:
        raise Failure("the stored values changed in a read-only folder")


def data_dir_in_the_way(ctx):
    blocker = os.path.join(ctx.work, "a-file")
    open(blocker, "w").close()
    run(ctx, ctx.headless(script("plays_two_balls.json"), data=os.path.join(blocker, "data")),
        expect=[r"cannot create the data folder .*; nothing will be saved"])


def full_disk(ctx):
    mount_tmpfs(ctx.data, "size=4m")
    try:
        before = play_once(ctx)
        filler = os.path.join(ctx.data, "filler")

        def fill_when_open(line):
            # Once the store is open, take every free byte, as another program filling the disk.
            if "keys loaded" in line and not os.path.exists(filler):
                with open(filler, "wb") as f:
                    try:
                        while True:
                            f.write(b"\0" * 65536)
                            f.flush()
                    except OSError:
                        pass

        run(ctx, ctx.headless(script("plays_two_balls.json")), on_line=fill_when_open,
            expect=[r"preference store .*: cannot write changes \(database or disk is full\); will keep trying"])
        os.remove(filler)
        after = stored(ctx.data)
        if any(after.get(key) != value for key, value in before.items() if key not in ("startupCounter",)):
            changed = {k: (v, after.get(k)) for k, v in before.items() if after.get(k) != v}
            raise Failure(f"values stored before the disk filled were lost: {changed}")
    finally:
        unmount(ctx.data)


def asset_copy(ctx):
    copy = os.path.join(ctx.work, "generated")
    shutil.copytree(ctx.generated, copy)
    return copy


def damaged_asset(relative, how, expect):
    def case(ctx):
        copy = asset_copy(ctx)
        path = os.path.join(copy, relative)
        if not os.path.exists(path):
            raise Failure(f"no {relative} among the generated assets")
        if how == "missing":
            os.remove(path)
        else:
            with open(path, "r+b") as f:
                f.truncate(os.path.getsize(path) // 3)
                f.seek(8)
                f.write(b"\x13\x37" * 16)
        run(ctx, ctx.windowed(script("plays_one_ball_270x480.json")), env={"PINROVA_GENERATED_ASSETS": copy},
            expect=[expect])
    return case


def damaged_scene(how):
    def case(ctx):
        assets = os.path.join(ctx.work, "assets")
        shutil.copytree(os.path.join(SOURCE, "assets"), assets)
        scene = os.path.join(assets, "scenes", "1.json")
        if how == "missing":
            os.remove(scene)
        else:
            with open(scene, "r+b") as f:
                f.truncate(os.path.getsize(scene) // 2)
        # Without its scene the game cannot play: it must stop cleanly, naming the file.
        run(ctx, ctx.headless(script("plays_two_balls.json")), env={"PINROVA_ASSETS": assets},
            exit_code=2, expect=[r"scenes/1\.json"])
    return case


def missing_detail_scene(ctx):
    # The first-run notice scene gone, found out only when the boot scene loads it in the
    # background: a clean stop naming the file, as at start.
    assets = os.path.join(ctx.work, "assets")
    shutil.copytree(os.path.join(SOURCE, "assets"), assets)
    os.remove(os.path.join(assets, "scenes", "Detail.json"))
    run(ctx, ctx.headless(script("plays_two_balls.json"), scene="boot"), env={"PINROVA_ASSETS": assets},
        exit_code=2, expect=[r"scenes/Detail\.json: cannot read the scene file"])


def missing_fonts(ctx):
    empty = os.path.join(ctx.work, "no-fonts")
    os.makedirs(empty)
    run(ctx, ctx.windowed(script("plays_one_ball_270x480.json")),
        env={"PINROVA_FONT_DIR": empty, "PINROVA_SYSTEM_FONTS": "0"},
        expect=[r"No font found .*; text is measured with fixed metrics and not drawn"])


def unknown_locale(ctx):
    env = {"LANG": "xx_YY.UTF-8", "LC_ALL": "C", "LC_MESSAGES": "xx_YY.UTF-8", "LANGUAGE": "xx"}
    first_launch = os.path.join(SOURCE, "tests", "automation", "shell_boot", "first_launch.json")
    # The notice falls back to English; then a match plays on the same data.
    run(ctx, ctx.headless(first_launch, scene="boot"), env=env, expect=[r"crafted this game with love"])
    run(ctx, ctx.headless(script("plays_two_balls.json")), env=env, expect=[r"automation: .* finished"])


def resized(script_name, screen, size):
    def case(ctx):
        run(ctx, ctx.windowed(script(script_name), screen=screen),
            expect=[rf"window resized to {size[0]}x{size[1]} points", r"automation: .* finished"])
        got = png_size(os.path.join(ctx.work, "resized.png"))
        if got != size:
            raise Failure(f"the window drew at {got[0]}x{got[1]}, not {size[0]}x{size[1]}")
    return case


def silent_network(ctx):
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    port = listener.getsockname()[1]
    held = []

    def accept_and_say_nothing():
        while True:
            try:
                held.append(listener.accept()[0])
            except OSError:
                return

    threading.Thread(target=accept_and_say_nothing, daemon=True).start()
    base = f"http://127.0.0.1:{port}"
    settings = {"jsonURL": f"{base}/adids.json", "promotionHost": base, "promotionAllowPlainHttp": True,
                "advertCatalogueURL": f"{base}/catalogue.json", "consentConfigURL": f"{base}/consent.json",
                "networkTimeoutSeconds": 2.0}
    with open(script("plays_two_balls.json")) as f:
        steps = json.load(f)["steps"]
    silent = os.path.join(ctx.work, "silent_network.json")
    with open(silent, "w") as f:
        json.dump({"settings": settings, "steps": steps + [{"do": "wait", "seconds": 2.5}]}, f)
    try:
        # The promotion is asked for from the second start on.
        run(ctx, ctx.headless(script("plays_two_balls.json")))
        started = time.monotonic()
        run(ctx, ctx.headless(silent, fast=False),
            expect=[r"HTTP GET http://127\.0\.0\.1:\d+/adids\.json failed",
                    r"HTTP GET http://127\.0\.0\.1:\d+/gmg/\S* failed"])
        print(f"hostile: the run took {time.monotonic() - started:.1f} s with a silent server")
        if not held:
            raise Failure("the game never connected to the silent server")
    finally:
        listener.close()
        for connection in held:
            connection.close()


CASES = {
    "no_audio_headless": no_audio_headless,
    "no_audio_windowed": no_audio_windowed,
    "read_only_data_dir": read_only_data_dir,
    "data_dir_in_the_way": data_dir_in_the_way,
    "full_disk": full_disk,
    "missing_mesh": damaged_asset("Meshes/pin.mesh", "missing", r"Meshes/pin"),
    "corrupt_mesh": damaged_asset("Meshes/pin.mesh", "corrupt", r"Meshes/pin"),
    "missing_texture": damaged_asset("Lane/wood.png", "missing", r"Lane/wood"),
    "corrupt_texture": damaged_asset("Lane/wood.png", "corrupt", r"Lane/wood"),
    "missing_clip": damaged_asset("Sounds/strike1.wav", "missing", r"audio: cannot read .*strike1"),
    "corrupt_clip": damaged_asset("Sounds/strike1.wav", "corrupt", r"audio: cannot read .*strike1"),
    "missing_scene": damaged_scene("missing"),
    "corrupt_scene": damaged_scene("corrupt"),
    "missing_detail_scene": missing_detail_scene,
    "missing_fonts": missing_fonts,
    "unknown_locale": unknown_locale,
    "window_1x1": resized("resize_1x1_270x480.json", "1280x1024", (1, 1)),
    "window_4k": resized("resize_4k_270x480.json", "3840x2160", (3840, 2160)),
    "silent_network": silent_network,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--generated", required=True)
    parser.add_argument("case", choices=sorted(CASES))
    options = parser.parse_args()
    work = tempfile.mkdtemp(prefix=f"pinrova-hostile-{options.case}-")
    try:
        CASES[options.case](Context(os.path.abspath(options.game), os.path.abspath(options.generated), work))
    except Skip as skip:
        print(f"hostile: skipped: {skip}")
        return SKIP
    except Failure as failure:
        print(f"hostile: FAILED: {failure}")
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("hostile: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

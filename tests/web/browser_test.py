#!/usr/bin/env python3
"""The web build in headless Chromium: the built-in player completes a level, a level's first frame
matches the native build's, and the saved data survives a reload.

usage: browser_test.py WEB_DIR NATIVE_GAME
Exits 77 (skipped) when WEB_DIR holds no web build (scripts/web makes one) or Chromium is missing.
"""

import base64
import functools
import http.server
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import unittest
import zlib

SKIPPED = 77
WEB_DIR, NATIVE_GAME = (sys.argv[1:3] + ["", ""])[:2]
CHROMIUM = shutil.which("chromium") or shutil.which("chromium-browser")
# The first frame of the first level (build index 2) with seed 7: the loading scene has gone by then.
FIRST_FRAME = 30
SIZE = (1280, 720)


def serve(directory):
    """Serves directory on 127.0.0.1 at a free port; returns the server (shut it down when done)."""
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=directory))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def load_page(url, profile, budget_ms):
    """The page's DOM after budget_ms of virtual time in headless Chromium with the given profile."""
    command = [CHROMIUM, "--headless=new", "--no-sandbox", "--use-angle=swiftshader",
               "--enable-unsafe-swiftshader", "--window-size=1280,720", f"--user-data-dir={profile}",
               f"--virtual-time-budget={budget_ms}", "--dump-dom", url]
    done = subprocess.run(command, capture_output=True, text=True, timeout=900)
    return done.stdout


def element(dom, element_id):
    found = re.search(rf'<pre id="{element_id}"[^>]*>([^<]*)</pre>', dom)
    return found.group(1) if found else ""


def decode_png(data):
    """Width, height and rows of RGB bytes of an 8-bit, non-interlaced RGB or RGBA PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and color in (2, 6) and interlace == 0, "unsupported PNG layout"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 4 if color == 6 else 3
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line) if channels == 3 else bytes(b for j, b in enumerate(line) if j % 4 != 3))
        previous = line
    return width, height, rows


def psnr(a, b):
    """Peak signal-to-noise ratio of two pictures of the same size, in dB (inf when identical)."""
    assert a[:2] == b[:2], f"sizes differ: {a[:2]} and {b[:2]}"
    squared = sum((x - y) ** 2 for ra, rb in zip(a[2], b[2]) for x, y in zip(ra, rb))
    count = a[0] * a[1] * 3
    return math.inf if squared == 0 else 10 * math.log10(255 ** 2 / (squared / count))


class WebBuild(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = serve(WEB_DIR)
        cls.base = f"http://127.0.0.1:{cls.server.server_address[1]}/deadstop.html"
        cls.scratch = tempfile.mkdtemp(prefix="deadstop-web-test-")

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def profile(self, name):
        return os.path.join(self.scratch, name)

    def test_the_built_in_player_completes_the_first_level(self):
        # At the native game's size: the built-in player's finger moves in pixels.
        dom = load_page(self.base + "?level=2&autoplay&skill=high&seed=7&report&size=1280x720",
                        self.profile("autoplay"), 100000)
        report = element(dom, "report")
        self.assertRegex(report, r'\{"level":1,"result":"complete"', "report:\n" + report)

    def test_a_levels_first_frame_matches_the_native_build(self):
        dom = load_page(f"{self.base}?level=2&seed=7&frames={FIRST_FRAME}&screenshot&size=1280x720",
                        self.profile("picture"), 30000)
        shot = element(dom, "screenshot")
        self.assertTrue(shot, "the page left no picture")
        web = decode_png(base64.b64decode(shot))
        native_png = os.path.join(self.scratch, "native.png")
        # A window as in the page (the page shows what only a window has, the banner), on SDL's offscreen
        # driver; the level waits for its first tap, so the real clock changes little by that frame.
        subprocess.run([NATIVE_GAME, "--gles", "--level", "2", "--seed", "7", "--frames", str(FIRST_FRAME),
                        "--screenshot", native_png, "--data-dir", os.path.join(self.scratch, "native-data")],
                       check=True, capture_output=True, timeout=300,
                       env=dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy"))
        with open(native_png, "rb") as f:
            native = decode_png(f.read())
        self.assertGreater(psnr(web, native), 40.0)

    def test_saved_data_survives_a_reload(self):
        def start_count():
            saves = element(load_page(self.base + "?frames=30&saves", self.profile("reload"), 20000), "saves")
            found = re.search(r'PlayerData\.json .*"gamestartCount":(\d+)', saves)
            self.assertIsNotNone(found, "no PlayerData.json among the saves:\n" + saves)
            return int(found.group(1))

        first = start_count()
        self.assertEqual(start_count(), first + 1)


if __name__ == "__main__":
    if not os.path.isfile(os.path.join(WEB_DIR, "deadstop.html")):
        print(f"no web build in {WEB_DIR} (scripts/web builds it): skipped")
        sys.exit(SKIPPED)
    if CHROMIUM is None:
        print("no chromium to run the web build in: skipped")
        sys.exit(SKIPPED)
    sys.exit(unittest.main(argv=sys.argv[:1], verbosity=2, exit=False).result.wasSuccessful() is False)

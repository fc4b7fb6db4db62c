#!/usr/bin/env python3
"""Assembles the web site from a web build: the game's .js/.wasm/.data, the page, a web manifest,
icons and a theme colour made from the game's art, and a service worker that caches every file
under a name of this build. Prints each file's size, raw and gzipped.

    tools/web/make_site.py BUILD_DIR SITE_DIR
"""
import gzip
import hashlib
import json
import pathlib
import shutil
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
PAGE = ROOT / "tools" / "web" / "site"
SPRITES = ROOT / "assets" / "sprites"
GAME_FILES = ["zandrel.js", "zandrel.wasm", "zandrel.data"]


def frame(sheet, name):
    """The rectangle [x, y, w, h] of a named frame of a sprite sheet."""
    data = json.loads((SPRITES / f"{sheet}.json").read_text())
    for f in data["frames"]:
        if f["name"] == name:
            return f["rect"]
    sys.exit(f"make_site: no frame '{name}' in assets/sprites/{sheet}.json")


def crop(sheet, name):
    x, y, w, h = frame(sheet, name)
    return ["+gravity", str(SPRITES / f"{sheet}.png"), "-crop", f"{w}x{h}+{x}+{y}", "+repage"]


def theme_colour():
    """The top of the sky: the colour the game's first screens open on."""
    x, y, w, _ = frame("background", "sky")
    out = subprocess.run(["convert", str(SPRITES / "background.png"), "-crop",
                          f"{w}x{max(1, w // 25)}+{x}+{y}", "+repage", "-resize", "1x1!",
                          "-format", "#%[hex:u.p{0,0}]", "info:"],
                         check=True, capture_output=True, text=True).stdout.strip()
    return out[:7].lower()


def make_icon(size, path):
    """The runner in front of the sky, filling most of a square."""
    figure = int(size * 0.8)
    subprocess.run(["convert", "(", *crop("background", "sky"), "-resize", f"{size}x{size}^",
                    "-gravity", "center", "-extent", f"{size}x{size}", ")",
                    "(", *crop("runner", "run_0"), "-resize", f"{figure}x{figure}", ")",
                    "-gravity", "center", "-composite", "-strip", str(path)], check=True)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    build, site = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    for name in GAME_FILES:
        if not (build / name).is_file():
            sys.exit(f"make_site: {build / name} is missing (the web build did not finish)")
    if site.exists():
        shutil.rmtree(site)
    site.mkdir(parents=True)
    for name in GAME_FILES:
        shutil.copy2(build / name, site / name)

    theme = theme_colour()
    icons = [(192, "icon-192.png"), (512, "icon-512.png")]
    for size, name in icons:
        make_icon(size, site / name)
    manifest = {
        "name": "Zandrel",
        "short_name": "Zandrel",
        "description": "Corre, salta y dispara por una calle sin fin.",
        "lang": "es",
        "start_url": ".",
        "scope": ".",
        "display": "standalone",
        "orientation": "any",
        "theme_color": theme,
        "background_color": theme,
        "icons": [{"src": name, "sizes": f"{size}x{size}", "type": "image/png", "purpose": "any"}
                  for size, name in icons],
    }
    (site / "manifest.webmanifest").write_text(json.dumps(manifest, indent=2) + "\n")
    (site / "index.html").write_text((PAGE / "index.html").read_text().replace("@THEME@", theme))

    # The worker names every other file; its cache's name changes with any of them.
    files = sorted(p.name for p in site.iterdir())
    version = hashlib.sha256()
    for name in files:
        version.update(name.encode() + b"\0" + (site / name).read_bytes())
    worker = (PAGE / "sw.js").read_text()
    worker = worker.replace("@VERSION@", version.hexdigest()[:16])
    worker = worker.replace("@FILES@", json.dumps(["./"] + files))
    (site / "sw.js").write_text(worker)

    raw = zipped = 0
    for path in sorted(site.iterdir()):
        data = path.read_bytes()
        z = len(gzip.compress(data, 9))
        raw += len(data)
        zipped += z
        print(f"  {path.name:24} {len(data) / 1e6:7.2f} MB  {z / 1e6:6.2f} MB gzipped")
    print(f"  {'site':24} {raw / 1e6:7.2f} MB  {zipped / 1e6:6.2f} MB gzipped  ({site})")


if __name__ == "__main__":
    main()

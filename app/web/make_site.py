#!/usr/bin/env python3
"""Finishes the browser build's folder that scripts/web filled with the page and the module.

It cuts the font to the letters the game can show, makes the home-screen icons from the game's art,
stamps the build's version into the page and its service worker, and compresses every file beside itself
(.br and .gz), so a server sends the small copy a browser asks for. With a LATER_FOLDER (the files
pack_game.py left out of the first part), it packs them one after another into pimo-later.data, which the
page fetches after its first frame, and tells the page where each file lies in it.

Usage: make_site.py SITE GAME_FOLDER [LATER_FOLDER]
"""

import gzip
import hashlib
import json
import pathlib
import subprocess
import sys

from json_strings import strings_in

FONT = pathlib.Path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
# What any text may hold beyond the game's own files: printable Latin-1, typographic quotes and dashes,
# the ellipsis, and the box a missing letter shows as.
BASIC_LETTERS = [*range(0x20, 0x7F), *range(0xA0, 0x100), 0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D,
                 0x2022, 0x2026, 0x25A1]
ICON_ART = "images/win_star.png"
ICON_SIZES = (192, 512)
BACKGROUND = "#1d1a24"  # the page's own background, also the manifest's theme colour
# The files the page loads (their sizes feed its loading bar), and those the service worker also keeps.
GAME_FILES = ["pimo.js", "pimo.wasm", "pimo.data", "game.woff2"]
SHELL_FILES = ["index.html", "manifest.webmanifest"] + [f"icon-{size}.png" for size in ICON_SIZES]
LATER_FILE = "pimo-later.data"
GAME_MOUNT = "/game"  # where the module's file system holds the game's files


def game_letters(game):
    """Every character any text of the game's scene and game files holds, so that no label of the game
    ever lacks its letter, whatever a new scene says."""
    letters = set()
    for path in sorted(game.rglob("*.json")):
        try:
            document = json.loads(path.read_text(encoding="utf-8"))
        except (OSError, ValueError) as error:
            sys.exit(f"make_site: {path} cannot be read: {error}")
        for text in strings_in(document):
            letters.update(ord(letter) for letter in text)
    return {letter for letter in letters if letter >= 0x20}


def cut_font(site, game):
    letters = sorted(set(BASIC_LETTERS) | game_letters(game))
    unicodes = ",".join(f"U+{letter:04X}" for letter in letters)
    subprocess.run(["pyftsubset", str(FONT), f"--unicodes={unicodes}", "--flavor=woff2",
                    "--layout-features=kern,liga", "--no-hinting", "--desubroutinize", "--drop-tables+=FFTM",
                    f"--output-file={site / 'game.woff2'}"], check=True)
    return len(letters)


def make_icons(site, game):
    for size in ICON_SIZES:
        art = int(size * 0.7)  # inside the circle a launcher may cut the icon to
        subprocess.run(["convert", str(game / ICON_ART), "-resize", f"{art}x{art}", "-background", BACKGROUND,
                        "-gravity", "center", "-extent", f"{size}x{size}", "-strip",
                        str(site / f"icon-{size}.png")], check=True)
        # With a palette, as the game's pictures are packed; left as it is if that would show.
        subprocess.run(["pngquant", "--quality=85-100", "--speed=1", "--force", "--ext", ".png", "--",
                        str(site / f"icon-{size}.png")])


def pack_later(site, later):
    """The later files end to end in one file (one request on a line where each costs a round trip);
    gives each one's path in the module's file system, its offset and its size."""
    entries = []
    offset = 0
    with open(site / LATER_FILE, "wb") as packed:
        for path in sorted(later.rglob("*")):
            if path.is_file():
                data = path.read_bytes()
                packed.write(data)
                entries.append([f"{GAME_MOUNT}/{path.relative_to(later).as_posix()}", offset, len(data)])
                offset += len(data)
    return entries


def stamp(site, version, later_entries):
    """The page learns the build's version and each file's size (for its loading bar); the service
    worker the version and its list of files. A new build is a new worker, which the browser installs."""
    build = {"version": version, "files": {name: (site / name).stat().st_size for name in GAME_FILES}}
    kept = GAME_FILES + SHELL_FILES
    if later_entries is not None:
        build["later"] = {"file": LATER_FILE, "size": (site / LATER_FILE).stat().st_size,
                          "entries": later_entries}
        kept = kept + [LATER_FILE]
    page = site / "index.html"
    blank = '<script id="build" type="application/json">{"version": "", "files": {}}</script>'
    text = page.read_text(encoding="utf-8")
    if blank not in text:
        sys.exit("make_site: index.html has no empty build line to fill")
    page.write_text(text.replace(blank, f'<script id="build" type="application/json">{json.dumps(build)}'
                                        "</script>"), encoding="utf-8")
    worker = site / "service_worker.js"
    text = worker.read_text(encoding="utf-8")
    worker.write_text(text.replace('"BUILD_VERSION"', json.dumps(version))
                      .replace('"BUILD_FILES"', json.dumps(["./"] + kept)),
                      encoding="utf-8")


def compress(site):
    for path in sorted(site.iterdir()):
        if path.suffix in (".br", ".gz") or not path.is_file():
            continue
        data = path.read_bytes()
        path.with_name(path.name + ".gz").write_bytes(gzip.compress(data, 9, mtime=0))
        subprocess.run(["brotli", "-f", "-q", "11", "-o", str(path) + ".br", str(path)], check=True)


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    site = pathlib.Path(sys.argv[1])
    game = pathlib.Path(sys.argv[2])
    letters = cut_font(site, game)
    make_icons(site, game)
    later_entries = pack_later(site, pathlib.Path(sys.argv[3])) if len(sys.argv) == 4 else None
    digest = hashlib.sha256()
    for name in sorted(GAME_FILES + SHELL_FILES + ([LATER_FILE] if later_entries is not None else [])):
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    version = digest.hexdigest()[:16]
    stamp(site, version, later_entries)
    compress(site)
    print(f"web: the font holds {letters} letters; build {version}")


if __name__ == "__main__":
    main()

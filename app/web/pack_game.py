#!/usr/bin/env python3
"""Copies a game folder as the browser build packs it: smaller files that look and sound alike.

Pictures are re-coded with a palette by pngquant, and kept as they are where pngquant cannot stay above
its quality floor; sounds stored as WAV are re-coded as Ogg Vorbis (which the page's Web Audio decodes,
and the game already ships), and the game's JSON files name the new sound files. Tools and recordings
stay out.
The desktop build plays the folder itself, unchanged.

With a LATER_FOLDER, the pictures and sounds the first scene does not name go there instead: the page
needs only the rest for its first frame, and fetches these after it (see app/web/index.html).

Usage: pack_game.py GAME_FOLDER OUT_FOLDER [LATER_FOLDER]
"""

import json
import pathlib
import shutil
import subprocess
import sys

from json_strings import strings_in

LEFT_OUT_FOLDERS = {"replays", "tests"}
LEFT_OUT_FILES = {"make_sounds", "make_images"}
PICTURE_QUALITY = "75-95"  # pngquant's range: below 75 it leaves the picture as it was
PNGQUANT_TOO_LOSSY = 99  # pngquant's exit code for a picture it could not keep at that quality
VORBIS_QUALITY = "4"


def split_later(out, later):
    """Moves into `later` every picture and sound of the game's lists that the first scene names nowhere.
    A scene names its assets by id in its own file (the game file names none outside its lists), so a
    string of the first scene's file that is an asset's id keeps that asset's file in the first part."""
    game = json.loads((out / "game.json").read_text(encoding="utf-8"))
    assets = game.get("assets", {})
    files = {}  # id -> file
    for sprite in assets.get("sprites", []):
        files[sprite["id"]] = sprite["image"]
    for clip in assets.get("soundClips", []):
        files[clip["id"]] = clip["file"]
    first_scene = json.loads((out / game["scenes"][0]["file"]).read_text(encoding="utf-8"))
    first = {files[name] for name in strings_in(first_scene) if name in files}
    shutil.rmtree(later, ignore_errors=True)
    for file in sorted(set(files.values()) - first):
        source = out / file
        if source.is_file():
            (later / file).parent.mkdir(parents=True, exist_ok=True)
            shutil.move(source, later / file)


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    game = pathlib.Path(sys.argv[1])
    out = pathlib.Path(sys.argv[2])
    shutil.rmtree(out, ignore_errors=True)
    sounds = {}  # "sounds/Tap.wav" -> "sounds/Tap.ogg", as the game's files write a path
    for source in sorted(game.rglob("*")):
        relative = source.relative_to(game)
        if source.is_dir() or LEFT_OUT_FOLDERS & set(relative.parts) or source.name in LEFT_OUT_FILES \
                or source.suffix == ".py":
            continue
        target = out / relative
        target.parent.mkdir(parents=True, exist_ok=True)
        if source.suffix == ".png":
            done = subprocess.run(["pngquant", f"--quality={PICTURE_QUALITY}", "--speed=1", "--strip",
                                   "--output", str(target), "--", str(source)])
            if done.returncode == PNGQUANT_TOO_LOSSY:
                shutil.copyfile(source, target)
            elif done.returncode != 0:
                sys.exit(f"pack_game: pngquant failed on {source}")
        elif source.suffix == ".wav":
            target = target.with_suffix(".ogg")
            if target.exists() or (source.with_suffix(".ogg")).exists():
                sys.exit(f"pack_game: {source} and an Ogg file of its name would be one file")
            subprocess.run(["sox", str(source), "-C", VORBIS_QUALITY, str(target)], check=True)
            sounds[relative.as_posix()] = relative.with_suffix(".ogg").as_posix()
        else:
            shutil.copyfile(source, target)
    # Each path as a whole JSON string, so that only a file's name changes and nothing else of the text.
    for document in sorted(out.rglob("*.json")):
        text = document.read_text(encoding="utf-8")
        for old, new in sounds.items():
            text = text.replace(json.dumps(old), json.dumps(new))
        document.write_text(text, encoding="utf-8")
    if len(sys.argv) == 4:
        split_later(out, pathlib.Path(sys.argv[3]))


if __name__ == "__main__":
    main()

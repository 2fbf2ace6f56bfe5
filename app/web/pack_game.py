#!/usr/bin/env python3
"""Copies a game folder as the browser build packs it: smaller files that look and sound alike.

Pictures are re-coded with a palette by pngquant, and kept as they are where pngquant cannot stay above
its quality floor; sounds stored as WAV are re-coded as Ogg Vorbis (which the page's Web Audio decodes,
and the game already ships), and the game's JSON files name the new sound files. Tools and recordings
stay out.
The desktop build plays the folder itself, unchanged.

Usage: pack_game.py GAME_FOLDER OUT_FOLDER
"""

import json
import pathlib
import shutil
import subprocess
import sys

LEFT_OUT_FOLDERS = {"replays", "tests"}
LEFT_OUT_FILES = {"make_sounds", "make_images"}
PICTURE_QUALITY = "75-95"  # pngquant's range: below 75 it leaves the picture as it was
PNGQUANT_TOO_LOSSY = 99  # pngquant's exit code for a picture it could not keep at that quality
VORBIS_QUALITY = "4"


def main():
    if len(sys.argv) != 3:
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


if __name__ == "__main__":
    main()

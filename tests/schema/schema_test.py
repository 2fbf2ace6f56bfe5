#!/usr/bin/env python3
"""The schemas `pimo schema` writes, checked by an independent JSON Schema validator: every demo scene
and game file is accepted, and each broken file of the table below is rejected by the schema and by
`pimo check` alike. Also: a schema that cannot be written is a clear message and a failing exit."""

import glob
import json
import os
import subprocess
import sys
import tempfile

import jsonschema

PIMO, SOURCE = sys.argv[1], sys.argv[2]


def schema(which):
    text = subprocess.run([PIMO, "schema", which], check=True, capture_output=True, text=True).stdout
    loaded = json.loads(text)
    jsonschema.Draft7Validator.check_schema(loaded)
    return jsonschema.Draft7Validator(loaded)


def scene(components, extra=""):
    return '{"objects": [{"name": "A", "components": [%s]%s}]}' % (components, extra)


# (what, scene file text): each is a mistake a designer makes, both the schema and the checker refuse it.
BROKEN_SCENES = [
    ("unknown kind", scene('{"kind": "Textlabel"}')),
    ("unknown setting", scene('{"kind": "TextLabel", "settings": {"txt": "Hi"}}')),
    ("setting of the wrong type", scene('{"kind": "TextLabel", "settings": {"text": 5}}')),
    ("state set as a setting", scene('{"kind": "StateMachine", "settings": {"currentState": "x"}}')),
    ("number out of range", scene('{"kind": "SoundSource", "settings": {"volume": 1.5}}')),
    ("colour out of range", scene('{"kind": "TextLabel", "settings": {"color": [2, 0, 0, 1]}}')),
    ("colour too short", scene('{"kind": "TextLabel", "settings": {"color": [1, 1]}}')),
    ("unknown enumeration member", scene('{"kind": "StateTransition", "settings": {"source": "Event"}}')),
    ("component without a kind", scene('{"settings": {}}')),
    ("settings that are no object", scene('{"kind": "TextLabel", "settings": []}')),
    ("unknown component key", scene('{"kind": "TextLabel", "enable": true}')),
    ("unknown object key", scene("", ', "childs": []')),
    ("object without a name", '{"objects": [{"tag": "x"}]}'),
    ("name with a slash", '{"objects": [{"name": "a/b"}]}'),
    ("position of four numbers", '{"objects": [{"name": "A", "position": [1, 2, 3, 4]}]}'),
    # Finite as the file's number, but infinity as the float the game holds.
    ("one-number scale too large for a float", '{"objects": [{"name": "A", "scale": 1e300}]}'),
    ("position too large for a float", '{"objects": [{"name": "A", "position": [0, 3.5e38]}]}'),
    ("rotation too large for a float", '{"objects": [{"name": "A", "rotation": -3.4028236e38}]}'),
    ("setting too large for a float", scene('{"kind": "UiRectangle", "settings": {"size": [1e39, 1]}}')),
    ("active as a number", '{"objects": [{"name": "A", "active": 1}]}'),
    ("unknown top-level key", '{"objects": [], "object": []}'),
    ("no objects", "{}"),
    ("a call with an unknown key",
     '{"objects": [{"name": "A", "components": [{"kind": "UiButton", "settings": {"onClick": '
     '[{"target": {"object": "A"}, "operation": "SetText", "arg": 1}]}}, {"kind": "TextLabel"}]}]}'),
]

BROKEN_GAMES = [
    ("no scenes", '{"scenes": []}'),
    ("unknown key", '{"scenes": [{"name": "S", "index": 0, "file": "s.json"}], "sound": []}'),
    ("scene without a file", '{"scenes": [{"name": "S", "index": 0}]}'),
    ("design size of one number", '{"scenes": [{"name": "S", "index": 0, "file": "s.json"}], "designSize": [5]}'),
    ("mouse as touch given as text", '{"scenes": [{"name": "S", "index": 0, "file": "s.json"}], '
     '"mouseAsTouch": "yes"}'),
    ("scene with an empty title", '{"scenes": [{"name": "S", "index": 0, "file": "s.json", "title": ""}]}'),
    ("pivot too large for a float", '{"scenes": [{"name": "S", "index": 0, "file": "s.json"}], '
     '"assets": {"sprites": [{"id": "Sun", "pivot": [1e300, 0]}]}}'),
    ("pixels per unit past its limit", '{"scenes": [{"name": "S", "index": 0, "file": "s.json"}], '
     '"assets": {"sprites": [{"id": "Sun", "pixelsPerUnit": 200000}]}}'),
    ("clip with a file and seconds", '{"scenes": [{"name": "S", "index": 0, "file": "s.json"}], '
     '"assets": {"soundClips": [{"id": "Pop", "file": "pop.wav", "seconds": 1}]}}'),
]

GOOD_SCENE = '{"objects": [{"name": "A"}]}'
# Numbers as large as a float holds: the schema and the checker take them both.
LARGE_SCENE = '{"objects": [{"name": "A", "scale": 3.4028235e38, "position": [-3.4e38, 1e-50]}]}'


def check(game_text, scene_text):
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "game.json"), "w") as out:
            out.write(game_text)
        with open(os.path.join(folder, "s.json"), "w") as out:
            out.write(scene_text)
        return subprocess.run([PIMO, "check", folder], capture_output=True, text=True)


def main():
    failures = []
    scenes, games = schema("scene"), schema("game")
    demo_scenes = sorted(glob.glob(os.path.join(SOURCE, "games", "*", "scenes", "*.json")))
    demo_games = sorted(glob.glob(os.path.join(SOURCE, "games", "*", "game.json")))
    if not demo_scenes or not demo_games:
        failures.append("no demo files found under " + SOURCE)
    for validator, files in ((scenes, demo_scenes), (games, demo_games)):
        for path in files:
            with open(path) as file:
                for error in validator.iter_errors(json.load(file)):
                    failures.append("%s: the schema refuses a demo file: %s" % (path, error.message))

    one_scene = '{"scenes": [{"name": "S", "index": 0, "file": "s.json"}]}'
    for what, text in (("the good fixture", GOOD_SCENE), ("large numbers that fit a float", LARGE_SCENE)):
        if not scenes.is_valid(json.loads(text)):
            failures.append("scene schema refuses " + what)
        if check(one_scene, text).returncode != 0:
            failures.append("the checker refuses " + what)
    for what, text in BROKEN_SCENES:
        if scenes.is_valid(json.loads(text)):
            failures.append("scene schema accepts: " + what)
        if check(one_scene, text).returncode != 1:
            failures.append("checker accepts: " + what)
    for what, text in BROKEN_GAMES:
        if games.is_valid(json.loads(text)):
            failures.append("game schema accepts: " + what)
        if check(text, GOOD_SCENE).returncode != 1:
            failures.append("checker accepts game: " + what)

    unwritable = subprocess.run([PIMO, "schema", "-o", "/nonexistent-folder/scene.schema.json"],
                                capture_output=True, text=True)
    if unwritable.returncode != 1 or "cannot write the schema" not in unwritable.stderr:
        failures.append("an unwritable schema file: %d %r" % (unwritable.returncode, unwritable.stderr))

    for failure in failures:
        print("FAIL:", failure)
    print("%d demo files, %d broken files, %d failures" %
          (len(demo_scenes) + len(demo_games), len(BROKEN_SCENES) + len(BROKEN_GAMES), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

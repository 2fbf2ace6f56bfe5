# DragAndSnap: the replay drags the three pieces onto their places, two by finger and the last with the
# mouse (one drop misses first and goes back); the watcher sends its game event on the release of the last
# piece, once, and the flow goes back to the menu.
add_test(NAME pimo_run_DragAndSnap
  COMMAND pimo run "${CMAKE_SOURCE_DIR}/games/pimo/game.json" --scene DragAndSnap
          --input "${CMAKE_SOURCE_DIR}/games/pimo/replays/DragAndSnap.json")
set_tests_properties(pimo_run_DragAndSnap PROPERTIES
  PASS_REGULAR_EXPRESSION
    "input: pointer button 0 released at \\(828, 1426\\)\n[^\n]*info: send game event\n[^\n]*game event \"PuzzleDone\"\n(.*\n)*[^\n]*sound \"Cheer\" played[^\n]*\n[^\n]*scene \"PimoStartMenu\" loaded \\(index 0\\)"
  FAIL_REGULAR_EXPRESSION "warning:|problem|send game event\n(.*\n)*send game event")

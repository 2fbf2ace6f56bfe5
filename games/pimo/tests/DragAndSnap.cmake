# DragAndSnap: the replay drags the three pieces onto their places, two by finger and the last with the
# mouse (one drop misses first and goes back); each pick-up pops and each snap clicks, the miss does not.
# The watcher sends its game event on the release of the last piece, once, and the scene cheers and shows
# its star for 2.5 s before the flow goes back to the menu.
add_test(NAME pimo_run_DragAndSnap
  COMMAND pimo run "${CMAKE_SOURCE_DIR}/games/pimo/game.json" --scene DragAndSnap
          --input "${CMAKE_SOURCE_DIR}/games/pimo/replays/DragAndSnap.json")
set_tests_properties(pimo_run_DragAndSnap PROPERTIES
  PASS_REGULAR_EXPRESSION
    "sound \"PieceClick\" played[^\n]*\n[^\n]*input: touch 0 Began[^\n]*\n[^\n]*input: touch 0 Moved[^\n]*\n[^\n]*sound \"PiecePop\" played[^\n]*\n[^\n]*input: touch 0 Ended[^\n]*\n[^\n]*input: touch 0 Began([^\n]*\n)*[^\n]*input: pointer button 0 released at \\(828, 1426\\)\n[^\n]*info: send game event\n[^\n]*game event \"PuzzleDone\"\n[^\n]*goes from \"Puzzling\" to \"Solved\"\n[^\n]*sound \"Cheer\" played[^\n]*\n[^\n]*\\(3.900 s\\): sound \"PieceClick\" played[^\n]*\n[^\n]*\\(6.400 s\\): state machine on \"Flow\" goes from \"Solved\" to \"Leaving\"\n[^\n]*scene \"PimoStartMenu\" loaded \\(index 0\\)"
  FAIL_REGULAR_EXPRESSION "warning:|problem|send game event\n([^\n]*\n)*send game event")

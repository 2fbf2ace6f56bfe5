# Mochi pounding: the character's picture follows a hit and the press outside the zone; the start button
# pounds again at once, three hits make the mochi, it cheers and the menu follows.
add_test(NAME pimo_MochiPounding_replay
  COMMAND pimo run "${CMAKE_SOURCE_DIR}/games/pimo/game.json" --scene MochiPounding
          --input "${CMAKE_SOURCE_DIR}/games/pimo/replays/MochiPounding.json")
set_tests_properties(pimo_MochiPounding_replay PROPERTIES
  PASS_REGULAR_EXPRESSION "SUCCESS HIT detected!\n.*Sprite changed to: MochiPressedOutside\n.*info: You won: 1 items\n.*ResetToIdle called[^\n]*\n.*goes from \"TryAgain\" to \"Playing\"\n.*SUCCESS HIT detected!\n.*SUCCESS HIT detected!\n.*game event \"MochiReady\"\n[^\n]*goes from \"Playing\" to \"Won\"\n[^\n]*sound \"Cheer\" played.*scene \"PimoStartMenu\" loaded \\(index 0\\)"
  FAIL_REGULAR_EXPRESSION "warning: ")

# Fishing: one good tap and a miss catch nothing and end the try; the start button casts again at once,
# three good taps catch the trout (the minigame's game event moves the flow on), and after the cheer the
# menu shows.
add_test(NAME pimo_FishingMinigame_replay
  COMMAND pimo run "${CMAKE_SOURCE_DIR}/games/pimo/game.json" --scene FishingMinigame
          --input "${CMAKE_SOURCE_DIR}/games/pimo/replays/FishingMinigame.json")
set_tests_properties(pimo_FishingMinigame_replay PROPERTIES
  PASS_REGULAR_EXPRESSION "sound \"MissedHit\" played[^\n]*\n.*info: You won: 0 items\n[^\n]*received \"RoundOver\"\n[^\n]*goes from \"Playing\" to \"TryAgain\"\n.*goes from \"TryAgain\" to \"Playing\"\n.*game event \"FishCaught\"\n[^\n]*state machine on \"Flow\" goes from \"Playing\" to \"Won\"\n[^\n]*sound \"Cheer\" played[^\n]*\n.*info: You won: 1 items\n.*scene \"PimoStartMenu\" loaded \\(index 0\\)"
  FAIL_REGULAR_EXPRESSION "warning: ")

# Fishing: two hits and a miss catch nothing; the second cast lands three hits, which catches the trout
# (the minigame's game event moves the flow on), and closing the result goes back to the menu.
add_test(NAME pimo_FishingMinigame_replay
  COMMAND pimo run "${CMAKE_SOURCE_DIR}/games/pimo/game.json" --scene FishingMinigame
          --input "${CMAKE_SOURCE_DIR}/games/pimo/replays/FishingMinigame.json")
set_tests_properties(pimo_FishingMinigame_replay PROPERTIES
  PASS_REGULAR_EXPRESSION "sound \"MissedHit\" played[^\n]*\n.*info: You won: 0 items\n.*game event \"FishCaught\"\n[^\n]*state machine on \"Flow\" goes from \"Fishing\" to \"Caught\"\n[^\n]*sound \"Cheer\" played[^\n]*\n.*info: You won: 1 items\n.*goes from \"Caught\" to \"Leaving\"\n[^\n]*scene \"PimoStartMenu\" loaded \\(index 0\\)"
  FAIL_REGULAR_EXPRESSION "warning: ")

# Mining: four hits and a miss win two kinds of item; closing the result goes back to the menu, where the
# finished level has unlocked the next one.
set(pimo_mining_run pimo run "${CMAKE_SOURCE_DIR}/games/pimo/game.json" --scene MiningMinigame
    --input "${CMAKE_SOURCE_DIR}/games/pimo/replays/MiningMinigame.json")
add_test(NAME pimo_MiningMinigame_replay COMMAND ${pimo_mining_run})
set_tests_properties(pimo_MiningMinigame_replay PROPERTIES
  PASS_REGULAR_EXPRESSION "info: Req wins: 5 Current wins: 4 \n[^\n]*info: You won: 2 items\n.*scene \"PimoStartMenu\" loaded \\(index 0\\)"
  FAIL_REGULAR_EXPRESSION "warning: ")
add_test(NAME pimo_MiningMinigame_unlocks_next_level COMMAND ${pimo_mining_run})
set_tests_properties(pimo_MiningMinigame_unlocks_next_level PROPERTIES
  PASS_REGULAR_EXPRESSION "scene \"PimoStartMenu\" loaded \\(index 0\\)\n([^\n]*MenuMusic[^\n]*\n)*[^\n]*click on \"Canvas/Levels/Level2\"\n[^\n]*sound \"MenuMusic\" stopped\n[^\n]*scene \"FishingMinigame\" loaded \\(index 2\\)")

# Ten hits empty the mine, the win: it cheers, and closing the result still goes back to the menu.
add_test(NAME pimo_MiningMinigame_emptied
  COMMAND pimo run "${CMAKE_SOURCE_DIR}/games/pimo/game.json" --scene MiningMinigame
          --input "${CMAKE_SOURCE_DIR}/games/pimo/replays/MiningMinigame-Emptied.json")
set_tests_properties(pimo_MiningMinigame_emptied PROPERTIES
  PASS_REGULAR_EXPRESSION "game event \"MineEmptied\"\n[^\n]*goes from \"Digging\" to \"Emptied\"\n[^\n]*sound \"Cheer\" played[^\n]*\n(.*\n)*[^\n]*goes from \"Emptied\" to \"Leaving\"\n[^\n]*scene \"PimoStartMenu\" loaded \\(index 0\\)"
  FAIL_REGULAR_EXPRESSION "warning: ")

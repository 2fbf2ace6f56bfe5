# Mining: a stray tap misses and ends the round without leaving; the start button starts a fresh try at
# once, three good taps (each up to 0.15 s off the middle of the gold) win two kinds of item, cheer, and a
# few seconds later the menu shows with the next level open.
set(pimo_mining_run pimo run "${CMAKE_SOURCE_DIR}/games/pimo/game.json" --scene MiningMinigame
    --input "${CMAKE_SOURCE_DIR}/games/pimo/replays/MiningMinigame.json")
add_test(NAME pimo_MiningMinigame_replay COMMAND ${pimo_mining_run})
set_tests_properties(pimo_MiningMinigame_replay PROPERTIES
  PASS_REGULAR_EXPRESSION "sound \"MissedHit\" played[^\n]*\n[^\n]*received \"RoundOver\"\n[^\n]*goes from \"Playing\" to \"TryAgain\"\n[^\n]*input: tap at \\(540, 160\\)\n[^\n]*sound \"Tap\" played[^\n]*\n[^\n]*received \"Play\"\n[^\n]*goes from \"TryAgain\" to \"Playing\"\n[^\n]*info: MiningPanel started minigame\n.*game event \"MineEmptied\"\n[^\n]*goes from \"Playing\" to \"Won\"\n[^\n]*sound \"Cheer\" played.*info: Req wins: 5 Current wins: 3 \n[^\n]*info: You won: 2 items\n.*scene \"PimoStartMenu\" loaded \\(index 0\\)"
  FAIL_REGULAR_EXPRESSION "warning: ")
add_test(NAME pimo_MiningMinigame_unlocks_next_level COMMAND ${pimo_mining_run})
set_tests_properties(pimo_MiningMinigame_unlocks_next_level PROPERTIES
  PASS_REGULAR_EXPRESSION "scene \"PimoStartMenu\" loaded \\(index 0\\)\n([^\n]*MenuMusic[^\n]*\n)*[^\n]*click on \"Canvas/Levels/Level2\"\n[^\n]*sound \"Tap\" played[^\n]*\n[^\n]*sound \"MenuMusic\" stopped\n[^\n]*scene \"FishingMinigame\" loaded \\(index 2\\)")


# Three good taps in the first try are the win outright.
add_test(NAME pimo_MiningMinigame_emptied
  COMMAND pimo run "${CMAKE_SOURCE_DIR}/games/pimo/game.json" --scene MiningMinigame
          --input "${CMAKE_SOURCE_DIR}/games/pimo/replays/MiningMinigame-Emptied.json")
set_tests_properties(pimo_MiningMinigame_emptied PROPERTIES
  PASS_REGULAR_EXPRESSION "game event \"MineEmptied\"\n[^\n]*goes from \"Playing\" to \"Won\"\n[^\n]*sound \"Cheer\" played[^\n]*\n(.*\n)*[^\n]*scene \"PimoStartMenu\" loaded \\(index 0\\)"
  FAIL_REGULAR_EXPRESSION "warning: ")

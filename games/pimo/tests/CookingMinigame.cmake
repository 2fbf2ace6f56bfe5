# Cooking: a try with no tap at all runs off the bar's end and ends without leaving; the start button cooks
# again at once, and three taps (the mouse, not only the Space key) make the dish: it cheers, one kind of
# item is won, and the menu follows.
add_test(NAME pimo_CookingMinigame_replay
  COMMAND pimo run "${CMAKE_SOURCE_DIR}/games/pimo/game.json" --scene CookingMinigame
          --input "${CMAKE_SOURCE_DIR}/games/pimo/replays/CookingMinigame.json")
set_tests_properties(pimo_CookingMinigame_replay PROPERTIES
  PASS_REGULAR_EXPRESSION "info: CookingPanel started minigame\n[^\n]*ZoneEnter[^\n]*\n[^\n]*received \"RoundOver\"\n[^\n]*goes from \"Playing\" to \"TryAgain\"\n.*input: tap at \\(540, 1300\\)\n[^\n]*sound \"GoodHit\" played.*game event \"DishPerfect\"\n[^\n]*goes from \"Playing\" to \"Won\"\n[^\n]*sound \"Cheer\" played.*info: Req wins: 1 Current wins: 3 \n[^\n]*info: You won: 1 items\n.*scene \"PimoStartMenu\" loaded \\(index 0\\)"
  FAIL_REGULAR_EXPRESSION "warning: ")

# Three good stirs in the first try are the win outright.
add_test(NAME pimo_CookingMinigame_perfect
  COMMAND pimo run "${CMAKE_SOURCE_DIR}/games/pimo/game.json" --scene CookingMinigame
          --input "${CMAKE_SOURCE_DIR}/games/pimo/replays/CookingMinigame-Perfect.json")
set_tests_properties(pimo_CookingMinigame_perfect PROPERTIES
  PASS_REGULAR_EXPRESSION "game event \"DishPerfect\"\n[^\n]*goes from \"Playing\" to \"Won\"\n[^\n]*sound \"Cheer\" played[^\n]*\n(.*\n)*[^\n]*scene \"PimoStartMenu\" loaded \\(index 0\\)"
  FAIL_REGULAR_EXPRESSION "warning: ")

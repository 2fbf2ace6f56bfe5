# Cooking: two stirs and a miss cook one dish; the result screen's callback list moves the flow to tasting,
# and the close button goes back to the menu.
add_test(NAME pimo_CookingMinigame_replay
  COMMAND pimo run "${CMAKE_SOURCE_DIR}/games/pimo/game.json" --scene CookingMinigame
          --input "${CMAKE_SOURCE_DIR}/games/pimo/replays/CookingMinigame.json")
set_tests_properties(pimo_CookingMinigame_replay PROPERTIES
  PASS_REGULAR_EXPRESSION "sound \"MissedHit\" played[^\n]*\n[^\n]*info: Req wins: 1 Current wins: 2 \n[^\n]*info: You won: 1 items\n[^\n]*received \"DishDone\"\n.*goes from \"Tasting\" to \"Leaving\"\n[^\n]*scene \"PimoStartMenu\" loaded \\(index 0\\)"
  FAIL_REGULAR_EXPRESSION "warning: ")

# A perfect dish (five stirs) is the win: it cheers, and the result screen still moves the flow on to
# tasting and the menu.
add_test(NAME pimo_CookingMinigame_perfect
  COMMAND pimo run "${CMAKE_SOURCE_DIR}/games/pimo/game.json" --scene CookingMinigame
          --input "${CMAKE_SOURCE_DIR}/games/pimo/replays/CookingMinigame-Perfect.json")
set_tests_properties(pimo_CookingMinigame_perfect PROPERTIES
  PASS_REGULAR_EXPRESSION "game event \"DishPerfect\"\n[^\n]*goes from \"Cooking\" to \"Perfect\"\n[^\n]*sound \"Cheer\" played[^\n]*\n(.*\n)*[^\n]*goes from \"Perfect\" to \"Tasting\"\n(.*\n)*[^\n]*goes from \"Tasting\" to \"Leaving\"\n[^\n]*scene \"PimoStartMenu\" loaded \\(index 0\\)"
  FAIL_REGULAR_EXPRESSION "warning: ")

# The start menu: its music starts with it. With no stored progress the second level is locked, so its click
# loads nothing, and the first level's button loads the mining minigame, which ends the music.
add_test(NAME pimo_PimoStartMenu_replay
  COMMAND pimo run "${CMAKE_SOURCE_DIR}/games/pimo/game.json" --scene PimoStartMenu
          --input "${CMAKE_SOURCE_DIR}/games/pimo/replays/PimoStartMenu.json")
set_tests_properties(pimo_PimoStartMenu_replay PROPERTIES
  PASS_REGULAR_EXPRESSION "sound \"MenuMusic\" played, volume 0.45, pitch 1, looping\n[^\n]*click on \"Canvas/Levels/Level2\": the button is not interactable\n[^\n]*click on \"Canvas/Levels/Level1\"\n[^\n]*sound \"MenuMusic\" stopped\n[^\n]*scene \"MiningMinigame\" loaded \\(index 1\\)"
  FAIL_REGULAR_EXPRESSION "warning: |scene \"FishingMinigame\" loaded")

# The start menu: its music starts with it. The sound switch turns all sound off and on again, each time
# with a tap's sound; a tap on Quit only answers with the soft "no" (it needs a hold). With no stored
# progress the second level is locked, so its click answers with a soft "no" and loads nothing, and the
# first level's button loads the mining minigame with one tap sound, which ends the music.
add_test(NAME pimo_PimoStartMenu_replay
  COMMAND pimo run "${CMAKE_SOURCE_DIR}/games/pimo/game.json" --scene PimoStartMenu
          --input "${CMAKE_SOURCE_DIR}/games/pimo/replays/PimoStartMenu.json")
set_tests_properties(pimo_PimoStartMenu_replay PROPERTIES
  PASS_REGULAR_EXPRESSION
    "sound \"MenuMusic\" played, volume 0.45, pitch 1, looping\n[^\n]*click on \"Canvas/SoundToggle\"\n[^\n]*sound \"Tap\" played[^\n]*\n[^\n]*master volume now 0\n[^\n]*click on \"Canvas/SoundToggle\"\n[^\n]*sound \"Tap\" played[^\n]*\n[^\n]*master volume now 1\n[^\n]*tap at \\(90, 110\\)\n[^\n]*sound \"Nope\" played[^\n]*\n[^\n]*click on \"Canvas/Levels/Level2\": the button is not interactable\n[^\n]*sound \"Nope\" played[^\n]*\n[^\n]*click on \"Canvas/Levels/Level1\"\n[^\n]*sound \"Tap\" played[^\n]*\n[^\n]*sound \"MenuMusic\" stopped\n[^\n]*scene \"MiningMinigame\" loaded \\(index 1\\)"
  FAIL_REGULAR_EXPRESSION "warning: |scene \"FishingMinigame\" loaded|the game quits|sound \"Tap\" played[^\n]*\n[^\n]*sound \"Tap\" played")

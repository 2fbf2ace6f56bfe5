# ButtonPress: five clicks on three buttons complete the count; its game event moves the flow on to the
# cheer, its star and confetti, which stay for 2.5 s before the flow goes back to the menu.
add_test(NAME pimo_run_ButtonPress
  COMMAND pimo run "${CMAKE_SOURCE_DIR}/games/pimo/game.json" --scene ButtonPress
          --input "${CMAKE_SOURCE_DIR}/games/pimo/replays/ButtonPress.json")
set_tests_properties(pimo_run_ButtonPress PROPERTIES
  PASS_REGULAR_EXPRESSION
    "\\(2.500 s\\): info: Button 1 pressed! Total: 5/5\n[^\n]*info: Complete! All required button presses done.\n[^\n]*game event \"ButtonsDone\"\n[^\n]*goes from \"Pressing\" to \"Cheering\"\n[^\n]*sound \"Cheer\" played[^\n]*\n[^\n]*state machine on \"Flow\" received \"OnButtonsComplete\"\n[^\n]*\\(4.983 s\\): state machine on \"Flow\" goes from \"Cheering\" to \"Leaving\"\n[^\n]*scene \"PimoStartMenu\" loaded \\(index 0\\)"
  FAIL_REGULAR_EXPRESSION "warning:|problem")

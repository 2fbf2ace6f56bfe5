# HiddenItems: two taps on an overlapping pair find the upper item and then the one beneath; a tap on the
# rock that covers the crab finds nothing; a mouse click on the crab finds it, as the game reads the mouse
# as a finger too; the fourth find, as many as the title names, completes the group, which sends its game
# event and names the items found; the scene cheers and shows its star for 2.5 s before the flow goes back
# to the menu.
add_test(NAME pimo_run_HiddenItems
  COMMAND pimo run "${CMAKE_SOURCE_DIR}/games/pimo/game.json" --scene HiddenItems
          --input "${CMAKE_SOURCE_DIR}/games/pimo/replays/HiddenItems.json")
set_tests_properties(pimo_run_HiddenItems PROPERTIES
  PASS_REGULAR_EXPRESSION
    "input: touch 0 Began at \\(386, 1152\\)\n[^\n]*info: \\[HiddenItem\\] 'Shell' clicked!\n[^\n]*sound \"FoundPop\" played[^\n]*\n[^\n]*info: \\[HiddenItems\\] Item clicked: 'Shell'  \\(1/4\\)\n[^\n]*input: touch 0 Ended[^\n]*\n[^\n]*input: touch 0 Began at \\(386, 1152\\)\n[^\n]*info: \\[HiddenItem\\] 'Starfish' clicked!\n[^\n]*\n[^\n]*Item clicked: 'Starfish'  \\(2/4\\)\n([^\n]*input: [^\n]*\n)*[^\n]*input: tap at \\(828, 845\\)\n[^\n]*info: \\[HiddenItem\\] 'Crab' clicked!\n[^\n]*\n[^\n]*Item clicked: 'Crab'  \\(3/4\\)\n([^\n]*input: [^\n]*\n)*[^\n]*input: touch 0 Began at \\(540, 384\\)\n[^\n]*info: \\[HiddenItem\\] 'Pearl' clicked!\n[^\n]*\n[^\n]*Item clicked: 'Pearl'  \\(4/4\\)\n[^\n]*info: SendGameEvent\n[^\n]*game event \"AllFound\"\n[^\n]*goes from \"Searching\" to \"AllFound\"\n[^\n]*sound \"Cheer\" played[^\n]*\n[^\n]*All required items found! Sequence complete.\n[^\n]*'Shell' is part of the completed pair.\n[^\n]*'Starfish' is part of the completed pair.\n[^\n]*'Crab' is part of the completed pair.\n[^\n]*'Pearl' is part of the completed pair.\n[^\n]*input: touch 0 Ended[^\n]*\n[^\n]*\\(6.000 s\\): state machine on \"Flow\" goes from \"AllFound\" to \"Leaving\"\n[^\n]*scene \"PimoStartMenu\" loaded \\(index 0\\)"
  FAIL_REGULAR_EXPRESSION "warning:|problem")

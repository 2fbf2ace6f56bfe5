/*
 * Offers the platform a single operation, which forwards the request to the runtime's Quit.
 */
#include "progress/exit_script.h"

#include "platform/runtime/runtime.h"

void Exit_script::Declare(platform::Declaration<Exit_script>& declaration) {
    declaration.Operation<&Exit_script::ExitGame>("ExitGame").Means("quit the game");
}

void Exit_script::ExitGame() {
    GetRuntime().Quit();
}

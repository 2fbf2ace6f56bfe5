// Opens links with window.open and quits through the page's pimoQuit. Never navigates the game's page.
#include "platform/devices/web/web_system.h"

#include <emscripten/emscripten.h>

#include <string>

namespace platform {

void WebSystem::OpenLink(std::string_view link) {
    // UTF8ToString reads up to a terminating zero, which a string_view need not have.
    const std::string text(link);
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, text.c_str());
}

void WebSystem::Quit() {
    EM_ASM({
        if (typeof Module.pimoQuit == "function") {
            Module.pimoQuit();
        }
    });
}

}  // namespace platform

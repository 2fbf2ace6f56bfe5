#pragma once

#include <string>

#include "platform/scripts/script.h"

// A button target that opens a web link with the system's handler for links.
class OpenURL final : public platform::Script {
    PIMO_COMPONENT(OpenURL)
    static void Declare(platform::Declaration<OpenURL>& declaration);

    std::string WebsiteLink;

    // Only a web page or mail link is opened (else one warning): a file: link or a program's own scheme
    // must not be a button away on a child's game. The link goes to the system device as it is, as one
    // argument; the device never runs it through a shell.
    void URL_Open();
};

#pragma once

#include <string>

#include "platform/script.h"

// A button target that opens a web link with the system's handler for links.
class OpenURL final : public platform::Script {
    PIMO_COMPONENT(OpenURL)
    static void Declare(platform::Declaration<OpenURL>& declaration);

    std::string WebsiteLink;

    // The link goes to the system device as it is, as one argument; the device never runs it through a
    // shell and refuses what its handler would take for an option.
    void URL_Open();
};

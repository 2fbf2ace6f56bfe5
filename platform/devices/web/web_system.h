// Browser system device: links in a new tab, quitting back to the page's start screen. It cannot close
// the page.
#pragma once

#include "platform/runtime/devices.h"

namespace platform {

// Links open in a new tab; quitting hands the page back to its start screen (the page's pimoQuit), since
// a page cannot close itself.
class WebSystem final : public SystemDevice {
public:
    void OpenLink(std::string_view link) override;
    void Quit() override;
};

}  // namespace platform

#pragma once

#include <string>
#include <string_view>

#include "platform/devices.h"

namespace platform {

class Log;

// Links and quitting on a desktop or phone OS: a link goes to the system's handler program as its one
// argument, started directly (no shell, so nothing in the link is ever interpreted as a command).
class DesktopSystem final : public SystemDevice {
public:
    // `handler` is the program that opens links, looked up on PATH ("xdg-open" on Linux desktops).
    explicit DesktopSystem(Log& log, std::string handler = "xdg-open");

    void OpenLink(std::string_view link) override;
    void Quit() override { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

private:
    Log& log_;
    std::string handler_;
    bool quitRequested_ = false;
};

}  // namespace platform

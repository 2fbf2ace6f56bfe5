// Desktop system device: opens links through the OS's handler program and takes the game's wish to quit.
// It does not end the program itself (the host's loop does), nor wait for a handler to finish.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/devices.h"

namespace platform {

class Log;

// Links and quitting on a desktop or phone OS: a link goes to the system's handler program as its one
// argument, started directly (no shell, so nothing in the link is ever interpreted as a command). The
// game never waits for the handler: a slow or stuck one cannot freeze a frame. Finished handlers are
// collected at the next link and when the device goes, and a failed one is reported then.
class DesktopSystem final : public SystemDevice {
public:
    // `handler` is the program that opens links, looked up on PATH ("xdg-open" on Linux desktops).
    // `log` must outlive the device: a handler that failed is reported when the device goes.
    explicit DesktopSystem(Log& log, std::string handler = "xdg-open");
    ~DesktopSystem() override;
    DesktopSystem(const DesktopSystem&) = delete;
    DesktopSystem& operator=(const DesktopSystem&) = delete;

    void OpenLink(std::string_view link) override;
    void Quit() override { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // Blocks until every handler started so far has ended (for a clean shutdown, and for tests).
    void WaitForHandlers();

private:
    struct Handler {
        pid_t process = 0;
        std::string link;
    };
    // Reaps the handlers that have ended (all of them, waiting, when `wait`), reporting the failed ones.
    void Collect(bool wait);

    Log& log_;
    std::string handler_;
    std::vector<Handler> running_;  // not yet collected
    bool quitRequested_ = false;
};

}  // namespace platform

// Starts the link handler without a shell and collects the finished ones. Never blocks a frame on one.
#include "platform/devices/desktop/desktop_system.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "platform/runtime/web_link.h"
#include "platform/text/log.h"
#include "platform/text/text_format.h"

extern char** environ;

namespace platform {

DesktopSystem::DesktopSystem(Log& log, std::string handler) : log_(log), handler_(std::move(handler)) {}

DesktopSystem::~DesktopSystem() {
    Collect(false);
}

void DesktopSystem::WaitForHandlers() {
    Collect(true);
}

void DesktopSystem::Collect(bool wait) {
    std::erase_if(running_, [&](const Handler& handler) {
        int status = 0;
        const pid_t ended = ::waitpid(handler.process, &status, wait ? 0 : WNOHANG);
        if (ended == 0) {
            return false;  // still running
        }
        if (ended == handler.process && (!WIFEXITED(status) || WEXITSTATUS(status) != 0)) {
            log_.Warning(FormatText("\"{0}\" could not open \"{1}\"", handler_, handler.link));
        }
        return true;
    });
}

void DesktopSystem::OpenLink(std::string_view link) {
    Collect(false);
    // The scripts ask first as well; this is the last gate for any other caller. A link that starts
    // with a scheme never starts with '-', which the handler would take for an option.
    if (!MayOpenLink(link, log_)) {
        return;
    }
    std::string program = handler_;
    std::string argument(link);
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int failed = ::posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ);
    if (failed != 0) {
        log_.Warning(FormatText("Could not start \"{0}\" to open \"{1}\": {2}", handler_, link,
                                std::strerror(failed)));
        return;
    }
    running_.push_back({child, std::move(argument)});
}

}  // namespace platform

// Opens the store at a file, sets one int in it (which saves at once) and ends: the one save whose every
// step the power cut test replays. Warnings go to the error stream, and any warning fails the run, so
// that a save that did not happen is never taken for one that did.
//
//     save_one_setting FILE KEY VALUE

#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/settings/stored_settings.h"
#include "platform/text/log.h"

int main(int argumentCount, char** arguments) {
    if (argumentCount != 4) {
        std::cerr << "usage: save_one_setting FILE KEY VALUE\n";
        return 2;
    }
    platform::Log log;
    platform::ConsoleLogSink console(std::cerr);
    log.AddSink(&console);
    {
        platform::StoredSettings settings(arguments[1], &log);
        settings.SetInt(arguments[2], static_cast<int32_t>(std::stol(arguments[3])));
    }
    return 0;
}

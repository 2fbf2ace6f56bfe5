#pragma once

#include <string>
#include <string_view>

namespace platform {

class Log;

// Which links a game may hand to the system's handler: web pages (http, https, with a host) and mail
// addresses (mailto). Anything else the handler would happily open too: a file: link shows or runs a
// file of the player's machine, and a program's own scheme starts that program. The scheme is matched
// without regard to case; control characters and bytes outside UTF-8 are refused anywhere in the link.
// Gives an empty text for a link that may be opened, else why it may not.
std::string WhyLinkIsRefused(std::string_view link);

// Whether the link may be opened; if not, one warning naming the link (escaped) and the reason.
bool MayOpenLink(std::string_view link, Log& log);

}  // namespace platform

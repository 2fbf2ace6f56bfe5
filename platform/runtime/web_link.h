#pragma once

#include <string>
#include <string_view>

namespace platform {

class Log;

// Which links a game may hand to the system's handler: web pages (http, https) on a real host, and mail
// addresses (mailto). Anything else the handler would happily open too: a file: link shows or runs a
// file of the player's machine, and a program's own scheme starts that program. The scheme is matched
// without regard to case. A web page's host is a name of letters, digits and hyphens (another script in
// its "xn--" form), four decimal bytes or an IPv6 address in brackets, with an optional port from 1 to
// 65535; a user name before it ("http://example.org@evil.example") is refused, as it hides the site
// that opens. No link holds bytes outside UTF-8, a control character (C0, DEL or C1), a space of any
// kind or an invisible formatting character (bidirectional controls, zero-width characters).
// Gives an empty text for a link that may be opened, else why it may not.
std::string WhyLinkIsRefused(std::string_view link);

// Whether the link may be opened; if not, one warning naming the link (escaped) and the reason.
bool MayOpenLink(std::string_view link, Log& log);

}  // namespace platform

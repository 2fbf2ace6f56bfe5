/*
 * Judges a link by its scheme and answers with a reason text, where an empty text means accepted.
 * The checks go from the whole text to its parts: encoding and control characters first, then the
 * scheme, then what follows it. MayOpenLink turns that answer into yes or no and logs a refusal.
 */
#include "platform/web_link.h"

#include <algorithm>
#include <cctype>

#include "platform/log.h"
#include "platform/text_format.h"

namespace platform {

namespace {

// The four-iterator std::equal also compares lengths, so "http" does not match "https". Only
// `text` is lowered; `lowerCase` must already be in small letters.
bool SameLetters(std::string_view text, std::string_view lowerCase) {
    return std::equal(text.begin(), text.end(), lowerCase.begin(), lowerCase.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

std::string WhyLinkIsRefused(std::string_view link) {
    if (link.empty()) {
        return "the link is empty";
    }
    if (!IsValidUtf8(link)) {
        return "it is not valid UTF-8";
    }
    // Compared as unsigned: where char is signed, UTF-8 bytes from 0x80 up would be negative and
    // count as below 0x20.
    if (std::any_of(link.begin(), link.end(), [](char character) {
            const auto byte = static_cast<unsigned char>(character);
            return byte < 0x20 || byte == 0x7F;
        })) {
        return "it holds a control character";
    }
    const size_t colon = link.find(':');
    // Without a colon the scheme stays empty, so "example.com" reaches the last refusal.
    const std::string_view scheme = link.substr(0, colon == std::string_view::npos ? 0 : colon);
    const std::string_view rest =
        colon == std::string_view::npos ? std::string_view() : link.substr(colon + 1);
    if (SameLetters(scheme, "http") || SameLetters(scheme, "https")) {
        // "//" and then a host: "http:/etc/passwd" and "https:///x" name no site.
        if (rest.size() < 3 || rest.substr(0, 2) != "//" || rest[2] == '/') {
            return "it names no host";
        }
        return {};
    }
    if (SameLetters(scheme, "mailto")) {
        return rest.empty() ? "it names no address" : std::string();
    }
    return "only http, https and mailto links are opened";
}

bool MayOpenLink(std::string_view link, Log& log) {
    const std::string reason = WhyLinkIsRefused(link);
    if (reason.empty()) {
        return true;
    }
    log.Warning(FormatText("Link \"{0}\" not opened: {1}", EscapeControlCharacters(link), reason));
    return false;
}

}  // namespace platform

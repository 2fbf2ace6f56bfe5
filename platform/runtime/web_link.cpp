#include "platform/runtime/web_link.h"

#include <algorithm>
#include <cctype>

#include "platform/text/log.h"
#include "platform/text/text_format.h"

namespace platform {

namespace {

bool SameLetters(std::string_view text, std::string_view lowerCase) {
    return std::equal(text.begin(), text.end(), lowerCase.begin(), lowerCase.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

bool IsDigit(char character) {
    return character >= '0' && character <= '9';
}

bool IsHexDigit(char character) {
    return IsDigit(character) || (character >= 'a' && character <= 'f') ||
           (character >= 'A' && character <= 'F');
}

bool IsLetterOrDigit(char character) {
    return IsDigit(character) || (character >= 'a' && character <= 'z') ||
           (character >= 'A' && character <= 'Z');
}

bool AllOf(std::string_view text, bool (*test)(char)) {
    return std::all_of(text.begin(), text.end(), test);
}

// The code point of a well-formed UTF-8 sequence.
char32_t CodePoint(std::string_view sequence) {
    const auto byte = [&](size_t index) {
        return static_cast<char32_t>(static_cast<unsigned char>(sequence[index]));
    };
    switch (sequence.size()) {
        case 1:
            return byte(0);
        case 2:
            return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
        case 3:
            return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
        default:
            return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
                   (byte(3) & 0x3F);
    }
}

// Why a character may not stand in a link, or empty. A handler or a browser would cut the link at a
// space, a terminal would obey a control code (U+009B opens a control sequence as ESC [ does), and an
// invisible formatting character can make a link read as another.
std::string_view WhyCharacterIsRefused(char32_t character) {
    if (character < 0x20 || character == 0x7F || (character >= 0x80 && character <= 0x9F)) {
        return "it holds a control character";
    }
    if (character == 0x20 || character == 0xA0 || character == 0x1680 ||
        (character >= 0x2000 && character <= 0x200A) || character == 0x2028 || character == 0x2029 ||
        character == 0x202F || character == 0x205F || character == 0x3000) {
        return "it holds a space";
    }
    if ((character >= 0x200B && character <= 0x200F) || (character >= 0x202A && character <= 0x202E) ||
        (character >= 0x2060 && character <= 0x2064) || (character >= 0x2066 && character <= 0x2069) ||
        character == 0xFEFF) {
        return "it holds an invisible formatting character";
    }
    return {};
}

// The value of a few decimal digits.
int DecimalValue(std::string_view digits) {
    int value = 0;
    for (const char digit : digits) {
        value = value * 10 + (digit - '0');
    }
    return value;
}

// 0 to 255 in decimal, without the leading zeros that some readers take for octal.
bool IsDecimalByte(std::string_view text) {
    if (text.empty() || text.size() > 3 || !AllOf(text, IsDigit) || (text.size() > 1 && text[0] == '0')) {
        return false;
    }
    return DecimalValue(text) <= 255;
}

// Four decimal bytes with dots between: the one form of an IPv4 address every reader agrees on.
bool IsIpv4(std::string_view text) {
    for (int part = 0; part < 4; ++part) {
        const size_t dot = text.find('.');
        if ((dot == std::string_view::npos) != (part == 3) || !IsDecimalByte(text.substr(0, dot))) {
            return false;
        }
        text = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    }
    return true;
}

// Eight groups of up to four hex digits; one "::" stands for one or more groups of zeros; the last two
// groups may be written as an IPv4 address. No zone ("%eth0"): it names a network card of the player's
// machine.
bool IsIpv6(std::string_view text) {
    int groups = 0;
    bool elided = false;
    size_t index = 0;
    if (text.starts_with("::")) {
        elided = true;
        index = 2;
    } else if (text.empty() || text[0] == ':') {
        return false;
    }
    while (index < text.size()) {
        const size_t colon = text.find(':', index);
        const std::string_view group =
            text.substr(index, colon == std::string_view::npos ? colon : colon - index);
        if (colon == std::string_view::npos && group.find('.') != std::string_view::npos) {
            if (!IsIpv4(group)) {
                return false;
            }
            groups += 2;
            break;
        }
        if (group.empty() || group.size() > 4 || !AllOf(group, IsHexDigit)) {
            return false;
        }
        ++groups;
        if (colon == std::string_view::npos) {
            break;
        }
        index = colon + 1;
        if (index < text.size() && text[index] == ':') {
            if (elided) {
                return false;
            }
            elided = true;
            ++index;
        } else if (index == text.size()) {
            return false;  // a lone ':' at the end
        }
    }
    return elided ? groups <= 7 : groups == 8;
}

// Letters, digits and hyphens, a hyphen never first or last, 1 to 63 of them.
bool IsLabel(std::string_view label) {
    return !label.empty() && label.size() <= 63 && label.front() != '-' && label.back() != '-' &&
           AllOf(label, [](char character) { return IsLetterOrDigit(character) || character == '-'; });
}

// A name (labels with dots between, and the one dot at the end a fully qualified name may have), or an
// IPv4 address, or an IPv6 address in brackets. A name's last label is never a number: browsers read
// "2130706433" or "0x7f.1" as an address, each in its own way. A name in another script is given in its
// ASCII form ("xn--..."), so that it cannot pass for a look-alike.
bool IsHost(std::string_view host) {
    if (host.starts_with('[')) {
        return host.size() > 2 && host.back() == ']' && IsIpv6(host.substr(1, host.size() - 2));
    }
    std::string_view name = host.ends_with('.') ? host.substr(0, host.size() - 1) : host;
    const std::string_view last =
        name.substr(name.rfind('.') == std::string_view::npos ? 0 : name.rfind('.') + 1);
    const bool numeric = (!last.empty() && AllOf(last, IsDigit)) ||
                         (last.size() >= 2 && last[0] == '0' && (last[1] == 'x' || last[1] == 'X') &&
                          AllOf(last.substr(2), IsHexDigit));
    if (numeric) {
        return IsIpv4(host);
    }
    if (name.empty() || name.size() > 253) {
        return false;
    }
    while (true) {
        const size_t dot = name.find('.');
        if (!IsLabel(name.substr(0, dot))) {
            return false;
        }
        if (dot == std::string_view::npos) {
            return true;
        }
        name.remove_prefix(dot + 1);
    }
}

bool IsPort(std::string_view port) {
    return !port.empty() && port.size() <= 5 && AllOf(port, IsDigit) && DecimalValue(port) >= 1 &&
           DecimalValue(port) <= 65535;
}

// What follows "http:" or "https:": "//", the authority (a host and maybe a port), then the path, the
// query or the fragment, which any character allowed in a link may follow.
std::string WhyWebAddressIsRefused(std::string_view rest) {
    if (!rest.starts_with("//")) {
        return "it names no host";
    }
    rest.remove_prefix(2);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // "http://example.org@evil.example" opens evil.example; a user name has no place in a game's link.
    if (authority.find('@') != std::string_view::npos) {
        return "it names a user before the host, which can hide the site it opens";
    }
    std::string_view host = authority;
    std::string_view port;
    bool hasPort = false;
    const size_t colon = authority.starts_with('[') ? authority.find("]:") : authority.find(':');
    if (colon != std::string_view::npos) {
        const size_t hostEnd = authority.starts_with('[') ? colon + 1 : colon;
        host = authority.substr(0, hostEnd);
        port = authority.substr(hostEnd + 1);
        hasPort = true;
    }
    if (host.empty()) {
        return "it names no host";
    }
    if (!IsHost(host)) {
        return "its host is not a name or an address";
    }
    if (hasPort && !IsPort(port)) {
        return "its port is not a number from 1 to 65535";
    }
    return {};
}

}  // namespace

std::string WhyLinkIsRefused(std::string_view link) {
    if (link.empty()) {
        return "the link is empty";
    }
    if (!IsValidUtf8(link)) {
        return "it is not valid UTF-8";
    }
    for (size_t index = 0; index < link.size();) {
        const size_t length = Utf8SequenceLength(link, index);
        const std::string_view reason = WhyCharacterIsRefused(CodePoint(link.substr(index, length)));
        if (!reason.empty()) {
            return std::string(reason);
        }
        index += length;
    }
    const size_t colon = link.find(':');
    const std::string_view scheme = link.substr(0, colon == std::string_view::npos ? 0 : colon);
    const std::string_view rest =
        colon == std::string_view::npos ? std::string_view() : link.substr(colon + 1);
    if (SameLetters(scheme, "http") || SameLetters(scheme, "https")) {
        return WhyWebAddressIsRefused(rest);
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

#include "platform/runtime/web_link.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/log.h"

namespace platform {
namespace {

TEST(WebLinkTest, OnlyWebPagesOnARealHostAndMailAddressesMayBeOpened) {
    struct Case {
        std::string link;
        std::string reason;  // empty: opened
    };
    const std::string notAHost = "its host is not a name or an address";
    const std::string user = "it names a user before the host, which can hide the site it opens";
    const std::string port = "its port is not a number from 1 to 65535";
    const std::string scheme = "only http, https and mailto links are opened";
    const Case cases[] = {
        {"https://example.org/more-games", ""},
        {"http://example.org", ""},
        {"HTTPS://Example.org/a?x=1;echo$(id)", ""},  // odd, but a web page; never reaches a shell
        {"https://example.org?q=1", ""},
        {"https://example.org#top", ""},
        {"https://example.org./", ""},
        {"https://xn--r8jz45g.example/caf\xc3\xa9", ""},  // a name in its ASCII form, a path in UTF-8
        {"http://sub-1.example.org:8080/x", ""},
        {"http://127.0.0.1/", ""},
        {"http://[::1]:8000/", ""},
        {"http://[2001:DB8::7]/", ""},
        {"http://[1:2:3:4:5:6:7:8]/", ""},
        {"http://[::ffff:192.0.2.1]/", ""},
        {"mailto:parents@example.org", ""},
        {"MailTo:a@b", ""},
        {"", "the link is empty"},
        {"file:///etc/passwd", scheme},
        {"FILE:/home/kid/.bashrc", scheme},
        {"javascript:alert(1)", scheme},
        {"steam://run/1", scheme},
        {"/usr/bin/xterm", scheme},
        {"example.org", scheme},
        {"--help", scheme},
        {"httpx://example.org", scheme},
        // No host at all.
        {"http:/etc/passwd", "it names no host"},
        {"http:example.org", "it names no host"},
        {"https:///etc/passwd", "it names no host"},
        {"https://", "it names no host"},
        {"http://?q", "it names no host"},
        {"http://#top", "it names no host"},
        {"http://:80/", "it names no host"},
        // A user before the host: the site opened is the part after the '@'.
        {"http://@", user},
        {"http://user:password@example.org/", user},
        {"https://example.org@evil.example/", user},
        {"http://example.org\\@evil.example/", user},
        // Hosts that are neither a name nor an address.
        {"http://exa_mple.org/", notAHost},
        {"http://example.org\\evil/", notAHost},
        {"http://a..b/", notAHost},
        {"http://.example.org/", notAHost},
        {"http://-example.org/", notAHost},
        {"http://example-.org/", notAHost},
        {"http://example.org../", notAHost},
        {"http://" + std::string(64, 'a') + ".org/", notAHost},
        {"http://%65xample.org/", notAHost},
        {"https://\xe4\xbe\x8b\xe3\x81\x88.jp/", notAHost},  // a name not in its ASCII form
        {"http://999.1.1.1/", notAHost},
        {"http://1.2.3/", notAHost},
        {"http://2130706433/", notAHost},  // taken by browsers as 127.0.0.1
        {"http://0x7f.0.0.1/", notAHost},
        {"http://01.2.3.4/", notAHost},  // octal to some readers
        {"http://example.123/", notAHost},
        {"http://[::1/", notAHost},
        {"http://[::1]x/", notAHost},
        {"http://[1::2::3]/", notAHost},
        {"http://[12345::]/", notAHost},
        {"http://[1:2:3:4:5:6:7]/", notAHost},
        {"http://[1:2:3:4:5:6:7:8:9]/", notAHost},
        {"http://[::1%25eth0]/", notAHost},
        {"http://[v1.x]/", notAHost},
        {"http://[]/", notAHost},
        {"http://[::256.0.0.1]/", notAHost},
        // Ports.
        {"http://example.org:/", port},
        {"http://example.org:0/", port},
        {"http://example.org:65536/", port},
        {"http://example.org:80a/", port},
        {"http://example.org:99999999999999999999/", port},
        {"http://[::1]:/", port},
        // Characters that no link holds, anywhere.
        {"http:// ", "it holds a space"},
        {"https://example.org/a b", "it holds a space"},
        {"https://example.org/\xc2\xa0", "it holds a space"},      // no-break space
        {"https://example.org/\xe3\x80\x80", "it holds a space"},  // ideographic space
        {"mailto:a b@example.org", "it holds a space"},
        {"https://example.org/\nfile:///etc/passwd", "it holds a control character"},
        {"https://example.org/\t", "it holds a control character"},
        {"https://example.org/\x7f", "it holds a control character"},
        {"https://example.org/\xc2\x9b", "it holds a control character"},  // C1, the terminals' CSI
        {"https://example.org/\xc2\x80", "it holds a control character"},
        {"https://example.org/\xe2\x80\xae", "it holds an invisible formatting character"},  // right-to-left
        {"https://example.org/\xe2\x80\x8b", "it holds an invisible formatting character"},  // zero width
        {"https://example.org/\xef\xbb\xbf", "it holds an invisible formatting character"},
        {"https://example.org/\x9b", "it is not valid UTF-8"},
        {"mailto:", "it names no address"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.link);
        EXPECT_EQ(WhyLinkIsRefused(entry.link), entry.reason);
        Log log;
        EXPECT_EQ(MayOpenLink(entry.link, log), entry.reason.empty());
        EXPECT_EQ(log.Texts(LogLevel::Warning).size(), entry.reason.empty() ? 0u : 1u);
    }
    Log log;
    MayOpenLink("file:///tmp/\x1b[2J\xff", log);
    EXPECT_EQ(
        log.Texts(LogLevel::Warning),
        (std::vector<std::string>{"Link \"file:///tmp/\\x1b[2J\\xff\" not opened: it is not valid UTF-8"}));
    log.ClearLines();
    MayOpenLink("https://example.org/\xc2\x9b[2J", log);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{
                  "Link \"https://example.org/\\u009b[2J\" not opened: it holds a control character"}));
}

}  // namespace
}  // namespace platform

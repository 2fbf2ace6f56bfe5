/*
 * Checks which links may be opened and which reason is given for each refused one. Every row goes
 * through WhyLinkIsRefused for the exact text and through MayOpenLink for the decision, so the two
 * must agree. A refusal also has to leave one warning in the log, while an accepted link leaves
 * none.
 */
#include "platform/web_link.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/log.h"

namespace platform {
namespace {

TEST(WebLinkTest, OnlyWebPagesAndMailAddressesMayBeOpened) {
    struct Case {
        std::string link;
        std::string reason;  // empty: opened
    };
    const Case cases[] = {
        {"https://example.org/more-games", ""},
        {"http://example.org", ""},
        {"HTTPS://Example.org/a b?x=1;echo $(id)", ""},  // odd, but a web page; never reaches a shell
        {"mailto:parents@example.org", ""},
        {"MailTo:a@b", ""},
        {"", "the link is empty"},
        {"file:///etc/passwd", "only http, https and mailto links are opened"},
        {"FILE:/home/kid/.bashrc", "only http, https and mailto links are opened"},
        {"javascript:alert(1)", "only http, https and mailto links are opened"},
        {"steam://run/1", "only http, https and mailto links are opened"},
        {"/usr/bin/xterm", "only http, https and mailto links are opened"},
        {"example.org", "only http, https and mailto links are opened"},
        {"--help", "only http, https and mailto links are opened"},
        {"httpx://example.org", "only http, https and mailto links are opened"},
        {"http:/etc/passwd", "it names no host"},
        {"https:///etc/passwd", "it names no host"},
        {"https://", "it names no host"},
        {"mailto:", "it names no address"},
        {"https://example.org/\nfile:///etc/passwd", "it holds a control character"},
        {"https://example.org/\x9b", "it is not valid UTF-8"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.link);
        EXPECT_EQ(WhyLinkIsRefused(entry.link), entry.reason);
        // A new log for each row keeps the warning count from including earlier refusals.
        Log log;
        EXPECT_EQ(MayOpenLink(entry.link, log), entry.reason.empty());
        EXPECT_EQ(log.Texts(LogLevel::Warning).size(), entry.reason.empty() ? 0u : 1u);
    }
    Log log;
    // The link holds both an escape character and a byte that is not UTF-8. The encoding is the
    // reason reported, and the log shows both bytes as visible \x text instead of raw.
    MayOpenLink("file:///tmp/\x1b[2J\xff", log);
    EXPECT_EQ(
        log.Texts(LogLevel::Warning),
        (std::vector<std::string>{"Link \"file:///tmp/\\x1b[2J\\xff\" not opened: it is not valid UTF-8"}));
}

}  // namespace
}  // namespace platform

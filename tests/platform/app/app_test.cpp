#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/headless_app.h"
#include "platform/app/link_filter.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

TEST(LinkFilter, OnlyWebLinksReachTheBrowser) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        // The store page and the social page are plain web links.
        {"https://example.com/app", true},
        // Without a path.
        {"http://example.com", true},
        // Schemes are case-insensitive.
        {"HTTPS://Example.com/Page?q=1#top", true},
        // A bracketed IPv6 host with a port.
        {"http://[::1]:8080/x", true},
        // Credentials before the host do not hide it.
        {"http://user:pw@example.com/", true},
        // A scheme alone is not a link.
        {"https://", false},
        // A port without a host.
        {"http://:80/", false},
        // Credentials without a host.
        {"http://user@/", false},
        // One slash short.
        {"http:/example.com", false},
        // Local files.
        {"file:///etc/passwd", false},
        // Code, not a page.
        {"javascript:alert(1)", false},
        // Another protocol.
        {"ftp://example.com", false},
        // A phone store's own scheme: the system, not a browser, would take it.
        {"market://details?id=x", false},
        // An app intent.
        {"intent://x#Intent;end", false},
        // A scheme that only starts like http.
        {"httpx://example.com", false},
        // A space makes it ambiguous what a browser or shell opens.
        {"https://example.com/a b", false},
        // So does a control character.
        {"https://example.com/\n", false},
        // Leading white space.
        {" https://example.com", false},
        // Nothing at all.
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(isWebLink(c.url), c.opened);
    }
}

using AppTest = test::CoreFixture;

TEST_F(AppTest, RefusedLinksAreLoggedAndNeverOpened) {
    HeadlessApp app(*engine);
    EXPECT_TRUE(app.openURL("https://example.com/store"));
    EXPECT_FALSE(app.openURL("file:///home"));
    EXPECT_EQ(app.openedLinks(), std::vector<std::string>{"https://example.com/store"});
    EXPECT_EQ(log.captured(),
              std::vector<std::string>{
                  "App: refused to open \"file:///home\": only http and https links are opened"});
}

TEST_F(AppTest, FocusListenersHearEachChangeOnceInOrder) {
    HeadlessApp app(*engine);
    std::vector<std::string> heard;
    app.addFocusListener([&](bool paused) { heard.push_back(paused ? "a paused" : "a resumed"); });
    int b = app.addFocusListener(
        [&](bool paused) { heard.push_back(paused ? "b paused" : "b resumed"); });
    app.setPausedByFocus(true);
    app.setPausedByFocus(true);  // no change, nothing heard
    app.removeFocusListener(b);
    app.setPausedByFocus(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"a paused", "b paused", "a resumed"}));
    EXPECT_FALSE(app.pausedByFocus());
}

}  // namespace
}  // namespace engine

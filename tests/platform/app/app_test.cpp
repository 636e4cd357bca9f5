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
        {"https://example.com/app", true},
        {"http://example.com", true},
        // Schemes are case-insensitive.
        {"HTTPS://Example.com/Page?q=1#top", true},
        {"http://[::1]:8080/x", true},
        {"http://user:pw@example.com/", true},
        // A scheme alone, or a host that is only a port or credentials, is not a link.
        {"https://", false},
        {"http://:80/", false},
        {"http://user@/", false},
        {"http:/example.com", false},
        // Other schemes could run code or reach local files.
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"market://details?id=x", false},
        {"intent://x#Intent;end", false},
        {"httpx://example.com", false},
        // Spaces and control characters make it ambiguous what a shell or browser opens.
        {"https://example.com/a b", false},
        {"https://example.com/\n", false},
        {" https://example.com", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(isWebLink(c.url), c.opened);
    }
}

using AppTest = test::CoreFixture;

TEST_F(AppTest, RefusedLinksAreLoggedAndNeverOpened) {
    makeEngine();
    HeadlessApp app(*engine);
    EXPECT_TRUE(app.openURL("https://example.com/store"));
    EXPECT_FALSE(app.openURL("file:///home"));
    EXPECT_EQ(app.openedLinks(), std::vector<std::string>{"https://example.com/store"});
    EXPECT_EQ(log.captured(),
              std::vector<std::string>{
                  "App: refused to open \"file:///home\": only http and https links are opened"});
}

TEST_F(AppTest, FocusListenersHearEachChangeOnceInOrder) {
    makeEngine();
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

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/app/headless_app.h"
#include "platform/consent/consent_dialogs.h"
#include "platform/consent/consent_store.h"
#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_system.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

// Answers survive a new store on the same file; a damaged file is no answers, and says so.
TEST(ConsentStore, AnswersSurviveARestartAndADamagedFileIsNoAnswers) {
    test::TempDir dir;
    Log log;
    log.setEchoToStderr(false);
    std::string file = dir.path + "/" + ConsentStore::kFileName;
    {
        ConsentStore store(file, log);
        EXPECT_EQ(store.state("Ads"), ConsentState::Unknown);
        store.set("Ads", ConsentState::No);
        store.set("Other", ConsentState::Yes);
    }
    ConsentStore again(file, log);
    EXPECT_EQ(again.state("Ads"), ConsentState::No);
    EXPECT_EQ(again.state("Other"), ConsentState::Yes);
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));

    std::ofstream(file) << "{\"Ads\": ";
    ConsentStore damaged(file, log);
    EXPECT_EQ(damaged.state("Ads"), ConsentState::Unknown);
    EXPECT_TRUE(log.contains("Consent: " + file + " is damaged; starting with no answers"));
}

struct Dialogs : ::testing::Test {
    Log log;
    std::unique_ptr<Prefs> prefs = makeMemoryPrefs();
    ComponentRegistry registry;
    Input input;
    Engine engine{log, *prefs, registry, ""};
    UiSystem ui{engine, input};
    HeadlessApp app{engine};
    ConsentStore store{"", log};
    ConsentDialogs dialogs{engine, store};

    Dialogs() {
        log.setEchoToStderr(false);
        engine.provide<App>(&app);
    }
    // Presses the button of the top dialog with this label, as the screen layer does: on a copy
    // of its call, since the call may close the dialog that holds it.
    void press(const std::string& label) {
        auto call = button(label).onClick;
        call();
    }
    OverlayButton& button(const std::string& label) {
        OverlayContent* c = ui.overlay(ui.overlays().back());
        for (auto& b : c->buttons)
            if (b.label == label) return b;
        ADD_FAILURE() << "no button " << label;
        return c->buttons.front();
    }
};

// The terms dialog opens its links through the safe link opening and calls back once accepted.
TEST_F(Dialogs, TermsOpenTheirLinksAndCallBackOnAccept) {
    int closed = 0;
    dialogs.showTermsOfService({"https://game.example/terms", "javascript:alert(1)"},
                               [&] { ++closed; });
    EXPECT_TRUE(log.contains("Consent: terms of service dialog shown"));
    press("Terms of Service");
    press("Privacy Policy");
    EXPECT_EQ(app.openedLinks(), std::vector<std::string>{"https://game.example/terms"})
        << "only web links are opened";
    EXPECT_EQ(closed, 0);
    press("Accept");
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(ui.overlays().empty());
}

// Save stores each toggle as it stands; the corner close stores nothing.
TEST_F(Dialogs, ConsentIsStoredOnSaveOnly) {
    struct Case {
        const char* name;
        bool toggle;
        const char* closeWith;  // "" is the corner close
        ConsentState stored;
    };
    const Case cases[] = {
        {"saved as it came", false, "Save", ConsentState::Yes},
        {"turned off and saved", true, "Save", ConsentState::No},
        {"closed without an answer", true, "", ConsentState::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConsentStore fresh("", log);
        ConsentDialogs d(engine, fresh);
        ConsentDialog dialog;
        dialog.sections.push_back({"Ads", "Ads Personalization", "Tailored ads.", true});
        dialog.privacyPolicies = {"https://a.example/p", "https://b.example/p"};
        auto wait = d.showConsent(dialog);
        EXPECT_FALSE(wait->done());
        EXPECT_EQ(ui.overlayButtonRect(ui.overlays().back(), 4).has_value(), true)
            << "both links have a button";
        press("b");
        EXPECT_EQ(app.openedLinks().back(), "https://b.example/p");
        if (c.toggle) {
            press("Ads Personalization: On");
            EXPECT_EQ(button("Ads Personalization: Off").label, "Ads Personalization: Off");
        }
        press(c.closeWith);
        EXPECT_TRUE(wait->done());
        EXPECT_EQ(fresh.state("Ads"), c.stored);
        EXPECT_TRUE(ui.overlays().empty());
    }
}

}  // namespace
}  // namespace engine

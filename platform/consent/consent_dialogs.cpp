/*
 * Builds the two dialogs as overlay content whose buttons carry all the behaviour. The handlers
 * run after the show call has returned, so what they share (overlay id, toggle states, the wait
 * object) lives in shared pointers that they capture. Each handler asks the engine for the
 * UiSystem again instead of keeping a pointer. Toggles change only the shared state; the store is
 * written when Save is pressed.
 */
#include "platform/consent/consent_dialogs.h"

#include "platform/app/app.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"

namespace engine {

namespace {

constexpr const char* kTermsText =
    "Welcome! Before you play, please read our Terms of Service and Privacy Policy. By tapping "
    "Accept you agree to them.";
constexpr float kLinkWidth = 0.8f;  // five policy links fit one row

std::string toggleLabel(const ConsentSection& s, bool on) {
    return s.title + (on ? ": On" : ": Off");
}

// The first part of a link's host is what the player can tell apart on a small button.
std::string labelOf(const std::string& url) {
    std::size_t start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    if (url.compare(start, 4, "www.") == 0) start += 4;
    std::size_t end = url.find_first_of("./:", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

ConsentDialogs::ConsentDialogs(Engine& engine, ConsentStore& store)
    : m_engine(engine), m_store(store) {
    m_engine.provide<ConsentDialogs>(this);
}

ConsentDialogs::~ConsentDialogs() {
    // Withdraws the service only if it is still this object, so that another instance registered
    // since then stays in place.
    if (m_engine.service<ConsentDialogs>() == this) m_engine.provide<ConsentDialogs>(nullptr);
}

void ConsentDialogs::openLink(const std::string& url) {
    if (App* app = m_engine.service<App>()) app->openURL(url);
}

// With no UiSystem, `onClose` runs before this returns and the id is 0, so a caller must be ready
// for the callback during the call.
OverlayId ConsentDialogs::showTermsOfService(const TermsOfServiceDialog& dialog,
                                             std::function<void()> onClose) {
    UiSystem* ui = m_engine.service<UiSystem>();
    if (!ui) {
        m_engine.log().write("Consent: no screen to show the terms on; taken as accepted");
        if (onClose) onClose();
        return 0;
    }
    OverlayContent c;
    c.layer = OverlayLayerKind::Dialog;
    c.title = kTermsTitle;
    c.text = kTermsText;
    // The Accept handler is built before showOverlay() gives out the id, so it captures this cell,
    // which is filled in afterwards.
    auto id = std::make_shared<OverlayId>(0);
    c.buttons.push_back(
        {"Terms of Service", [this, link = dialog.termsOfServiceLink] { openLink(link); }});
    c.buttons.push_back(
        {"Privacy Policy", [this, link = dialog.privacyPolicyLink] { openLink(link); }});
    c.buttons.push_back({"Accept", [this, id, onClose = std::move(onClose)] {
                             if (auto* u = m_engine.service<UiSystem>()) u->closeOverlay(*id);
                             if (onClose) onClose();
                         }});
    *id = ui->showOverlay(std::move(c));
    m_engine.log().write("Consent: terms of service dialog shown");
    return *id;
}

std::shared_ptr<DialogWait> ConsentDialogs::showConsent(const ConsentDialog& dialog) {
    auto wait = std::make_shared<DialogWait>();
    UiSystem* ui = m_engine.service<UiSystem>();
    if (!ui) {
        // The wait is handed back already done, so a routine polling it does not hang; the stored
        // answers stay as they were.
        wait->m_done = true;
        return wait;
    }
    // Shared by the handlers of one dialog. on[i] is the current toggle of sections[i], so both
    // lists must keep the same order.
    struct Open {
        OverlayId id = 0;
        std::vector<bool> on;
    };
    auto open = std::make_shared<Open>();
    OverlayContent c;
    c.layer = OverlayLayerKind::Dialog;
    c.title = kConsentTitle;
    for (const auto& s : dialog.sections) {
        c.text += (c.text.empty() ? "" : "\n") + s.title + ": " + s.description;
        open->on.push_back(s.initiallyOn);
    }
    // Both ways out end here. Only `answered` writes to the store, and it writes every section,
    // including those the player never touched, with a file save for each one. The sections are
    // copied because `dialog` may be gone by then.
    auto finish = [this, open, wait, sections = dialog.sections](bool answered) {
        if (answered) {
            for (std::size_t i = 0; i < sections.size(); ++i)
                m_store.set(sections[i].id, open->on[i] ? ConsentState::Yes : ConsentState::No);
        }
        if (auto* u = m_engine.service<UiSystem>()) u->closeOverlay(open->id);
        wait->m_done = true;
    };
    c.buttons.push_back({"", [finish] { finish(false); }, true, true});
    c.buttons.push_back({"Save", [finish] { finish(true); }});
    for (std::size_t i = 0; i < dialog.sections.size(); ++i) {
        const ConsentSection& s = dialog.sections[i];
        // Taken before the push, so it is the index of the button being added. The close and Save
        // buttons come first, so section 0 gets index 2; a button put in ahead of the toggles
        // later on would relabel the wrong one.
        std::size_t button = c.buttons.size();
        c.buttons.push_back({toggleLabel(s, s.initiallyOn),
                             [this, open, i, button, s] {
                                 open->on[i] = !open->on[i];
                                 if (auto* u = m_engine.service<UiSystem>())
                                     if (auto* o = u->overlay(open->id))
                                         o->buttons[button].label = toggleLabel(s, open->on[i]);
                             },
                             true, false, 1, 1.6f});
    }
    for (const auto& link : dialog.privacyPolicies)
        c.buttons.push_back(
            {labelOf(link), [this, link] { openLink(link); }, true, false, 2, kLinkWidth});
    open->id = ui->showOverlay(std::move(c));
    m_engine.log().write("Consent: consent dialog shown");
    return wait;
}

}  // namespace engine

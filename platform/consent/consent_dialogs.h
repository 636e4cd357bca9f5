#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/consent/consent_store.h"
#include "platform/ui/overlay.h"

namespace engine {

class Engine;

// Completes when its dialog closes; a timed routine polls it once a frame.
class DialogWait {
  public:
    bool done() const { return m_done; }

  private:
    friend class ConsentDialogs;
    bool m_done = false;
};

// The terms-of-service dialog shown at first start: the two links and an accept button.
struct TermsOfServiceDialog {
    std::string termsOfServiceLink;
    std::string privacyPolicyLink;
};

// The consent dialog: sections with a toggle, and the privacy policies of everyone involved.
struct ConsentSection {
    std::string id;
    std::string title;
    std::string description;
    bool initiallyOn = true;
};
struct ConsentDialog {
    std::vector<ConsentSection> sections;
    std::vector<std::string> privacyPolicies;
};

// The consent dialogs, drawn as screen overlays above everything (ads included); their links
// go through the app's safe link opening. "Save" stores each section's toggle; the corner
// close leaves the stored answers as they were. Registers itself as the engine's
// ConsentDialogs service; needs the UiSystem and App services while a dialog is up.
class ConsentDialogs {
  public:
    ConsentDialogs(Engine& engine, ConsentStore& store);
    ~ConsentDialogs();
    ConsentDialogs(const ConsentDialogs&) = delete;
    ConsentDialogs& operator=(const ConsentDialogs&) = delete;

    // `onClose` runs on the main thread when the player accepts.
    OverlayId showTermsOfService(const TermsOfServiceDialog& dialog, std::function<void()> onClose);
    std::shared_ptr<DialogWait> showConsent(const ConsentDialog& dialog);

    ConsentState state(const std::string& section) const { return m_store.state(section); }
    ConsentStore& store() { return m_store; }

    static constexpr const char* kTermsTitle = "Terms of Service";
    static constexpr const char* kConsentTitle = "Your privacy";

  private:
    void openLink(const std::string& url);

    Engine& m_engine;
    ConsentStore& m_store;
};

}  // namespace engine

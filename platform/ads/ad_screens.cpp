// What the local network puts on the screen: banners as boxes at their anchors, and the one
// full-screen ad (an interstitial with a close button after a short count, or a rewarded video
// with its countdown) over everything but dialogs.

#include <cmath>

#include "platform/ads/mobile_ads.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"

namespace engine {

namespace {

OverlayAnchor anchorOf(AdPosition p) {
    switch (p) {
        case AdPosition::Top:
            return OverlayAnchor::Top;
        case AdPosition::Bottom:
            return OverlayAnchor::Bottom;
        case AdPosition::TopLeft:
            return OverlayAnchor::TopLeft;
        case AdPosition::TopRight:
            return OverlayAnchor::TopRight;
        case AdPosition::BottomLeft:
            return OverlayAnchor::BottomLeft;
        case AdPosition::BottomRight:
            return OverlayAnchor::BottomRight;
        case AdPosition::Center:
            return OverlayAnchor::Center;
    }
    return OverlayAnchor::Center;
}

// Rounds up, so 1.2 seconds left reads "2" and "0" appears only when no time is left.
std::string secondsText(double s) { return std::to_string(static_cast<int>(std::ceil(s))); }

}  // namespace

// An overlay id of 0 means nothing is on screen, so a repeated call does nothing.
void MobileAds::closeBannerOverlay(BannerSlot& slot) {
    if (!slot.overlay) return;
    if (auto* ui = m_engine.service<UiSystem>()) ui->closeOverlay(slot.overlay);
    slot.overlay = 0;
}

// Compares, once per frame, what each view wants with what its slot has on screen. Loading,
// show(), hide() and destroy() only set flags; this step makes the screen follow them.
void MobileAds::syncBanners() {
    UiSystem* ui = m_engine.service<UiSystem>();
    for (auto it = m_banners.begin(); it != m_banners.end();) {
        std::shared_ptr<BannerView> view = it->view.lock();
        // The slot holds a weak pointer, so a view the game dropped without calling destroy() also
        // leaves the screen here. erase() already returns the next slot, hence the continue past
        // the increment.
        if (!view || view->destroyed()) {
            closeBannerOverlay(*it);
            it = m_banners.erase(it);
            continue;
        }
        // Starting a new load clears the loaded flag, so a banner that is reloading goes away
        // until its load is filled.
        bool want = view->isLoaded() && view->visible();
        if (want && !it->overlay && ui) {
            OverlayContent c;
            c.fullScreen = false;
            c.layer = OverlayLayerKind::Banner;
            c.anchor = anchorOf(view->position());
            c.size = {static_cast<float>(view->size().width),
                      static_cast<float>(view->size().height)};
            // The strip is 50 high and carries its wording on the button alone; a 300 by 250
            // rectangle is taller, so it gets a title, a text and a shorter button label.
            bool rectangle = view->size().height > AdSize::banner().height;
            c.title = rectangle ? "Advertisement" : "";
            c.text = rectangle ? "A test ad of the local network" : "";
            c.background = {0.98f, 0.83f, 0.25f, 0.97f};
            c.textColor = {0.1f, 0.1f, 0.1f, 1};
            c.buttonColor = {0.85f, 0.45f, 0.1f, 1};
            // The overlay keeps this callback. A strong pointer in it would keep a dropped view
            // alive, and syncBanners would then never find the slot expired.
            std::weak_ptr<BannerView> weak = view;
            c.buttons.push_back({rectangle ? "Learn more" : "Test ad - tap to learn more",
                                 [this, weak] {
                                     if (auto v = weak.lock()) {
                                         pressed(v);
                                     }
                                 },
                                 true, false, 0, rectangle ? 1.0f : 2.1f});
            it->overlay = ui->showOverlay(std::move(c));
        } else if (!want && it->overlay) {
            closeBannerOverlay(*it);
        }
        ++it;
    }
}

std::vector<std::shared_ptr<BannerView>> MobileAds::shownBanners() const {
    std::vector<std::shared_ptr<BannerView>> out;
    for (const auto& b : m_banners)
        if (auto v = b.view.lock(); v && b.overlay) out.push_back(v);
    return out;
}

// A press opens the ad's page, which leaves the game; the player comes back after the
// network's latency. No link is opened: the page is the network's own.
void MobileAds::pressed(const std::shared_ptr<BannerView>& v) {
    // Even with no delay the events go through the worker's queue, so the handlers run there. With
    // a latency of 0 both pieces of work are due together and run in scheduling order, so closing
    // still comes last.
    raiseAfter(0, [v] {
        v->OnAdOpening.raise();
        v->OnAdLeavingApplication.raise();
    });
    raiseAfter(m_settings.latency, [v] { v->OnAdClosed.raise(); });
}

bool MobileAds::pressBanner() {
    // Slots are in creation order, so the oldest banner on screen takes the press.
    for (auto& b : m_banners) {
        if (!b.overlay) continue;
        if (auto* ui = m_engine.service<UiSystem>()) {
            if (auto* c = ui->overlay(b.overlay); c && !c->buttons.empty()) {
                auto press = c->buttons[0].onClick;  // a call may change the overlays
                press();
                return true;
            }
        }
    }
    return false;
}

void MobileAds::present(const std::shared_ptr<FullScreenAd>& ad, bool rewarded) {
    // Returning before the loaded flag is cleared leaves the second ad loaded, so it can still be
    // shown later.
    if (m_cover.ad) return;  // one full-screen ad at a time
    ad->m_loaded = false;    // an ad is shown once
    // The cover shares ownership, so the ad lives while it is shown even if the game lets go of
    // it.
    m_cover = {ad, 0, m_engine.time().realTime, rewarded, false};
    if (auto* ui = m_engine.service<UiSystem>()) {
        OverlayContent c;
        c.layer = OverlayLayerKind::FullScreenAd;
        c.title = rewarded ? "Rewarded video" : "Advertisement";
        c.background = {0.08f, 0.1f, 0.16f, 1};
        // The close button must stay first, because updateCover switches buttons[0] for an
        // interstitial.
        c.buttons.push_back({"", [this] { closeCover(); }, rewarded, true});
        if (!rewarded) {
            c.buttons.push_back({"Learn more", [this, ad] {
                                     raiseAfter(0, [ad] { ad->raiseLeavingApplication(); });
                                 }});
        }
        m_cover.overlay = ui->showOverlay(std::move(c));
    }
    if (m_pauseOnFullScreen) m_engine.time().pausedByApp = true;
    raiseAfter(0, [ad] { ad->OnAdOpening.raise(); });
    // Fills in the text now rather than at the next frame's update.
    updateCover();
}

// Needs a shown ad: the start time and overlay come from m_cover. The reward is settled before the
// overlay is looked up, so it does not depend on there being one, and the text below already
// reflects it.
void MobileAds::updateCover() {
    double elapsed = m_engine.time().realTime - m_cover.shownAt;
    if (m_cover.rewarded && !m_cover.paid && elapsed >= m_settings.rewardedSeconds) payReward();
    UiSystem* ui = m_engine.service<UiSystem>();
    OverlayContent* c = ui ? ui->overlay(m_cover.overlay) : nullptr;
    if (!c) return;
    if (m_cover.rewarded) {
        // Goes by the paid flag and not by time, since watchToEnd can pay early. With 5 seconds to
        // watch and 3.2 elapsed, 1.8 remain and the text says "2 s".
        c->text = m_cover.paid ? "Reward earned. Close the video to go on."
                               : "Watch to the end for your reward: " +
                                     secondsText(m_settings.rewardedSeconds - elapsed) + " s";
    } else {
        bool closable = elapsed >= m_settings.closeAfter;
        c->buttons[0].visible = closable;
        c->text = closable ? "A full-screen test ad of the local network."
                           : "A full-screen test ad of the local network.\nClose in " +
                                 secondsText(m_settings.closeAfter - elapsed);
    }
}

// The flag is set at once, while the event waits for the worker; otherwise the next updateCover
// would pay again. The reward is copied, so later changes to the settings do not alter it.
void MobileAds::payReward() {
    m_cover.paid = true;
    Reward r{m_settings.rewardType, m_settings.rewardAmount};
    raiseAfter(0, [ad = m_cover.ad, r] { ad->raiseReward(r); });
}

void MobileAds::closeCover() {
    if (!m_cover.ad) return;
    if (auto* ui = m_engine.service<UiSystem>(); ui && m_cover.overlay)
        ui->closeOverlay(m_cover.overlay);
    if (m_pauseOnFullScreen) m_engine.time().pausedByApp = false;
    // Queued after any reward already paid, so OnUserEarnedReward is raised before OnAdClosed. The
    // ad is captured before the cover is reset below.
    raiseAfter(0, [ad = m_cover.ad] { ad->OnAdClosed.raise(); });
    m_cover = {};
}

// Works during an interstitial's count too, as it does not look at whether the button is visible.
bool MobileAds::closeFullScreen() {
    if (!m_cover.ad) return false;
    closeCover();
    return true;
}

// Pays without waiting for the time to pass and leaves the video open; closing it is a separate
// step.
bool MobileAds::watchToEnd() {
    if (!m_cover.ad || !m_cover.rewarded) return false;
    if (!m_cover.paid) payReward();
    updateCover();
    return true;
}

}  // namespace engine

#include "game/settings/settings_keeper.h"

#include <algorithm>

#include "game/level/saved_progress.h"
#include "game/settings/game_settings.h"
#include "platform/render/render.h"
#include "platform/store/prefs.h"

namespace game {

void SettingsKeeper::describe(ComponentTable<SettingsKeeper>& /*t*/) {}

void SettingsKeeper::onCreate() {
    if (!gameObject().parent()) gameObject().setPersistent(true);
    GameSettings::load(prefs()).apply(engine());
}

void SettingsKeeper::onUpdate() {
    Render* render = engine().service<Render>();
    // Headless there are no frames to time, and nothing to pick for.
    if (prefs().getInt(saved::kSettingsQuality) != 0 ||
        prefs().getInt(saved::kSettingsQualityAuto) != 0 || !render || !render->backend())
        return;
    if (render->stats().objectsDrawn == 0 || render->stats().busyMilliseconds <= 0) return;
    if (m_settle > 0) {
        --m_settle;
        return;
    }
    m_work.push_back(render->stats().busyMilliseconds);
    if (m_work.size() < static_cast<std::size_t>(kMeasuredFrames)) return;
    // The median: a frame that waited on a load or the disk says nothing of the machine.
    auto mid = m_work.begin() + static_cast<std::ptrdiff_t>(m_work.size() / 2);
    std::nth_element(m_work.begin(), mid, m_work.end());
    QualityTier tier = tierForFrameWork(*mid);
    GameSettings s = GameSettings::load(prefs());
    s.autoPicked = static_cast<QualityChoice>(static_cast<int>(tier) + 1);
    prefs().setInt(saved::kSettingsQualityAuto, static_cast<std::int32_t>(s.autoPicked));
    log().write("Graphics quality picked from frame work of " + std::to_string(*mid) + " ms");
    s.apply(engine());
    m_work.clear();
}

}  // namespace game

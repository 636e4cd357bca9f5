/*
 * Fills the level list's star rows and best-drive labels from the saved records whenever its
 * object is enabled. The length of budgets sets how many levels are visited; starsFor turns each
 * record into a star count and bestText turns it into a label. The three widget lists may be
 * shorter than budgets, so each index is checked before use.
 */
#include "game/menus/level_stars.h"

#include "game/level/level_records.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {

void LevelStars::describe(ComponentTable<LevelStars>& t) {
    t.field("budgets", &LevelStars::budgets);
    t.field("rows", &LevelStars::rows);
    t.field("stars", &LevelStars::stars);
    t.field("best", &LevelStars::best);
    t.field("earned", &LevelStars::earned);
    t.field("missing", &LevelStars::missing);
}

std::string LevelStars::bestText(std::int32_t finished, std::int32_t timeLeft, std::int32_t coins) {
    if (finished <= 0) return {};
    return std::to_string(timeLeft) + " s left, " + std::to_string(coins) +
           (coins == 1 ? " coin" : " coins");
}

void LevelStars::onEnable() {
    constexpr std::size_t kStarsPerLevel = 3;
    for (std::size_t i = 0; i < budgets.size(); ++i) {
        const int level = static_cast<int>(i) + 1;
        const LevelBest b = readLevelBest(prefs(), level);
        const int count = starsFor(b, budgets[i]);
        if (i < rows.size()) rows[i]->setActive(count > 0);
        for (std::size_t k = 0; k < kStarsPerLevel; ++k) {
            const std::size_t at = i * kStarsPerLevel + k;
            // With a count of 2, k = 0 and 1 take the earned colour and k = 2 the missing one.
            if (at < stars.size())
                stars[at]->color = static_cast<int>(k) < count ? earned : missing;
        }
        if (i < best.size()) best[i]->setText(bestText(b.finished, b.timeLeft, b.coins));
    }
}

}  // namespace game

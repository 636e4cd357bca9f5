#pragma once

namespace game {

// The game-services facility's two views, as the main menu opens them. Provided to the engine
// by whoever runs the facility (`engine.service<ServicesViews>()`); a build without it leaves
// the two buttons without effect.
class ServicesViews {
  public:
    virtual void showAchievementsView() = 0;
    virtual void showLeaderboardView() = 0;

  protected:
    ~ServicesViews() = default;
};

}  // namespace game

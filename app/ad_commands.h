#pragma once

namespace engine {
class ScenarioCommands;
}

namespace game {

class GameRuntime;

// The scenario commands of the ad network, the consent dialogs and the toast: test controls
// (`ads-set`, `ads-close`, `ads-watch-to-end`, `ads-press-banner`), checks of what the network
// was asked for and shows (`expect-ad-request`, `expect-every-ad-request`, `expect-ad-requests`,
// `expect-banners`), dialogs (`press-dialog`, `expect-overlay`) and `expect-toast`.
void addAdCommands(engine::ScenarioCommands& commands, GameRuntime& runtime);

}  // namespace game

#pragma once

#include "platform/core/component.h"
#include "platform/core/component_table.h"

namespace game {

// Stands in for the main menu until the menus are built: asks for the main menu's top-right
// banner once per load of its scene, as the real menu does, and its one button starts level 1.
class PlaceholderMainMenu : public engine::Component {
  public:
    static void describe(engine::ComponentTable<PlaceholderMainMenu>& t);

    void onStart() override;
    void PlayLevel1();
};

}  // namespace game

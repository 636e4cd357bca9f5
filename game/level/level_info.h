#pragma once

#include <string>
#include <vector>

#include "platform/core/component_table.h"
#include "platform/core/transform.h"

namespace game {

// One level's record in the level driver's `levels`, level n at index n - 1.
struct LevelInfo {
    std::string levelno;  // a label; no behaviour reads it
    engine::Ref<engine::Transform> startPoint;
    std::vector<engine::Ref<engine::Transform>> checkPoints;  // in driving order
    engine::Ref<engine::Transform> EndPoint;                  // its parent is shown at set-up
    float levelTime = 0;                                      // seconds of budget

    static void describe(engine::RecordTable<LevelInfo>& t) {
        t.field("levelno", &LevelInfo::levelno);
        t.field("startPoint", &LevelInfo::startPoint);
        t.field("checkPoints", &LevelInfo::checkPoints);
        t.field("EndPoint", &LevelInfo::EndPoint);
        t.field("levelTime", &LevelInfo::levelTime);
    }
};

}  // namespace game

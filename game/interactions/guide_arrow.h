#pragma once

#include <cstdint>

#include "game/interactions/guide_sight.h"
#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace game {

using namespace engine;

class LookAtCheckPoint;
}  // namespace game

namespace engine {
class Camera;
}  // namespace engine

namespace game {

// Shows the way the checkpoint handler points, so that it reads from whichever camera is
// shown: above the car with its face tilted towards a chase camera, and on the HUD, at the top
// of the picture, when the shown camera rides inside the car. `shape` (the arrow and its
// outline) is hidden while the next checkpoint is in plain view ahead and nothing stands in
// the way. Runs after every per-frame step, when the cameras have moved.
class GuideArrow : public Component {
  public:
    Ref<LookAtCheckPoint> handler;  // what the arrow points at
    Ref<GameObject> car;            // whose heading tells what lies ahead
    Ref<GameObject> insideView;     // the in-car camera's object: shown, the arrow is on the HUD
    Ref<GameObject> shape;
    float hover = 0.15f;       // metres above the handler's object
    float maxTilt = 60;        // degrees the face turns towards the camera
    float hudDistance = 1.6f;  // metres in front of an in-car camera
    float hudHeight = 0.42f;   // metres above its axis there
    float hudScale = 0.28f;
    float hudTilt = 55;  // degrees its plane leans back towards the eye
    PlainViewLimits plainView;

    static void describe(ComponentTable<GuideArrow>& t);

    void onLateUpdate() override;

    // Whether the shown camera is the in-car view.
    bool onHud() const { return m_onHud; }

  private:
    bool lineOfSight(Vec3 from, Vec3 to) const;
    Camera* shownCamera();

    bool m_onHud = false;
    // The camera that renders changes only when objects are shown or hidden; looking it up
    // walks every component of the scene, so it is looked up again only then.
    Ref<Camera> m_camera;
    std::uint64_t m_cameraVersion = UINT64_MAX;
};

}  // namespace game

/*
 * Turns trigger entries and collisions into points, choosing the reaction by the other object's
 * tag. A scoring branch shows a feedback object, clears the tag so the same object cannot score
 * again, and ends in award(), which updates the total and its text and starts the routine that
 * hides the feedback. Bodies are let go only on the trigger path, for a "football" or a "card"; a
 * collision scores without releasing anything. The list of "cards" objects is gathered once at
 * start.
 */
#include "game/interactions/get_points.h"

#include <string>

#include "game/level/hud_camera_script.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text.h"

namespace game {

Ref<GetPoints> GetPoints::instance;

namespace {

constexpr int kLowPoints = 10;
constexpr int kHighPoints = 20;

// The tag is the only record that an object can still score, so clearing it is what prevents a
// second award.
void untag(GameObject& object) { object.setTag(kUntagged); }

}  // namespace

void GetPoints::describe(ComponentTable<GetPoints>& t) {
    t.field("score", &GetPoints::score);
    t.field("foot", &GetPoints::foot);
    t.field("tri", &GetPoints::tri);
    t.field("vlc", &GetPoints::vlc);
    t.field("prefab", &GetPoints::prefab);
    t.field("footballs", &GetPoints::footballs);
    t.field("scoreText", &GetPoints::scoreText);
    t.operation("off", &GetPoints::off);
}

void GetPoints::onCreate() { instance = Ref<GetPoints>(this); }

void GetPoints::onStart() {
    footballs.clear();
    for (GameObject* card : scene().findAllWithTag("cards")) footballs.push_back(card->ref());
    if (scoreText) scoreText->setText(std::to_string(score));
}

void GetPoints::release(GameObject& object) {
    // A scoring object without a body has nothing to let go; the hit still scores.
    auto* body = object.getComponent<Rigidbody>();
    if (!body) {
        log().write("GetPoints: " + object.path() + " has no Rigidbody to release");
        return;
    }
    body->isKinematic = false;
}

// Once the drive is over this returns early, leaving score and text alone, though the caller has
// already cleared the tag.
void GetPoints::award(int points) {
    // A drive that has its outcome shows the score it ended with.
    if (HudCameraScript::instance && HudCameraScript::instance->driveOver()) return;
    score = score + points;
    if (scoreText) scoreText->setText(std::to_string(score));
    start(off());
}

void GetPoints::onTriggerEnter(GameObject& other) {
    const std::string tag = other.tag();
    if (tag == "football") {
        foot->setActive(true);
        release(other);
        untag(other);
        award(kLowPoints);
    } else if (tag == "card") {
        // One "card" hit lets the whole gathered stack fall. The stack's objects keep their own
        // "cards" tag, so each can score later: the card and then three of the stack give 10 + 3 *
        // 10 = 40.
        foot->setActive(true);
        untag(other);
        // Cards destroyed since the start are gone from the stack; the rest still fall.
        for (const Ref<GameObject>& card : footballs)
            if (card) release(*card);
        award(kLowPoints);
    } else if (tag == "cards") {
        foot->setActive(true);
        untag(other);
        award(kLowPoints);
    }
}

// The template itself is moved to the target's place before it is copied, so the copy takes the
// target's position but the template's rotation.
void GetPoints::hitTarget(GameObject& target) {
    tri->setActive(true);
    target.setActive(false);
    prefab->setPosition(target.transform().position());
    GameObject& copy = scene().spawn(prefab->gameObject(), prefab->position(), prefab->rotation());
    // Templates wait hidden in the scene; the copy is meant to be seen.
    copy.setActive(true);
    untag(target);
    award(kHighPoints);
}

void GetPoints::onCollisionEnter(const Collision& collision) {
    GameObject& other = *collision.other;
    const std::string tag = other.tag();
    if (tag == "football") {
        foot->setActive(true);
        untag(other);
        award(kLowPoints);
    } else if (tag == "bottle" || tag == "box" || tag == "pipe") {
        tri->setActive(true);
        untag(other);
        award(kHighPoints);
    } else if (tag == "vlc") {
        vlc->setActive(true);
        untag(other);
        award(kHighPoints);
    } else if (tag == "target") {
        hitTarget(other);
    }
}

// Hides all three feedback objects whichever one was shown, so it needs no argument from the hit
// that started it.
Routine GetPoints::off() {
    co_await WaitSeconds{1};
    foot->setActive(false);
    tri->setActive(false);
    vlc->setActive(false);
}

}  // namespace game

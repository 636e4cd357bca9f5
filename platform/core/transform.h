#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

// Where an object stands: a local pose relative to its parent. World values are derived
// through the parent chain on demand (hierarchies are shallow).
class Transform {
  public:
    static constexpr const char* kRefTypeName = "Transform";

    explicit Transform(GameObject& owner);
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();

    GameObject& gameObject() const { return m_owner; }
    Transform* parent() const;
    std::size_t childCount() const;
    // Null when the index is outside the children.
    Transform* child(std::size_t index) const;

    Vec3 localPosition() const { return m_localPosition; }
    Quat localRotation() const { return m_localRotation; }
    Vec3 localScale() const { return m_localScale; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);

    Vec3 position() const;
    Quat rotation() const;
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    void setPositionAndRotation(Vec3 world, Quat rotation);

    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 degrees);
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(Vec3 degrees);

    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;

    // Turns the forward axis towards `worldPoint`, with `worldUp` as the up hint.
    void lookAt(Vec3 worldPoint, Vec3 worldUp = kWorldUp);
    void lookAt(const Transform& target, Vec3 worldUp = kWorldUp);
    // Moves along the object's own axes (Space::Self) or the world's.
    void translate(Vec3 delta, Space space = Space::Self);
    // Rotates by Euler degrees about the object's own axes or the world's.
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    // Rotates position and orientation about a world point and world axis.
    void rotateAround(Vec3 point, Vec3 axis, float degrees);

    Mat4 localToWorld() const;
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const;

    // Bumped on every change of this transform's local pose; systems that mirror poses (the
    // physics bodies) compare it to notice moves made by code.
    std::uint64_t version() const { return m_version; }

    std::shared_ptr<Life> lifeHandle() const { return m_life; }

  private:
    friend class GameObject;
    friend class Scene;
    void changed() {
        ++m_version;
        if (!m_listed) listMoved();
    }
    void listMoved();

    GameObject& m_owner;
    Vec3 m_localPosition{0, 0, 0};
    Quat m_localRotation{1, 0, 0, 0};
    Vec3 m_localScale{1, 1, 1};
    std::uint64_t m_version = 0;
    bool m_listed = false;  // on its scene's list of moved transforms
    std::shared_ptr<Life> m_life;
};

}  // namespace engine

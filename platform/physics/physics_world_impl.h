#pragma once

// Inside the physics facility only: the Bullet side of the world.

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/collision.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics/bullet_bridge.h"
#include "platform/physics/physics_layers.h"
#include "platform/physics/physics_world.h"

namespace engine {

class Collider;
class Engine;
class GameObject;
class PhysicsWorld;
class Rigidbody;
class Transform;

// One collider's part of a body's shape, with the storage a triangle mesh refers to.
struct ColliderShape {
    Collider* collider = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    // Which triangle edges are inside a flat or convex surface, so that bodies sliding over
    // them get the surface's normal and not the edge's (no kicks at triangle seams).
    std::unique_ptr<btTriangleInfoMap> edges;
    btTransform local;  // in the body's frame
};

// Where an object stood when the world last looked: a change means code moved it.
struct PoseStamp {
    std::uint64_t versions = 0;  // sum of the versions up the parent chain
    const void* parent = nullptr;
    bool operator==(const PoseStamp&) const = default;
};

// One collision object of the Bullet world: a moving body (keyed by its Rigidbody) with the
// solid colliders of its object tree, or one static or trigger collider of its own.
struct BodyRecord {
    std::uint32_t id = 0;  // creation sequence; orders entry deliveries
    GameObject* object = nullptr;
    Ref<GameObject> objectRef;
    Rigidbody* rigidbody = nullptr;   // moving body; or the trigger's carrier
    Collider* ownCollider = nullptr;  // records that hold a single static or trigger collider
    bool trigger = false;
    int layer = kDefaultLayer;
    std::vector<Collider*> colliders;

    std::vector<std::unique_ptr<ColliderShape>> shapes;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> placeholder;  // a body without solid colliders
    std::unique_ptr<btRigidBody> body;
    Vec3 builtScale{1, 1, 1};
    Vec3 localCenter{0, 0, 0};  // of the shape's box, body frame (for sweeps)
    Vec3 halfExtents{0, 0, 0};  // of the shape's box
    bool inWorld = false;
    bool shapeDirty = true;
    bool fell = false;

    PoseStamp stamp;
    bool written = false;  // a transform at or above its object was written since its check
    Vec3 comOffset{0, 0, 0};
    // What was last applied from the Rigidbody's fields.
    float appliedMass = -1;
    bool appliedKinematic = false;
    bool appliedFreeze = false;
    bool appliedGravity = true;
    float appliedDrag = -1;
    float appliedAngularDrag = -1;
    bool propsApplied = false;

    Vec3 preVelocity{0, 0, 0};  // before the step, for collision entries
    btTransform preTransform;   // before the step, for swept trigger tests

    bool moving() const { return rigidbody != nullptr; }
    bool dynamic() const;
};

struct BodyWatch {
    int id;
    const btRigidBody* body;
    std::function<void()> gone;
};

struct PhysicsWorldImpl {
    explicit PhysicsWorldImpl(PhysicsWorld& owner, Engine& engine);
    ~PhysicsWorldImpl();

    PhysicsWorld& owner;
    Engine& engine;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::vector<std::unique_ptr<BodyRecord>> records;    // in creation order
    std::unordered_map<const void*, BodyRecord*> byKey;  // Rigidbody* or Collider*
    std::unordered_multimap<const GameObject*, BodyRecord*> byObject;
    std::vector<Ref<Transform>> moved;  // reused by markWritten
    std::vector<Collider*> colliders;   // registered (shown) colliders
    std::vector<Rigidbody*> rigidbodies;
    std::vector<Collider*> dirtyColliders;
    bool topologyDirty = false;
    std::uint32_t nextId = 1;
    std::uint32_t layerMatrix[kLayerCount];
    std::vector<BodyWatch> watches;
    std::vector<const btDbvtNode*> walkStack;  // reused by the parallel ray walk
    int nextWatch = 1;

    std::vector<std::uint64_t> currentPairs;  // sorted (low id << 32 | high id)
    float lastStep = 0.02f;
    // Game time when the world was made, and what its steps have covered since: the frame's
    // game time runs a fraction of a step past the last one.
    double madeAt = 0;
    double stepped = 0;
    std::vector<DrawnPoses::Offset> drawn;  // reused each frame

    // Topology: which collider belongs to which record, and building the records' bodies.
    void resolve();
    void markSubtree(GameObject& object);
    BodyRecord* recordFor(const void* key);
    BodyRecord& makeRecord(const void* key, GameObject& object, Rigidbody* rb, Collider* own);
    void destroyRecord(BodyRecord& r);
    void build(BodyRecord& r);
    void addToWorld(BodyRecord& r);
    void removeFromWorld(BodyRecord& r);
    void applyProps(BodyRecord& r);

    // Poses.
    void markWritten();
    void markUnder(const GameObject& object);
    void pushPoses(float dt);
    bool pushPose(BodyRecord& r, float dt);
    void writeBack();
    btTransform objectPose(const BodyRecord& r) const;

    // Entries.
    void gatherAndDeliver();

    static BodyRecord* recordOfBody(Rigidbody& rb);
    static BodyRecord* recordOfCollider(Collider& c);

    bool layersMeet(int a, int b) const { return (layerMatrix[a] >> b) & 1u; }
    void log(const std::string& line) const;
};

// Which colliders a query accepts.
struct QueryFilter {
    std::uint32_t layerMask = kDefaultRaycastLayers;
    bool triggers = false;
    const btCollisionObject* exclude = nullptr;
    const Rigidbody* excludeBody = nullptr;  // every record this body carries
    bool accepts(const btCollisionObject* object) const;
};

BodyRecord* recordOf(const btCollisionObject* object);
PoseStamp stampOf(const GameObject& object);
Vec3 lossyScale(const GameObject& object);

// The closest accepted hit between two world points; null when nothing is hit.
const btCollisionObject* closestRay(btCollisionWorld& world, const btVector3& from,
                                    const btVector3& to, const QueryFilter& filter,
                                    btVector3& point, btVector3& normal, btScalar& fraction,
                                    int& childIndex);

// Builds one collider's shape, scaled, in its object's frame (before the offset into the
// body's frame). A mesh collider on a moving body becomes a reduced convex hull.
std::unique_ptr<ColliderShape> buildColliderShape(Collider& collider, bool moving, Vec3 scale,
                                                  Engine& engine);

inline PhysicsWorldImpl& implOf(PhysicsWorld& world) { return *world.m_impl; }

}  // namespace engine

/*
 * Runs a fixed driving scene straight on Bullet: a static track mesh, one raycast-vehicle car,
 * kinematic traffic boxes and trigger volumes. The constructor builds the shapes and bodies and
 * adds them to the world. After that each frame() moves the traffic, casts its look-ahead rays,
 * sets the car's forces, steps the world once and scans the contact manifolds for new trigger
 * entries. What outlives a frame sits in Impl: Bullet's objects, the traffic positions, the
 * touching pairs of the previous step and two running counters.
 */
#include "bare_bullet_world.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "bench_scene.h"

namespace bench {

namespace {

// One bit per group, because Bullet tests a pair only when each body's group is in the other's
// mask. Traffic and ground leave each other out, so no contacts are made between them.
enum Group : int { kCar = 1, kTraffic = 2, kSensor = 4, kGround = 8 };

btVector3 bt(engine::Vec3 v) { return {v.x, v.y, v.z}; }

// The same reduced hull our mesh collider builds: extreme points in 42 directions.
std::unique_ptr<btConvexHullShape> hullOf(const engine::MeshData& mesh) {
    std::vector<engine::Vec3> dirs;
    // Turning by the golden angle while y falls in even steps, from about 0.976 to -0.976, spreads
    // the directions evenly over the sphere.
    const float golden = std::numbers::pi_v<float> * (3.0f - std::sqrt(5.0f));
    for (int i = 0; i < 42; ++i) {
        float y = 1.0f - 2.0f * (float(i) + 0.5f) / 42.0f;
        float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
        dirs.push_back({std::cos(golden * float(i)) * r, y, std::sin(golden * float(i)) * r});
    }
    std::vector<std::size_t> best(dirs.size(), 0);
    std::vector<float> score(dirs.size(), -std::numeric_limits<float>::infinity());
    for (std::size_t v = 0; v < mesh.positions.size(); ++v)
        for (std::size_t d = 0; d < dirs.size(); ++d) {
            float s = glm::dot(mesh.positions[v], dirs[d]);
            if (s > score[d]) score[d] = s, best[d] = v;
        }
    // One vertex can be the farthest in several directions. Sorting brings the repeats together so
    // that unique can drop them, which leaves at most 42 points.
    std::sort(best.begin(), best.end());
    best.erase(std::unique(best.begin(), best.end()), best.end());
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounding box update, which recalcLocalAabb then does once for all
    // the points.
    for (std::size_t v : best) hull->addPoint(bt(mesh.positions[v]), false);
    hull->recalcLocalAabb();
    hull->setMargin(0.02f);
    return hull;
}

// Closest-hit ray that sees cars, traffic and ground but not triggers, whose group is missing from
// its mask. It carries both the car and traffic bits as its own group because the track accepts
// only kCar.
struct SolidRay : btCollisionWorld::ClosestRayResultCallback {
    SolidRay(const btVector3& a, const btVector3& b, const btCollisionObject* self)
        : ClosestRayResultCallback(a, b), me(self) {
        m_collisionFilterGroup = kCar | kTraffic;
        m_collisionFilterMask = kCar | kTraffic | kGround;
    }
    bool needsCollision(btBroadphaseProxy* p) const override {
        // The ray's owner has to be skipped: a traffic ray starts 0.5 above the centre of a box
        // that reaches 0.75 up, so inside its own shape.
        return p->m_clientObject != me && ClosestRayResultCallback::needsCollision(p);
    }
    const btCollisionObject* me;
};

// Finds the ground under a wheel for btRaycastVehicle. A null return means the wheel is in the
// air; any other pointer counts as contact, with the fraction of the ray travelled giving the
// suspension length.
struct Raycaster : btVehicleRaycaster {
    Raycaster(btCollisionWorld& w, const btCollisionObject* c) : world(w), chassis(c) {}
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        SolidRay ray(from, to, chassis);
        world.rayTest(from, to, ray);
        if (!ray.hasHit()) return nullptr;
        const btRigidBody* body = btRigidBody::upcast(ray.m_collisionObject);
        if (!body || !body->hasContactResponse()) return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        result.m_distFraction = ray.m_closestHitFraction;
        return const_cast<btRigidBody*>(body);
    }
    btCollisionWorld& world;
    const btCollisionObject* chassis;
};

}  // namespace

// Member order matters, since members are destroyed in reverse: bodies go before their shapes, the
// vehicle before its raycaster and chassis, and the world before the solver, broadphase and
// dispatcher it points to.
struct BareBulletWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    // Bullet's triangle array points into these two vectors and does not copy them, so they must
    // not grow or shrink once it is built.
    std::vector<btScalar> trackVertices;
    std::vector<int> trackIndices;
    std::unique_ptr<btTriangleIndexVertexArray> trackArray;
    std::unique_ptr<btBvhTriangleMeshShape> trackShape;
    std::unique_ptr<btRigidBody> track;

    std::unique_ptr<btConvexHullShape> hull;
    std::unique_ptr<btCompoundShape> chassisShape;
    std::unique_ptr<btRigidBody> chassis;
    std::unique_ptr<Raycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    engine::VehicleHandling handling;

    btBoxShape trafficShape{btVector3(1, 0.75f, 2)};
    btBoxShape triggerShape{btVector3(2, 1.5f, 0.1f)};
    std::vector<std::unique_ptr<btRigidBody>> traffic;
    std::vector<engine::Vec3> trafficPos;
    std::vector<std::unique_ptr<btRigidBody>> triggers;
    // Keys of the pairs touching after the previous step, kept sorted for the binary search in
    // frame().
    std::vector<std::uint64_t> pairs;
    long entries = 0;
    long hits = 0;
};

BareBulletWorld::BareBulletWorld(const engine::MeshData& track, const engine::MeshData& carBody,
                                 const engine::VehicleProfile& car)
    : m_impl(std::make_unique<Impl>()) {
    m_impl->world.setGravity(btVector3(0, -9.81f, 0));
    // Only active bodies get their bounding boxes refreshed in a step, which spares the track and
    // the triggers.
    m_impl->world.setForceUpdateAllAabbs(false);
    for (auto& p : track.positions)
        m_impl->trackVertices.insert(m_impl->trackVertices.end(), {p.x, p.y, p.z});
    m_impl->trackIndices.assign(track.indices.begin(), track.indices.end());
    m_impl->trackArray = std::make_unique<btTriangleIndexVertexArray>(
        int(track.triangleCount()), m_impl->trackIndices.data(), 3 * int(sizeof(int)),
        int(track.positions.size()), m_impl->trackVertices.data(), 3 * int(sizeof(btScalar)));
    m_impl->trackShape = std::make_unique<btBvhTriangleMeshShape>(m_impl->trackArray.get(), true);
    m_impl->track = std::make_unique<btRigidBody>(0, nullptr, m_impl->trackShape.get());
    m_impl->world.addRigidBody(m_impl->track.get(), kGround, kCar);

    // The car: hull under a centre-of-mass offset, on Bullet's raycast vehicle.
    const auto& h = car.handling;
    const auto& b = car.body;
    m_impl->handling = h;
    m_impl->hull = hullOf(carBody);
    m_impl->chassisShape = std::make_unique<btCompoundShape>();
    btTransform down;
    down.setIdentity();
    // Bullet takes the body's origin as its centre of mass, so the hull is lowered instead. The
    // start height and the wheel mounts below allow for the same offset.
    down.setOrigin(btVector3(0, -h.centerOfMassHeight, 0));
    m_impl->chassisShape->addChildShape(down, m_impl->hull.get());
    btVector3 inertia;
    m_impl->chassisShape->calculateLocalInertia(h.mass, inertia);
    m_impl->chassis =
        std::make_unique<btRigidBody>(h.mass, nullptr, m_impl->chassisShape.get(), inertia);
    btTransform start;
    start.setIdentity();
    start.setOrigin(btVector3(0, 0.6f + h.centerOfMassHeight, 0));
    m_impl->chassis->setWorldTransform(start);
    m_impl->chassis->setActivationState(DISABLE_DEACTIVATION);
    m_impl->world.addRigidBody(m_impl->chassis.get(), kCar, kGround | kSensor | kTraffic);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = h.suspensionStiffness;
    tuning.m_suspensionCompression = h.suspensionCompression;
    tuning.m_suspensionDamping = h.suspensionRelaxation;
    // Bullet wants this one in centimetres: a travel of 0.2 becomes 20.
    tuning.m_maxSuspensionTravelCm = h.suspensionTravel * 100;
    tuning.m_frictionSlip = h.grip;
    m_impl->raycaster = std::make_unique<Raycaster>(m_impl->world, m_impl->chassis.get());
    m_impl->vehicle =
        std::make_unique<btRaycastVehicle>(tuning, m_impl->chassis.get(), m_impl->raycaster.get());
    // Right is x, up is y and forward is z; frame() relies on this when it reads column 2 as the
    // forward axis.
    m_impl->vehicle->setCoordinateSystem(0, 1, 2);
    for (int i = 0; i < 4; ++i) {
        // Wheels 0 and 1 are the front pair, even ones at negative x. With radius 0.3 and travel
        // 0.2 the mount is 0.5 above the mesh origin, so at rest length the wheel's centre is at
        // 0.3 and its lowest point at 0.
        btVector3 c((i % 2 == 0 ? -0.5f : 0.5f) * b.track,
                    b.wheelRadius + h.suspensionTravel - h.centerOfMassHeight,
                    (i < 2 ? 0.5f : -0.5f) * b.wheelbase);
        m_impl->vehicle
            ->addWheel(c, btVector3(0, -1, 0), btVector3(-1, 0, 0), h.suspensionTravel,
                       b.wheelRadius, tuning, i < 2)
            .m_rollInfluence = 0.1f;
    }
    m_impl->world.addAction(m_impl->vehicle.get());

    for (int i = 0; i < kTrafficBoxes; ++i) {
        auto body = std::make_unique<btRigidBody>(0, nullptr, &m_impl->trafficShape);
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Must come before addRigidBody, which puts zero-mass bodies to sleep but cannot override
        // this state. A sleeping box would keep its old bounding box while it moves.
        body->setActivationState(DISABLE_DEACTIVATION);
        engine::Vec3 p = trafficStart(i);
        btTransform t;
        t.setIdentity();
        t.setOrigin(bt(p));
        body->setWorldTransform(t);
        m_impl->world.addRigidBody(body.get(), kTraffic, kCar | kSensor);
        m_impl->trafficPos.push_back(p);
        m_impl->traffic.push_back(std::move(body));
    }
    for (int i = 0; i < kTriggers; ++i) {
        auto body = std::make_unique<btRigidBody>(0, nullptr, &m_impl->triggerShape);
        // Contacts with a trigger are still recorded in manifolds, but the solver does not push
        // anything apart.
        body->setCollisionFlags(body->getCollisionFlags() |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
        btTransform t;
        t.setIdentity();
        t.setOrigin(bt(triggerPosition(i)));
        body->setWorldTransform(t);
        m_impl->world.addRigidBody(body.get(), kSensor, kCar | kTraffic);
        m_impl->triggers.push_back(std::move(body));
    }
}

// Bodies are members declared after the world and so die before it; they are taken out here so
// that the world's destructor does not reach freed objects.
BareBulletWorld::~BareBulletWorld() {
    m_impl->world.removeAction(m_impl->vehicle.get());
    for (auto& t : m_impl->triggers) m_impl->world.removeRigidBody(t.get());
    for (auto& t : m_impl->traffic) m_impl->world.removeRigidBody(t.get());
    m_impl->world.removeRigidBody(m_impl->chassis.get());
    m_impl->world.removeRigidBody(m_impl->track.get());
}

void BareBulletWorld::frame() {
    // Traffic: move, then look ahead with three rays.
    for (int i = 0; i < kTrafficBoxes; ++i) {
        // Boxes move one at a time, so the rays of box i see lower-numbered boxes already moved
        // and higher ones where the last frame left them.
        engine::Vec3 p = advance(m_impl->trafficPos[std::size_t(i)], i);
        m_impl->trafficPos[std::size_t(i)] = p;
        btTransform t;
        t.setIdentity();
        t.setOrigin(bt(p));
        m_impl->traffic[std::size_t(i)]->setWorldTransform(t);
        for (float dx : {0.6f, 0.0f, -0.6f}) {
            btVector3 from(p.x + dx, p.y + 0.5f, p.z), to = from + btVector3(0, 0, kRayLength);
            SolidRay ray(from, to, m_impl->traffic[std::size_t(i)].get());
            m_impl->world.rayTest(from, to, ray);
            m_impl->hits += ray.hasHit();
        }
    }
    // The car: the same inputs the layer's drive controller gets.
    const auto& h = m_impl->handling;
    btVector3 v = m_impl->chassis->getLinearVelocity();
    float speed = v.dot(m_impl->chassis->getWorldTransform().getBasis().getColumn(2));
    // The smaller of the grip limit on half the weight and power over speed. With grip 1, mass
    // 1000, power 50 and speed 20 that is min(4905, 2500), so 875 after throttle, split over the
    // front wheels. The floor of 1 avoids dividing by zero at standstill.
    float force = kCarThrottle * std::min(h.grip * h.mass * 9.81f * 0.5f,
                                          h.power * 1000 / std::max(std::abs(speed), 1.0f));
    for (int i = 0; i < 4; ++i) {
        m_impl->vehicle->applyEngineForce(i < 2 ? force * 0.5f : 0.0f, i);
        m_impl->vehicle->setBrake(0, i);
    }
    m_impl->vehicle->setSteeringValue(kCarSteer * 0.4f, 0);
    m_impl->vehicle->setSteeringValue(kCarSteer * 0.4f, 1);
    m_impl->chassis->applyCentralForce(-h.dragCoefficient * v.length() * v);

    // Zero substeps makes Bullet take one step of exactly kStep, with no interpolation. It clears
    // the applied forces afterwards, so drag has to be applied anew each frame.
    m_impl->world.stepSimulation(kStep, 0);

    // New trigger entries: touching pairs now that did not touch after the previous step.
    std::vector<std::uint64_t> now;
    for (int i = 0; i < m_impl->dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* mf = m_impl->dispatcher.getManifoldByIndexInternal(i);
        // A manifold can exist as soon as bounding boxes overlap, with no contact point in it yet.
        if (mf->getNumContacts() == 0) continue;
        const btCollisionObject* a = mf->getBody0();
        const btCollisionObject* b = mf->getBody1();
        if (a->hasContactResponse() && b->hasContactResponse()) continue;
        bool touching = false;
        // Bullet also keeps points that are slightly apart, with a positive distance; these do not
        // count as touching.
        for (int k = 0; k < mf->getNumContacts(); ++k)
            touching = touching || mf->getContactPoint(k).getDistance() <= 0;
        if (!touching) continue;
        auto x = reinterpret_cast<std::uintptr_t>(a), y = reinterpret_cast<std::uintptr_t>(b);
        // Ordering the addresses gives a pair the same key whichever body comes first: 100 and 200
        // make 3300 both ways.
        now.push_back(std::uint64_t(std::min(x, y)) * 31 + std::max(x, y));
    }
    std::sort(now.begin(), now.end());
    // With b and c touching now and a and b before, only c adds an entry. A pair that parts and
    // meets again counts again.
    for (auto k : now)
        m_impl->entries += !std::binary_search(m_impl->pairs.begin(), m_impl->pairs.end(), k);
    m_impl->pairs.swap(now);
}

long BareBulletWorld::triggerEntries() const { return m_impl->entries; }
long BareBulletWorld::rayHits() const { return m_impl->hits; }
engine::Vec3 BareBulletWorld::carPosition() const {
    // This is the centre of mass, which lies centerOfMassHeight above the mesh's origin.
    const btVector3& o = m_impl->chassis->getWorldTransform().getOrigin();
    return {o.x(), o.y(), o.z()};
}

}  // namespace bench

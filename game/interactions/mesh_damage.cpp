#include "game/interactions/mesh_damage.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/mesh/mesh_filter.h"
#include "platform/physics/mesh_collider.h"

namespace game {

void MeshDamage::describe(ComponentTable<MeshDamage>& t) {
    t.field("maxMoveDelta", &MeshDamage::maxMoveDelta);
    t.field("maxCollisionStrength", &MeshDamage::maxCollisionStrength);
    t.field("YforceDamp", &MeshDamage::YforceDamp);
    t.field("demolutionRange", &MeshDamage::demolutionRange);
    t.field("impactDirManipulator", &MeshDamage::impactDirManipulator);
    t.field("optionalMeshList", &MeshDamage::optionalMeshList);
    t.field("hardCrashSound", &MeshDamage::hardCrashSound);
    t.field("lowCrashSound", &MeshDamage::lowCrashSound);
}

void MeshDamage::collectMeshes(GameObject& object) {
    for (const auto& c : object.components()) {
        if (auto* filter = dynamic_cast<MeshFilter*>(c.get()); filter && !filter->pendingDestroy())
            meshfilters.emplace_back(filter);
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        GameObject& child = *object.child(i);
        if (child.activeInHierarchy()) collectMeshes(child);
    }
}

void MeshDamage::onStart() {
    meshfilters.clear();
    if (!optionalMeshList.empty()) {
        meshfilters = optionalMeshList;
    } else {
        collectMeshes(gameObject());
    }
    sqrDemRange = demolutionRange * demolutionRange;
    // The boxes are made here, with the level's loading, rather than in the frame of the first
    // crash; a mesh written to since is boxed afresh at its next dent.
    m_indexes.assign(meshfilters.size(), DentIndex{});
    m_floors.assign(meshfilters.size(), DentShape{}.floor);
    for (std::size_t k = 0; k < meshfilters.size(); ++k) {
        if (const MeshFilter* filter = meshfilters[k].get()) rebuildIndex(k, *filter);
    }
}

void MeshDamage::rebuildIndex(std::size_t k, const MeshFilter& filter) {
    const std::vector<Vec3>& positions = filter.meshData().positions;
    m_indexes[k].build(positions, filter.version());
    // Its lowest point when indexed (at start, or after someone else wrote it) is the floor
    // its dents keep to.
    float lowest = DentShape{}.floor;
    if (!positions.empty()) {
        lowest = positions.front().y;
        for (const Vec3& p : positions) lowest = std::min(lowest, p.y);
    }
    m_floors[k] = lowest;
}

void MeshDamage::onCollisionEnter(const Collision& collision) {
    if (collision.other->compareTag("Concrete")) return;
    takeColliderAway();
    log().write("Collision Entered");
    Vec3 v = collision.relativeVelocity;
    v.y *= YforceDamp;
    // A collision reported without a contact point has nowhere to dent; the collider taken
    // away above still has to come back.
    if (collision.contacts.empty()) {
        replaceCollider();
        return;
    }
    Vec3 p = collision.contacts.front().point;
    Vec3 n = collision.contacts.front().normal;
    Vec3 d = normalizeOrZero(transform().position() - p);
    float strength = glm::length(v) * glm::dot(n, d);
    OnMeshForce(p, strength / maxCollisionStrength);
}

void MeshDamage::OnMeshForce(Vec4 originPosAndForce) {
    OnMeshForce(Vec3(originPosAndForce), originPosAndForce.w);
}

void MeshDamage::OnMeshForce(Vec3 originPos, float force) {
    force = force > 0 ? (force < 1 ? force : 1.0f) : 0.0f;  // NaN dents nothing
    DentShape shape{maxMoveDelta, sqrDemRange, impactDirManipulator};
    DentPose pose;
    pose.bodyPosition = transform().position();
    pose.bodyRotation = transform().rotation();
    pose.bodyScale = transform().localScale();
    for (std::size_t k = 0; k < meshfilters.size(); ++k) {
        // A holder destroyed since start has nothing left to dent; the others still dent and
        // the collider still comes back.
        MeshFilter* filter = meshfilters[k].get();
        if (!filter || force <= 0) continue;
        pose.meshPosition = filter->transform().position();
        pose.meshRotation = filter->transform().rotation();
        DentIndex& index = m_indexes[k];
        const MeshData& shown = filter->meshData();
        // Anyone else writing the mesh bumps its version; the boxes are then made afresh.
        if (!index.describes(shown.vertexCount(), filter->version())) rebuildIndex(k, *filter);
        shape.floor = m_floors[k];
        MeshData* mesh = nullptr;
        if (shape.impactDirManipulator > 0) {
            index.scan(pose, shape, originPos, m_scan);
            if (m_scan.empty()) continue;  // untouched: it keeps sharing its mesh
            mesh = &filter->mutableMesh();
            applyDent(mesh->positions, pose, shape, m_scan, force);
            index.refresh(mesh->positions, filter->version());
        } else {
            if (index.moveStraight(pose, shape, originPos, force) == 0) continue;
            mesh = &filter->mutableMesh();
            index.writeMoved(mesh->positions, filter->version());
        }
        mesh->bounds = index.bounds();
    }
    replaceCollider();
}

void MeshDamage::takeColliderAway() {
    auto* old = getComponent<MeshCollider>();
    if (!old) return;
    // Layer and trigger setting belong to the collider here, not to the object: the new one
    // carries them on, so a dented car still meets what it met before.
    m_collider = {true, old->isTrigger, old->center, old->layer};
    scene().destroy(*old);
}

void MeshDamage::replaceCollider() {
    // The collision step has taken the old collider away already; a direct call has not, and
    // would otherwise pile a new hull onto the old one with every call.
    takeColliderAway();
    auto& collider = gameObject().addComponent<MeshCollider>();
    if (m_collider.known) {
        collider.isTrigger = m_collider.isTrigger;
        collider.center = m_collider.center;
        collider.layer = m_collider.layer;
    }
}

}  // namespace game

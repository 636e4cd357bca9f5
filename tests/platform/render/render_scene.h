/*
 * Both helpers create a named object in the engine's scene, place it, and add its components,
 * returning a reference so a test can go on to move, hide or change it.
 */
#pragma once

// Scene building for the render tests: meshes with renderers, cameras.

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/mesh/mesh_filter.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace engine::test {

// The mesh is held by shared pointer, so one mesh can be given to many objects, as tests of shared
// geometry need.
inline GameObject& addMesh(Engine& engine, const std::string& name,
                           std::shared_ptr<const MeshData> mesh, const std::string& material = "",
                           Vec3 position = {0, 0, 0}, Vec3 euler = {0, 0, 0},
                           Vec3 scale = {1, 1, 1}) {
    GameObject& o = engine.scene().createObject(name);
    o.transform().setPosition(position);
    o.transform().setEulerAngles(euler);
    o.transform().setLocalScale(scale);
    o.addComponent<MeshFilter>().setMesh(std::move(mesh));
    o.addComponent<MeshRenderer>().material = Material{material};
    return o;
}

inline Camera& addCamera(Engine& engine, const std::string& name, Vec3 position,
                         Vec3 euler = {0, 0, 0}, const std::string& tag = "") {
    GameObject& o = engine.scene().createObject(name);
    // Without a tag argument the object keeps whatever tag it was created with.
    if (!tag.empty()) o.setTag(tag);
    o.transform().setPosition(position);
    o.transform().setEulerAngles(euler);
    return o.addComponent<Camera>();
}

}  // namespace engine::test

/*
 * Reads, writes and compares one field of one object, named by text such as Type.field. find
 * settles at the start whether the name means a transform value or a member of a component's
 * table, and records that as the kind the other methods branch on. Text goes in through a field
 * reader and values come out as JSON, so the results of parse and value can be compared. The
 * engine, object and component are borrowed pointers, so an access must not be used after they are
 * gone.
 */
#include "platform/scenario/field_access.h"

#include <cmath>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/scenario/field_text.h"
#include "platform/scenario/value_text.h"

namespace engine {

namespace {

constexpr double kDefaultTolerance = 1e-4;
constexpr double kDefaultDegrees = 1e-3;

Json vecJson(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

// Expects an array of at least three numbers, as vecJson makes.
Vec3 vecOf(const Json& j) {
    return Vec3(j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>());
}

// The angle between two rotations, in degrees; well conditioned for small angles, where an
// arccosine of the dot product is not.
double degreesBetween(const Quat& a, const Quat& b) {
    // rel is the turn that leads from a to b. Its vector part has length sin(angle/2) and its w is
    // cos(angle/2): for 90 degrees both are about 0.707, atan2 gives 45 and doubling gives 90. As
    // q and -q are the same rotation, abs picks the shorter angle, 180 at most.
    glm::dquat rel = glm::inverse(glm::dquat(a)) * glm::dquat(b);
    double vec = std::sqrt(rel.x * rel.x + rel.y * rel.y + rel.z * rel.z);
    return glm::degrees(2.0 * std::atan2(vec, std::abs(rel.w)));
}

}  // namespace

Result<Component*> findComponentByName(Engine& engine, GameObject& object,
                                       std::string_view typeName) {
    const TypeInfo* type = engine.registry().find(typeName);
    if (!type)
        return Result<Component*>::failure("unknown component type \"" + std::string(typeName) +
                                           "\"");
    for (const auto& c : object.components()) {
        // Types are compared by address, so the component's own registered type must be the named
        // one. The pointer returned stays owned by the object.
        if (!c->pendingDestroy() && engine.registry().find(*c) == type) return c.get();
    }
    return Result<Component*>::failure(object.path() + " has no " + std::string(typeName) +
                                       " component");
}

Result<FieldAccess> FieldAccess::find(Engine& engine, GameObject& object,
                                      const std::string& typeDotField) {
    using Fail = Result<FieldAccess>;
    std::size_t dot = typeDotField.find('.');
    std::string typeName = typeDotField.substr(0, dot);
    // Without the test, npos + 1 would wrap to 0 and a name with no dot would serve as its own
    // field name.
    std::string fieldName = dot == std::string::npos ? std::string() : typeDotField.substr(dot + 1);

    FieldAccess access;
    access.m_engine = &engine;
    access.m_object = &object;
    access.m_label = typeDotField;
    // Handled ahead of the registry lookup. m_component, m_type and m_member stay null on this
    // path, so the other methods must look at m_kind before using them.
    if (typeName == "Transform") {
        if (fieldName == "position") {
            access.m_kind = Kind::Position;
        } else if (fieldName == "rotation") {
            access.m_kind = Kind::Rotation;
        } else if (fieldName == "localScale") {
            access.m_kind = Kind::LocalScale;
        } else {
            return Fail::failure("Transform has no field \"" + fieldName +
                                 "\" (position, rotation, localScale)");
        }
        return access;
    }
    auto component = findComponentByName(engine, object, typeName);
    if (!component) return Fail::failure(component.error());
    access.m_component = *component;
    access.m_type = engine.registry().find(**component);
    access.m_member = access.m_type->field(fieldName);
    if (!access.m_member) return Fail::failure(typeName + " has no field \"" + fieldName + "\"");
    return access;
}

ReadContext::Resolver FieldAccess::resolver() const {
    // Captures the engine rather than this, so the function does not depend on how long the access
    // lives.
    Engine* engine = m_engine;
    return [engine](const std::string& path) { return engine->scene().find(path); };
}

ReadContext::AssetCheck FieldAccess::assetCheck() const {
    Engine* engine = m_engine;
    return [engine](const char* folder, const char* ext, const std::string& name) {
        return engine->assets().has(folder, ext, name);
    };
}

Json FieldAccess::value() const {
    const Transform& t = m_object->transform();
    switch (m_kind) {
        case Kind::Position:
            return vecJson(t.position());
        case Kind::Rotation:
            return vecJson(t.eulerAngles());
        case Kind::LocalScale:
            return vecJson(t.localScale());
        case Kind::Table:
            break;
    }
    return m_member->write(*m_component);
}

Result<Json> FieldAccess::parse(const std::string& text) const {
    if (m_kind != Kind::Table) {
        Vec3 v{0, 0, 0};
        Status s =
            readFromText(text, resolver(), assetCheck(), [&](const Json& j, ReadContext& ctx) {
                return FieldTraits<Vec3>::read(v, j, ctx, m_label);
            });
        if (!s) return Result<Json>::failure(s.error());
        return vecJson(v);
    }
    // A fresh component of the same type, outside the scene, takes the value so that the live
    // one is not touched by a comparison.
    std::unique_ptr<Component> scratch = m_engine->registry().create(*m_type);
    // Reading and resolving references both finish inside readFromText, so scratch is complete
    // when it is written back below.
    Status s = readFromText(text, resolver(), assetCheck(), [&](const Json& j, ReadContext& ctx) {
        return m_member->read(*scratch, j, ctx, m_label);
    });
    if (!s) return Result<Json>::failure(s.error());
    return m_member->write(*scratch);
}

Status FieldAccess::set(const std::string& text) {
    if (m_kind == Kind::Table) {
        return setFieldFromText(*m_component, *m_member, m_label, text, resolver(), assetCheck());
    }
    // The whole text is parsed before a setter runs, so text that does not fit leaves the
    // transform as it was.
    auto parsed = parse(text);
    if (!parsed) return Status::failure(parsed.error());
    Vec3 v = vecOf(*parsed);
    Transform& t = m_object->transform();
    switch (m_kind) {
        case Kind::Position:
            t.setPosition(v);
            break;
        case Kind::Rotation:
            t.setEulerAngles(v);
            break;
        case Kind::LocalScale:
            t.setLocalScale(v);
            break;
        case Kind::Table:
            break;
    }
    return {};
}

bool FieldAccess::matches(const Json& expected, std::optional<double> tolerance) const {
    // Euler angles that differ as numbers can be the same rotation: 0 and 360 about one axis match
    // here, though a comparison by number would find them 360 apart.
    if (m_kind == Kind::Rotation) {
        double degrees =
            degreesBetween(m_object->transform().rotation(), quatFromEuler(vecOf(expected)));
        return degrees <= tolerance.value_or(kDefaultDegrees);
    }
    return valuesNear(value(), expected, tolerance.value_or(kDefaultTolerance));
}

}  // namespace engine

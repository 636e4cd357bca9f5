/*
 * Holds the parts of field reading that need no template or need the full object classes: the
 * queue of deferred fix-ups, the error texts, the number, rotation and colour parsers, and the
 * lookups behind references. The parsers check the whole value before they write to the output, so
 * a failed read leaves the field as it was.
 */
#include "platform/core/field_traits.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace engine {

void ReadContext::defer(std::function<Status()> fixup) {
    // The current object path is copied in now, because setWhere may have moved on to another
    // object by the time the fix-up runs.
    m_fixups.push_back([where = m_where, f = std::move(fixup)]() -> Status {
        Status s = f();
        if (!s && !where.empty()) return Status::failure(where + ": " + s.error());
        return s;
    });
}

Status ReadContext::finish() {
    // The queue is moved out first, so a fix-up that defers another does not alter the list being
    // walked. After a failure the remaining fix-ups are dropped.
    auto fixups = std::move(m_fixups);
    m_fixups.clear();
    for (auto& f : fixups) {
        Status s = f();
        if (!s) return s;
    }
    return {};
}

std::string describeJson(const Json& j) {
    // The replace handler keeps invalid UTF-8 from throwing while an error message is being built;
    // long values are cut to 57 bytes plus three dots.
    std::string s = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

Status fieldError(const std::string& path, const Json& j, const char* expected) {
    return Status::failure(path + " = " + describeJson(j) + ", expected " + expected);
}

std::string demangle(const char* mangled) {
    int status = 0;
    char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && out) ? out : mangled;
    std::free(out);
    // Keeps what follows the last "::", so "engine::Transform" is reported as "Transform".
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

Status readFloats(float* out, int count, const Json& j, const std::string& path,
                  const char* expected) {
    if (!j.is_array() || j.size() != static_cast<std::size_t>(count))
        return fieldError(path, j, expected);
    // Limits count to four. Values are collected here so that a bad last element cannot leave out
    // half written.
    float tmp[4];
    for (int i = 0; i < count; ++i) {
        const Json& e = j[static_cast<std::size_t>(i)];
        if (!e.is_number()) return fieldError(path, j, expected);
        double d = e.get<double>();
        if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
            return fieldError(path, j, "finite numbers");
        tmp[i] = static_cast<float>(d);
    }
    for (int i = 0; i < count; ++i) out[i] = tmp[i];
    return {};
}

Status FieldTraits<Quat>::read(Quat& out, const Json& j, ReadContext&, const std::string& path) {
    const char* expected = "[x, y, z, w] or Euler degrees [x, y, z]";
    if (j.is_array() && j.size() == 3) {
        Vec3 e;
        if (Status s = readFloats(&e.x, 3, j, path, expected); !s) return s;
        out = quatFromEuler(e);
        return {};
    }
    float v[4];
    if (Status s = readFloats(v, 4, j, path, expected); !s) return s;
    // The file order is x, y, z, w, but the constructor takes w first. For example, [0, 0, 0, 2]
    // has length 2 and becomes the identity.
    Quat q(v[3], v[0], v[1], v[2]);
    float len = glm::length(q);
    if (len < 1e-6f) return fieldError(path, j, "a non-zero quaternion");
    out = q / len;
    return {};
}

Status FieldTraits<Color>::read(Color& out, const Json& j, ReadContext&, const std::string& path) {
    const char* expected = "[r, g, b], [r, g, b, a] or \"#rrggbb\"";
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return fieldError(path, j, expected);
        // With every digit checked first, std::stoi below cannot throw or accept a sign. "#ff8000"
        // gives 1, 128/255 (about 0.502), 0 and an alpha of 1.
        for (std::size_t i = 1; i < s.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(s[i])))
                return fieldError(path, j, expected);
        auto byte = [&](std::size_t at) {
            return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f;
        };
        out = Color{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return {};
    }
    // The three-number form overwrites only the first three, which leaves alpha at 1.
    float v[4] = {1, 1, 1, 1};
    if (j.is_array() && j.size() == 3) {
        if (Status s = readFloats(v, 3, j, path, expected); !s) return s;
    } else if (Status s = readFloats(v, 4, j, path, expected); !s) {
        return s;
    }
    for (float c : v)
        if (c < 0 || c > 1) return fieldError(path, j, "colour channels from 0 to 1");
    out = Color{v[0], v[1], v[2], v[3]};
    return {};
}

Component* findComponentOfType(GameObject& object, const std::function<bool(Component*)>& isType) {
    // The first match in component order wins when an object has several.
    for (const auto& c : object.components())
        if (isType(c.get())) return c.get();
    return nullptr;
}

std::shared_ptr<Life> objectLife(GameObject& object) { return object.lifeHandle(); }
std::shared_ptr<Life> transformLife(GameObject& object) { return object.transform().lifeHandle(); }

std::string pathOfLife(const std::shared_ptr<Life>& life, int kind) {
    if (!life || !life->target) return {};
    // The casts are unchecked, so kind must agree with what the handle's target really is.
    switch (kind) {
        case 0:
            return static_cast<GameObject*>(life->target)->path();
        case 1:
            return static_cast<Transform*>(life->target)->gameObject().path();
        default:
            return static_cast<Component*>(life->target)->gameObject().path();
    }
}

}  // namespace engine

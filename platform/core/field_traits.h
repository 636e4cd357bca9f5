/*
 * Converts reflected fields to and from JSON through a compile-time choice on the field's type.
 * Plain values are checked and stored at once, while a non-null reference only queues a fix-up in
 * the ReadContext, so a caller must read the whole tree, then call finish, and keep the fields in
 * place until then. Vectors pass each element back to the traits of its own type, which lets them
 * hold references or further vectors. When an object is spawned as a copy, copyField redirects
 * references through a Remap and assigns the other kinds directly.
 */
#pragma once

// How each kind of reflected field is read from a scene file, written back (for printing),
// copied into a spawned copy, and named. One FieldTraits specialisation per kind.

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/result.h"

namespace engine {

using Json = nlohmann::json;
class GameObject;
class Transform;

// Where a field value is read: resolves object paths and checks asset names. References are
// resolved after the whole tree exists, so reads of references queue a fix-up.
class ReadContext {
  public:
    using Resolver = std::function<GameObject*(const std::string& path)>;
    using AssetCheck =
        std::function<bool(const char* folder, const char* extension, const std::string& name)>;

    // Either callback may be empty. Without a resolver each lookup gives null, so non-null
    // references fail in finish; without an asset check every asset name is accepted.
    ReadContext(Resolver resolver, AssetCheck assets)
        : m_resolver(std::move(resolver)), m_assets(std::move(assets)) {}

    GameObject* resolve(const std::string& path) const {
        return m_resolver ? m_resolver(path) : nullptr;
    }
    bool hasAsset(const char* folder, const char* ext, const std::string& name) const {
        return !m_assets || m_assets(folder, ext, name);
    }
    // The object path that deferred fix-ups name in their messages.
    void setWhere(std::string where) { m_where = std::move(where); }
    // Takes work that must wait for the whole tree. Whatever the function captures by reference
    // has to live until finish runs it.
    void defer(std::function<Status()> fixup);
    // Runs the queued fix-ups; the first failure is returned.
    Status finish();

  private:
    // Turns an object path into an object, or null when there is none.
    Resolver m_resolver;
    AssetCheck m_assets;
    // Copied into each fix-up as it is queued, so changing it affects later ones only.
    std::string m_where;
    // Run in the order they were queued.
    std::vector<std::function<Status()>> m_fixups;
};

// Maps a handle's target in a template to the matching target in its copy; targets outside
// the template map to themselves.
using Remap = std::function<std::shared_ptr<Life>(const std::shared_ptr<Life>&)>;

std::string describeJson(const Json& j);
Status fieldError(const std::string& path, const Json& j, const char* expected);
std::string demangle(const char* mangled);

// The object a component reference points at, found by type on that object.
Component* findComponentOfType(GameObject& object, const std::function<bool(Component*)>& isType);
// These helpers pass handles through the .cpp file, so this header can work with GameObject and
// Transform knowing only their names.
std::shared_ptr<Life> objectLife(GameObject& object);
std::shared_ptr<Life> transformLife(GameObject& object);
// Gives an empty string when the handle is null or its target is gone.
std::string pathOfLife(const std::shared_ptr<Life>& life,
                       int kind);  // kind: 0 object, 1 transform, 2 component

// Left undefined on purpose as a default: reading or writing a field of a type without a
// specialisation fails to compile.
template <class T, class = void>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
    static Status read(bool& out, const Json& j, ReadContext&, const std::string& path) {
        if (!j.is_boolean()) return fieldError(path, j, "true or false");
        out = j.get<bool>();
        return {};
    }
    static Json write(bool v) { return v; }
};

template <>
struct FieldTraits<std::int32_t> {
    static Status read(std::int32_t& out, const Json& j, ReadContext&, const std::string& path) {
        if (j.is_number_integer()) {
            // The range is tested in 64 bits, so 3000000000 is refused instead of wrapping to a
            // negative number.
            auto v = j.get<std::int64_t>();
            if (v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max())
                return fieldError(path, j, "a 32-bit integer");
            out = static_cast<std::int32_t>(v);
            return {};
        }
        // Whole numbers written as floats are accepted: 3.0 is read as 3, while 3.5 falls through
        // to the error. The size test comes before the cast because converting an out-of-range
        // double is undefined.
        if (j.is_number_float()) {
            double d = j.get<double>();
            if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 2147483647.0) {
                out = static_cast<std::int32_t>(d);
                return {};
            }
        }
        return fieldError(path, j, "an integer");
    }
    static Json write(std::int32_t v) { return v; }
};

template <>
struct FieldTraits<float> {
    static Status read(float& out, const Json& j, ReadContext&, const std::string& path) {
        if (!j.is_number()) return fieldError(path, j, "a number");
        double d = j.get<double>();
        // Checked as a double before narrowing, so a value such as 1e39, which no float can hold,
        // becomes an error and not an infinity.
        if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
            return fieldError(path, j, "a finite number");
        out = static_cast<float>(d);
        return {};
    }
    static Json write(float v) { return v; }
};

template <>
struct FieldTraits<std::string> {
    static Status read(std::string& out, const Json& j, ReadContext&, const std::string& path) {
        if (!j.is_string()) return fieldError(path, j, "a string");
        out = j.get<std::string>();
        return {};
    }
    static Json write(const std::string& v) { return v; }
};

// The output must have room for count floats in a row, and count may be at most 4. The expected
// text goes into the message when the shape or an element's type is wrong.
Status readFloats(float* out, int count, const Json& j, const std::string& path,
                  const char* expected);

template <>
struct FieldTraits<Vec2> {
    static Status read(Vec2& out, const Json& j, ReadContext&, const std::string& path) {
        // Reads through the address of x, which relies on the vector's components lying next to
        // each other in memory.
        return readFloats(&out.x, 2, j, path, "[x, y]");
    }
    static Json write(Vec2 v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldTraits<Vec3> {
    static Status read(Vec3& out, const Json& j, ReadContext&, const std::string& path) {
        return readFloats(&out.x, 3, j, path, "[x, y, z]");
    }
    static Json write(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldTraits<Quat> {
    // [x, y, z, w], or three Euler angles in degrees.
    static Status read(Quat& out, const Json& j, ReadContext&, const std::string& path);
    // Written in the order that read takes for four numbers. A rotation given as Euler angles
    // therefore comes back as a quaternion.
    static Json write(const Quat& q) { return Json::array({q.x, q.y, q.z, q.w}); }
};

template <>
struct FieldTraits<Color> {
    // [r, g, b], [r, g, b, a] (0 to 1) or "#rrggbb" / "#rrggbbaa".
    static Status read(Color& out, const Json& j, ReadContext&, const std::string& path);
    // Four numbers come out whichever form was read, so "#ff0000" is written as [1, 0, 0, 1].
    static Json write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <class Kind>
struct FieldTraits<Asset<Kind>> {
    static Status read(Asset<Kind>& out, const Json& j, ReadContext& ctx, const std::string& path) {
        if (j.is_null()) {
            out.name.clear();
            return {};
        }
        if (!j.is_string()) return fieldError(path, j, Kind::kWhat);
        std::string name = j.get<std::string>();
        // An empty name means no asset, the same as null, so it is not looked up.
        if (!name.empty() && !ctx.hasAsset(Kind::kFolder, Kind::kExtension, name)) {
            return Status::failure(path + " = " + describeJson(j) + ", expected a known " +
                                   Kind::kWhat + " (no " + Kind::kFolder + "/" + name +
                                   Kind::kExtension + ")");
        }
        out.name = std::move(name);
        return {};
    }
    static Json write(const Asset<Kind>& a) {
        return a.name.empty() ? Json(nullptr) : Json(a.name);
    }
};

// References: an object path from the scene root, or null.
template <class T>
struct FieldTraits<Ref<T>> {
    // Matches the cases in pathOfLife; the value 2 stands for every component type.
    static constexpr int kKind = std::is_same_v<T, GameObject>  ? 0
                                 : std::is_same_v<T, Transform> ? 1
                                                                : 2;

    static Status read(Ref<T>& out, const Json& j, ReadContext& ctx, const std::string& path) {
        if (j.is_null()) {
            out = nullptr;
            return {};
        }
        if (!j.is_string()) return fieldError(path, j, "an object path or null");
        std::string target = j.get<std::string>();
        // The field and the context are captured by reference, so both must stay at the same
        // address until finish. The target and path are copied because they end with this call.
        // Until the fix-up runs, the field keeps its earlier value.
        ctx.defer([&out, &ctx, target, path]() -> Status {
            GameObject* obj = ctx.resolve(target);
            if (!obj)
                return Status::failure(path + " = \"" + target +
                                       "\", expected the path of an object in the scene");
            if constexpr (kKind == 0) {
                out = Ref<T>(objectLife(*obj));
            } else if constexpr (kKind == 1) {
                out = Ref<T>(transformLife(*obj));
            } else {
                // Matching by dynamic_cast means a reference to a base class also accepts an
                // object that has a derived component.
                Component* c = findComponentOfType(
                    *obj, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
                if (!c) {
                    return Status::failure(path + " = \"" + target +
                                           "\", expected an object with a " +
                                           demangle(typeid(T).name()) + " component");
                }
                // The static_cast is enough here, since the search has already confirmed the type.
                out = Ref<T>(static_cast<T*>(c));
            }
            return {};
        });
        return {};
    }
    static Json write(const Ref<T>& r) {
        // An empty reference is written as null, which read accepts, and not as an empty path.
        if (!r) return nullptr;
        return pathOfLife(r.life(), kKind);
    }
    static void copy(Ref<T>& dst, const Ref<T>& src, const Remap& remap) {
        // A null handle bypasses remap, so a Remap function is not called with one from here.
        dst = Ref<T>(src.life() ? remap(src.life()) : nullptr);
    }
    static void stamp(Ref<T>& r, const char* name) { r.setName(name); }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static Status read(std::vector<T>& out, const Json& j, ReadContext& ctx,
                       const std::string& path) {
        if (!j.is_array()) return fieldError(path, j, "an array");
        out.clear();
        // The full size is set before any element is read, because reference elements queue
        // fix-ups that hold their addresses. Growing the vector one element at a time could move
        // them and leave those addresses dangling. For the same reason nothing may resize it
        // before finish.
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            // The index goes into the path, so a fault in the third element of "targets" is
            // reported as "targets[2]". The read stops there, with the elements before it already
            // filled.
            Status s =
                FieldTraits<T>::read(out[i], j[i], ctx, path + "[" + std::to_string(i) + "]");
            if (!s) return s;
        }
        return {};
    }
    static Json write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const T& e : v) a.push_back(FieldTraits<T>::write(e));
        return a;
    }
    // Defined further down, after copyField and stampField: they call those two, which call back
    // here when a vector holds vectors.
    static void copy(std::vector<T>& dst, const std::vector<T>& src, const Remap& remap);
    static void stamp(std::vector<T>& v, const char* name);
};

// Field operations that only some kinds need.
template <class T>
void copyField(T& dst, const T& src, const Remap& remap) {
    // Chosen at compile time by whether the kind's traits have a copy. References need theirs, as
    // plain assignment would leave the spawned copy pointing into the template.
    if constexpr (requires { FieldTraits<T>::copy(dst, src, remap); }) {
        FieldTraits<T>::copy(dst, src, remap);
    } else {
        dst = src;
    }
}

template <class T>
void stampField(T& v, const char* name) {
    // Kinds without a stamp, such as numbers and strings, are left untouched.
    if constexpr (requires { FieldTraits<T>::stamp(v, name); }) FieldTraits<T>::stamp(v, name);
}

template <class T>
void FieldTraits<std::vector<T>>::copy(std::vector<T>& dst, const std::vector<T>& src,
                                       const Remap& remap) {
    // The destination takes the source's length, so surplus elements it held before are dropped.
    dst.resize(src.size());
    for (std::size_t i = 0; i < src.size(); ++i) copyField(dst[i], src[i], remap);
}

template <class T>
void FieldTraits<std::vector<T>>::stamp(std::vector<T>& v, const char* name) {
    // Every element gets the field's own name without an index.
    for (T& e : v) stampField(e, name);
}

}  // namespace engine

/*
 * Turns a scene's JSON text into a tree of GameObjects that stands apart from the live scene, or
 * into one error message when something in it is refused. After parsing, a Builder walks the roots
 * depth first, making each object, then its components, then its children. A reference may name an
 * object built later, so the field readers share one ReadContext that is finished only when the
 * roots are complete. The first problem ends the walk: the failing step leaves its text in m_error
 * and returns null or false, which the callers pass up.
 */
#include "platform/core/scene_loader.h"

#include <fstream>
#include <sstream>

#include "platform/core/asset_catalog.h"
#include "platform/core/component.h"
#include "platform/core/component_registry.h"
#include "platform/core/json_text.h"

namespace engine {

namespace {

// Bounds the recursion in buildObject. A root has depth 0, so an object 64 levels below a root
// still loads and one 65 below is refused.
constexpr int kMaxDepth = 64;

// Serves one document: the object count, the component list and m_roots are not reset between
// builds. The path callback given to m_ctx captures this, so a Builder must stay where it was
// constructed.
class Builder {
  public:
    Builder(const std::string& file, const ComponentRegistry& registry, const AssetCatalog& assets)
        : m_file(file),
          m_registry(registry),
          m_ctx([this](const std::string& path) { return resolve(path); },
                [&assets](const char* folder, const char* ext, const std::string& name) {
                    return assets.has(folder, ext, name);
                }) {}

    Result<SceneContent> build(const Json& doc) {
        if (!doc.is_object()) return fail("", "expected an object with \"objects\"");
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (it.key() != "objects") return fail("", "unknown key \"" + it.key() + "\"");
        }
        auto objects = doc.find("objects");
        if (objects == doc.end() || !objects->is_array())
            return fail("", "expected \"objects\": [ ... ]");
        SceneContent content;
        for (const Json& o : *objects) {
            auto obj = buildObject(o, "", 0);
            // failObject and readPose have already put the file name into m_error; only an error
            // from finish() still needs it added.
            if (!obj) return Result<SceneContent>::failure(m_error);
            content.roots.push_back(std::move(obj));
        }
        // Until this line resolve() answers null for every path, so finish() has to come after it.
        // The roots vector must not change while finish() runs.
        m_roots = &content.roots;
        Status s = m_ctx.finish();
        if (!s) return Result<SceneContent>::failure(m_file + ": " + s.error());
        for (Component* c : m_components) m_registry.stampNames(*c);
        return content;
    }

  private:
    Result<SceneContent> fail(const std::string& where, const std::string& what) {
        return Result<SceneContent>::failure(m_file + ": " + (where.empty() ? "" : where + ": ") +
                                             what);
    }
    // Records the message for build() to return and hands back null, so buildObject can fail in
    // one statement. addComponent calls it for the message alone and returns false itself.
    std::unique_ptr<GameObject> failObject(const std::string& where, const std::string& what) {
        m_error = m_file + ": " + (where.empty() ? "" : where + ": ") + what;
        return nullptr;
    }

    // Walks down from the roots, one name per slash. For "HUD/TimeLabel" the head is "HUD" with
    // the slash at 3; the loop then asks that root for its child "TimeLabel", finds no further
    // slash and stops. A path without a slash names a root. An unknown root gives null, and of two
    // roots with the same name the first in the file wins.
    GameObject* resolve(const std::string& path) const {
        if (!m_roots || path.empty()) return nullptr;
        std::size_t slash = path.find('/');
        std::string head = path.substr(0, slash);
        GameObject* current = nullptr;
        for (const auto& r : *m_roots) {
            if (r->name() == head) {
                current = r.get();
                break;
            }
        }
        while (current && slash != std::string::npos) {
            std::size_t start = slash + 1;
            slash = path.find('/', start);
            current = current->findChild(
                path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        }
        return current;
    }

    // An absent key counts as success and leaves `out` as the caller set it, so the defaults given
    // there stand.
    template <class T>
    bool readPose(const Json& o, const char* key, T& out, const std::string& where) {
        auto it = o.find(key);
        if (it == o.end()) return true;
        Status s = FieldTraits<T>::read(out, *it, m_ctx, key);
        if (!s) m_error = m_file + ": " + where + ": " + s.error();
        return bool(s);
    }

    // Checks one JSON object, fills a GameObject from it and recurses into the children. Returning
    // null frees the half-built subtree through its unique_ptr. parentPath is empty only for
    // roots, because empty names are refused, and the rule on "persistent" relies on that.
    std::unique_ptr<GameObject> buildObject(const Json& o, const std::string& parentPath,
                                            int depth) {
        if (depth > kMaxDepth)
            return failObject(parentPath, "objects nested deeper than 64 levels");
        // Counts over the whole scene, not per parent: object 20000 passes and the next one is
        // refused before it is built.
        if (++m_objects > kMaxSceneObjects)
            return failObject(parentPath, "more than " + std::to_string(kMaxSceneObjects) +
                                              " objects, the most a scene may hold");
        if (!o.is_object())
            return failObject(parentPath, "expected an object, got " + describeJson(o));
        auto nameIt = o.find("name");
        if (nameIt == o.end() || !nameIt->is_string() || nameIt->get<std::string>().empty())
            return failObject(parentPath.empty() ? std::string("(root)") : parentPath,
                              "an object without a \"name\"");
        std::string name = nameIt->get<std::string>();
        // A slash separates the names in a path, so resolve() could never reach an object whose
        // own name held one.
        if (name.find('/') != std::string::npos)
            return failObject(parentPath, "object name \"" + name + "\" contains '/'");
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;

        static const char* const kKeys[] = {"name",       "tag",        "active",
                                            "position",   "rotation",   "scale",
                                            "persistent", "components", "children"};
        // Without this check a misspelt key such as "postion" would quietly leave the setting at
        // its default.
        for (auto it = o.begin(); it != o.end(); ++it) {
            bool known = false;
            for (const char* k : kKeys) known = known || it.key() == k;
            if (!known) return failObject(path, "unknown key \"" + it.key() + "\"");
        }

        auto obj = std::make_unique<GameObject>(name);
        if (auto it = o.find("tag"); it != o.end()) {
            if (!it->is_string() || it->get<std::string>().empty())
                return failObject(path,
                                  "tag = " + describeJson(*it) + ", expected a non-empty string");
            obj->setTag(it->get<std::string>());
        }
        if (auto it = o.find("active"); it != o.end()) {
            if (!it->is_boolean())
                return failObject(path,
                                  "active = " + describeJson(*it) + ", expected true or false");
            obj->setActive(it->get<bool>());
        }
        if (auto it = o.find("persistent"); it != o.end()) {
            if (!it->is_boolean())
                return failObject(path,
                                  "persistent = " + describeJson(*it) + ", expected true or false");
            // A child may still write false; only true is refused.
            if (!parentPath.empty() && it->get<bool>())
                return failObject(path, "only root objects can be persistent");
            obj->setPersistent(it->get<bool>());
        }
        Vec3 pos{0, 0, 0}, euler{0, 0, 0}, scale{1, 1, 1};
        if (!readPose(o, "position", pos, path) || !readPose(o, "rotation", euler, path) ||
            !readPose(o, "scale", scale, path))
            return nullptr;
        obj->transform().setLocalPosition(pos);
        obj->transform().setLocalEulerAngles(euler);
        obj->transform().setLocalScale(scale);

        if (auto it = o.find("components"); it != o.end()) {
            if (!it->is_array())
                return failObject(path,
                                  "components = " + describeJson(*it) + ", expected an array");
            for (const Json& c : *it) {
                if (!addComponent(*obj, c, path)) return nullptr;
            }
        }
        if (auto it = o.find("children"); it != o.end()) {
            if (!it->is_array())
                return failObject(path, "children = " + describeJson(*it) + ", expected an array");
            for (const Json& c : *it) {
                auto child = buildObject(c, path, depth + 1);
                if (!child) return nullptr;
                obj->addChild(std::move(child));
            }
        }
        return obj;
    }

    // Creates the component from its registered type and reads each key but "type" through that
    // type's fields. It joins the object only after they have all been read, so a refused
    // component is freed here and never reaches obj.
    bool addComponent(GameObject& obj, const Json& c, const std::string& path) {
        if (!c.is_object()) {
            failObject(path,
                       "component = " + describeJson(c) + ", expected an object with \"type\"");
            return false;
        }
        auto typeIt = c.find("type");
        if (typeIt == c.end() || !typeIt->is_string()) {
            failObject(path, "a component without a \"type\"");
            return false;
        }
        std::string typeName = typeIt->get<std::string>();
        const TypeInfo* type = m_registry.find(typeName);
        if (!type) {
            failObject(path, "unknown component type \"" + typeName + "\"");
            return false;
        }
        std::unique_ptr<Component> comp = m_registry.create(*type);
        m_ctx.setWhere(path);
        for (auto it = c.begin(); it != c.end(); ++it) {
            if (it.key() == "type") continue;
            const Member<Component>* field = type->field(it.key());
            if (!field) {
                failObject(path, typeName + "." + it.key() + ": unknown field");
                return false;
            }
            Status s = field->read(*comp, it.value(), m_ctx, typeName + "." + it.key());
            if (!s) {
                failObject(path, s.error());
                return false;
            }
        }
        // The pointer is kept so that build() can stamp the component once references are settled.
        m_components.push_back(&obj.addComponent(std::move(comp)));
        return true;
    }

    std::string m_file;
    const ComponentRegistry& m_registry;
    ReadContext m_ctx;
    std::string m_error;
    const std::vector<std::unique_ptr<GameObject>>* m_roots = nullptr;
    std::vector<Component*> m_components;
    std::size_t m_objects = 0;
};

}  // namespace

Result<SceneContent> loadSceneText(const std::string& text, const std::string& fileName,
                                   const ComponentRegistry& registry, const AssetCatalog& assets) {
    Result<Json> doc = parseJsonText(text, fileName);
    if (!doc) return Result<SceneContent>::failure(doc.error());
    Builder builder(fileName, registry, assets);
    return builder.build(*doc);
}

Result<SceneContent> loadSceneFile(const std::string& path, const ComponentRegistry& registry,
                                   const AssetCatalog& assets) {
    std::ifstream in(path, std::ios::binary);
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path serves
    // as the name.
    std::string fileName = path.substr(path.find_last_of('/') + 1);
    if (!in) return Result<SceneContent>::failure(fileName + ": cannot be read (" + path + ")");
    // Measured before it is read: a runaway file must not take the memory with it.
    in.seekg(0, std::ios::end);
    // tellg gives -1 when the position cannot be had; that passes this check and the file is read
    // all the same. A file of exactly kMaxSceneBytes is accepted.
    if (std::streamoff end = in.tellg(); end > 0 && static_cast<std::size_t>(end) > kMaxSceneBytes)
        return Result<SceneContent>::failure(
            fileName + ": " + std::to_string(end) + " bytes, more than the " +
            std::to_string(kMaxSceneBytes) + " a scene file may have");
    // After a failed seek the stream's failbit would make the next seekg do nothing, so the state
    // is cleared before going back to the start.
    in.clear();
    in.seekg(0);
    std::stringstream ss;
    ss << in.rdbuf();
    return loadSceneText(ss.str(), fileName, registry, assets);
}

}  // namespace engine

/*
 * Turns the TARGET text of a script line into an object of the engine's scene, choosing the lookup
 * by the first character: '#' for a tag, '@' for a component type with an optional reference
 * field, anything else for a path. A lookup that comes up empty returns a failure whose text says
 * which part found nothing. Nothing is remembered between calls, so each one sees the scene as it
 * is at that moment.
 */
#include "platform/scenario/scenario_context.h"

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace engine {

// "@Type.field" answers false although it starts with '@': its last step is a path lookup, which
// reaches hidden objects too.
bool ScenarioContext::findsShownOnly(const std::string& target) {
    if (target.starts_with("#")) return true;
    return target.starts_with("@") && target.find('.') == std::string::npos;
}

Result<GameObject*> ScenarioContext::findTarget(const std::string& target) const {
    using Fail = Result<GameObject*>;
    Scene& scene = m_engine.scene();
    // A lone "#" has no tag to look for; it fails the size test and ends up in the path lookup at
    // the bottom.
    if (target.size() > 1 && target.front() == '#') {
        GameObject* o = scene.findWithTag(target.substr(1));
        if (!o) return Fail::failure("no shown object is tagged \"" + target.substr(1) + "\"");
        return o;
    }
    if (target.size() > 1 && target.front() == '@') {
        // The first dot ends the type name: "@Door.target" has its dot at 5, so the type is the 4
        // characters "Door" and the field is what follows, "target".
        std::size_t dot = target.find('.');
        std::string typeName =
            target.substr(1, dot == std::string::npos ? std::string::npos : dot - 1);
        const TypeInfo* type = m_engine.registry().find(typeName);
        if (!type) return Fail::failure(target + ": unknown component type \"" + typeName + "\"");
        Component* c = scene.findFirstOfType(*type);
        if (!c)
            return Fail::failure(target + ": no active " + typeName + " component in the scene");
        if (dot == std::string::npos) return &c->gameObject();

        std::string fieldName = target.substr(dot + 1);
        const Member<Component>* member = type->field(fieldName);
        if (!member)
            return Fail::failure(target + ": " + typeName + " has no field \"" + fieldName + "\"");
        // The reference is read in its JSON form: null when it is empty, otherwise a string that
        // scene.find() resolves as a path.
        Json value = member->write(*c);
        if (value.is_null())
            return Fail::failure(target + ": the reference on " + c->gameObject().path() +
                                 " is empty");
        if (!value.is_string())
            return Fail::failure(target + ": " + typeName + "." + fieldName +
                                 " is not a reference");
        GameObject* o = scene.find(value.get<std::string>());
        if (!o) return Fail::failure(target + ": no object \"" + value.get<std::string>() + "\"");
        return o;
    }
    GameObject* o = scene.find(target);
    if (!o) return Fail::failure("no object \"" + target + "\" in scene \"" + scene.name() + "\"");
    return o;
}

}  // namespace engine

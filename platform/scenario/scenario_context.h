#pragma once

#include <ostream>
#include <string>

#include "platform/core/result.h"
#include "platform/scenario/field_access.h"

namespace engine {

class Engine;
class GameObject;
class Input;

// What a command's handler works with: the live engine, the input state the script feeds, the
// output that `print` writes to, and the lookups every command shares.
class ScenarioContext {
  public:
    ScenarioContext(Engine& engine, Input& input, std::ostream& out)
        : m_engine(engine), m_input(input), m_out(out) {}

    Engine& engine() const { return m_engine; }
    Input& input() const { return m_input; }
    std::ostream& out() const { return m_out; }

    // A TARGET: an object path from the scene root ("HUD/TimeLabel", hidden objects too),
    // "@Type" (the object of the first active component of that type), "@Type.field" (the
    // object that reference field of that component points at) or "#Tag" (the first shown
    // object with the tag, in scene order). The error says what found nothing.
    Result<GameObject*> findTarget(const std::string& target) const;
    // "@Type" and "#Tag" only ever find shown objects: finding nothing is how a hidden one looks.
    static bool findsShownOnly(const std::string& target);

    Result<FieldAccess> field(GameObject& object, const std::string& typeDotField) const {
        return FieldAccess::find(m_engine, object, typeDotField);
    }

  private:
    Engine& m_engine;
    Input& m_input;
    std::ostream& m_out;
};

}  // namespace engine

#pragma once

#include <string>
#include <vector>

#include "platform/ui/binding.h"
#include "platform/ui/selectable.h"

namespace engine {

// A push button. A click is a press that is released on the button, as on a phone: a press
// that slides off the button is cancelled, and so is one that turns into a drag of a scroll
// view it sits in. A click calls `onClick` in order.
//
// With `control` set, the button is also an on-screen driving control: while any finger
// rests on it the input's virtual control of that name is held (several controls can be held
// at once by different fingers), and a finger that slides off lets it go. A free finger that
// slides onto a control holds it too, so a thumb can roll from one pedal to the other.
class Button : public Selectable {
  public:
    std::vector<Binding> onClick;
    std::string control;  // the Input virtual control this button holds, or empty

    static void describe(ComponentTable<Button>& t);

    // What a click does: the bindings, in order.
    void click();
};

}  // namespace engine

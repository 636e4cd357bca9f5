/*
 * Checks whether a string is exactly one of the accepted key names, case included. A single
 * capital letter or digit passes at once, F1 to F24 are recognised by parsing the number, and what
 * is left is searched for in a fixed table. An empty name matches none of the three and gives
 * false.
 */
#include "platform/input/key_names.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace engine {

namespace {

// The names of the keys beyond letters, digits and F1 to F24, as SDL spells them.
constexpr std::string_view kNamedKeys[] = {
    "Up",         "Down",        "Left",        "Right",      "Space",
    "Escape",     "Return",      "Tab",         "Backspace",  "Delete",
    "Insert",     "Home",        "End",         "PageUp",     "PageDown",
    "Left Shift", "Right Shift", "Left Ctrl",   "Right Ctrl", "Left Alt",
    "Right Alt",  "Left GUI",    "Right GUI",   "CapsLock",   "Keypad 0",
    "Keypad 1",   "Keypad 2",    "Keypad 3",    "Keypad 4",   "Keypad 5",
    "Keypad 6",   "Keypad 7",    "Keypad 8",    "Keypad 9",   "Keypad Enter",
    "Keypad +",   "Keypad -",    "Keypad *",    "Keypad /",   "Keypad .",
    "AC Back",    "Menu",        "PrintScreen", "Pause",      "ScrollLock",
    "-",          "=",           "[",           "]",          "\\",
    ";",          "'",           ",",           ".",          "/",
    "`",          "Numlock",     "Application", "#"};

bool isFunctionKey(std::string_view name) {
    if (name.size() < 2 || name.size() > 3 || name[0] != 'F') return false;
    if (!std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // The checks above leave only one or two digits, so stoi can neither throw nor overflow.
    int n = std::stoi(std::string(name.substr(1)));
    // Each key has one spelling: "F05" parses to 5 but is refused for its leading zero. "F24"
    // passes, "F25" does not.
    return name[1] != '0' && n >= 1 && n <= 24;
}

}  // namespace

bool isKeyName(std::string_view name) {
    if (name.size() == 1 &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
        return true;
    if (isFunctionKey(name)) return true;
    return std::find(std::begin(kNamedKeys), std::end(kNamedKeys), name) != std::end(kNamedKeys);
}

}  // namespace engine

#pragma once

// One field of a record table: its type-erased member, its options and the rules its value
// keeps. RecordTable (record_table.h) is what describe() functions use; this is its parts.

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/field_traits.h"

namespace engine {

// One reflected field, type-erased to its owner (a component or a record).
template <class Owner>
struct Member {
    std::string name;
    std::function<Status(Owner&, const Json&, ReadContext&, const std::string& path)> read;
    std::function<Json(const Owner&)> write;
    std::function<void(Owner& dst, const Owner& src, const Remap&)> copy;
    std::function<void(Owner&)> stamp;
};

template <class Base, class Owner, class F>
Member<Base> makeMember(const char* name, F Owner::*m) {
    Member<Base> out;
    out.name = name;
    out.read = [m](Base& o, const Json& j, ReadContext& ctx, const std::string& path) {
        return FieldTraits<F>::read(static_cast<Owner&>(o).*m, j, ctx, path);
    };
    out.write = [m](const Base& o) {
        return FieldTraits<F>::write(static_cast<const Owner&>(o).*m);
    };
    out.copy = [m](Base& d, const Base& s, const Remap& r) {
        copyField(static_cast<Owner&>(d).*m, static_cast<const Owner&>(s).*m, r);
    };
    out.stamp = [m, name](Base& o) { stampField(static_cast<Owner&>(o).*m, name); };
    return out;
}

template <class Owner>
const Member<Owner>* findMember(const std::vector<Member<Owner>>& members, std::string_view name) {
    for (const auto& m : members)
        if (m.name == name) return &m;
    return nullptr;
}

// Words shared by every table: how numbers, kinds and lists of choices read in messages.
std::string describeNumber(double v);
std::string listOfChoices(const std::vector<std::string>& words);  // "a", "b" or "c"
std::string joinPath(const std::string& path, const std::string& key);

template <class R>
class RecordTable;

template <class R>
const RecordTable<R>& recordTable();

template <class R>
concept Record = requires(RecordTable<R>& t) {
    R::describe(t);
};

// What a value of a field kind looks like, for "is missing, expected ..." messages.
template <class F>
std::string kindWords() {
    if constexpr (std::is_same_v<F, bool>)
        return "true or false";
    else if constexpr (std::is_integral_v<F>)
        return "an integer";
    else if constexpr (std::is_floating_point_v<F>)
        return "a number";
    else if constexpr (std::is_same_v<F, std::string>)
        return "a string";
    else if constexpr (std::is_same_v<F, Vec2>)
        return "[x, y]";
    else if constexpr (std::is_same_v<F, Vec3>)
        return "[x, y, z]";
    else if constexpr (std::is_same_v<F, Color>)
        return "[r, g, b], [r, g, b, a] or \"#rrggbb\"";
    else if constexpr (Record<F>)
        return "an object of fields";
    else if constexpr (requires(F v) {
                           v.begin();
                           v.size();
                       })
        return "an array";
    else
        return "a value";
}

template <class R>
struct RecordField {
    struct Rule {
        // The first value that breaks the rule: kWhole for the field's value itself, an item's
        // index for a rule on each item of an array, kNone when it holds.
        std::function<std::ptrdiff_t(const R&)> broken;
        std::function<Json(const R&, std::size_t item)> heldItem;  // for rules on each item
        std::string words;  // the rule alone: "from 0.3 to 3"
        std::string whole;  // with the field's kind: "a number from 0.3 to 3"
    };
    static constexpr std::ptrdiff_t kNone = -2;
    static constexpr std::ptrdiff_t kWhole = -1;

    Member<R> member;
    std::string kind;  // kindWords of the field's type
    bool required = false;
    // A number, word or string of the wrong kind is refused with all that the field expects.
    bool scalar = false;
    std::vector<Rule> rules;
    // Checks a record held in a field of this one against its own table.
    std::function<Status(const R&, const std::string& path)> checkNested;

    // All that the field's value expects, for messages that cannot name one broken rule.
    std::string expectation() const {
        std::string out;
        for (const Rule& r : rules)
            if (!r.heldItem) out += (out.empty() ? "" : " and ") + r.whole;
        return out.empty() ? kind : out;
    }
};

// Options of one field, chained after RecordTable::field().
template <class R, class F>
class FieldOptions {
  public:
    FieldOptions(std::vector<RecordField<R>>& fields, std::size_t index, F R::*member)
        : m_fields(fields), m_index(index), m_member(member) {}

    // The file must give the field; a missing one is named with what it should be.
    FieldOptions& required() {
        field().required = true;
        return *this;
    }

    // From lo to hi, both included, compared in the field's own type (a float field's 0.2
    // bound is the float nearest 0.2, as a file's 0.2 is).
    template <class Lo, class Hi>
    FieldOptions& range(Lo lo, Hi hi) requires std::is_arithmetic_v<F> {
        F l = static_cast<F>(lo), h = static_cast<F>(hi);
        std::string words = "from " + describeNumber(l) + " to " + describeNumber(h);
        return check([l, h](const F& v) { return v >= l && v <= h; }, words,
                     kindWords<F>() + " " + words);
    }

    template <class Lo>
    FieldOptions& atLeast(Lo lo) requires std::is_arithmetic_v<F> {
        F l = static_cast<F>(lo);
        return check([l](const F& v) { return v >= l; }, describeNumber(l) + " or more");
    }

    // One of a few words.
    FieldOptions& oneOf(
        std::initializer_list<const char*> words) requires std::is_same_v<F, std::string> {
        std::vector<std::string> allowed(words.begin(), words.end());
        return check(
            [allowed](const std::string& v) {
                for (const auto& w : allowed)
                    if (v == w) return true;
                return false;
            },
            listOfChoices(allowed));
    }

    // An enum field reads as one of its words.
    FieldOptions& oneOf(
        std::initializer_list<std::pair<const char*, F>> choices) requires std::is_enum_v<F> {
        auto table = std::make_shared<std::vector<std::pair<std::string, F>>>();
        std::vector<std::string> words;
        for (const auto& [w, v] : choices) {
            table->emplace_back(w, v);
            words.emplace_back(w);
        }
        std::string expected = listOfChoices(words);
        F R::*m = m_member;
        Member<R>& member = field().member;
        member.read = [m, table, expected](R& r, const Json& j, ReadContext&,
                                           const std::string& path) -> Status {
            if (j.is_string())
                for (const auto& [w, v] : *table)
                    if (j.get_ref<const std::string&>() == w) {
                        r.*m = v;
                        return {};
                    }
            return fieldError(path, j, expected.c_str());
        };
        member.write = [m, table](const R& r) -> Json {
            for (const auto& [w, v] : *table)
                if (r.*m == v) return w;
            return nullptr;
        };
        field().kind = expected;
        return *this;
    }

    // Any other rule, with the words that say what it wants ("a non-empty string").
    FieldOptions& check(std::function<bool(const F&)> holds, std::string words,
                        std::string whole = {}) {
        F R::*m = m_member;
        if (whole.empty()) whole = words;
        auto broken = [m, holds = std::move(holds)](const R& r) {
            return holds(r.*m) ? RecordField<R>::kNone : RecordField<R>::kWhole;
        };
        field().rules.push_back({broken, nullptr, std::move(words), std::move(whole)});
        return *this;
    }

    // A rule on each item of an array; the message names the item by its index.
    template <class Holds>
    FieldOptions& each(Holds holds, std::string words) {
        using Item = typename F::value_type;
        static_assert(std::is_same_v<F, std::vector<Item>>, "each() is for array fields");
        F R::*m = m_member;
        auto broken = [m, holds = std::move(holds)](const R& r) -> std::ptrdiff_t {
            const F& items = r.*m;
            for (std::size_t i = 0; i < items.size(); ++i)
                if (!holds(items[i])) return static_cast<std::ptrdiff_t>(i);
            return RecordField<R>::kNone;
        };
        auto held = [m](const R& r, std::size_t i) { return FieldTraits<Item>::write((r.*m)[i]); };
        field().rules.push_back({broken, held, words, words});
        return *this;
    }

  private:
    RecordField<R>& field() { return m_fields[m_index]; }
    std::vector<RecordField<R>>& m_fields;
    std::size_t m_index;
    F R::*m_member;
};

}  // namespace engine

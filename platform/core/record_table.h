#pragma once

// The one description of a record that JSON fills: a plain struct's fields, which of them a
// file must give, and the rules their values keep. Built from member pointers next to the
// struct, like a component's table:
//
//     void VehicleHandling::describe(RecordTable<VehicleHandling>& t) {
//         t.field("grip", &VehicleHandling::grip).range(0.3f, 3).required();
//         t.rule([](const VehicleHandling& h) -> std::optional<Refusal> { ... });
//     }
//
// Content files (vehicle profiles, materials, level descriptions) and the records nested in
// scene files are read through it, so a record's JSON enters the program here and only here.
// An unknown field is an error: typos in content must not pass silently.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/record_field.h"

namespace engine {

// How a message quotes a value that broke a rule. AsWritten (the default): as the file wrote
// it, with all that the field expects ("handling.grip = -1, expected a number from 0.3 to 3").
// AsRead: as the record holds it, with only the rule it broke ("sky.stars = 2.0, expected
// from 0 to 1"), the way material files have always been refused.
enum class Quote { AsWritten, AsRead };

// What a rule between fields objects to: the field it names and what that field should be.
struct Refusal {
    std::string field;
    std::string expected;  // "at most 37 (the power cannot push past air drag there)"
};

template <class R>
class RecordTable {
  public:
    using Rule = std::function<std::optional<Refusal>(const R&)>;

    template <class F>
    FieldOptions<R, F> field(const char* name, F R::*member) {
        RecordField<R> f;
        if constexpr (std::is_enum_v<F>) {
            f.member.name = name;  // oneOf() gives it its words
            f.member.read = [](R&, const Json& j, ReadContext&, const std::string& path) {
                return fieldError(path, j, "one of its words (the table gives none)");
            };
            f.member.write = [](const R&) { return Json(); };
            f.member.copy = [member](R& d, const R& s, const Remap&) { d.*member = s.*member; };
            f.member.stamp = [](R&) {};
        } else {
            f.member = makeMember<R>(name, member);
        }
        f.kind = kindWords<F>();
        f.scalar = std::is_arithmetic_v<F> || std::is_enum_v<F> || std::is_same_v<F, std::string>;
        if constexpr (Record<F>) {
            f.checkNested = [member](const R& r, const std::string& path) {
                return recordTable<F>().check(r.*member, path);
            };
        }
        m_fields.push_back(std::move(f));
        return FieldOptions<R, F>(m_fields, m_fields.size() - 1, member);
    }

    // A rule between fields, checked once all of them are read.
    void rule(Rule r) { m_rules.push_back(std::move(r)); }
    void quote(Quote q) { m_quote = q; }

    // Fills `out` from a JSON object; fields the object leaves out keep their values. `path`
    // names the record in messages ("handling", "level.look"); `top`: the record is a whole
    // file, whose missing fields are named by key (`missing "time"`).
    Status read(R& out, const Json& j, ReadContext& ctx, const std::string& path,
                bool top = false) const;

    // The rules on a record that code filled, with the same messages (the values as held).
    // Records held in fields are checked too; records in arrays only when they are read.
    Status check(const R& r, const std::string& path) const;

    const std::vector<RecordField<R>>& fields() const { return m_fields; }

  private:
    Status obey(const R& r, const Json* written, const RecordField<R>& f,
                const std::string& path) const;
    Status applyRules(const R& r, const Json* written, const std::string& path) const;

    const RecordField<R>* find(std::string_view name) const {
        for (const auto& f : m_fields)
            if (f.member.name == name) return &f;
        return nullptr;
    }

    std::vector<RecordField<R>> m_fields;
    std::vector<Rule> m_rules;
    Quote m_quote = Quote::AsWritten;
};

template <class R>
const RecordTable<R>& recordTable() {
    static const RecordTable<R> table = [] {
        RecordTable<R> t;
        R::describe(t);
        return t;
    }();
    return table;
}

template <class R>
Status RecordTable<R>::read(R& out, const Json& j, ReadContext& ctx, const std::string& path,
                            bool top) const {
    if (!j.is_object()) return fieldError(path, j, "an object of fields");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const RecordField<R>* f = find(it.key());
        std::string at = joinPath(path, it.key());
        if (!f) return Status::failure(at + ": unknown field");
        if (Status s = f->member.read(out, it.value(), ctx, at); !s) {
            // A value of the wrong kind, named with all that the field expects.
            if (m_quote == Quote::AsWritten && f->scalar && !f->rules.empty())
                return fieldError(at, it.value(), f->expectation().c_str());
            return s;
        }
        if (Status s = obey(out, &it.value(), *f, at); !s) return s;
    }
    for (const auto& f : m_fields) {
        if (!f.required || j.contains(f.member.name)) continue;
        std::string said = top ? "missing \"" + f.member.name + "\""
                               : joinPath(path, f.member.name) + " is missing";
        return Status::failure(said + ", expected " + f.expectation());
    }
    return applyRules(out, &j, path);
}

template <class R>
Status RecordTable<R>::check(const R& r, const std::string& path) const {
    for (const auto& f : m_fields) {
        std::string at = joinPath(path, f.member.name);
        if (Status s = obey(r, nullptr, f, at); !s) return s;
        if (f.checkNested)
            if (Status s = f.checkNested(r, at); !s) return s;
    }
    return applyRules(r, nullptr, path);
}

// The field's first broken rule, quoted as the table says.
template <class R>
Status RecordTable<R>::obey(const R& r, const Json* written, const RecordField<R>& f,
                            const std::string& path) const {
    for (const auto& rule : f.rules) {
        std::ptrdiff_t at = rule.broken(r);
        if (at == RecordField<R>::kNone) continue;
        const std::string& words = m_quote == Quote::AsRead ? rule.words : rule.whole;
        if (at == RecordField<R>::kWhole) {
            if (m_quote == Quote::AsWritten && written)
                return fieldError(path, *written, words.c_str());
            return fieldError(path, f.member.write(r), words.c_str());
        }
        auto item = static_cast<std::size_t>(at);
        std::string itemPath = path + "[" + std::to_string(item) + "]";
        if (m_quote == Quote::AsWritten && written && written->is_array() && item < written->size())
            return fieldError(itemPath, (*written)[item], words.c_str());
        return fieldError(itemPath, rule.heldItem(r, item), words.c_str());
    }
    return {};
}

template <class R>
Status RecordTable<R>::applyRules(const R& r, const Json* written, const std::string& path) const {
    for (const auto& rule : m_rules) {
        std::optional<Refusal> no = rule(r);
        if (!no) continue;
        std::string at = joinPath(path, no->field);
        const Json* value = nullptr;
        Json held;
        if (m_quote == Quote::AsWritten && written && written->contains(no->field)) {
            value = &(*written)[no->field];
        } else if (const RecordField<R>* f = find(no->field)) {
            held = f->member.write(r);
            value = &held;
        }
        if (!value) return Status::failure(at + ": expected " + no->expected);
        return fieldError(at, *value, no->expected.c_str());
    }
    return {};
}

// Records nested in scene files and in other records read through their table.
template <Record R>
struct FieldTraits<R> {
    static Status read(R& out, const Json& j, ReadContext& ctx, const std::string& path) {
        return recordTable<R>().read(out, j, ctx, path);
    }
    static Json write(const R& r) {
        Json o = Json::object();
        for (const auto& f : recordTable<R>().fields()) o[f.member.name] = f.member.write(r);
        return o;
    }
    static void copy(R& dst, const R& src, const Remap& remap) {
        for (const auto& f : recordTable<R>().fields()) f.member.copy(dst, src, remap);
    }
    static void stamp(R& r, const char*) {
        for (const auto& f : recordTable<R>().fields()) f.member.stamp(r);
    }
};

// A content file's text as JSON: "level03.json: not valid JSON" when it is not.
Result<Json> parseRecordText(const std::string& text, const std::string& file);

// A whole file's record. Messages start with the file's name; `root` names the top record in
// field paths ("level" gives "level.look.road"; empty gives "sky.stars").
template <Record R>
Status readRecordJson(R& out, const Json& j, const std::string& file,
                      const std::string& root = {}) {
    if (!j.is_object()) return Status::failure(file + ": expected an object of fields");
    ReadContext ctx(nullptr, nullptr);
    if (Status s = recordTable<R>().read(out, j, ctx, root, true); !s)
        return Status::failure(file + ": " + s.error());
    return {};
}

template <Record R>
Result<R> readRecordFile(const std::string& text, const std::string& file,
                         const std::string& root = {}) {
    Result<Json> j = parseRecordText(text, file);
    if (!j) return Result<R>::failure(j.error());
    R out{};
    if (Status s = readRecordJson(out, *j, file, root); !s) return Result<R>::failure(s.error());
    return out;
}

}  // namespace engine

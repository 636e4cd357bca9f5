#include "platform/core/record_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

enum class Drive { Front, Rear, All };

struct Wheel {
    float radius = 0.3f;
    static void describe(RecordTable<Wheel>& t) {
        t.field("radius", &Wheel::radius).range(0.1f, 1).required();
    }
};

// One field of each option the table has, and a rule between two of them.
struct Car {
    std::string name;
    float grip = 1;
    float drag = 0;
    float topSpeed = 40;
    float reach = 50;
    std::int32_t seats = 4;
    Drive drive = Drive::Front;
    std::string paint = "red";
    Color trim{1, 1, 1, 1};
    Wheel front;
    std::vector<Wheel> spares;
    std::vector<std::string> tags;

    static void describe(RecordTable<Car>& t) {
        t.field("name", &Car::name)
            .check([](const std::string& s) { return !s.empty(); }, "a non-empty string")
            .required();
        t.field("grip", &Car::grip).range(0.3f, 3).required();
        t.field("drag", &Car::drag).range(0, 0.1);
        t.field("topSpeed", &Car::topSpeed);
        t.field("reach", &Car::reach);
        t.field("seats", &Car::seats).atLeast(1);
        t.field("drive", &Car::drive)
            .oneOf({{"front", Drive::Front}, {"rear", Drive::Rear}, {"all", Drive::All}});
        t.field("paint", &Car::paint).oneOf({"red", "blue"});
        t.field("trim", &Car::trim);
        t.field("front", &Car::front);
        t.field("spares", &Car::spares);
        t.field("tags", &Car::tags)
            .each([](const std::string& s) { return !s.empty(); }, "a non-empty tag");
        t.rule([](const Car& c) -> std::optional<Refusal> {
            if (c.topSpeed <= c.reach) return std::nullopt;
            return Refusal{"topSpeed", "at most reach (" + describeNumber(c.reach) + ")"};
        });
    }
};

// A table that quotes refused values as read, with the broken rule alone.
struct Sky {
    float stars = 0;
    float fogStart = 10, fogEnd = 100;
    static void describe(RecordTable<Sky>& t) {
        t.quote(Quote::AsRead);
        t.field("stars", &Sky::stars).range(0, 1);
        t.field("fogStart", &Sky::fogStart);
        t.field("fogEnd", &Sky::fogEnd);
        t.rule([](const Sky& s) -> std::optional<Refusal> {
            if (s.fogEnd > s.fogStart) return std::nullopt;
            return Refusal{"fogEnd", "more than fogStart"};
        });
    }
};

struct Case {
    const char* name;
    const char* text;
    const char* error;  // empty: accepted
};

template <class R>
void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result<R> r = readRecordFile<R>(c.text, "c.json");
        if (*c.error == 0) {
            EXPECT_TRUE(r.ok()) << r.error();
        } else {
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.error(), c.error);
        }
    }
}

TEST(RecordTable, FilesAreRefusedNamingTheFileTheFieldAndWhatWasExpected) {
    const std::string deep = R"({"name": "a", "grip": )" + std::string(100000, '[') + "}";
    runCases<Car>({
        // Only the required fields; the rest keep their defaults.
        {"required only", R"({"name": "a", "grip": 1})", ""},
        // A bound is inside the range: 0.1 is compared as the float the field holds, which
        // lies a little above the double 0.1.
        {"float bound", R"({"name": "a", "grip": 3, "drag": 0.1})", ""},
        // A nested record left out is not required to be there.
        {"no front wheel", R"({"name": "a", "grip": 1, "spares": []})", ""},
        // A missing field of the file is named by its key, with what it should be.
        {"missing at the top", R"({"name": "a"})",
         "c.json: missing \"grip\", expected a number from 0.3 to 3"},
        // ... and inside a record by its path.
        {"missing in a record", R"({"name": "a", "grip": 1, "front": {}})",
         "c.json: front.radius is missing, expected a number from 0.1 to 1"},
        // Out of range: the value as the file wrote it.
        {"out of range", R"({"name": "a", "grip": 5})",
         "c.json: grip = 5, expected a number from 0.3 to 3"},
        {"at least", R"({"name": "a", "grip": 1, "seats": 0})",
         "c.json: seats = 0, expected 1 or more"},
        // The wrong kind, named with all the field expects; a field without rules says its kind.
        {"wrong kind", R"({"name": "a", "grip": "high"})",
         "c.json: grip = \"high\", expected a number from 0.3 to 3"},
        {"wrong kind, no rules", R"({"name": "a", "grip": 1, "trim": "white"})",
         "c.json: trim = \"white\", expected [r, g, b], [r, g, b, a] or \"#rrggbb\""},
        {"empty name", R"({"name": "", "grip": 1})",
         "c.json: name = \"\", expected a non-empty string"},
        // Words: an enum and a string each take one of theirs.
        {"enum word", R"({"name": "a", "grip": 1, "drive": "four"})",
         "c.json: drive = \"four\", expected \"front\", \"rear\" or \"all\""},
        {"string word", R"({"name": "a", "grip": 1, "paint": "green"})",
         "c.json: paint = \"green\", expected \"red\" or \"blue\""},
        // Typos do not pass, at the top, in a record or in an array of records.
        {"unknown", R"({"name": "a", "grpi": 1})", "c.json: grpi: unknown field"},
        {"unknown nested", R"({"name": "a", "grip": 1, "front": {"raduis": 1}})",
         "c.json: front.raduis: unknown field"},
        {"array of records",
         R"({"name": "a", "grip": 1, "spares": [{"radius": 0.5}, {"radius": 2}]})",
         "c.json: spares[1].radius = 2, expected a number from 0.1 to 1"},
        // A rule on each item names the item; so does an item of the wrong kind.
        {"each item", R"({"name": "a", "grip": 1, "tags": ["x", ""]})",
         "c.json: tags[1] = \"\", expected a non-empty tag"},
        {"item kind", R"({"name": "a", "grip": 1, "tags": ["x", 3]})",
         "c.json: tags[1] = 3, expected a string"},
        {"record not an object", R"({"name": "a", "grip": 1, "front": 3})",
         "c.json: front = 3, expected an object of fields"},
        // A rule between fields names the field it refuses and quotes what the file wrote.
        {"rule", R"({"name": "a", "grip": 1, "topSpeed": 60})",
         "c.json: topSpeed = 60, expected at most reach (50)"},
        // Not a record at all.
        {"not json", R"({"name": )",
         "c.json: not valid JSON: parse error at line 1, column 10: syntax error while parsing "
         "value - unexpected end of input; expected '[', '{', or a literal"},
        {"not an object", "[1, 2]", "c.json: expected an object of fields"},
        // What no float holds, and nesting that describing the value in a message would
        // recurse through (a deep value in a material crashed the game so): the parser
        // refuses both, with the place. Materials, vehicles and levels all read this way.
        {"number out of range", R"({"name": "a", "grip": 1e309})",
         "c.json: not valid JSON: number overflow parsing '1e309' at line 1, column 23"},
        {"deep nesting", deep.c_str(),
         "c.json: not valid JSON: nested deeper than 64 levels at line 1, column 86"},
    });
}

TEST(RecordTable, ATableMayQuoteValuesAsRead) {
    runCases<Sky>({
        {"in range", R"({"stars": 1})", ""},
        // As read: 2 is held as the float 2.0, and only the range is named.
        {"out of range", R"({"stars": 2})", "c.json: stars = 2.0, expected from 0 to 1"},
        {"rule", R"({"fogStart": 40, "fogEnd": 10})",
         "c.json: fogEnd = 10.0, expected more than fogStart"},
        // The kind is still checked first.
        {"wrong kind", R"({"stars": "many"})", "c.json: stars = \"many\", expected a number"},
    });
}

TEST(RecordTable, ReadValuesLandInTheStructAndWriteBackAsTheirWords) {
    auto car = readRecordFile<Car>(
        R"({"name": "a", "grip": 2.5, "drive": "rear", "front": {"radius": 0.4},
            "spares": [{"radius": 0.2}]})",
        "c.json");
    ASSERT_TRUE(car) << car.error();
    EXPECT_FLOAT_EQ(car->grip, 2.5f);
    EXPECT_EQ(car->drive, Drive::Rear);
    EXPECT_FLOAT_EQ(car->front.radius, 0.4f);
    ASSERT_EQ(car->spares.size(), 1u);
    EXPECT_FLOAT_EQ(car->spares[0].radius, 0.2f);
    EXPECT_EQ(car->seats, 4) << "a field the file leaves out keeps its default";
    Json back = FieldTraits<Car>::write(*car);
    EXPECT_EQ(back["drive"], "rear");
    EXPECT_EQ(back["front"]["radius"], 0.4f);
}

TEST(RecordTable, ARecordFilledByCodeIsCheckedByTheSameRules) {
    struct Case {
        const char* name;
        void (*spoil)(Car&);
        const char* error;  // empty: accepted
    };
    const Case cases[] = {
        {"as described", [](Car&) {}, ""},
        // Values as held, since no file wrote them.
        {"field rule", [](Car& c) { c.grip = -1; },
         "car.grip = -1.0, expected a number from 0.3 to 3"},
        // Records held in fields are checked by their own table.
        {"nested record", [](Car& c) { c.front.radius = 5; },
         "car.front.radius = 5.0, expected a number from 0.1 to 1"},
        {"each item",
         [](Car& c) {
             c.tags = {"x", ""};
         },
         "car.tags[1] = \"\", expected a non-empty tag"},
        {"rule between fields", [](Car& c) { c.topSpeed = 80; },
         "car.topSpeed = 80.0, expected at most reach (50)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Car car;
        car.name = "a";
        c.spoil(car);
        Status s = recordTable<Car>().check(car, "car");
        if (*c.error == 0) {
            EXPECT_TRUE(s.ok()) << s.error();
        } else {
            ASSERT_FALSE(s.ok());
            EXPECT_EQ(s.error(), c.error);
        }
    }
}

}  // namespace
}  // namespace engine

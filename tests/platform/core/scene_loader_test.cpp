/*
 * Checks that scene text becomes scene content with its fields filled in, or is refused with a
 * message that names the file and the place. The fixture registers Everything, a component with
 * fields of many kinds, and points the engine at a temporary content folder. parse only builds
 * content or an error, while loadText also puts the objects into the running scene. The later
 * tests feed damaged texts, extreme nesting and oversized scenes, which the loader must answer
 * with a result, not a crash.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "tests/support/engine_fixture.h"

namespace engine::test {
namespace {

// A record nested in a component's list. It has its own table, so a fault inside it is reported by
// a path such as levels[1].levelTime, and its references are resolved like those of the component
// itself.
struct Level {
    std::string levelno;
    Ref<Transform> EndPoint;
    std::vector<Ref<Transform>> checkPoints;
    float levelTime = 0;
    static void describe(RecordTable<Level>& t) {
        t.field("levelno", &Level::levelno);
        t.field("EndPoint", &Level::EndPoint);
        t.field("checkPoints", &Level::checkPoints);
        t.field("levelTime", &Level::levelTime);
    }
};

// One field of each kind a scene file can set.
class Everything : public Component {
  public:
    std::int32_t count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Vec3 offset{0, 0, 0};
    Quat turn{1, 0, 0, 0};
    Color tint;
    Ref<GameObject> object;
    Ref<Transform> place;
    // A reference to the class's own type: the file may name the very object that holds it, as
    // "peer": "A" does on A.
    Ref<Everything> peer;
    AudioClip clip;
    std::vector<float> numbers;
    std::vector<Level> levels;
    static void describe(ComponentTable<Everything>& t) {
        t.field("count", &Everything::count);
        t.field("speed", &Everything::speed);
        t.field("flag", &Everything::flag);
        t.field("label", &Everything::label);
        t.field("offset", &Everything::offset);
        t.field("turn", &Everything::turn);
        t.field("tint", &Everything::tint);
        t.field("object", &Everything::object);
        t.field("place", &Everything::place);
        t.field("peer", &Everything::peer);
        t.field("clip", &Everything::clip);
        t.field("numbers", &Everything::numbers);
        t.field("levels", &Everything::levels);
    }
};

struct Loader : CoreFixture {
    TempDir content;
    // The clip file is written before the engine is made on this folder. Four bytes are enough
    // here, since reading a scene needs beep to be a known clip and does not play it.
    Loader() {
        registry.add<Everything>("Everything");
        std::filesystem::create_directories(content.path + "/clips");
        std::ofstream(content.path + "/clips/beep.wav") << "RIFF";
        makeEngine(content.path);
    }
    // The name given here is the prefix of the error messages the tests compare. The scene is not
    // passed in, so dropping the result leaves it as it was.
    Result<SceneContent> parse(const std::string& text) {
        return loadSceneText(text, "Level.json", registry, engine->assets());
    }
};

TEST_F(Loader, ReadsEveryFieldKind) {
    // End is inactive and must still be found, both by references and by find. A refers to itself
    // through place and peer, so a reference must also work when it names the object being
    // described.
    loadText(R"({"objects": [
        {"name": "End", "active": false},
        {"name": "A", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [{"type": "Everything", "count": 3, "speed": 1.5, "flag": true, "label": "hi",
            "offset": [1, 0, 0], "turn": [0, 0, 0, 1], "tint": "#ff8000", "object": "End", "place": "A",
            "peer": "A", "clip": "beep", "numbers": [1, 2.5],
            "levels": [{"levelno": "1", "EndPoint": "End", "checkPoints": ["A", "End"], "levelTime": 90}]}]}]})");
    GameObject& a = *engine->scene().find("A");
    auto& e = *a.getComponent<Everything>();
    EXPECT_EQ(a.tag(), "Player");
    // The 90 degrees about y turn forward onto the x axis; the tolerance allows for rounding in
    // the rotation.
    EXPECT_NEAR(a.transform().forward().x, 1, 1e-5);
    EXPECT_EQ(a.transform().localScale(), Vec3(2, 2, 2));
    EXPECT_EQ(e.count, 3);
    EXPECT_FLOAT_EQ(e.speed, 1.5f);
    EXPECT_TRUE(e.flag);
    EXPECT_EQ(e.label, "hi");
    // 0x80 is 128 of 255, and a colour written without alpha gets alpha 1.
    EXPECT_EQ(e.tint, (Color{1, 128 / 255.0f, 0, 1}));
    EXPECT_EQ(e.object.get(), engine->scene().find("End"));
    EXPECT_EQ(e.peer.get(), &e);
    EXPECT_EQ(e.clip.name, "beep");
    EXPECT_EQ(e.numbers, (std::vector<float>{1, 2.5f}));
    ASSERT_EQ(e.levels.size(), 1u);
    EXPECT_EQ(&e.levels[0].EndPoint->gameObject(), engine->scene().find("End"));
    EXPECT_EQ(e.levels[0].checkPoints.size(), 2u);
    EXPECT_FLOAT_EQ(e.levels[0].levelTime, 90);
    EXPECT_STREQ(e.object.name(), "object") << "handles are named after their fields for the log";
}

TEST_F(Loader, RefusesBadFilesWithAMessageNamingTheFault) {
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    };
    // Objects are named by their path, such as A/B for a child, and one without a name by its
    // parent, (root) at the top. Values are quoted without the file's spaces, so [1, 2] appears as
    // [1,2]. For {"things": []} the unknown key is reported, not the absent objects list. Parser
    // columns count from 1: the broken text has 13 characters, so its end is column 14.
    const Case cases[] = {
        {"broken JSON", R"({"objects": [)",
         "Level.json: not valid JSON: parse error at line 1, column 14: syntax error while parsing "
         "value - "
         "unexpected end of input; expected '[', '{', or a literal"},
        {"no objects list", R"({"things": []})", "Level.json: unknown key \"things\""},
        {"object without a name", R"({"objects": [{"tag": "x"}]})",
         "Level.json: (root): an object without a \"name\""},
        {"misspelt object key", R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})",
         "Level.json: A: unknown key \"positon\""},
        {"unknown component type", R"({"objects": [{"name": "A", "children": [{"name": "B",
            "components": [{"type": "Nope"}]}]}]})",
         "Level.json: A/B: unknown component type \"Nope\""},
        {"unknown field",
         R"({"objects": [{"name": "A", "components": [{"type": "Everything", "cont": 1}]}]})",
         "Level.json: A: Everything.cont: unknown field"},
        {"wrong value type",
         R"({"objects": [{"name": "A", "components": [{"type": "Everything", "speed": "fast"}]}]})",
         "Level.json: A: Everything.speed = \"fast\", expected a number"},
        {"fraction for an integer",
         R"({"objects": [{"name": "A", "components": [{"type": "Everything", "count": 1.5}]}]})",
         "Level.json: A: Everything.count = 1.5, expected an integer"},
        {"short vector", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
         "Level.json: A: position = [1,2], expected [x, y, z]"},
        {"reference to nothing",
         R"({"objects": [{"name": "A", "components": [{"type": "Everything", "object": "B/C"}]}]})",
         "Level.json: A: Everything.object = \"B/C\", expected the path of an object in the scene"},
        {"reference without the component", R"({"objects": [{"name": "A"}, {"name": "B",
            "components": [{"type": "Everything", "peer": "A"}]}]})",
         "Level.json: B: Everything.peer = \"A\", expected an object with a Everything component"},
        {"unknown clip",
         R"({"objects": [{"name": "A", "components": [{"type": "Everything", "clip": "boom"}]}]})",
         "Level.json: A: Everything.clip = \"boom\", expected a known audio clip (no "
         "clips/boom.wav)"},
        {"bad field in a nested record",
         R"({"objects": [{"name": "A", "components": [{"type": "Everything",
            "levels": [{"levelno": "1"}, {"levelTime": "long"}]}]}]})",
         "Level.json: A: Everything.levels[1].levelTime = \"long\", expected a number"},
        {"unknown field in a nested record",
         R"({"objects": [{"name": "A", "components": [{"type": "Everything",
            "levels": [{"time": 3}]}]}]})",
         "Level.json: A: Everything.levels[0].time: unknown field"},
        // A number no float holds is the parser's fault, named with its place.
        {"number out of range",
         R"({"objects": [{"name": "A", "components": [{"type": "Everything", "speed": 1e309}]}]})",
         "Level.json: not valid JSON: number overflow parsing '1e309' at line 1, column 75"},
        {"colour out of range",
         R"({"objects": [{"name": "A", "components": [{"type": "Everything", "tint": [2, 0, 0]}]}]})",
         "Level.json: A: Everything.tint = [2,0,0], expected colour channels from 0 to 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = parse(c.text);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error(), c.message);
    }
}

TEST_F(Loader, ARefusedFileLeavesTheSceneAlone) {
    loadText(R"({"objects": [{"name": "Keep"}]})");
    // New is valid and stands before Bad, so a loader that added objects to the scene while
    // reading would leave it behind.
    auto r = parse(
        R"({"objects": [{"name": "New"}, {"name": "Bad", "components": [{"type": "Nope"}]}]})");
    EXPECT_FALSE(r.ok());
    EXPECT_NE(engine->scene().find("Keep"), nullptr);
    EXPECT_EQ(engine->scene().find("New"), nullptr);
}

// Mutations of a valid file: every one either loads or is refused with a message naming the
// file; none crashes or hangs. Run under the sanitizers (SANITIZE_ADDRESS=ON) this also
// catches leaks and overflows.
TEST_F(Loader, SurvivesACorpusOfBrokenFiles) {
    const std::string valid = R"({"objects": [
        {"name": "End", "active": false, "children": [{"name": "Flag"}]},
        {"name": "A", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
         "components": [{"type": "Everything", "count": 3, "speed": 1.5, "label": "hi", "tint": [1, 0, 0],
            "object": "End/Flag", "peer": "A", "clip": "beep", "numbers": [1, 2.5],
            "levels": [{"levelno": "1", "EndPoint": "End", "checkPoints": ["A"], "levelTime": 90}]}],
         "children": [{"name": "B", "children": [{"name": "C"}]}]}]})";
    // Mostly characters that mean something to JSON, plus a control character and 0xff, a byte
    // that no valid UTF-8 contains.
    const std::string alphabet = "{}[]\":,0123456789.-eE truefalsnul\\/\x01\xff";
    // Numbers no float or int holds, and nesting past any field's, in place of a field's value
    // (up to its next comma or brace, so a vector keeps the rest of its numbers).
    const std::string hostile[] = {"1e309",
                                   "-1e400",
                                   "99999999999999999999",
                                   "1e-400",
                                   "-9223372036854775809",
                                   std::string(64, '['),
                                   std::string(2000, '['),
                                   std::string(100000, '['),
                                   std::string(300, '[') + std::string(300, ']'),
                                   R"({"a": {"a": {"a": [[[[{"a": 1e39}]]]]}}})"};
    // The fixed seed gives the same 3000 texts on each run, so a failure can be repeated.
    std::mt19937 rng(1234);
    int loaded = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string text = valid;
        int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            std::size_t at = rng() % text.size();
            switch (rng() % 5) {
                case 0:
                    text.erase(at, 1 + rng() % 8);
                    break;
                case 1:
                    text.insert(at, 1, alphabet[rng() % alphabet.size()]);
                    break;
                case 2:
                    text[at] = alphabet[rng() % alphabet.size()];
                    break;
                case 3:
                    // Cuts the text off at a random place, as an interrupted write would; at 0
                    // nothing is left.
                    text = text.substr(0, at);
                    break;
                case 4: {
                    // Takes the next colon, or the first one in the text when none follows.
                    // Without any colon the break leaves the switch, and this edit changes
                    // nothing.
                    std::size_t colon = text.find(':', at);
                    if (colon == std::string::npos) colon = text.find(':');
                    if (colon == std::string::npos) break;
                    // With no comma or brace after the colon, find_first_of gives npos, the
                    // largest size_t, and min turns that into the end of the text. In "speed":
                    // 1.5, "label" only the part between the colon and the comma is replaced,
                    // giving for example "speed": 1e309, "label".
                    std::size_t end = std::min(text.find_first_of(",}", colon), text.size());
                    text.replace(colon + 1, end - colon - 1,
                                 " " + hostile[rng() % std::size(hostile)]);
                    break;
                }
            }
            // The next edit takes rng() % text.size(), which would divide by zero on an empty
            // text.
            if (text.empty()) text = "{";
        }
        auto r = parse(text);
        if (r.ok()) {
            ++loaded;
        } else {
            // rfind from position 0 can match only at the start, so this checks the prefix; the
            // rest of the message varies with the damage.
            ASSERT_EQ(r.error().rfind("Level.json: ", 0), 0u) << r.error();
        }
    }
    // Deep nesting must be refused, not recursed into.
    std::string deep = R"({"objects": [)";
    // Each round opens an object and an array and closes neither, which makes about 20000 levels.
    for (int i = 0; i < 10000; ++i) deep += R"({"name": "n", "children": [)";
    auto r = parse(deep);
    EXPECT_FALSE(r.ok());
    // So must numbers no float holds and values nested past any field, in every field value.
    const std::string values[] = {"1e309", "-1e309", std::string(100000, '['),
                                  std::string(70, '[') + std::string(70, ']')};
    // The last value closes its brackets and is well-formed JSON, so its depth of 70 is what the
    // parser must refuse. The others are out of range or never closed.
    for (const std::string& value : values) {
        const std::string hostile =
            R"({"objects": [{"name": "A", "components": [{"type": "Everything", "speed": )" +
            value + "}]}]}";
        auto refused = parse(hostile);
        ASSERT_FALSE(refused.ok()) << value.substr(0, 10);
        // The longer prefix shows that the parser refused the text, before the field could
        // complain that it expected a number.
        EXPECT_EQ(refused.error().rfind("Level.json: not valid JSON: ", 0), 0u) << refused.error();
    }
    EXPECT_GT(loaded, 0) << "some mutations (inside strings, say) still load";
}

// A runaway file (a generator without limits, a disk image) is refused by its size before it
// is read, and a scene with more objects than the physics can step by their count.
TEST_F(Loader, ARunawaySceneIsRefusedNamingTheLimit) {
    const std::string huge = content.write("Huge.json", "");
    // Grows the empty file to one byte over the limit without the test having to build 64 MiB of
    // text. The message must be about the size, although the content is no scene either.
    std::filesystem::resize_file(huge, kMaxSceneBytes + 1);
    auto big = loadSceneFile(huge, registry, engine->assets());
    ASSERT_FALSE(big.ok());
    EXPECT_EQ(big.error(),
              "Huge.json: 67108865 bytes, more than the 67108864 a scene file may have");

    std::string crowd = R"({"objects": [)";
    // Counting up to and including the limit gives 20001 objects, one too many. They all share a
    // name, yet the message must be about their number.
    for (std::size_t i = 0; i <= kMaxSceneObjects; ++i)
        crowd += std::string(i ? "," : "") + R"({"name": "o"})";
    auto many = parse(crowd + "]}");
    ASSERT_FALSE(many.ok());
    EXPECT_EQ(many.error(), "Level.json: more than 20000 objects, the most a scene may hold");
}

}  // namespace
}  // namespace engine::test

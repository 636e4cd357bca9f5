/*
 * Reads level files written in JSON into LevelDescription values and turns those into tracks. The
 * record structs declare which fields a file may hold and what values they accept; parseLevel has
 * the record reader fill a LevelRecord and then copies it into the builder's plain struct.
 * loadLevels runs parseLevel over a folder and stops at the first failure. buildLevelTrack is a
 * separate, later step, so a description can load well and still fail when its track is built.
 */
#include "tools/levelgen/level_description.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/record_table.h"
#include "tools/levelgen/track_builder.h"

namespace levelgen {

namespace {

// The description's fields live in the builder's plain structs; the records read them through
// member pointers of the base, seen as members of the record.
template <class R, class B, class F>
F R::*inRecord(F B::*member) {
    // A pointer to a base's member converts to a pointer to the same member of a derived class.
    // The caller names R; B and F are deduced from the argument, so the same call serves LevelLook
    // and WorldLook members.
    return static_cast<F R::*>(member);
}

// Adds no data to LevelLook, so parseLevel can assign a filled record straight to one. No field
// here is marked required.
struct LookRecord : LevelLook {
    static void describe(engine::RecordTable<LookRecord>& t) {
        t.field("road", inRecord<LookRecord>(&LevelLook::road));
        t.field("roadAlt", inRecord<LookRecord>(&LevelLook::roadAlt));
        t.field("ramp", inRecord<LookRecord>(&LevelLook::ramp));
        t.field("bridge", inRecord<LookRecord>(&LevelLook::bridge));
        t.field("rail", inRecord<LookRecord>(&LevelLook::rail));
        t.field("pillar", inRecord<LookRecord>(&LevelLook::pillar));
        t.field("wall", inRecord<LookRecord>(&LevelLook::wall));
        t.field("lanes", inRecord<LookRecord>(&LevelLook::lanes)).range(0, 6);
        // The file's key is "world" but the member is `kind`. A new WorldKind needs an entry here
        // before a file can ask for it.
        t.field("world", inRecord<LookRecord>(&WorldLook::kind))
            .oneOf({{"meadow", WorldKind::Meadow},
                    {"harbour", WorldKind::Harbour},
                    {"canyon", WorldKind::Canyon},
                    {"forest", WorldKind::Forest},
                    {"glacier", WorldKind::Glacier},
                    {"volcano", WorldKind::Volcano},
                    {"candy", WorldKind::Candy},
                    {"city", WorldKind::City},
                    {"desert", WorldKind::Desert},
                    {"bay", WorldKind::Bay}});
        t.field("ground", inRecord<LookRecord>(&WorldLook::ground));
        t.field("groundAlt", inRecord<LookRecord>(&WorldLook::groundAlt));
        t.field("hills", inRecord<LookRecord>(&WorldLook::hills));
        t.field("props", inRecord<LookRecord>(&WorldLook::props));
        t.field("clouds", inRecord<LookRecord>(&WorldLook::clouds));
        t.field("lane", inRecord<LookRecord>(&WorldLook::lane));
        t.field("edge", inRecord<LookRecord>(&WorldLook::edge));
    }
};

struct StyleRecord : TrackStyle {
    static void describe(engine::RecordTable<StyleRecord>& t) {
        t.field("width", inRecord<StyleRecord>(&TrackStyle::width)).range(2.5f, 40);
        t.field("rails", inRecord<StyleRecord>(&TrackStyle::rails));
        t.field("cruise", inRecord<StyleRecord>(&TrackStyle::cruise)).range(5, 60);
        // A plain range cannot say this: 0 and 5 are accepted, 3 is refused.
        t.field("pillarSpacing", inRecord<StyleRecord>(&TrackStyle::pillarSpacing))
            .check([](float s) { return s == 0 || s >= 5; }, "0 (none) or at least 5");
        t.field("pillarDepth", inRecord<StyleRecord>(&TrackStyle::pillarDepth));
        t.field("failZones", inRecord<StyleRecord>(&TrackStyle::failZones));
        t.field("traffic", inRecord<StyleRecord>(&TrackStyle::traffic));
    }
};

// The whole file as the reader fills it, with `look` and `style` as nested records. Only level,
// time, start and track are required.
struct LevelRecord {
    std::int32_t level = 0;
    std::string name;
    float time = 0;
    Vec3 start{0, 0, 0};
    float heading = 0;
    LookRecord look;
    StyleRecord style;
    std::vector<std::string> track;

    static void describe(engine::RecordTable<LevelRecord>& t) {
        t.field("level", &LevelRecord::level).atLeast(1).required();
        t.field("name", &LevelRecord::name);
        t.field("time", &LevelRecord::time)
            .check([](float s) { return s > 0 && s <= 3600; },
                   "more than 0 and at most 3600 seconds")
            .required();
        t.field("start", &LevelRecord::start)
            .check(inWorld,
                   "a point above -150 (the world's floor), below 2000, and within 10000 m of "
                   "the origin on x and z")
            .required();
        t.field("heading", &LevelRecord::heading);
        t.field("look", &LevelRecord::look);
        t.field("style", &LevelRecord::style);
        // Checks only that there are lines, not what they say: a misspelt piece passes parseLevel
        // and fails later in buildLevelTrack.
        t.field("track", &LevelRecord::track)
            .check([](const std::vector<std::string>& lines) { return !lines.empty(); },
                   "an array of track lines, at least one")
            .required();
    }
};

}  // namespace

engine::Result<LevelDescription> parseLevel(const std::string& text, const std::string& fileName) {
    auto record = engine::readRecordFile<LevelRecord>(text, fileName, "level");
    if (!record) return engine::Result<LevelDescription>::failure(record.error());
    LevelDescription out;
    out.file = fileName;
    out.number = record->level;
    // Level 3 without a name, or with an empty one, is called "Level 3".
    out.name = record->name.empty() ? "Level " + std::to_string(record->level) : record->name;
    out.time = record->time;
    out.start = record->start;
    out.heading = record->heading;
    out.look = record->look;
    // The cast assigns the WorldLook base alone, so the road, rail and other LevelLook colours
    // copied just before stay as they are. It has to follow that copy.
    static_cast<WorldLook&>(out.look) = completed(out.look);
    out.style = record->style;
    out.track = std::move(record->track);
    return out;
}

engine::Result<std::vector<LevelDescription>> loadLevels(const std::string& folder) {
    using R = engine::Result<std::vector<LevelDescription>>;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With `ec` given, a folder that cannot be opened yields an empty loop instead of an
    // exception, so the error is looked at after the loop.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    if (ec) return R::failure(folder + ": " + ec.message());
    if (files.empty()) return R::failure(folder + ": no level descriptions (*.json)");
    // Directory order is unspecified, and the number check needs name order. Names compare by
    // character, so "level10.json" sorts before "level2.json"; leading zeros ("level02.json") keep
    // them in step.
    std::sort(files.begin(), files.end());
    std::vector<LevelDescription> levels;
    for (const auto& path : files) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        // A file that did not open has left `in` failed. An empty file sets the fail bit on `text`
        // instead, so it goes on to parseLevel as an empty string.
        if (!in) return R::failure(path.string() + ": cannot be read");
        auto level = parseLevel(text.str(), path.filename().string());
        if (!level) return R::failure(level.error());
        // With two levels accepted, the next file must be level 3; a gap or a duplicate ends the
        // load. Level n therefore sits at index n - 1 of the result.
        int expected = static_cast<int>(levels.size()) + 1;
        if (level->number != expected)
            return R::failure(level->file + ": level " + std::to_string(level->number) +
                              ", expected level " + std::to_string(expected) +
                              " (files in name order number the levels 1, 2, 3...)");
        levels.push_back(std::move(*level));
    }
    return levels;
}

engine::Result<Track> buildLevelTrack(const LevelDescription& level) {
    auto track = buildTrack(level.track, level.start, level.heading, level.style);
    // buildTrack is given neither the file nor the level number, so a failure gets both put in
    // front here.
    if (track) return track;
    return engine::Result<Track>::failure(level.file + ": level " + std::to_string(level.number) +
                                          ": " + track.error());
}

}  // namespace levelgen

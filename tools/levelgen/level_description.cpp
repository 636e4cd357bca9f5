#include "tools/levelgen/level_description.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/component_table.h"

namespace levelgen {

namespace {

// The description's fields live in the builder's plain structs; the records read them through
// member pointers of the base, seen as members of the record.
template <class R, class B, class F>
F R::*inRecord(F B::*member) {
    return static_cast<F R::*>(member);
}

struct LookRecord : LevelLook {
    static void describe(engine::RecordTable<LookRecord>& t) {
        t.field("road", inRecord<LookRecord>(&LevelLook::road));
        t.field("roadAlt", inRecord<LookRecord>(&LevelLook::roadAlt));
        t.field("ramp", inRecord<LookRecord>(&LevelLook::ramp));
        t.field("bridge", inRecord<LookRecord>(&LevelLook::bridge));
        t.field("rail", inRecord<LookRecord>(&LevelLook::rail));
        t.field("pillar", inRecord<LookRecord>(&LevelLook::pillar));
        t.field("wall", inRecord<LookRecord>(&LevelLook::wall));
    }
};

struct StyleRecord : TrackStyle {
    static void describe(engine::RecordTable<StyleRecord>& t) {
        t.field("width", inRecord<StyleRecord>(&TrackStyle::width));
        t.field("rails", inRecord<StyleRecord>(&TrackStyle::rails));
        t.field("cruise", inRecord<StyleRecord>(&TrackStyle::cruise));
        t.field("pillarSpacing", inRecord<StyleRecord>(&TrackStyle::pillarSpacing));
        t.field("pillarDepth", inRecord<StyleRecord>(&TrackStyle::pillarDepth));
        t.field("failZones", inRecord<StyleRecord>(&TrackStyle::failZones));
        t.field("traffic", inRecord<StyleRecord>(&TrackStyle::traffic));
    }
};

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
        t.field("level", &LevelRecord::level);
        t.field("name", &LevelRecord::name);
        t.field("time", &LevelRecord::time);
        t.field("start", &LevelRecord::start);
        t.field("heading", &LevelRecord::heading);
        t.field("look", &LevelRecord::look);
        t.field("style", &LevelRecord::style);
        t.field("track", &LevelRecord::track);
    }
};

engine::Result<LevelDescription> refuse(const std::string& file, const std::string& what) {
    return engine::Result<LevelDescription>::failure(file + ": " + what);
}

}  // namespace

engine::Result<LevelDescription> parseLevel(const std::string& text, const std::string& fileName) {
    engine::Json json = engine::Json::parse(text, nullptr, false);
    if (json.is_discarded()) return refuse(fileName, "not valid JSON");
    for (const char* key : {"level", "time", "start", "track"})
        if (!json.is_object() || !json.contains(key))
            return refuse(fileName, std::string("missing \"") + key + "\"");
    LevelRecord record;
    engine::ReadContext ctx(nullptr, nullptr);
    if (engine::Status s = engine::FieldTraits<LevelRecord>::read(record, json, ctx, "level"); !s)
        return refuse(fileName, s.error());
    if (record.level < 1)
        return refuse(fileName, "level = " + std::to_string(record.level) + ", expected 1 or more");
    std::string where = "level " + std::to_string(record.level) + ": ";
    if (record.time <= 0 || record.time > 3600)
        return refuse(fileName, where + "time must be from 0 to 3600 seconds");
    if (record.start.y <= -150)
        return refuse(fileName, where + "start must lie above -150 (the world's floor)");
    const TrackStyle& s = record.style;
    if (s.width < 2.5f || s.width > 40)
        return refuse(fileName, where + "style.width must be from 2.5 to 40");
    if (s.cruise < 5 || s.cruise > 60)
        return refuse(fileName, where + "style.cruise must be from 5 to 60 m/s");
    if (s.pillarSpacing < 0 || (s.pillarSpacing > 0 && s.pillarSpacing < 5))
        return refuse(fileName, where + "style.pillarSpacing must be 0 (none) or at least 5");
    if (record.track.empty()) return refuse(fileName, where + "the track has no lines");

    LevelDescription out;
    out.file = fileName;
    out.number = record.level;
    out.name = record.name.empty() ? "Level " + std::to_string(record.level) : record.name;
    out.time = record.time;
    out.start = record.start;
    out.heading = record.heading;
    out.look = record.look;
    out.style = record.style;
    out.track = record.track;
    return out;
}

engine::Result<std::vector<LevelDescription>> loadLevels(const std::string& folder) {
    using R = engine::Result<std::vector<LevelDescription>>;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    if (ec) return R::failure(folder + ": " + ec.message());
    if (files.empty()) return R::failure(folder + ": no level descriptions (*.json)");
    std::sort(files.begin(), files.end());
    std::vector<LevelDescription> levels;
    for (const auto& path : files) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        if (!in) return R::failure(path.string() + ": cannot be read");
        auto level = parseLevel(text.str(), path.filename().string());
        if (!level) return R::failure(level.error());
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
    if (track) return track;
    return engine::Result<Track>::failure(level.file + ": level " + std::to_string(level.number) +
                                          ": " + track.error());
}

}  // namespace levelgen

/*
 * Turns the game-services JSON into checked settings, or into one message naming the first field
 * found wrong. The file reader loads the text and hands it to the parser, which walks the document
 * through a Reader. Both share one optional problem: once it is set, further reads give null or
 * empty strings, so the parser tests it only near the end, where it becomes the failure. Settings
 * filled in before that point are dropped with it.
 */
#include "app/game_services_file.h"

#include <fstream>
#include <set>
#include <sstream>

#include "platform/core/field_traits.h"
#include "platform/core/json_text.h"

namespace game {

namespace {

using engine::Json;
using R = engine::Result<GameServicesSettings>;

struct Problem {
    std::string field;
    std::string what;
};

// Reads one object's fields, noting the first problem; the caller stops at it.
class Reader {
  public:
    explicit Reader(std::optional<Problem>& problem) : m_problem(problem) {}

    // Looks up a nested object and refuses it when it holds a name outside "allowed". The path is
    // empty or ends in a dot, so that path + key reads as one field name. The result points into
    // the parent and lives no longer than the parsed document.
    const Json* object(const Json& parent, const std::string& path, const std::string& key,
                       std::initializer_list<const char*> allowed) {
        if (m_problem) return nullptr;
        auto it = parent.find(key);
        if (it == parent.end()) return fail(path + key, "missing");
        if (!it->is_object()) return fail(path + key, "expected an object");
        for (const auto& [name, value] : it->items()) {
            bool known = false;
            for (const char* a : allowed) known = known || name == a;
            if (!known) return fail(path + key + "." + name, "unknown field");
        }
        return &*it;
    }

    std::string text(const Json& parent, const std::string& path, const std::string& key) {
        if (m_problem) return {};
        auto it = parent.find(key);
        // fail() returns a pointer, so the comma drops it and yields the empty string this method
        // must return.
        if (it == parent.end()) return fail(path + key, "missing"), std::string();
        if (!it->is_string() || it->get<std::string>().empty())
            return fail(path + key, "expected a non-empty string"), std::string();
        return it->get<std::string>();
    }

    // Later calls do not replace the first problem. The null result lets object() note a problem
    // and return in one statement.
    const Json* fail(const std::string& field, const std::string& what) {
        if (!m_problem) m_problem = Problem{field, what};
        return nullptr;
    }

  private:
    std::optional<Problem>& m_problem;
};

}  // namespace

engine::Result<GameServicesSettings> parseGameServicesSettings(const std::string& text) {
    const std::string file = kGameServicesFile;
    engine::Result<Json> parsed = engine::parseJsonText(text, file);
    if (!parsed) return R::failure(parsed.error());
    const Json& root = *parsed;
    if (!root.is_object()) return R::failure(file + ": expected a JSON object");
    std::optional<Problem> problem;
    Reader read(problem);
    GameServicesSettings s;
    // Goes before the lookups, so an unknown top-level name is reported ahead of a missing
    // section.
    for (const auto& [name, value] : root.items()) {
        if (name != "achievements" && name != "leaderboards") read.fail(name, "unknown field");
    }
    const char* kAchievements[] = {"achievement_level_1_completed", "achievement_levels_finished"};
    const Json* achievements =
        read.object(root, "", "achievements", {kAchievements[0], kAchievements[1]});
    // Runs parallel to kAchievements: index i must mean the same achievement in both.
    std::string* idOf[] = {&s.ids.achievement_level_1_completed,
                           &s.ids.achievement_levels_finished};
    for (int i = 0; i < 2 && achievements; ++i) {
        const std::string path = std::string("achievements.") + kAchievements[i] + ".";
        const Json* a = read.object(*achievements, "achievements.", kAchievements[i],
                                    {"id", "name", "description"});
        if (!a) break;
        // Braces evaluate left to right, so a bad id is reported before a bad name or description.
        engine::GameServicesCatalog::Achievement entry{read.text(*a, path, "id"),
                                                       read.text(*a, path, "name"),
                                                       read.text(*a, path, "description")};
        *idOf[i] = entry.id;
        s.catalog.achievements.push_back(std::move(entry));
    }
    const Json* boards = read.object(root, "", "leaderboards", {"leaderboard_score"});
    if (boards) {
        const std::string path = "leaderboards.leaderboard_score.";
        if (const Json* b =
                read.object(*boards, "leaderboards.", "leaderboard_score", {"id", "name"})) {
            s.ids.leaderboard_score = read.text(*b, path, "id");
            s.catalog.leaderboards.push_back(
                {s.ids.leaderboard_score, read.text(*b, path, "name")});
        }
    }
    // Every id is non-empty here, so a clash is a real repeat. One set covers both kinds: a
    // leaderboard with the first achievement's id is refused, and the message names the
    // leaderboard field, the later of the two.
    if (!problem) {
        std::set<std::string> seen;
        const std::pair<const char*, const std::string*> ids[] = {
            {"achievements.achievement_level_1_completed.id", &s.ids.achievement_level_1_completed},
            {"achievements.achievement_levels_finished.id", &s.ids.achievement_levels_finished},
            {"leaderboards.leaderboard_score.id", &s.ids.leaderboard_score}};
        for (const auto& [field, id] : ids) {
            if (!seen.insert(*id).second)
                read.fail(field, "\"" + *id + "\" is already used by another entry");
        }
    }
    if (problem) return R::failure(file + ": " + problem->field + ": " + problem->what);
    return s;
}

engine::Result<GameServicesSettings> readGameServicesFile(const std::string& contentDir) {
    const std::string path = contentDir + "/" + kGameServicesFile;
    std::ifstream in(path);
    if (!in) return R::failure(std::string(kGameServicesFile) + ": cannot be read (" + path + ")");
    std::stringstream text;
    text << in.rdbuf();
    return parseGameServicesSettings(text.str());
}

}  // namespace game

/*
 * Turns the deployment file's JSON text into a checked settings structure. readDeploymentSettings
 * loads the text and hands it to parseDeploymentSettings, which rejects unknown sections and then
 * runs one Section per object against a list of expected fields. Each list entry pairs a JSON name
 * with a pointer into the result, so checking and filling happen in one pass. The first problem
 * ends the parse, so a caller receives either complete settings or a single message, never
 * defaults for absent fields.
 */
#include "game/ads/deployment_settings.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "platform/app/link_filter.h"
#include "platform/core/json_text.h"

namespace game {

namespace {

using Json = nlohmann::json;
using R = engine::Result<DeploymentSettings>;

// The extra test a string must pass after its type check. Any adds none, so even an empty string
// is accepted.
enum class Check { UnitId, DeviceId, Link, Any };

// Exactly 32 characters from 0-9 and A-F. Lower-case digits are refused, not converted, so one "a"
// in place of "A" fails the whole file.
bool isTestDeviceId(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

// One expected string field. The target must outlive the read call, which writes through the
// pointer.
struct Text {
    const char* name;
    std::string* out;
    Check check;
};
// One expected numeric field; both bounds are inclusive.
struct Number {
    const char* name;
    double* out;
    double low, high;
};

// One object of the file: every listed field must be there, nothing else may be.
class Section {
  public:
    // A constructor has no status to return, so a missing or mistyped section is kept in m_error
    // for read() to report. On success m_json points into root, which must therefore outlive this
    // object.
    Section(const Json& root, const char* name, std::string file)
        : m_name(name), m_file(std::move(file)) {
        auto it = root.find(name);
        if (it == root.end()) {
            m_error = m_file + ": " + name + " is missing";
        } else if (!it->is_object()) {
            m_error = m_file + ": " + name + " is not an object";
        } else {
            m_json = &*it;
        }
    }
    // Checks strings, then numbers, then the optional flag, and last looks for unknown keys,
    // stopping at the first failure. Targets are written along the way, so after a failure some
    // may already hold new values; the parser drops its whole structure in that case.
    engine::Status read(const std::vector<Text>& texts, const std::vector<Number>& numbers,
                        bool* flag = nullptr, const char* flagName = nullptr) {
        // Must come first: when an error is stored m_json is null, and the lookups below
        // dereference it.
        if (!m_error.empty()) return engine::Status::failure(m_error);
        // Collects each expected name as it is handled, for the unknown-key scan at the end.
        std::vector<std::string> known;
        for (const Text& t : texts) {
            known.push_back(t.name);
            const Json* v = get(t.name);
            if (!v) return missing(t.name);
            if (!v->is_string()) return wrong(t.name, *v, "a string");
            *t.out = v->get<std::string>();
            if (t.check == Check::UnitId && t.out->empty())
                return wrong(t.name, *v, "an ad unit identifier, not empty");
            if (t.check == Check::DeviceId && !isTestDeviceId(*t.out))
                return wrong(t.name, *v, "32 upper-case hexadecimal characters");
            if (t.check == Check::Link && !engine::isWebLink(*t.out))
                return wrong(t.name, *v, "an http or https link");
        }
        for (const Number& n : numbers) {
            known.push_back(n.name);
            const Json* v = get(n.name);
            if (!v) return missing(n.name);
            // The type test comes first because converting a non-number would throw. A fillRate of
            // 1 passes; 1.2 fails with "adNetwork.fillRate = 1.2, expected a number from 0.0 to
            // 1.0" after the file name.
            if (!v->is_number() || v->get<double>() < n.low || v->get<double>() > n.high) {
                return wrong(n.name, *v,
                             "a number from " + Json(n.low).dump() + " to " + Json(n.high).dump());
            }
            *n.out = v->get<double>();
        }
        // A null flag means the section has no boolean field; only adNetwork passes one.
        if (flag) {
            known.push_back(flagName);
            const Json* v = get(flagName);
            if (!v) return missing(flagName);
            if (!v->is_boolean()) return wrong(flagName, *v, "true or false");
            *flag = v->get<bool>();
        }
        // A misspelled name does not get this far: "storepage" for "storePage" is already reported
        // as a missing storePage. This scan catches keys added beside a complete set.
        for (auto it = m_json->begin(); it != m_json->end(); ++it) {
            if (std::find(known.begin(), known.end(), it.key()) == known.end())
                return engine::Status::failure(m_file + ": " + m_name + "." + it.key() +
                                               ": unknown field");
        }
        return {};
    }

  private:
    // Null means the key is absent. A key whose value is JSON null still returns a pointer and
    // then fails the type check instead of counting as missing.
    const Json* get(const char* field) const {
        auto it = m_json->find(field);
        return it == m_json->end() ? nullptr : &*it;
    }
    engine::Status missing(const char* field) const {
        return engine::Status::failure(m_file + ": " + m_name + "." + field + " is missing");
    }
    // The rejected value is printed as JSON, so strings appear in quotes and an empty one is still
    // visible as "".
    engine::Status wrong(const char* field, const Json& v, const std::string& expected) const {
        return engine::Status::failure(m_file + ": " + m_name + "." + field + " = " + v.dump() +
                                       ", expected " + expected);
    }
    std::string m_name;
    std::string m_file;
    const Json* m_json = nullptr;
    std::string m_error;
};

}  // namespace

// Works on text alone; name only prefixes the messages. The parsed document stays in a local for
// the whole function because the sections point into it.
R parseDeploymentSettings(const std::string& text, const std::string& name) {
    engine::Result<Json> parsed = engine::parseJsonText(text, name);
    if (!parsed) return R::failure(parsed.error());
    Json& root = *parsed;
    if (!root.is_object()) return R::failure(name + ": not a JSON object");
    DeploymentSettings d;
    MedaitionSetting& a = d.ads;
    PrivacyPolicies& p = d.privacyPolicies;
    engine::AdNetworkSettings& n = d.adNetwork;
    const char* sections[] = {"MedaitionSetting", "privacyPolicies", "links", "adNetwork"};
    // Runs before the sections are read, so "link" in place of "links" is reported as an unknown
    // field, not as a missing section.
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (std::find(std::begin(sections), std::end(sections), it.key()) == std::end(sections))
            return R::failure(name + ": " + it.key() + ": unknown field");
    }
    engine::Status s = Section(root, "MedaitionSetting", name)
                           .read({{"adAppId", &a.adAppId, Check::UnitId},
                                  {"bannerAdUnitId", &a.bannerAdUnitId, Check::UnitId},
                                  {"interstitialAdUnitId", &a.interstitialAdUnitId, Check::UnitId},
                                  {"rewardedAdUnitId", &a.rewardedAdUnitId, Check::UnitId},
                                  {"nativeAdUnitId", &a.nativeAdUnitId, Check::UnitId},
                                  {"testAdDeviceId", &a.testAdDeviceId, Check::DeviceId}},
                                 {});
    if (!s) return R::failure(s.error());
    s = Section(root, "privacyPolicies", name)
            .read({{"firstAdNetwork", &p.firstAdNetwork, Check::Link},
                   {"secondAdNetwork", &p.secondAdNetwork, Check::Link},
                   {"thirdAdNetwork", &p.thirdAdNetwork, Check::Link},
                   {"analytics", &p.analytics, Check::Link}},
                  {});
    if (!s) return R::failure(s.error());
    s = Section(root, "links", name)
            .read({{"storePage", &d.links.storePage, Check::Link},
                   {"moreApps", &d.links.moreApps, Check::Link},
                   {"socialPage", &d.links.socialPage, Check::Link}},
                  {});
    if (!s) return R::failure(s.error());
    // The one section with numbers and a flag. Its message text may be empty, while its numbers
    // have to stay within the listed ranges.
    s = Section(root, "adNetwork", name)
            .read({{"failureMessage", &n.failureMessage, Check::Any}},
                  {{"fillRate", &n.fillRate, 0, 1},
                   {"latency", &n.latency, 0, 60},
                   {"closeAfter", &n.closeAfter, 0, 60},
                   {"rewardedSeconds", &n.rewardedSeconds, 0, 600}},
                  &n.showFails, "showFails");
    if (!s) return R::failure(s.error());
    return d;
}

// Reads the whole file before parsing. The path doubles as the name, so messages show it just as
// the caller passed it.
R readDeploymentSettings(const std::string& path) {
    std::ifstream in(path);
    if (!in) return R::failure(path + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return parseDeploymentSettings(text.str(), path);
}

}  // namespace game

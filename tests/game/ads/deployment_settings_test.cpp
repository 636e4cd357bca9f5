/*
 * Checks that the deployment settings parser accepts the shipped JSON file and refuses altered
 * copies of it with an exact error text. The good file is parsed first, so a later refusal can be
 * put down to the one field a case changes. A case names a section, a field and a value, which are
 * written into a fresh copy before it is parsed again.
 */
#include "game/ads/deployment_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace game {
namespace {

// A file that can't be opened gives an empty string here, not an error.
std::string shipped() {
    std::ifstream in(std::string(TEST_CONTENT_DIR) + "/deployment.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped file is valid; each kind of fault is refused with the file and the field named.
TEST(DeploymentSettings, BadValuesAreRefusedByName) {
    auto ok = parseDeploymentSettings(shipped(), "deployment.json");
    ASSERT_TRUE(ok) << ok.error();
    EXPECT_EQ(ok->ads.testAdDeviceId.size(), 32u);

    struct Case {
        const char* name;
        const char* section;
        const char* field;
        // A field that isn't in the shipped file is added by the same assignment, as links.blog
        // is.
        nlohmann::json value;  // null: the field is removed
        const char* error;
    };
    const Case cases[] = {
        {"lower-case device id", "MedaitionSetting", "testAdDeviceId",
         "0123456789abcdef0123456789abcdef",
         "deployment.json: MedaitionSetting.testAdDeviceId = \"0123456789abcdef0123456789abcdef\", "
         "expected 32 upper-case hexadecimal characters"},
        {"short device id", "MedaitionSetting", "testAdDeviceId", "ABC",
         "deployment.json: MedaitionSetting.testAdDeviceId = \"ABC\", expected 32 upper-case "
         "hexadecimal characters"},
        {"empty unit", "MedaitionSetting", "bannerAdUnitId", "",
         "deployment.json: MedaitionSetting.bannerAdUnitId = \"\", expected an ad unit "
         "identifier, not empty"},
        {"link of another scheme", "links", "storePage", "market://details?id=x",
         "deployment.json: links.storePage = \"market://details?id=x\", expected an http or "
         "https link"},
        {"policy with a space", "privacyPolicies", "analytics", "https://a.example/ p",
         "deployment.json: privacyPolicies.analytics = \"https://a.example/ p\", expected an "
         "http or https link"},
        {"missing field", "links", "socialPage", nullptr,
         "deployment.json: links.socialPage is missing"},
        {"unknown field", "links", "blog", "https://blog.example",
         "deployment.json: links.blog: unknown field"},
        {"fill outside 0 to 1", "adNetwork", "fillRate", 2,
         "deployment.json: adNetwork.fillRate = 2, expected a number from 0.0 to 1.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsed anew for each case, so that one case's fault can't be the one reported for the
        // next.
        nlohmann::json j = nlohmann::json::parse(shipped());
        if (c.value.is_null())
            j[c.section].erase(c.field);
        else
            j[c.section][c.field] = c.value;
        auto r = parseDeploymentSettings(j.dump(), "deployment.json");
        // Stops the test if the text was accepted, since there would then be no error to read
        // below.
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), c.error);
    }
}

}  // namespace
}  // namespace game

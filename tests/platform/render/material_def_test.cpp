#include "platform/render/material_def.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/asset_catalog.h"
#include "platform/core/log.h"
#include "platform/render/material_library.h"

namespace engine {
namespace {

struct Case {
    const char* name;
    const char* text;
    const char* error;  // empty: the file is accepted
};

TEST(MaterialFile, RefusedFilesNameTheFileAndTheField) {
    const Case cases[] = {
        // A surface with both of its fields.
        {"surface", R"({"color": "#ff0000", "emissive": [0.1, 0, 0]})", ""},
        // A sky with some fields; the rest keep their defaults.
        {"sky", R"({"sky": {"zenith": "#000010", "stars": 0.5}})", ""},
        // Typos must not pass silently.
        {"unknown field", R"({"colour": "#ff0000"})", "m.json: colour: unknown field"},
        // ... inside the sky record as well, named by its path.
        {"unknown sky field", R"({"sky": {"zenit": "#000000"}})",
         "m.json: sky.zenit: unknown field"},
        // A colour name is not one of the colour forms.
        {"bad colour", R"({"color": "red"})",
         "m.json: color = \"red\", expected [r, g, b], [r, g, b, a] or \"#rrggbb\""},
        // Fog must thin out before it is complete.
        {"fog range", R"({"sky": {"fogStart": 40, "fogEnd": 10}})",
         "m.json: sky.fogEnd = 10.0, expected more than fogStart (40.0)"},
        // Star density is a share from 0 to 1.
        {"out of range", R"({"sky": {"stars": 2}})",
         "m.json: sky.stars = 2.0, expected from 0 to 1"},
        // A sky paints the background; a surface colour on it means a mixed-up file.
        {"sky with colour", R"({"sky": {}, "color": "#ffffff"})",
         "m.json: a sky material has no color, emissive or additive"},
        // ... and light added over the scene is a surface's, not the background's.
        {"additive sky", R"({"sky": {}, "additive": true})",
         "m.json: a sky material has no color, emissive or additive"},
        // A light pool: its glow and the flag.
        {"additive surface", R"({"emissive": [0.5, 0.45, 0.3], "additive": true})", ""},
        // A cut-off file.
        {"not json", "{",
         "m.json: not valid JSON: parse error at line 1, column 2: syntax error while parsing "
         "object key - unexpected end of input; expected string literal"},
        // Valid JSON, but not a material's fields.
        {"not an object", "[1, 2]", "m.json: expected an object of fields"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result<MaterialDef> r = parseMaterial(c.text, "m.json");
        if (*c.error == 0) {
            EXPECT_TRUE(r.ok()) << r.error();
        } else {
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.error(), c.error);
        }
    }
}

TEST(MaterialFile, EveryMaterialInTheContentIsAccepted) {
    int skies = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(TEST_CONTENT_DIR) + "/materials")) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        Result<MaterialDef> r = parseMaterial(text.str(), entry.path().filename().string());
        EXPECT_TRUE(r.ok()) << r.error();
        if (r.ok() && r->isSky) ++skies;
    }
    EXPECT_GE(skies, 2);  // day and night
}

TEST(MaterialLibrary, AFaultyMaterialIsLoggedOnceAndDrawsAsAFallback) {
    Log log;
    log.setEchoToStderr(false);
    AssetCatalog catalog(TEST_CONTENT_DIR);
    MaterialLibrary library(catalog, log);

    const MaterialDef& missing = library.surface(Material{"no_such_material"});
    EXPECT_EQ(missing.color, (Color{1, 0, 1, 1}));
    (void)library.surface(Material{"no_such_material"});
    EXPECT_EQ(log.captured(),
              std::vector<std::string>{"Render: no material file materials/no_such_material.json"});

    // A sky asked for as a surface, and a surface asked for as a sky.
    log.clearCaptured();
    EXPECT_EQ(library.surface(Material{"day_sky"}).color, (Color{1, 0, 1, 1}));
    EXPECT_TRUE(library.sky(Material{"red"}).isSky);
    EXPECT_EQ(log.captured().size(), 2u);

    EXPECT_TRUE(library.sky(Material{"night_sky"}).isSky);
    EXPECT_GT(library.sky(Material{"night_sky"}).sky.stars, 0);
    EXPECT_TRUE(library.sky(Material{}).isSky);  // no sky set: the default
}

}  // namespace
}  // namespace engine

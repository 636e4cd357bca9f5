/*
 * Vehicle data is checked from both sides: the garage in the test content must load and hold
 * together as a set, and damaged data must be refused with a message that leads to the mistake.
 * Profiles are damaged in memory by changing one field of a good file, garage lists by writing a
 * small content directory to disk. The expected messages are part of the contract, so rewording an
 * error in the parser means changing the tables here.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/vehicle/vehicle_garage.h"
#include "platform/vehicle/vehicle_mesh_builder.h"
#include "tests/support/engine_fixture.h"

namespace engine::test {
namespace {

// A file that cannot be opened gives an empty string, which then shows up as a failed parse of the
// good profile.
std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(VehicleProfileTest, GarageHoldsSixVehiclesFromEverydayToFastEachWithItsOwnDentableBody) {
    auto garage = VehicleGarage::load(TEST_CONTENT_DIR);
    ASSERT_TRUE(garage) << garage.error();
    const auto& cars = garage->vehicles();
    ASSERT_EQ(cars.size(), 6u);
    for (std::size_t i = 0; i < cars.size(); ++i) {
        SCOPED_TRACE(cars[i].name);
        if (i > 0) {
            // Strictly greater, so the order of the list matters: a new vehicle has to be placed
            // where both its top speed and its power fit.
            EXPECT_GT(cars[i].handling.topSpeed, cars[i - 1].handling.topSpeed);
            EXPECT_GT(cars[i].handling.power, cars[i - 1].handling.power);
        }
        MeshData body = buildVehicleBody(cars[i]);
        EXPECT_GE(body.vertexCount(), 2000u);
        EXPECT_EQ(body.normals.size(), body.vertexCount());
        // The body sits on its wheels: above the ground, about as long as the profile says.
        EXPECT_NEAR(body.bounds.size().z, cars[i].body.length, 0.05f);
        EXPECT_GT(body.bounds.min.y, 0);
        // Comparing with earlier cars alone covers each pair once, 15 for six cars.
        for (std::size_t j = 0; j < i; ++j) {
            MeshData other = buildVehicleBody(cars[j]);
            // Length of the difference between the two bounding boxes' sizes: 0.04 in both width
            // and length gives about 0.057 and passes, 0.03 in both gives about 0.042 and fails.
            EXPECT_GT(glm::length(other.bounds.size() - body.bounds.size()), 0.05f)
                << "same shape as " << cars[j].name;
        }
    }
    // The last car is the fastest, given the rising order checked above.
    EXPECT_GE(garage->vehicles().back().handling.topSpeed, 40);
}

TEST(VehicleProfileTest, BadProfilesAreRefusedNamingFileFieldAndExpectedValue) {
    const std::string good = fileText(std::string(TEST_CONTENT_DIR) + "/vehicles/car1.json");
    struct Case {
        const char* name;
        const char* pointer;   // JSON pointer of the field to change
        nlohmann::json value;  // null: remove it
        // The start of the error. Messages ending in "expected at most" leave the limit out, as it
        // depends on other values in the profile.
        const char* message;
    };
    const Case cases[] = {
        // A value outside its range names the range.
        {"negative grip", "/handling/grip", -1,
         "car9.json: handling.grip = -1, expected a number from 0.3 to 3"},
        // A missing field says what it should have been.
        {"missing mass", "/handling/mass", nullptr,
         "car9.json: handling.mass is missing, expected a number from 100 to 20000"},
        // Typos do not pass silently.
        {"unknown field", "/body/lenght", 4, "car9.json: body.lenght: unknown field"},
        {"drive word", "/handling/drive", "four",
         "car9.json: handling.drive = \"four\", expected \"front\", \"rear\" or \"all\""},
        // Values that disagree: a top speed the power cannot reach, brakes beyond the tyres.
        {"unreachable top speed", "/handling/topSpeed", 120,
         "car9.json: handling.topSpeed = 120, expected at most"},
        {"brakes beyond grip", "/handling/brakeDeceleration", 25,
         "car9.json: handling.brakeDeceleration = 25, expected at most"},
        {"wheels outside", "/body/wheelbase", 3.8,
         "car9.json: body.wheelbase = 3.8, expected at most"},
        {"colour", "/body/color", "red", "car9.json: body.color = \"red\", expected [r, g, b]"},
    };
    // The untouched text must parse first; otherwise the cases below could be refused for some
    // reason other than their own change.
    ASSERT_TRUE(parseVehicleProfile(good, "car9.json"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsed afresh for each case, so that changes do not add up.
        auto j = nlohmann::json::parse(good);
        auto ptr = nlohmann::json::json_pointer(c.pointer);
        if (c.value.is_null()) {
            // For "/handling/mass" this erases "mass" from the object at "/handling".
            j[ptr.parent_pointer()].erase(ptr.back());
        } else {
            // Assigning through a pointer adds a key that is not there, which is how "lenght" gets
            // in beside the real field.
            j[ptr] = c.value;
        }
        // The path has directories, yet the expected messages start at "car9.json": errors carry
        // the file name alone.
        auto result = parseVehicleProfile(j.dump(), "content/vehicles/car9.json");
        ASSERT_FALSE(result);
        // rfind from position 0 can match only at the very start, so this is a prefix test.
        EXPECT_EQ(result.error().rfind(c.message, 0), 0u) << result.error();
    }
}

TEST(VehicleProfileTest, ABadGarageListIsRefusedNamingTheEntry) {
    struct Case {
        const char* name;
        const char* list;
        const char* message;
    };
    // Indices in messages count from 0. In the first case "car1" has no file in the directory
    // either, yet the error is about entry 1, so the names are checked before a profile is read.
    const Case cases[] = {
        // The list names files in vehicles/, not paths.
        {"path", R"({"vehicles": ["car1", "../car1"]})",
         "garage.json: vehicles[1] = \"../car1\", expected the name of a file in vehicles/"},
        // A garage holds at least one vehicle.
        {"empty", R"({"vehicles": []})",
         "garage.json: vehicles = [], expected an array of profile names, at least one"},
        {"typo", R"({"vehicle": ["car1"]})", "garage.json: vehicle: unknown field"},
        {"left out", "{}",
         "garage.json: missing \"vehicles\", expected an array of profile names, at least one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // An ofstream does not create directories, so this one must exist before the list is
        // written.
        std::filesystem::create_directory(dir.path + "/vehicles");
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // load reads it.
        std::ofstream(dir.path + "/vehicles/garage.json") << c.list;
        auto garage = VehicleGarage::load(dir.path);
        ASSERT_FALSE(garage);
        // The full text is compared here, not just its start.
        EXPECT_EQ(garage.error(), c.message);
    }
}

}  // namespace
}  // namespace engine::test

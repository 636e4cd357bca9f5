/*
 * Reads vehicle profiles, states which values they may hold, and does the driving arithmetic that
 * depends on them. Loading reads the file's text and hands it to parsing, which applies the field
 * tables and then names the profile after its file. Each table pairs ranges for single fields with
 * rules for values that must agree with each other. The handling table also serves records checked
 * outside a file. Nothing here keeps state between calls, and failures come back as results that
 * name the file.
 */
#include "platform/vehicle/vehicle_profile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

namespace engine {

namespace {

std::string shortName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Highest speed that the power can hold against drag and rolling resistance, m/s.
float sustainableSpeed(const VehicleHandling& h) {
    // Bisection works because the driving force, power / v, falls with speed while the resistance
    // never does, so they cross once at most. The first midpoint is 100 and v stays above zero,
    // which keeps the division valid. With no resistance at all the answer settles at the upper
    // bound, 200.
    float lo = 0, hi = 200;
    for (int i = 0; i < 60; ++i) {
        float v = 0.5f * (lo + hi);
        float resist = h.dragCoefficient * v * v + h.rollingResistance * h.mass * kGravity;
        (h.power * 1000 / v > resist ? lo : hi) = v;
    }
    return lo;
}

std::string atMost(double limit, const std::string& why) {
    return "at most " + describeNumber(limit) + " (" + why + ")";
}

}  // namespace

void VehicleHandling::describe(RecordTable<VehicleHandling>& t) {
    using H = VehicleHandling;
    // The lower bounds matter to the formulas below: mass, brakeDeceleration and
    // suspensionStiffness are divisors there and must stay above zero. dragCoefficient may be 0,
    // and the stopping distance has a branch for it.
    t.field("mass", &H::mass).range(100, 20000).required();
    t.field("power", &H::power).range(5, 2000).required();
    t.field("topSpeed", &H::topSpeed).range(5, 150).required();
    t.field("reverseSpeed", &H::reverseSpeed).range(1, 40).required();
    t.field("drive", &H::drive).oneOf({"front", "rear", "all"}).required();
    t.field("grip", &H::grip).range(0.3f, 3).required();
    t.field("brakeDeceleration", &H::brakeDeceleration).range(1, 30).required();
    t.field("dragCoefficient", &H::dragCoefficient).range(0, 5).required();
    t.field("rollingResistance", &H::rollingResistance).range(0, 0.2f).required();
    t.field("suspensionStiffness", &H::suspensionStiffness).range(5, 200).required();
    t.field("suspensionCompression", &H::suspensionCompression).range(0.1f, 20).required();
    t.field("suspensionRelaxation", &H::suspensionRelaxation).range(0.1f, 20).required();
    t.field("suspensionTravel", &H::suspensionTravel).range(0.05f, 1).required();
    t.field("antiRoll", &H::antiRoll).range(0, 1).required();
    t.field("maxSteerAngle", &H::maxSteerAngle).range(5, 60).required();
    t.field("highSpeedSteerAngle", &H::highSpeedSteerAngle).range(1, 60).required();
    t.field("steerSpeed", &H::steerSpeed).range(10, 1000).required();
    t.field("centerOfMassHeight", &H::centerOfMassHeight).range(0, 3).required();
    // Values that must agree with each other.
    t.rule([](const H& h) -> std::optional<Refusal> {
        // The 5% margin keeps topSpeed where the power still has some force to spare. With 70 kW,
        // 1200 kg, drag 0.4 and rolling resistance 0.015 the balance is near 53.3 m/s, so the
        // limit is about 50.6 and the message, rounded down, says 50.
        float reach = sustainableSpeed(h);
        if (h.topSpeed <= reach * 0.95f) return std::nullopt;
        return Refusal{"topSpeed",
                       atMost(std::floor(reach * 0.95f),
                              "the power cannot push past air drag and rolling resistance there")};
    });
    t.rule([](const H& h) -> std::optional<Refusal> {
        // Grip 1.2 gives 0.9 × 1.2 × 9.81, about 10.6 m/s², so a brakeDeceleration of 8 passes.
        float maxBrake = 0.9f * h.grip * kGravity;
        if (h.brakeDeceleration <= maxBrake) return std::nullopt;
        return Refusal{"brakeDeceleration",
                       atMost(maxBrake, "0.9 × grip × g: the tyres would slide")};
    });
    t.rule([](const H& h) -> std::optional<Refusal> {
        if (h.highSpeedSteerAngle <= h.maxSteerAngle) return std::nullopt;
        return Refusal{"highSpeedSteerAngle",
                       "at most maxSteerAngle (" + describeNumber(h.maxSteerAngle) + ")"};
    });
}

void VehicleBody::describe(RecordTable<VehicleBody>& t) {
    using B = VehicleBody;
    t.field("length", &B::length).range(2, 12).required();
    t.field("width", &B::width).range(1, 4).required();
    t.field("height", &B::height).range(0.2f, 3).required();
    t.field("groundClearance", &B::groundClearance).range(0.05f, 1.5f).required();
    t.field("noseLength", &B::noseLength).range(0, 4).required();
    t.field("noseDrop", &B::noseDrop).range(0, 2).required();
    t.field("tailLength", &B::tailLength).range(0, 4).required();
    t.field("tailDrop", &B::tailDrop).range(0, 2).required();
    t.field("cabinLength", &B::cabinLength).range(0.5f, 10).required();
    t.field("cabinHeight", &B::cabinHeight).range(0.2f, 3).required();
    t.field("cabinOffset", &B::cabinOffset).range(-5, 5).required();
    t.field("cabinTaper", &B::cabinTaper).range(0, 0.45f).required();
    t.field("windshieldRake", &B::windshieldRake).range(0, 0.9f).required();
    t.field("rearRake", &B::rearRake).range(0, 0.9f).required();
    t.field("wheelRadius", &B::wheelRadius).range(0.15f, 1).required();
    t.field("wheelWidth", &B::wheelWidth).range(0.1f, 1).required();
    t.field("wheelbase", &B::wheelbase).range(1, 10).required();
    t.field("track", &B::track).range(0.8f, 3.5f).required();
    t.field("detail", &B::detail).range(8, 200).required();
    // The one field here not marked as required: its default of 0 means no bed, and the bed rule
    // below lets that through.
    t.field("bedLength", &B::bedLength).range(0, 6);
    t.field("color", &B::color).required();
    t.field("cabinColor", &B::cabinColor).required();
    t.rule([](const B& b) -> std::optional<Refusal> {
        // Each axle lies half the wheelbase from the centre and its wheel reaches one radius
        // further. A 4.2 m body on 0.33 m wheels allows 3.54 m.
        if (b.wheelbase <= b.length - 2 * b.wheelRadius) return std::nullopt;
        return Refusal{"wheelbase", atMost(b.length - 2 * b.wheelRadius,
                                           "length − 2 × wheelRadius: the wheels must fit under "
                                           "the body")};
    });
    t.rule([](const B& b) -> std::optional<Refusal> {
        // The bed starts 0.12 in front of the tail and stops 0.05 short of the cabin.
        const float room = b.length * 0.5f + b.cabinOffset - b.cabinLength * 0.5f - 0.17f;
        // Without a bed the room does not matter. A 4.2 m body with a 2 m cabin at -0.2 leaves 2.1
        // - 0.2 - 1 - 0.17 = 0.73 m; when the room is negative, every bed is refused.
        if (b.bedLength <= 0 || b.bedLength <= room) return std::nullopt;
        return Refusal{"bedLength", atMost(room, "the bed must end behind the cabin")};
    });
    t.rule([](const B& b) -> std::optional<Refusal> {
        // The sum is the distance between the wheels' outer faces, so 0.3 in all is 0.15 a side.
        // The limit reported is for track alone, with the wheel's width taken off.
        if (b.track + b.wheelWidth <= b.width + 0.3f) return std::nullopt;
        return Refusal{"track", atMost(b.width + 0.3f - b.wheelWidth,
                                       "the wheels may stand out of the body by 0.15 at most")};
    });
}

void VehicleProfile::describe(RecordTable<VehicleProfile>& t) {
    t.field("displayName", &VehicleProfile::displayName)
        .check([](const std::string& s) { return !s.empty(); }, "a non-empty string")
        .required();
    t.field("handling", &VehicleProfile::handling).required();
    t.field("body", &VehicleProfile::body).required();
}

float wheelRise(const VehicleHandling& h) {
    // A quarter of the weight on a spring whose stiffness is per kilogram of the car sags it by g
    // / (4 × stiffness), so the mass cancels out. Travel 0.25 and stiffness 25 leave 0.25 - 0.098
    // = 0.152 m. A spring too soft for its travel gives 0, not a negative rise.
    return std::max(0.0f, h.suspensionTravel - 0.25f * kGravity / h.suspensionStiffness);
}

Status validateHandling(const VehicleHandling& h, const std::string& where) {
    return recordTable<VehicleHandling>().check(h, where);
}

Result<VehicleProfile> parseVehicleProfile(const std::string& text, const std::string& fileName) {
    std::string file = shortName(fileName);
    Result<VehicleProfile> p = readRecordFile<VehicleProfile>(text, file);
    // The name is set only after a successful read, and the mesh names are derived from it.
    // "car1.json" becomes "car1"; a file without the extension, or called just ".json", keeps its
    // whole name.
    if (p)
        p->name =
            file.size() > 5 && file.ends_with(".json") ? file.substr(0, file.size() - 5) : file;
    return p;
}

Result<VehicleProfile> loadVehicleProfile(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        return Result<VehicleProfile>::failure(shortName(path) + ": cannot be read (" + path + ")");
    std::stringstream text;
    text << in.rdbuf();
    return parseVehicleProfile(text.str(), path);
}

float predictedStoppingDistance(const VehicleHandling& h, float speed) {
    // m dv/dt = -(m a + m g c_rr + k v²), integrated over distance:
    // d = m / (2k) · ln(1 + k v² / (m A)), with A = a + g c_rr; and v² / (2A) without drag.
    float a = h.brakeDeceleration + kGravity * h.rollingResistance;
    float v2 = speed * speed;
    // The general formula divides by k, so negligible drag takes the plain v² / (2A) instead.
    if (h.dragCoefficient < 1e-6f) return v2 / (2 * a);
    float k = h.dragCoefficient, m = h.mass;
    // log1p stays accurate when the drag term is tiny beside the braking force. With the default
    // handling, 30 m/s takes 1500 × ln(1.0368), about 54.2 m, against 55.2 m without drag.
    return m / (2 * k) * std::log1p(k * v2 / (m * a));
}

}  // namespace engine

#include "platform/vehicle/vehicle_profile.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace engine {

namespace {

using Json = nlohmann::json;

std::string shortName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string describe(const Json& j) { return j.dump(); }

// One table of fields per record: name, and how to read and check it.
template <class R>
struct FieldSpec {
    const char* name;
    std::function<std::string(R&, const Json&)> read;  // empty string: fine; else what is expected
};

template <class R>
FieldSpec<R> number(const char* name, float R::*m, float lo, float hi) {
    return {name, [m, lo, hi](R& r, const Json& j) -> std::string {
                std::ostringstream want;
                want << "a number from " << lo << " to " << hi;
                if (!j.is_number()) return want.str();
                double d = j.get<double>();
                if (!std::isfinite(d) || d < lo || d > hi) return want.str();
                r.*m = static_cast<float>(d);
                return {};
            }};
}

template <class R>
FieldSpec<R> integer(const char* name, int R::*m, int lo, int hi) {
    return {name, [m, lo, hi](R& r, const Json& j) -> std::string {
                std::string want =
                    "an integer from " + std::to_string(lo) + " to " + std::to_string(hi);
                if (!j.is_number_integer()) return want;
                auto v = j.get<long long>();
                if (v < lo || v > hi) return want;
                r.*m = static_cast<int>(v);
                return {};
            }};
}

template <class R>
FieldSpec<R> color(const char* name, Color R::*m) {
    return {name, [m](R& r, const Json& j) -> std::string {
                const char* want = "[r, g, b] with each from 0 to 1";
                if (!j.is_array() || j.size() != 3) return want;
                float c[3];
                for (int i = 0; i < 3; ++i) {
                    if (!j[i].is_number()) return want;
                    double d = j[i].get<double>();
                    if (!(d >= 0 && d <= 1)) return want;
                    c[i] = static_cast<float>(d);
                }
                r.*m = Color{c[0], c[1], c[2], 1};
                return {};
            }};
}

const std::vector<FieldSpec<VehicleHandling>>& handlingFields() {
    using H = VehicleHandling;
    static const std::vector<FieldSpec<H>> f = {
        number("mass", &H::mass, 100, 20000),
        number("power", &H::power, 5, 2000),
        number("topSpeed", &H::topSpeed, 5, 150),
        number("reverseSpeed", &H::reverseSpeed, 1, 40),
        {"drive",
         [](H& h, const Json& j) -> std::string {
             const char* want = "\"front\", \"rear\" or \"all\"";
             if (!j.is_string()) return want;
             std::string s = j.get<std::string>();
             if (s != "front" && s != "rear" && s != "all") return want;
             h.drive = s;
             return {};
         }},
        number("grip", &H::grip, 0.3f, 3),
        number("brakeDeceleration", &H::brakeDeceleration, 1, 30),
        number("dragCoefficient", &H::dragCoefficient, 0, 5),
        number("rollingResistance", &H::rollingResistance, 0, 0.2f),
        number("suspensionStiffness", &H::suspensionStiffness, 5, 200),
        number("suspensionCompression", &H::suspensionCompression, 0.1f, 20),
        number("suspensionRelaxation", &H::suspensionRelaxation, 0.1f, 20),
        number("suspensionTravel", &H::suspensionTravel, 0.05f, 1),
        number("antiRoll", &H::antiRoll, 0, 1),
        number("maxSteerAngle", &H::maxSteerAngle, 5, 60),
        number("highSpeedSteerAngle", &H::highSpeedSteerAngle, 1, 60),
        number("steerSpeed", &H::steerSpeed, 10, 1000),
        number("centerOfMassHeight", &H::centerOfMassHeight, 0, 3),
    };
    return f;
}

const std::vector<FieldSpec<VehicleBody>>& bodyFields() {
    using B = VehicleBody;
    static const std::vector<FieldSpec<B>> f = {
        number("length", &B::length, 2, 12),
        number("width", &B::width, 1, 4),
        number("height", &B::height, 0.2f, 3),
        number("groundClearance", &B::groundClearance, 0.05f, 1.5f),
        number("noseLength", &B::noseLength, 0, 4),
        number("noseDrop", &B::noseDrop, 0, 2),
        number("tailLength", &B::tailLength, 0, 4),
        number("tailDrop", &B::tailDrop, 0, 2),
        number("cabinLength", &B::cabinLength, 0.5f, 10),
        number("cabinHeight", &B::cabinHeight, 0.2f, 3),
        number("cabinOffset", &B::cabinOffset, -5, 5),
        number("cabinTaper", &B::cabinTaper, 0, 0.45f),
        number("windshieldRake", &B::windshieldRake, 0, 0.9f),
        number("rearRake", &B::rearRake, 0, 0.9f),
        number("wheelRadius", &B::wheelRadius, 0.15f, 1),
        number("wheelWidth", &B::wheelWidth, 0.1f, 1),
        number("wheelbase", &B::wheelbase, 1, 10),
        number("track", &B::track, 0.8f, 3.5f),
        integer("detail", &B::detail, 8, 200),
        color("color", &B::color),
        color("cabinColor", &B::cabinColor),
    };
    return f;
}

template <class R>
Status readRecord(R& out, const Json& j, const std::vector<FieldSpec<R>>& fields,
                  const std::string& where) {
    if (!j.is_object())
        return Status::failure(where + " = " + describe(j) + ", expected an object of fields");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const auto& f : fields) known = known || it.key() == f.name;
        if (!known) return Status::failure(where + "." + it.key() + ": unknown field");
    }
    for (const auto& f : fields) {
        auto it = j.find(f.name);
        if (it == j.end()) {
            R probe{};
            std::string want = f.read(probe, Json());  // what a value must be
            return Status::failure(where + "." + f.name + " is missing, expected " + want);
        }
        std::string want = f.read(out, *it);
        if (!want.empty())
            return Status::failure(where + "." + f.name + " = " + describe(*it) + ", expected " +
                                   want);
    }
    return {};
}

// Highest speed that the power can hold against drag and rolling resistance, m/s.
float sustainableSpeed(const VehicleHandling& h) {
    float lo = 0, hi = 200;
    for (int i = 0; i < 60; ++i) {
        float v = 0.5f * (lo + hi);
        float resist = h.dragCoefficient * v * v + h.rollingResistance * h.mass * kGravity;
        (h.power * 1000 / v > resist ? lo : hi) = v;
    }
    return lo;
}

}  // namespace

Status validateHandling(const VehicleHandling& h, const std::string& where) {
    VehicleHandling copy = h;
    // Range checks through the same table as files, on the values as numbers.
    Json asJson = {{"mass", h.mass},
                   {"power", h.power},
                   {"topSpeed", h.topSpeed},
                   {"reverseSpeed", h.reverseSpeed},
                   {"drive", h.drive},
                   {"grip", h.grip},
                   {"brakeDeceleration", h.brakeDeceleration},
                   {"dragCoefficient", h.dragCoefficient},
                   {"rollingResistance", h.rollingResistance},
                   {"suspensionStiffness", h.suspensionStiffness},
                   {"suspensionCompression", h.suspensionCompression},
                   {"suspensionRelaxation", h.suspensionRelaxation},
                   {"suspensionTravel", h.suspensionTravel},
                   {"antiRoll", h.antiRoll},
                   {"maxSteerAngle", h.maxSteerAngle},
                   {"highSpeedSteerAngle", h.highSpeedSteerAngle},
                   {"steerSpeed", h.steerSpeed},
                   {"centerOfMassHeight", h.centerOfMassHeight}};
    if (Status s = readRecord(copy, asJson, handlingFields(), where); !s) return s;
    // Values that must agree with each other.
    float reach = sustainableSpeed(h);
    if (h.topSpeed > reach * 0.95f) {
        std::ostringstream m;
        m << where << ".topSpeed = " << h.topSpeed << ", expected at most "
          << std::floor(reach * 0.95f)
          << " (the power cannot push past air drag and rolling resistance there)";
        return Status::failure(m.str());
    }
    float maxBrake = 0.9f * h.grip * kGravity;
    if (h.brakeDeceleration > maxBrake) {
        std::ostringstream m;
        m << where << ".brakeDeceleration = " << h.brakeDeceleration << ", expected at most "
          << maxBrake << " (0.9 × grip × g: the tyres would slide)";
        return Status::failure(m.str());
    }
    if (h.highSpeedSteerAngle > h.maxSteerAngle) {
        std::ostringstream m;
        m << where << ".highSpeedSteerAngle = " << h.highSpeedSteerAngle
          << ", expected at most maxSteerAngle (" << h.maxSteerAngle << ")";
        return Status::failure(m.str());
    }
    return {};
}

Result<VehicleProfile> parseVehicleProfile(const std::string& text, const std::string& fileName) {
    std::string file = shortName(fileName);
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) return Result<VehicleProfile>::failure(file + ": not valid JSON");
    if (!j.is_object())
        return Result<VehicleProfile>::failure(
            file + ": expected an object with displayName, handling, body");
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "displayName" && it.key() != "handling" && it.key() != "body")
            return Result<VehicleProfile>::failure(file + ": " + it.key() + ": unknown field");
    }
    VehicleProfile p;
    p.name = file.size() > 5 && file.ends_with(".json") ? file.substr(0, file.size() - 5) : file;
    auto name = j.find("displayName");
    if (name == j.end() || !name->is_string() || name->get<std::string>().empty())
        return Result<VehicleProfile>::failure(
            file + ": displayName" + (name == j.end() ? " is missing" : " = " + describe(*name)) +
            ", expected a non-empty string");
    p.displayName = name->get<std::string>();
    for (const char* part : {"handling", "body"}) {
        if (!j.contains(part))
            return Result<VehicleProfile>::failure(file + ": " + part +
                                                   " is missing, expected an object of fields");
    }
    if (Status s = readRecord(p.handling, j["handling"], handlingFields(), "handling"); !s)
        return Result<VehicleProfile>::failure(file + ": " + s.error());
    if (Status s = readRecord(p.body, j["body"], bodyFields(), "body"); !s)
        return Result<VehicleProfile>::failure(file + ": " + s.error());
    if (Status s = validateHandling(p.handling, "handling"); !s)
        return Result<VehicleProfile>::failure(file + ": " + s.error());
    const VehicleBody& b = p.body;
    if (b.wheelbase > b.length - 2 * b.wheelRadius) {
        std::ostringstream m;
        m << file << ": body.wheelbase = " << b.wheelbase << ", expected at most "
          << b.length - 2 * b.wheelRadius
          << " (length − 2 × wheelRadius: the wheels must fit under the body)";
        return Result<VehicleProfile>::failure(m.str());
    }
    if (b.track + b.wheelWidth > b.width + 0.3f) {
        std::ostringstream m;
        m << file << ": body.track = " << b.track << ", expected at most "
          << b.width + 0.3f - b.wheelWidth
          << " (the wheels may stand out of the body by 0.15 at most)";
        return Result<VehicleProfile>::failure(m.str());
    }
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
    if (h.dragCoefficient < 1e-6f) return v2 / (2 * a);
    float k = h.dragCoefficient, m = h.mass;
    return m / (2 * k) * std::log1p(k * v2 / (m * a));
}

}  // namespace engine

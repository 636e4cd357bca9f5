/*
 * Packs a drive into a short byte string and reads it back. Encoding rounds each pose to seven
 * integers, subtracts the previous pose's integers and writes each difference as a zig-zag varint,
 * behind a mark, the pose count and the vehicle number. Decoding walks the same order with a
 * running sum per channel and gives up at the first value that does not fit. The two sides share
 * the channel order and the scales, so a change to one needs the same change in the other.
 */
#include "game/level/ghost_run.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

using engine::Quat;
using engine::Vec3;

namespace {

constexpr std::string_view kMark = "GHR1";
constexpr std::size_t kChannels = 7;  // x, y, z, then the quaternion's w, x, y, z
constexpr float kRotationScale = 32767.0f;

using Channels = std::array<std::int64_t, kChannels>;

// The rotation is normalised before scaling, which keeps its four integers within about 32767
// either way. A position of 1.25 m becomes 1250.
Channels quantise(const GhostPose& p) {
    auto pos = [](float v) {
        return static_cast<std::int64_t>(
            std::llround(static_cast<double>(v) / GhostRun::kPositionStep));
    };
    auto rot = [](float v) { return static_cast<std::int64_t>(std::lround(v * kRotationScale)); };
    const Quat q = glm::normalize(p.rotation);
    return {pos(p.position.x), pos(p.position.y), pos(p.position.z), rot(q.w),
            rot(q.x),          rot(q.y),          rot(q.z)};
}

// Seven bits go in each byte, lowest first, with the top bit set while more follow: 300 is written
// as 0xAC 0x02.
void putVarint(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

// Moves `at` past what it reads. None when the input ends inside a number or when ten bytes pass
// without a last one.
std::optional<std::uint64_t> getVarint(std::string_view in, std::size_t& at) {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64 && at < in.size(); shift += 7) {
        const auto byte = static_cast<unsigned char>(in[at++]);
        v |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0) return v;
    }
    return std::nullopt;
}

// Folds the sign into the lowest bit, so that small steps either way stay short: 0, -1, 1, -2
// become 0, 1, 2, 3.
std::uint64_t zigzag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
std::int64_t unzigzag(std::uint64_t v) {
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

}  // namespace

GhostPose GhostRun::at(std::size_t step) const {
    if (poses.empty()) return {};
    return poses[std::min(step, poses.size() - 1)];
}

std::string GhostRun::encode() const {
    std::string out(kMark);
    putVarint(out, poses.size());
    putVarint(out, static_cast<std::uint64_t>(std::max(vehicle, 0)));
    // Starting from zeros makes the first pose's deltas its full values, so decoding needs no
    // special case for it.
    Channels previous{};
    for (const GhostPose& p : poses) {
        const Channels now = quantise(p);
        // The difference is taken between rounded integers, not floats, so rounding errors do not
        // add up along the drive.
        for (std::size_t c = 0; c < kChannels; ++c) putVarint(out, zigzag(now[c] - previous[c]));
        previous = now;
    }
    return out;
}

std::optional<GhostRun> GhostRun::decode(std::string_view bytes) {
    if (bytes.substr(0, kMark.size()) != kMark) return std::nullopt;
    std::size_t at = kMark.size();
    const std::optional<std::uint64_t> count = getVarint(bytes, at);
    // Checked before the reserve below, so a damaged count cannot ask for a huge allocation.
    if (!count || *count > kMaxSteps) return std::nullopt;
    const std::optional<std::uint64_t> vehicle = getVarint(bytes, at);
    constexpr std::uint64_t kMaxVehicle = 1000;  // far more than a garage holds
    if (!vehicle || *vehicle > kMaxVehicle) return std::nullopt;
    GhostRun run;
    run.vehicle = static_cast<int>(*vehicle);
    run.poses.reserve(static_cast<std::size_t>(*count));
    Channels value{};
    // A delta this large is no drive of ours; it also keeps the sums far from overflowing.
    constexpr std::int64_t kMaxDelta = std::numeric_limits<std::int32_t>::max();
    for (std::uint64_t i = 0; i < *count; ++i) {
        for (std::int64_t& v : value) {
            const std::optional<std::uint64_t> raw = getVarint(bytes, at);
            if (!raw) return std::nullopt;
            const std::int64_t delta = unzigzag(*raw);
            if (delta > kMaxDelta || delta < -kMaxDelta) return std::nullopt;
            v += delta;
        }
        GhostPose p;
        // In double: a float product would add its own rounding to the millimetre's.
        auto metres = [](std::int64_t v) {
            return static_cast<float>(static_cast<double>(v) * kPositionStep);
        };
        p.position = Vec3(metres(value[0]), metres(value[1]), metres(value[2]));
        Quat q(static_cast<float>(value[3]) / kRotationScale,
               static_cast<float>(value[4]) / kRotationScale,
               static_cast<float>(value[5]) / kRotationScale,
               static_cast<float>(value[6]) / kRotationScale);
        const float length = glm::length(q);
        // The stored quaternion is only near unit length after rounding. The range also keeps the
        // division below away from zero.
        if (!(length > 0.5f && length < 1.5f) || !engine::isFinite(p.position)) return std::nullopt;
        p.rotation = q / length;
        run.poses.push_back(p);
    }
    // Bytes left over after the last pose mean the count and the data disagree.
    if (at != bytes.size()) return std::nullopt;
    return run;
}

std::string ghostFileName(int level) { return "ghost-level" + std::to_string(level) + ".run"; }

}  // namespace game

#include "tools/levelgen/track.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace levelgen {

namespace {

constexpr float kThickness = 0.5f;
constexpr float kGravity = 9.81f;
constexpr float kLineStep = 4.0f;  // metres between driving-line points

Vec3 forwardOf(float headingDeg) {
    float h = glm::radians(headingDeg);
    return {std::sin(h), 0, std::cos(h)};
}

Vec3 rightOf(float headingDeg) {
    float h = glm::radians(headingDeg);
    return {std::cos(h), 0, -std::sin(h)};
}

struct Cursor {
    Vec3 position;
    float heading;
    float width;
    float lastPitch = 0;  // degrees up of the last ramp: the take-off angle of a gap
};

class Builder {
public:
    Builder(Vec3 start, float heading, const TrackStyle& style) : m_style(style) {
        m_cursor = {start, heading, style.width};
        m_track.spawn = {start + Vec3(0, 0.8f, 0) + forwardOf(heading) * 6.0f, heading};
        m_track.min = m_track.max = start;
    }

    engine::Status apply(const std::string& line, int number) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        std::vector<float> args;
        float v;
        while (in >> v) args.push_back(v);
        if (!in.eof()) return fail(number, line, "arguments must be numbers");
        auto need = [&](std::size_t n, const char* usage) -> engine::Status {
            if (args.size() != n) return fail(number, line, std::string("expected \"") + usage + "\"");
            return {};
        };
        if (word == "straight") {
            if (auto s = need(1, "straight LENGTH"); !s) return s;
            if (args[0] <= 0) return fail(number, line, "length must be above 0");
            straight(args[0], PieceKind::Road);
        } else if (word == "bridge") {
            if (auto s = need(2, "bridge LENGTH WIDTH"); !s) return s;
            if (args[0] <= 0 || args[1] < 2.5f) return fail(number, line, "length above 0, width at least 2.5");
            float keep = m_cursor.width;
            m_cursor.width = args[1];
            straight(args[0], PieceKind::Bridge, false);
            m_cursor.width = keep;
        } else if (word == "curve") {
            if (auto s = need(2, "curve DEGREES RADIUS"); !s) return s;
            if (std::abs(args[0]) < 1 || std::abs(args[0]) > 360) return fail(number, line, "degrees from 1 to 360");
            if (args[1] < m_cursor.width) return fail(number, line, "radius must be at least the road width");
            curve(args[0], args[1]);
        } else if (word == "ramp" || word == "kicker") {
            if (auto s = need(2, word == "ramp" ? "ramp LENGTH RISE" : "kicker LENGTH DEGREES"); !s) return s;
            if (args[0] <= 0) return fail(number, line, "length must be above 0");
            float rise = word == "ramp" ? args[1] : args[0] * std::tan(glm::radians(args[1]));
            if (word == "kicker") m_track.jumps.push_back({m_cursor.position, m_cursor.heading});
            ramp(args[0], rise);
        } else if (word == "gap") {
            if (auto s = need(2, "gap LENGTH DROP"); !s) return s;
            if (args[0] <= 0 || args[0] > 40) return fail(number, line, "gap length from 0 to 40");
            gap(args[0], args[1]);
        } else if (word == "checkpoint") {
            if (auto s = need(0, "checkpoint"); !s) return s;
            m_track.checkpoints.push_back({m_cursor.position + Vec3(0, 2.5f, 0), m_cursor.heading});
        } else if (word == "width") {
            if (auto s = need(1, "width METRES"); !s) return s;
            if (args[0] < 2.5f || args[0] > 40) return fail(number, line, "width from 2.5 to 40");
            m_cursor.width = args[0];
        } else {
            return fail(number, line, "unknown piece \"" + word + "\"");
        }
        return {};
    }

    Track finish() {
        // A last run-out past the end point so the car can stop on the deck.
        m_track.end = {m_cursor.position + Vec3(0, 2.5f, 0), m_cursor.heading};
        straight(30, PieceKind::Road, true, 8);
        ensureBrakingRoom();
        return std::move(m_track);
    }

private:
    engine::Status fail(int number, const std::string& line, const std::string& what) {
        return engine::Status::failure("track line " + std::to_string(number) + " \"" + line + "\": " + what);
    }

    void grow(Vec3 p) {
        m_track.min = glm::min(m_track.min, p);
        m_track.max = glm::max(m_track.max, p);
    }

    void addBox(PieceKind kind, Vec3 topCenter, float headingDeg, float pitchDeg, Vec3 size) {
        Quat rot = engine::quatFromEuler({pitchDeg, headingDeg, 0});
        Vec3 up = rot * Vec3(0, 1, 0);
        Piece p;
        p.kind = kind;
        p.center = topCenter - up * (size.y * 0.5f);
        p.rotation = rot;
        p.size = size;
        m_track.pieces.push_back(p);
        grow(p.center + Vec3(size.x, size.y, size.z));
        grow(p.center - Vec3(size.x, size.y, size.z));
    }

    void addRails(Vec3 topCenter, float headingDeg, float pitchDeg, float length, float width) {
        if (!m_style.rails) return;
        Quat rot = engine::quatFromEuler({pitchDeg, headingDeg, 0});
        Vec3 right = rot * Vec3(1, 0, 0);
        Vec3 up = rot * Vec3(0, 1, 0);
        for (float side : {-1.0f, 1.0f}) {
            Vec3 c = topCenter + right * (side * (width * 0.5f + 0.3f)) + up * 0.5f;
            addBox(PieceKind::Rail, c, headingDeg, pitchDeg, {0.6f, 1.0f, length});
        }
    }

    void addLine(Vec3 from, Vec3 to, float speed) {
        float length = glm::length(to - from);
        int steps = std::max(1, static_cast<int>(std::ceil(length / kLineStep)));
        for (int i = 1; i <= steps; ++i) {
            Vec3 p = glm::mix(from, to, float(i) / float(steps));
            m_track.line.push_back({p + Vec3(0, 0.5f, 0), speed});
        }
    }

    void straight(float length, PieceKind kind, bool rails = true, float speedCap = 1e9f) {
        Vec3 f = forwardOf(m_cursor.heading);
        Vec3 top = m_cursor.position + f * (length * 0.5f);
        addBox(kind, top, m_cursor.heading, 0, {m_cursor.width, kThickness, length + 0.05f});
        if (rails) addRails(top, m_cursor.heading, 0, length, m_cursor.width);
        float speed = std::min(kind == PieceKind::Bridge ? m_style.cruise * 0.75f : m_style.cruise, speedCap);
        Vec3 next = m_cursor.position + f * length;
        addLine(m_cursor.position, next, speed);
        m_cursor.position = next;
        m_cursor.lastPitch = 0;
    }

    void curve(float degrees, float radius) {
        int n = std::max(2, static_cast<int>(std::ceil(std::abs(degrees) / 7.5f)));
        float step = degrees / float(n);
        float chord = 2 * radius * std::sin(glm::radians(std::abs(step)) * 0.5f);
        // The outer edge of a chord leaves a wedge open; overlap the boxes to close it.
        float overlap = m_cursor.width * std::tan(glm::radians(std::abs(step)) * 0.5f);
        float speed = std::min(m_style.cruise, 0.75f * std::sqrt(kGravity * radius));
        for (int i = 0; i < n; ++i) {
            float mid = m_cursor.heading + step * 0.5f;
            Vec3 f = forwardOf(mid);
            Vec3 top = m_cursor.position + f * (chord * 0.5f);
            addBox(PieceKind::Road, top, mid, 0, {m_cursor.width, kThickness, chord + overlap});
            addRails(top, mid, 0, chord, m_cursor.width);
            Vec3 next = m_cursor.position + f * chord;
            addLine(m_cursor.position, next, speed);
            m_cursor.position = next;
            m_cursor.heading += step;
        }
        m_cursor.heading = std::fmod(m_cursor.heading + 360.0f, 360.0f);
        m_cursor.lastPitch = 0;
    }

    void ramp(float length, float rise) {
        float pitch = -glm::degrees(std::atan2(rise, length));  // a negative pitch lifts the nose
        float slope = std::sqrt(length * length + rise * rise);
        Vec3 f = forwardOf(m_cursor.heading);
        Vec3 top = m_cursor.position + f * (length * 0.5f) + Vec3(0, rise * 0.5f, 0);
        addBox(PieceKind::Ramp, top, m_cursor.heading, pitch, {m_cursor.width, kThickness, slope + 0.1f});
        addRails(top, m_cursor.heading, pitch, slope, m_cursor.width);
        Vec3 next = m_cursor.position + f * length + Vec3(0, rise, 0);
        addLine(m_cursor.position, next, m_style.cruise);
        m_cursor.position = next;
        m_cursor.lastPitch = -pitch;
    }

    void gap(float length, float drop) {
        // The slowest take-off that carries the car past the far edge with a few metres to
        // spare, from the ballistic range at the kicker's angle; the line asks for more.
        float theta = glm::radians(std::max(m_cursor.lastPitch, 0.0f));
        float x = length + 4.0f;
        float denom = 2 * std::cos(theta) * std::cos(theta) * (x * std::tan(theta) + drop);
        float need = denom > 0 ? std::sqrt(kGravity * x * x / denom) : m_style.cruise;
        float speed = std::max(m_style.cruise, need * 1.2f);
        raiseApproach(speed, 70.0f);
        Vec3 f = forwardOf(m_cursor.heading);
        Vec3 next = m_cursor.position + f * length - Vec3(0, drop, 0);
        addLine(m_cursor.position, next, speed);
        m_cursor.position = next;
        // The landing deck, so the line after a gap always has road under it.
        straight(12, PieceKind::Road, true);
    }

    // The run-up to a jump must be driven at take-off speed already.
    void raiseApproach(float speed, float metres) {
        float covered = 0;
        for (std::size_t i = m_track.line.size(); i-- > 0 && covered < metres;) {
            m_track.line[i].speed = std::max(m_track.line[i].speed, speed);
            if (i > 0) covered += glm::length(m_track.line[i].position - m_track.line[i - 1].position);
        }
    }

    void ensureBrakingRoom() {
        if (!m_track.line.empty()) m_track.line.back().speed = 0;
    }

    TrackStyle m_style;
    Cursor m_cursor;
    Track m_track;
};

}  // namespace

engine::Result<Track> buildTrack(const std::vector<std::string>& lines, Vec3 start, float heading,
                                 const TrackStyle& style) {
    Builder b(start, heading, style);
    int number = 0;
    for (const std::string& line : lines) {
        ++number;
        if (auto s = b.apply(line, number); !s) return engine::Result<Track>::failure(s.error());
    }
    return b.finish();
}

}  // namespace levelgen

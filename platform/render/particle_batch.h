#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class EffectList;

// The scene's particles and skid marks as quads ready for the GPU: two streams, one for each
// way of blending, built each frame on the CPU (the particle pass uploads them in one buffer
// each and draws each with one call). Plain C++, so tests and the benchmark see what the
// window would draw without a GL context.
class ParticleBatch {
  public:
    // Four per quad, in the order of the shared quad index list (0 1 2, 0 2 3).
    struct Vertex {
        float position[3];
        float corner[2];  // -1..1 across the sprite; (0, 0) all over for the flat skid marks
        std::uint8_t color[4];
    };
    // What one frame may draw at most, both streams together: the sprites are small, but
    // a blended quad's pixels are paid for on every layer.
    static constexpr int kMaxQuads = 4096;

    struct View {
        Vec3 eye{0};
        Vec3 right{1, 0, 0};  // the camera's, in the world: sprites face the camera
        Vec3 up{0, 1, 0};
        Vec3 forward{0, 0, 1};
        // Multiplies the covering sprites' colour: smoke is lit as the scene is (dark at
        // night); glowing ones keep their own.
        Color light{1, 1, 1, 1};
    };

    // Gathers the active emitters and skid marks; the covering stream is skid marks first
    // (they lie under everything), then sprites back to front.
    void build(const EffectList& effects, const View& view);

    const std::vector<Vertex>& covering() const { return m_covering; }
    const std::vector<Vertex>& glowing() const { return m_glowing; }
    int quads() const { return static_cast<int>((m_covering.size() + m_glowing.size()) / 4); }

  private:
    struct Sprite {
        Vec3 center;
        float halfSize;
        Color color;
        float depth;  // along the view, for the back-to-front order
    };
    void addSprite(std::vector<Vertex>& out, const Sprite& s, const View& view);

    std::vector<Vertex> m_covering, m_glowing;
    std::vector<Sprite> m_sorted;
};

}  // namespace engine

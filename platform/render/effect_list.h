#pragma once

#include <algorithm>
#include <vector>

namespace engine {

class ParticleEmitter;
class SkidMarks;

// The effects that are active now, kept by the render service as they are enabled and
// disabled, so the particle pass finds them without walking every component of the scene.
class EffectList {
  public:
    void add(ParticleEmitter& e) { addOnce(m_emitters, &e); }
    void remove(ParticleEmitter& e) { std::erase(m_emitters, &e); }
    void add(SkidMarks& m) { addOnce(m_marks, &m); }
    void remove(SkidMarks& m) { std::erase(m_marks, &m); }

    const std::vector<ParticleEmitter*>& emitters() const { return m_emitters; }
    const std::vector<SkidMarks*>& marks() const { return m_marks; }

  private:
    template <class T>
    static void addOnce(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }

    std::vector<ParticleEmitter*> m_emitters;  // in the order they were enabled
    std::vector<SkidMarks*> m_marks;
};

}  // namespace engine

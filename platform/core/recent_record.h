#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// What a stand-in facility was asked to do, kept for tests: the latest entries only, so that
// a long session's record stays bounded. It holds between kKept and 2 * kKept entries once
// that many have come (the oldest kKept go at once, so adding stays cheap), oldest first and
// contiguous, so tests read it as a plain vector. The count of every entry ever added is kept
// apart from the entries themselves.
template <typename T, std::size_t kKept>
class RecentRecord {
  public:
    static constexpr std::size_t kept = kKept;

    void add(T entry) {
        if (m_entries.size() == 2 * kKept)
            m_entries.erase(m_entries.begin(), m_entries.begin() + kKept);
        m_entries.push_back(std::move(entry));
        ++m_total;
    }
    const std::vector<T>& entries() const { return m_entries; }
    // Every entry added since the start or the last clear(), forgotten ones too.
    std::size_t total() const { return m_total; }
    void clear() {
        m_entries.clear();
        m_total = 0;
    }

  private:
    std::vector<T> m_entries;
    std::size_t m_total = 0;
};

}  // namespace engine

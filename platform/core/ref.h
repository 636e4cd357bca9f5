#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

class Component;

// Shared by a target and every handle to it; the target clears it when it is destroyed, so a
// handle reads as empty instead of dangling.
struct Life {
    void* target = nullptr;
};

// Thrown when code uses an empty handle; the engine catches it at the hook, routine step or
// button call it happened in, logs it and goes on with the frame.
class EmptyReference : public std::runtime_error {
  public:
    explicit EmptyReference(const std::string& what) : std::runtime_error(what) {}
};

[[noreturn]] void throwEmptyReference(const char* name, const char* typeName);

template <class T>
constexpr const char* refTypeName() {
    if constexpr (requires { T::kRefTypeName; }) {
        return T::kRefTypeName;
    } else {
        return "component";
    }
}

// A weak handle to a scene object, a transform or a component. Copying a handle copies its
// target; assigning keeps the handle's own name (the field it is), which is what the log shows
// when the handle is used while empty.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(std::shared_ptr<Life> life) : m_life(std::move(life)) {}
    Ref(T* target) : m_life(target ? target->lifeHandle() : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    Ref(const Ref& other) = default;
    template <class U,
              class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& other) : m_life(other.life()) {}

    // Copying the shared target onto itself is harmless, so no self-check.
    Ref& operator=(const Ref& other) {  // NOLINT(bugprone-unhandled-self-assignment)
        m_life = other.m_life;
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        m_life.reset();
        return *this;
    }

    T* get() const {
        if (!m_life || !m_life->target) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(static_cast<Component*>(m_life->target));
        } else {
            return static_cast<T*>(m_life->target);
        }
    }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

    const char* name() const { return m_name; }
    void setName(const char* name) { m_name = name; }
    const std::shared_ptr<Life>& life() const { return m_life; }

  private:
    T& deref() const {
        T* p = get();
        if (!p) throwEmptyReference(m_name, refTypeName<T>());
        return *p;
    }
    std::shared_ptr<Life> m_life;
    const char* m_name = nullptr;
};

}  // namespace engine

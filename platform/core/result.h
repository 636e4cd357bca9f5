#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace engine {

// The outcome of an operation at the edge (loading a file, parsing options): a value or a
// message that names what was wrong. Inside the engine we assert instead.
template <class T>
class [[nodiscard]] Result {
  public:
    Result(T value) : m_value(std::move(value)) {}
    static Result failure(std::string message) { return Result(Error{std::move(message)}); }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    // Only on success: reading the value of a failure is the caller's fault.
    T& value() {
        check();
        return *m_value;
    }
    const T& value() const {
        check();
        return *m_value;
    }
    T& operator*() { return value(); }
    T* operator->() { return &value(); }
    const std::string& error() const { return m_error; }

  private:
    struct Error {
        std::string message;
    };
    explicit Result(Error e) : m_error(std::move(e.message)) {}
    void check() const { assert(ok() && "the value of a failed Result"); }
    std::optional<T> m_value;
    std::string m_error;
};

template <>
class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    static Result failure(std::string message) {
        Result r;
        r.m_failed = true;
        r.m_error = std::move(message);
        return r;
    }
    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return m_error; }

  private:
    bool m_failed = false;
    std::string m_error;
};

using Status = Result<void>;

}  // namespace engine

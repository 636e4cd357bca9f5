#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine::fuzz {

// The fuzzer's bytes as the text a loader reads from a file, NUL bytes included.
inline std::string textOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace engine::fuzz

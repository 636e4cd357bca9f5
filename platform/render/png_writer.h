#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A PNG of 8-bit RGB or RGBA pixels, rows top to bottom, `channels` 3 or 4. The image data
// goes into stored (uncompressed) deflate blocks: screenshots are rare, and this keeps the
// encoder free of a compression library.
std::vector<std::uint8_t> encodePng(int width, int height, int channels,
                                    const std::uint8_t* pixels);
bool writePng(const std::string& path, int width, int height, int channels,
              const std::uint8_t* pixels);

}  // namespace engine

#pragma once

#include <string_view>

namespace engine {

// Whether `url` is a link we hand to the system browser: an http or https scheme (any case),
// "://", a non-empty host, and no spaces or control characters anywhere. Everything else
// (file:, javascript:, intent and store schemes, bare words) is refused.
bool isWebLink(std::string_view url);

}  // namespace engine

// Materials (content/materials/*.json), colours and skies.

#include "platform/render/material_def.h"
#include "tests/fuzz/fuzz_text.h"

// The parser's result is dropped, so a refused material passes and a crash fails.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)engine::parseMaterial(engine::fuzz::textOf(data, size), "fuzz.json");
    return 0;
}

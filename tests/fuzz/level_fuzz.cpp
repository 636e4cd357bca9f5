// Level descriptions as the generator reads them: the JSON, then the track lines it lays out
// and the level object it builds from them, where the size limits live.

#include "tests/fuzz/fuzz_text.h"
#include "tools/levelgen/level_builder.h"
#include "tools/levelgen/level_description.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto level = levelgen::parseLevel(engine::fuzz::textOf(data, size), "level01.json");
    if (!level) return 0;
    auto track = levelgen::buildLevelTrack(*level);
    if (track) (void)levelgen::buildLevelObject(*level, *track);
    return 0;
}

// Vehicle profiles (content/vehicles/*.json).

#include "platform/vehicle/vehicle_profile.h"
#include "tests/fuzz/fuzz_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)engine::parseVehicleProfile(engine::fuzz::textOf(data, size), "car1.json");
    // Zero whatever the parser returned: libFuzzer keeps an input that returns -1 out of its
    // corpus.
    return 0;
}

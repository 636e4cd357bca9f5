#include "platform/core/result.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::test {
namespace {

// The build the tests run keeps its asserts: reading the value of a failure stops there,
// instead of handing out an empty value that fails somewhere far away.
TEST(ResultDeathTest, TheValueOfAFailureStopsTheProgram) {
#ifdef NDEBUG
    GTEST_SKIP() << "built with ENGINE_ASSERTS=OFF";
#else
    Result<std::string> failed = Result<std::string>::failure("car9.json: no such file");
    EXPECT_DEATH((void)failed.value(), "the value of a failed Result");
    EXPECT_DEATH((void)failed->size(), "the value of a failed Result");
    const Result<std::string>& seen = failed;
    EXPECT_DEATH((void)seen.value(), "the value of a failed Result");
#endif
}

}  // namespace
}  // namespace engine::test

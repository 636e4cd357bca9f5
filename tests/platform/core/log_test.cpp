#include "platform/core/log.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

// A long run logs without end; the capture that scenario checks read keeps the latest lines
// only, so memory stays flat (it used to keep every line of the run).
TEST(LogCapture, KeepsTheLatestLinesOnly) {
    Log log;
    log.setEchoToStderr(false);
    const std::size_t extra = 5;
    for (std::size_t i = 0; i < Log::kCapturedLines + extra; ++i)
        log.write("line " + std::to_string(i));
    std::vector<std::string> lines = log.captured();
    ASSERT_EQ(lines.size(), Log::kCapturedLines);
    EXPECT_EQ(lines.front(), "line " + std::to_string(extra));
    EXPECT_EQ(lines.back(), "line " + std::to_string(Log::kCapturedLines + extra - 1));
    EXPECT_FALSE(log.contains("line 0")) << "the oldest line is forgotten";
    log.clearCaptured();
    EXPECT_TRUE(log.captured().empty());
}

}  // namespace
}  // namespace engine::test

#pragma once

#include <string>

namespace bench {

// Window benchmarks run once on all cores and once more as a child of themselves pinned to
// cores 0 and 1 with llvmpipe told to use 2 threads, the phone-like case. The child is told
// apart by this first argument.
inline constexpr const char* kTwoCoresFlag = "--two-cores-child";

bool isTwoCoresChild(int argc, char** argv);
// Runs this program again as that child (its other arguments after the flag); its exit code.
int runOnTwoCores(int argc, char** argv);
// "15 usable, LP_NUM_THREADS=(all)": what this process runs on, for the figures' heading.
std::string coresDescription();

}  // namespace bench

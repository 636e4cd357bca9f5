#pragma once

namespace engine {

// Stops glibc from handing freed memory back to the kernel and from serving large blocks with
// fresh mappings. Software OpenGL allocates and frees big buffers every draw; with the
// defaults each draw pays for page faults (about 25 µs per draw instead of 4 on llvmpipe).
// Call once at start-up, before the first window or draw.
void tuneAllocatorForSoftwareGl();

}  // namespace engine

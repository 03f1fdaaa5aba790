#pragma once

#include <thread>

namespace TB {

// Keeps a thread just started off the core that the calling thread runs on, where the process may
// use other cores. Some schedulers (virtual machines that pack their virtual CPUs) leave a new
// thread queued behind its parent on one core for milliseconds, so the two take turns instead of
// running side by side. False where it changed nothing.
bool keepOffCurrentCore(std::thread& thread);

} // namespace TB

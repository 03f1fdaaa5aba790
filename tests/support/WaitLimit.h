#pragma once

// How long a test waits for something that merely takes time (a thread, a server, another
// process, a mail): long enough that only a fault reaches it, however loaded the machine is. A
// test never asserts how long something took; speed goals belong in the benchmarks.
constexpr int kWaitLimitMs = 60000;

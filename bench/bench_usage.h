// This process's own CPU time and peak memory, as the benchmarks print them.
#pragma once

#include <sys/resource.h>
#include <sys/time.h>

namespace zelbrix::bench {

inline rusage usageNow() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage;
}

inline double timevalMs(const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; }
inline double cpuMs(const rusage& usage) { return timevalMs(usage.ru_utime) + timevalMs(usage.ru_stime); }
// ru_maxrss is in KiB; goals are in MB of 10^6 bytes.
inline double peakMB(const rusage& usage) { return double(usage.ru_maxrss) * 1024.0 / 1e6; }
inline double peakMiB(const rusage& usage) { return double(usage.ru_maxrss) / 1024.0; }

inline const char* verdict(bool met) { return met ? "met" : "MISSED"; }

}  // namespace zelbrix::bench

#pragma once

// What the benchmarks and tools report of the process itself.
#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace corvane::bench {

/// The process's peak resident memory so far, in KiB.
inline long peakKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

/// Starts the process's peak resident memory afresh from what it holds now, so that a run's own peak
/// is read after it (`peakKiBSinceReset`) whatever earlier runs of the process reached.
inline void resetPeak()
{
    if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

/// A figure of /proc/self/status in KiB ("VmHWM:", "VmRSS:"); -1 when it is not there.
inline long statusKiB(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::stol(line.substr(field.size()));
        }
    }
    return -1;
}

/// The process's peak resident memory since `resetPeak` (since its start without one), in KiB.
inline long peakKiBSinceReset()
{
    const long peak = statusKiB("VmHWM:");
    return peak >= 0 ? peak : peakKiB();
}

/// The process's resident memory now, in KiB.
inline long residentKiB()
{
    return statusKiB("VmRSS:");
}

/// What the process's allocations hold now, in KiB: unlike the resident memory, it does not hide
/// what a structure takes behind memory an earlier one freed.
inline long heapInUseKiB()
{
    const struct mallinfo2 heap = mallinfo2();
    return long((heap.uordblks + heap.hblkhd) / 1024);
}

/// Processor time the process has used so far, all threads, user and system.
inline double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

/// Processor time the calling thread alone has used so far, user and system.
inline double threadCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace corvane::bench

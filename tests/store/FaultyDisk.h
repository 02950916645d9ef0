#pragma once

#include <QString>

namespace corvane::storetest {

/// A file layer under SQLite that fails on cue. While one exists, every connection opened
/// afterwards goes through it; files whose path starts with the chosen prefix fail to open, read
/// or write with the chosen SQLite result code (or open read-only), everything else passes
/// through unchanged. Faults are read at each call, so healing also reaches files already open.
/// One at a time; the layer stays registered (passing through) after it is gone, so connections
/// that outlive it keep working.
class FaultyDisk
{
public:
    struct Faults
    {
        int open = 0;
        int read = 0;
        int write = 0;
        bool readOnly = false;
    };

    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    void fail(const QString& pathPrefix, Faults faults);
    void heal();
};

} // namespace corvane::storetest

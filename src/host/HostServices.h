#pragma once

#include <memory>

namespace corvane {

class SyncedKeyValueStore;
class UserDefaults;
struct PlatformServices;

/// What every family of windows is built over: the user's settings and the desktop's facilities. The
/// composition hands its windows one interface per family, each over this one.
///
/// Contract, for every family's interface: lives on the GUI thread and is called there only; made
/// before any window and alive until the last one is gone on the way out (a window that may outlive
/// it on quitting holds it by `HostPointer`). The shared services it hands out never change and the
/// caller may keep them; a reference or a pointer to one of its parts stays the host's, valid while
/// the host lives. A part that opens with the main store is null until then.
class HostServices
{
public:
    virtual ~HostServices() = default;

    /// The user's settings on this device.
    virtual std::shared_ptr<UserDefaults> defaults() const = 0;

    /// The settings kept in step across the user's devices.
    virtual std::shared_ptr<SyncedKeyValueStore> synced() const = 0;

    /// The desktop's facilities: alerts, secrets, file chooser, clipboard, hot keys, speech.
    virtual const PlatformServices& platform() const = 0;

protected:
    HostServices() = default;
    HostServices(const HostServices&) = default;
    HostServices& operator=(const HostServices&) = default;
};

} // namespace corvane

#pragma once

#include <mutex>

namespace corvane::detail {

/// Qt passes work to its pool's threads, queued calls to another thread's event loop, and QFuture
/// ends back, through locks inside Qt's own libraries that ThreadSanitizer cannot see, so every
/// such hand-over would read as a race and hide the real ones. Whoever hands work over holds this
/// lock while doing so, and the work passes through it before it runs; it is held only while Qt
/// accepts the work. Recursive: Qt may release work it refused (an event for an object going
/// away) while the handing thread still holds the lock.
inline std::recursive_mutex& poolHandover()
{
    static std::recursive_mutex gate;
    return gate;
}

} // namespace corvane::detail

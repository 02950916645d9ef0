#pragma once

#include <QUrl>

#include <functional>
#include <utility>

namespace corvane {

/// Where the program's links and folders open: the desktop's opener, which the shell sets after
/// the program is composed. The parts ask it at the time of opening; before it is set nothing opens.
class LinkOpener
{
public:
    void set(std::function<bool(const QUrl&)> open) { m_open = std::move(open); }
    /// False when nothing opened it (no opener yet, or the desktop refused).
    bool open(const QUrl& url) const { return m_open && m_open(url); }

private:
    std::function<bool(const QUrl&)> m_open;
};

} // namespace corvane

#pragma once

#include <QUrl>

#include <functional>
#include <memory>

namespace corvane {

class AlertService;

/// Opens addresses with the desktop's own applications: web pages in its browser, e-mail in its
/// mail program, files in the applications they belong to. A desktop with no application for an
/// address opens nothing and tells nobody, so a failure is said here, in a banner that carries the
/// address to copy. Roads that say a failure in their own words open through the desktop directly.
class DesktopLinks
{
public:
    /// Hands an address to the desktop; true when an application took it.
    using Launcher = std::function<bool(const QUrl&)>;

    /// `launch` is the desktop's own opener unless a test gives another.
    explicit DesktopLinks(std::shared_ptr<AlertService> alerts, Launcher launch = {});

    /// Opens `address`; false, with the failure said, when no application took it.
    bool open(const QUrl& address) const;
    /// `open` as the views' services take it; it keeps what it needs, so it may outlive this object.
    std::function<bool(const QUrl&)> opener() const;

private:
    std::shared_ptr<AlertService> m_alerts;
    Launcher m_launch;
};

} // namespace corvane

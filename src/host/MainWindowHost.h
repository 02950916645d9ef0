#pragma once

#include "host/BrainHost.h"
#include "host/ChatHost.h"
#include "host/WorkflowHost.h"

#include <QUrl>

#include <memory>

namespace corvane {

class AppState;
class HttpClient;
class NotificationCenter;

/// What the main window asks of the composition: its chat, brain and workflow screens' families, and
/// the stores and notices the window itself reads.
class MainWindowHost : public virtual ChatHost, public virtual BrainHost, public virtual WorkflowHost
{
public:
    virtual ~MainWindowHost() = default;

    /// The program's one HTTP client; null in a program composed without one.
    virtual std::shared_ptr<HttpClient> http() const = 0;

    /// The program's own notices, which the windows' banners and badges follow.
    virtual std::shared_ptr<NotificationCenter> notifications() const = 0;

    /// The interface state shared with the windows, and the values one action leaves for the next.
    virtual AppState& state() = 0;

    /// Opens an address in the user's browser; false when it could not.
    virtual bool openUrl(const QUrl& url) const = 0;

protected:
    MainWindowHost() = default;
    MainWindowHost(const MainWindowHost&) = default;
    MainWindowHost& operator=(const MainWindowHost&) = default;
};

} // namespace corvane

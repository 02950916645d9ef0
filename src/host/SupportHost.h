#pragma once

#include "host/HostServices.h"

#include <QUrl>

#include <memory>

namespace corvane {

class BrainViewModel;
class DynamicMenus;
class FilePathHub;
class HttpClient;
class WindowRequests;
namespace chat {
class ViewModel;
} // namespace chat
namespace support {
class SupportChatManager;
struct SupportSystemFacts;
} // namespace support

/// What the support screen and its tip card ask of the composition: the support conversation, the
/// facts it names, and the chat it hands questions to.
class SupportHost : public virtual HostServices
{
public:
    virtual ~SupportHost() = default;

    /// Where these windows ask for others; the shell opens what is asked for.
    virtual WindowRequests& windowRequests() = 0;

    /// The program's one HTTP client; null in a program composed without one.
    virtual std::shared_ptr<HttpClient> http() const = 0;

    /// Where brains and the program's own files live.
    virtual std::shared_ptr<FilePathHub> brainPaths() const = 0;

    /// Opens an address in the user's browser; false when it could not.
    virtual bool openUrl(const QUrl& url) const = 0;

    /// The brain controller over the main and chat stores; null until the main store opened.
    virtual BrainViewModel* brains() const = 0;

    /// The tone, snippet, preset and brain lists the menus show; null until the main store opened.
    virtual DynamicMenus* dynamicMenus() const = 0;

    /// The chat session over those threads: sending, answers, stop and retry.
    virtual chat::ViewModel& chatSession() = 0;

    /// The support conversation and its client.
    virtual support::SupportChatManager& supportChat() const = 0;

    /// The installation facts the support texts name, read at each call: version, edition, AI
    /// engine, anonymous id, system and processor.
    virtual support::SupportSystemFacts supportSystemFacts() const = 0;

protected:
    SupportHost() = default;
    SupportHost(const SupportHost&) = default;
    SupportHost& operator=(const SupportHost&) = default;
};

} // namespace corvane

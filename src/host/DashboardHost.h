#pragma once

#include "host/HostServices.h"

#include <memory>

namespace corvane {

class Accessibility;
class ArcQuestionGenerator;
class BrainViewModel;
class HttpClient;
class RedactionSettings;
class RedactionStatsManager;
class ShellWritingHost;
class StoreStacks;

/// What the dashboard asks of the composition: its figures over the stores and the redaction counts.
class DashboardHost : public virtual HostServices
{
public:
    virtual ~DashboardHost() = default;

    /// The program's object stores, the main and chat stores open once the host is made.
    virtual std::shared_ptr<StoreStacks> storeStacks() const = 0;

    /// The program's one HTTP client; null in a program composed without one.
    virtual std::shared_ptr<HttpClient> http() const = 0;

    /// Reads other applications' fields; null on a desktop without it.
    virtual std::shared_ptr<Accessibility> accessibility() const = 0;

    /// Reads the selection of the application in front and pastes text back into it.
    virtual std::shared_ptr<ShellWritingHost> writingHost() const = 0;

    /// The brain controller over the main and chat stores; null until the main store opened.
    virtual BrainViewModel* brains() const = 0;

    /// The suggested questions over the brains; null until the main store opened.
    virtual ArcQuestionGenerator* questionGenerator() const = 0;

    /// The redaction switch and its lists, as the user set them.
    virtual std::shared_ptr<RedactionSettings> redactionSettings() const = 0;

    /// What redaction found and replaced, counted for the dashboard.
    virtual std::shared_ptr<RedactionStatsManager> redactionStats() const = 0;

protected:
    DashboardHost() = default;
    DashboardHost(const DashboardHost&) = default;
    DashboardHost& operator=(const DashboardHost&) = default;
};

} // namespace corvane

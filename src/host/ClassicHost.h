#pragma once

#include "host/HostServices.h"

#include <QString>

#include <memory>

namespace corvane {

class AIEntries;
class Accessibility;
class AppState;
class BrainViewModel;
class DynamicMenus;
class StoreStacks;
class WindowRequests;

/// What the classic screens ask of the composition: their settings, brain manager and menus.
class ClassicHost : public virtual HostServices
{
public:
    virtual ~ClassicHost() = default;

    /// Where these windows ask for others; the shell opens what is asked for.
    virtual WindowRequests& windowRequests() = 0;

    /// The writing features' entry points: snippets, tones, completions.
    virtual std::shared_ptr<AIEntries> aiEntries() const = 0;

    /// The program's object stores, the main and chat stores open once the host is made.
    virtual std::shared_ptr<StoreStacks> storeStacks() const = 0;

    /// Reads other applications' fields; null on a desktop without it.
    virtual std::shared_ptr<Accessibility> accessibility() const = 0;

    /// The interface state shared with the windows, and the values one action leaves for the next.
    virtual AppState& state() = 0;

    /// The tone, snippet, preset and brain lists the menus show; null until the main store opened.
    virtual DynamicMenus* dynamicMenus() const = 0;

    /// The brain controller over the main and chat stores; null until the main store opened.
    virtual BrainViewModel* brains() const = 0;

    /// Whether the system-wide shortcuts can be taken on this desktop.
    virtual bool hotKeysAvailable() const = 0;

    /// Stores `key` as the OpenAI key and rebuilds what uses it.
    virtual void changeOpenAIKey(const QString& key) = 0;

protected:
    ClassicHost() = default;
    ClassicHost(const ClassicHost&) = default;
    ClassicHost& operator=(const ClassicHost&) = default;
};

} // namespace corvane

#pragma once

#include <QObject>

#include <memory>

namespace corvane {

class BrainWiring;
class FilePathHub;
class StoreStacks;
class UserDefaults;

/// The example brain of the maker's support pages, once per machine (the flag
/// "didCreateDemoSupportBrain"; a brain of that name in any case counts as made). It has a brain
/// controller of its own, so it saves the pages and starts their indexing after the onboarding
/// window has gone; the flag is set once the pages are saved. The pages are the articles the program
/// ships, written as files beside the brains' data.
class DemoSupportBrainJob : public QObject
{
    Q_OBJECT
public:
    /// `brains` makes the job's own controller over the program's services; the articles are
    /// written under `paths`' data folder.
    DemoSupportBrainJob(std::shared_ptr<UserDefaults> defaults, std::shared_ptr<FilePathHub> paths, StoreStacks& stores,
        BrainWiring& brains);

    void createDemoSupportBrainIfNeeded();

Q_SIGNALS:
    /// The pages' run has ended; `started` when their indexing began.
    void finished(bool started);

private:
    std::shared_ptr<UserDefaults> m_defaults;
    std::shared_ptr<FilePathHub> m_paths;
    StoreStacks& m_stores;
    BrainWiring& m_brains;
};

} // namespace corvane

#pragma once

namespace corvane {

class AppDelegate;

/// The example brain of the maker's support pages, once per machine (the flag
/// "didCreateDemoSupportBrain"; a brain of that name in any case counts as made). It has a brain
/// controller of its own, so it saves the pages and starts their indexing after the onboarding
/// window has gone; the flag is set once the pages are saved. The pages are the articles the program
/// ships, written as files beside the brains' data. Its end is the delegate's
/// `demoSupportBrainFinished`.
class DemoSupportBrainJob
{
public:
    explicit DemoSupportBrainJob(AppDelegate& app)
        : m_app(app)
    { }

    void createDemoSupportBrainIfNeeded();

private:
    AppDelegate& m_app;
};

} // namespace corvane

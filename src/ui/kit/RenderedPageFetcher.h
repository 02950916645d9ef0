#pragma once

#include "platform/HeadlessPageFetcher.h"

#include <chrono>

namespace corvane::ui {

/// Loads a page in an off-screen web engine page with its scripts running and returns the
/// document's HTML once it has finished loading and its markup has stayed the same for a second
/// (three reads half a second apart). Each load has a browser profile of its own, in memory only,
/// so nothing of one load reaches another; it opens no windows, starts no downloads and fetches
/// nothing from this computer or the local network but the hosts the user typed. The address
/// passes the outside-address guard before anything is loaded. Needs the GUI application; without
/// one it fails at once, and the caller fetches the page directly instead.
class RenderedPageFetcher final : public HeadlessPageFetcher
{
public:
    struct Timing
    {
        std::chrono::milliseconds limit { std::chrono::seconds(10) };
        std::chrono::milliseconds loadingPoll { 200 };
        std::chrono::milliseconds settlePoll { 500 };
    };
    RenderedPageFetcher();
    explicit RenderedPageFetcher(Timing timing);
    QCoro::Task<Result<QString>> fetchContent(QString address, OutsideAddressGuard guard) override;

private:
    Timing m_timing;
};

} // namespace corvane::ui

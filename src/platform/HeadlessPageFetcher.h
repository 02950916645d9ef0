#pragma once

#include "foundation/NetworkAddress.h"
#include "foundation/Result.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

namespace corvane {

class HttpClient;

/// Error domain of page fetching; the codes are `PageFetchError`.
inline const QString pageFetchErrorDomain = QStringLiteral("WebContentFetcher");

enum class PageFetchError : int
{
    /// The text does not form an http or https address.
    invalidURL = 1,
    /// The page did not arrive (or settle) within the fetch's time limit.
    timeout = 2,
    /// The address or the answer is of a kind a page load never follows: another scheme (local
    /// files included), a redirect to one, a download (a body that is no page), an oversized body.
    refused = 3,
    /// The server could not be reached or answered with an error status.
    failed = 4,
};

/// Loads a web page as a browser would show it and returns the document's HTML. Every load is
/// off the record: no cookies, cache or storage survive it or are shared with another load; it
/// opens no windows, starts no downloads and never reads a local file. A fetcher may serve any
/// number of loads, also at the same time. GUI thread only.
class HeadlessPageFetcher
{
public:
    virtual ~HeadlessPageFetcher();
    /// The page's HTML, or a `PageFetchError` in `pageFetchErrorDomain`. The whole load is bounded
    /// by the fetcher's time limit (10 seconds by default). The address and every redirect pass
    /// `guard` (a refusal is `PageFetchError::refused`).
    virtual QCoro::Task<Result<QString>> fetchContent(QString address, OutsideAddressGuard guard) = 0;
};

/// The Linux fetcher: a direct HTTP GET with a desktop browser's headers, through a network session
/// of its own per load (so nothing of one load reaches the next). Page scripts do not run; a web
/// engine may stand behind the same interface later.
class DirectPageFetcher final : public HeadlessPageFetcher
{
public:
    struct Limits
    {
        std::chrono::milliseconds timeout { std::chrono::seconds(10) };
        qint64 maxBodyBytes = 8 * 1024 * 1024;
    };
    DirectPageFetcher();
    explicit DirectPageFetcher(Limits limits);
    QCoro::Task<Result<QString>> fetchContent(QString address, OutsideAddressGuard guard) override;

    /// The request headers of a desktop browser, in the order they are sent.
    static QList<std::pair<QByteArray, QByteArray>> browserHeaders();

private:
    Limits m_limits;
};

/// Test double: answers from a table of address → HTML (or error) and records every address asked.
/// An address missing from the table fails with `PageFetchError::failed`.
class ScriptedPageFetcher final : public HeadlessPageFetcher
{
public:
    void setPage(const QString& address, QString html) { m_pages.insert(address, Result<QString>(std::move(html))); }
    void setFailure(const QString& address, PageFetchError error);
    QCoro::Task<Result<QString>> fetchContent(QString address, OutsideAddressGuard guard) override;

    const QStringList& requested() const { return m_requested; }

private:
    QHash<QString, Result<QString>> m_pages;
    QStringList m_requested;
};

} // namespace corvane

#include "foundation/RetryAfter.h"

#include "foundation/CallbackAwaitable.h"

#include <QLocale>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace corvane {

namespace {

std::optional<QDateTime> retryAfterHttpDate(const QByteArray& value)
{
    // Month names are English whatever the user's language; asctime pads a one-digit day with a
    // second space, which reads the same once runs of spaces are folded. The weekday adds nothing
    // to the date and is left out, so a server that names the wrong one is still understood.
    QString text = QString::fromLatin1(value).simplified();
    const qsizetype weekday = text.indexOf(u' ');
    if (weekday <= 0) {
        return std::nullopt;
    }
    text = text.mid(weekday + 1);
    static const char* const forms[] = {
        "dd MMM yyyy hh:mm:ss 'GMT'", // the preferred form
        "dd-MMM-yy hh:mm:ss 'GMT'", // the obsolete RFC 850 form
        "MMM d hh:mm:ss yyyy", // C's asctime()
    };
    const QLocale c = QLocale::c();
    for (const char* form : forms) {
        QDateTime parsed = c.toDateTime(text, QString::fromLatin1(form));
        if (parsed.isValid()) {
            parsed.setTimeZone(QTimeZone::utc());
            // A two-digit year is read in the 1900s; HTTP dates are of this century.
            return parsed.date().year() < 1970 ? parsed.addYears(100) : parsed;
        }
    }
    return std::nullopt;
}

} // namespace

QString RateLimitWait::describe() const
{
    const qint64 seconds = std::max<qint64>(1, (delay.count() + 999) / 1000);
    return QStringLiteral("Trying again in %1 %2 (%3 of %4)")
        .arg(seconds)
        .arg(seconds == 1 ? QStringLiteral("second") : QStringLiteral("seconds"))
        .arg(wait)
        .arg(of);
}

std::optional<std::chrono::milliseconds> retryAfterDelay(const QByteArray& value, const QDateTime& now)
{
    const QByteArray trimmed = value.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    if (std::all_of(trimmed.cbegin(), trimmed.cend(), [](char c) { return c >= '0' && c <= '9'; })) {
        // More digits than a day has seconds many times over: a wait no one takes, kept finite.
        constexpr qint64 farFuture = 365LL * 24 * 3600;
        bool ok = false;
        const qint64 seconds = trimmed.size() > 12 ? farFuture : trimmed.toLongLong(&ok);
        return std::chrono::seconds(trimmed.size() > 12 || !ok ? farFuture : std::min(seconds, farFuture));
    }
    const std::optional<QDateTime> when = retryAfterHttpDate(trimmed);
    if (!when) {
        return std::nullopt;
    }
    return std::chrono::milliseconds(std::max<qint64>(0, now.msecsTo(*when)));
}

std::optional<std::chrono::milliseconds> requestedWait(int status, const HttpHeaders& headers, const QDateTime& now)
{
    if (status != 429 && status != 503) {
        return std::nullopt;
    }
    for (const auto& [name, value] : headers) {
        if (name.compare("Retry-After", Qt::CaseInsensitive) == 0) {
            return retryAfterDelay(value, now);
        }
    }
    return std::nullopt;
}

std::optional<RateLimitWait> nextWait(
    const RateLimitPolicy& policy, std::optional<std::chrono::milliseconds> asked, int waitsSoFar)
{
    if (!asked || waitsSoFar >= policy.maxWaits || *asked > policy.longestWait) {
        return std::nullopt;
    }
    return RateLimitWait { waitsSoFar + 1, policy.maxWaits, *asked };
}

QCoro::Task<bool> sleepUnlessCancelled(std::chrono::milliseconds delay, CancelToken token)
{
    if (token.isCancelled()) {
        co_return false;
    }
    // The timer and the cancel hook live on this context, which the wait outlives: whichever comes
    // first ends it, and the other then finds nothing to do.
    auto context = std::make_shared<QObject>();
    auto waiting = awaitCallback<void>([context, delay, token](Completion<void> done) {
        auto once = std::make_shared<Completion<void>>(std::move(done));
        auto end = [once] {
            if (*once) {
                Completion<void> finish = std::move(*once);
                *once = nullptr;
                finish();
            }
        };
        QTimer::singleShot(delay, context.get(), end);
        token.onCancel(context.get(), end);
    });
    co_await std::move(waiting);
    co_return !token.isCancelled();
}

QString rateLimitAdvice(int waitsMade, std::optional<std::chrono::milliseconds> asked)
{
    if (waitsMade > 0) {
        return QStringLiteral("The service kept limiting requests through %1 %2. Try again in a few minutes.")
            .arg(waitsMade)
            .arg(waitsMade == 1 ? QStringLiteral("wait") : QStringLiteral("waits"));
    }
    if (asked) {
        const qint64 minutes = std::max<qint64>(1, (asked->count() + 59999) / 60000);
        return QStringLiteral("The service is limiting requests and asked to wait about %1 %2. Try again then.")
            .arg(minutes)
            .arg(minutes == 1 ? QStringLiteral("minute") : QStringLiteral("minutes"));
    }
    return QStringLiteral("The service is limiting requests. Wait a moment and try again.");
}

} // namespace corvane

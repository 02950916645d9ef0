#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace corvane {

/// Finds dates, postal addresses, phone numbers and links in free text.
class DataDetector
{
public:
    enum class ResultType
    {
        date,
        address,
        phoneNumber,
        link,
    };

    struct Match
    {
        /// UTF-16 offsets into the searched text, `[start, end)`.
        qsizetype start = 0;
        qsizetype end = 0;
        ResultType type = ResultType::date;
        /// Links only: the address the link stands for; missing when it could not be formed.
        std::optional<QUrl> url;
    };

    virtual ~DataDetector() = default;

    /// Matches in text order; they never overlap. Safe from any thread.
    virtual QList<Match> matches(const QString& text) const = 0;
};

} // namespace corvane

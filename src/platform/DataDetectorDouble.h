/*
 * Returns the matches a test has scripted, by searching the text for each scripted fragment under
 * a mutex that also guards the script.
 */
#pragma once

#include "platform/DataDetector.h"

#include <mutex>

namespace corvane {

/// Test double: reports scripted matches for given substrings wherever they occur. Safe from any thread.
class DataDetectorDouble : public DataDetector
{
public:
    void script(const QString& fragment, ResultType type, std::optional<QUrl> url = std::nullopt)
    {
        std::lock_guard lock(m_mutex);
        m_script.append({ fragment, type, std::move(url) });
    }

    QList<Match> matches(const QString& text) const override
    {
        std::lock_guard lock(m_mutex);
        QList<Match> found;
        for (const Scripted& s : m_script) {
            // Continues behind each hit, so one fragment never overlaps itself: "aa" is found in
            // "aaaa" at 0 and 2.
            for (qsizetype at = text.indexOf(s.fragment); at >= 0;
                 at = text.indexOf(s.fragment, at + s.fragment.size())) {
                found.append({ at, at + s.fragment.size(), s.type, s.url });
            }
        }
        // Hits were gathered fragment by fragment, while callers expect them in text order.
        std::sort(found.begin(), found.end(), [](const Match& a, const Match& b) { return a.start < b.start; });
        return found;
    }

private:
    struct Scripted
    {
        QString fragment;
        ResultType type;
        std::optional<QUrl> url;
    };
    mutable std::mutex m_mutex;
    QList<Scripted> m_script;
};

} // namespace corvane

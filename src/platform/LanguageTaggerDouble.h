#pragma once

#include "platform/LanguageTagger.h"

#include <mutex>

namespace corvane {

/// Test double: reports scripted hypotheses for given words wherever they occur in the text, so the
/// detector's thresholds and mappings can be tested exactly. Safe from any thread.
class LanguageTaggerDouble : public LanguageTagger
{
public:
    /// Every occurrence of `word` (case-sensitive) becomes one token with these hypotheses.
    void script(const QString& word, QList<NameTagHypothesis> hypotheses)
    {
        std::lock_guard lock(m_mutex);
        m_script.append({ word, std::move(hypotheses) });
    }

    QString lastLanguage() const
    {
        std::lock_guard lock(m_mutex);
        return m_lastLanguage;
    }

    QList<NameToken> nameTokens(const QString& text, const QString& language) const override
    {
        std::lock_guard lock(m_mutex);
        m_lastLanguage = language;
        QList<NameToken> tokens;
        for (const auto& [word, hypotheses] : m_script) {
            for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + word.size())) {
                tokens.append({ at, at + word.size(), hypotheses });
            }
        }
        std::sort(
            tokens.begin(), tokens.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
        return tokens;
    }

private:
    mutable std::mutex m_mutex;
    QList<std::pair<QString, QList<NameTagHypothesis>>> m_script;
    mutable QString m_lastLanguage;
};

} // namespace corvane

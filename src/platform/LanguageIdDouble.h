#pragma once

#include "platform/LanguageIdentifier.h"

#include <mutex>

namespace corvane {

/// Test double: answers one scripted language (or none) for every text. Safe from any thread.
class LanguageIdDouble : public LanguageIdentifier
{
public:
    explicit LanguageIdDouble(std::optional<QString> answer = std::nullopt)
        : m_answer(std::move(answer))
    { }
    void setAnswer(std::optional<QString> answer)
    {
        std::lock_guard lock(m_mutex);
        m_answer = std::move(answer);
    }
    std::optional<QString> dominantLanguage(const QString&) const override
    {
        std::lock_guard lock(m_mutex);
        return m_answer;
    }

private:
    mutable std::mutex m_mutex;
    std::optional<QString> m_answer;
};

} // namespace corvane

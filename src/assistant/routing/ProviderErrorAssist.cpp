/*
 * Sorts a provider's error text into one of four account problems by looking for known phrases,
 * then builds a chat text and an error card around the same headline. The work is one pass: match,
 * collect other providers, mask the quoted detail, fill the result. An unmatched error ends it
 * after the first step.
 */
#include "assistant/routing/ProviderErrorAssist.h"

#include "assistant/AssistantChatBridge.h"

using namespace Qt::StringLiterals;

namespace corvane::assistant::ProviderErrorAssist {

std::optional<Assist> assist(
    const QString& errorDescription, const QString& failedProvider, const QMap<QString, QStringList>& catalog)
{
    const QString text = errorDescription.toLower();
    // The phrases are searched for in the lower-cased text, so they must be written in lower case.
    const auto any = [&](std::initializer_list<const char*> phrases) {
        return std::any_of(
            phrases.begin(), phrases.end(), [&](const char* p) { return text.contains(QLatin1String(p)); });
    };
    QString headline;
    // The order decides when several phrases occur: a text with both "bad response: 429" and
    // "insufficient_quota" gets the quota headline, because that test runs before the rate limit
    // one.
    if (any({ "bad response: 401", "invalid api key", "incorrect api key", "invalid or expired api key" })) {
        headline = u"Your "_s + failedProvider + u" API key looks invalid or expired."_s;
    } else if (any({ "insufficient credits", "insufficient_quota", "exceeded your current quota",
                   "credits limit exceeded", "credit limit exceeded", "usage limit exceeded",
                   "chat usage limit exceeded", "not enough credits" })) {
        headline = u"Your "_s + failedProvider + u" credits or quota look used up."_s;
    } else if (any({ "bad response: 429", "rate limit" })) {
        headline = failedProvider + u" is rate-limiting requests right now."_s;
    } else if (any({ "bad response: 403" })) {
        headline = failedProvider
            + u" refused the request (403). This can be credits, key permissions, or account status."_s;
    } else {
        return std::nullopt;
    }
    QStringList alternatives;
    // Providers without models are left out. With A, C, D, E and F holding models, B empty and C
    // failed, the final list is A, D, E. The name comparison is exact, so failedProvider must be
    // spelled like its catalog key or it would be offered itself.
    for (auto it = catalog.cbegin(); it != catalog.cend(); ++it) {
        if (it.key() != failedProvider && !it.value().isEmpty()) {
            alternatives.append(it.key());
        }
    }
    alternatives.sort();
    alternatives = alternatives.mid(0, 3);
    // A provider may quote the key it refused; the detail is shown and stored with the chat.
    const QString detail = maskKeyLikeTokens(errorDescription.trimmed().left(180));
    const QString tail = alternatives.isEmpty()
        ? u"You can check Preferences → AI Providers, or add another provider there."_s
        : u"You can fix it in Preferences → AI Providers, or switch below and ask again."_s;
    Assist out;
    out.text = headline + u" Not a bug in Corvane - the provider returned: \""_s + detail + u"\". "_s + tail;
    out.card = ActionCardPayload { ActionCardPayload::Kind::error, headline };
    out.card.subtitle = u"Provider said: "_s + detail;
    for (const QString& provider : alternatives) {
        out.card.options.append({ provider, u"Switch to "_s + provider, u"switch to "_s + provider.toLower(),
            ActionCardOption::Style::normal });
    }
    return out;
}

} // namespace corvane::assistant::ProviderErrorAssist

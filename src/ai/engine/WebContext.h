#pragma once

#include "ai/engine/WebSearch.h"
#include "ai/provider/ProviderRedactor.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <vector>

namespace corvane {

class HttpClient;
class LanguageIdentifier;

/// "QA" when the question holds a question mark anywhere, otherwise "Research".
QString findSearchIntent(const QString& input);

/// Numbered web contexts ("Context n: …\n\nSource: …\n\n") from the first three pages, within the
/// token allowance of the intent: "QA" and "Transactional" get 1500 tokens whatever was asked,
/// "Research" and "Commercial" the caller's allowance, any other intent nothing. Pages under 101
/// characters are passed over. Every page's estimate counts toward the total, so once one is left
/// out every later one is too. When none fits, the smallest page alone is used, cut to its leading
/// sentences that fit.
QString layoutWebContext(const std::vector<WebPageRecord>& pages, const QString& intent, int allowedTokens,
    const LanguageIdentifier* language);

/// The leading sentences of `text` (each trimmed of spaces and tabs, followed by one space) whose
/// estimates together stay within `allowedTokens`; the result trimmed of spaces and tabs.
QString leadingSentencesWithin(const QString& text, int allowedTokens, const LanguageIdentifier* language);

class ConversationRedaction;

/// The search of the web tools: the hits the engine gives for `query`, each leading to its page.
/// The query leaves through `redaction` (the search engine is none of the user's providers, so it
/// gets the placeholders, never the names); `site`, when not empty, restricts the search as given.
/// The engine's redirect links become the pages they stand for (a hit that leads nowhere is left
/// out), and titles and snippets come back with the names put back. Fails without a redaction,
/// before anything is sent, and with "The program is quitting." when the redaction's redactor
/// went while the engine answered. The query is redacted on the program's workers; `http` (of the calling thread) is
/// used after that and must stay until the search is answered.
QCoro::Task<Result<QList<SearchHit>>> searchWebRedacted(HttpClient* http, WebSearchSettings settings,
    std::shared_ptr<ConversationRedaction> redaction, QString query, QString site = {});

/// The pages a search engine gives for `query`, as links: the query leaves redacted through
/// `redactor` in the numbering of the `conversation` the search is made for (a workflow run's,
/// so its people keep the placeholders its other requests give them; none: a scope of its own),
/// under the setting of the brain `redactionScope` keys (`redactionScopeOf`; empty: the general one),
/// so text a step carries from a brain that redacts leaves as that brain's settings say. The
/// site restriction goes as given (a site is an address, which the redaction would take for
/// personal data). An error without a redactor, before anything is sent.
QCoro::Task<Result<QStringList>> searchLinksRedacted(std::shared_ptr<HttpClient> http,
    std::shared_ptr<ProviderRedactor> redactor, WebSearchSettings settings, QString query, QString site = {},
    QString redactionScope = {}, std::optional<QString> conversation = std::nullopt);

/// The web context of a chat question: a search, the first three hits fetched and read, laid out
/// by `layoutWebContext`. A failed search gives the empty text. The search engine is none of the
/// user's providers, so the question reaches it redacted through `redactor`, in a scope of its
/// own; none can be built without one. The client and the redactor are the program's, held
/// weakly: a search that finds them gone after a wait ends with the empty text. GUI thread.
class WebSearchForChat
{
public:
    WebSearchForChat(std::weak_ptr<HttpClient> http, std::weak_ptr<ProviderRedactor> redactor,
        WebSearchSettings settings, const LanguageIdentifier* language, PdfTextReader pdfText = {},
        OutsideAddressGuard::Resolver resolver = {});

    QCoro::Task<QString> getWebSearch(QString question, int allowedTokens) const;

    const WebSearchSettings& settings() const { return m_settings; }
    void setSettings(WebSearchSettings settings) { m_settings = std::move(settings); }

private:
    static QCoro::Task<QString> run(std::weak_ptr<HttpClient> http, std::weak_ptr<ProviderRedactor> redactor,
        WebSearchSettings settings, const LanguageIdentifier* language, PdfTextReader pdfText,
        OutsideAddressGuard::Resolver resolver, QString question, int allowedTokens);

    std::weak_ptr<HttpClient> m_http;
    std::weak_ptr<ProviderRedactor> m_redactor;
    WebSearchSettings m_settings;
    const LanguageIdentifier* m_language;
    PdfTextReader m_pdfText;
    OutsideAddressGuard::Resolver m_resolver;
};

} // namespace corvane

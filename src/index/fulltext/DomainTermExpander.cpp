/*
 * Turns a question into a short list of lowercase search words, with the chat model's help where
 * possible. extractDomainTerms sends one prompt, in a shorter form for offline models, and
 * parseDomainTerms reads the reply as a JSON array or, failing that, as loose text.
 * sanitizeDomainTerms then cleans the words and fills free places with key terms from the question
 * itself. Without a completer, after a failed request or when no word survives, the analyzer's key
 * terms are used alone.
 */
#include "index/fulltext/DomainTermExpander.h"

#include "foundation/DebugLog.h"
#include "foundation/JsonInReply.h"
#include "redaction/ProgramText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace corvane {

namespace domainterms_detail {

// Entries must be lowercase, since candidates are lowercased before the lookup. The set is built
// on the first call and shared afterwards.
const QSet<QString>& termStopList()
{
    static const QSet<QString> words = {
        QStringLiteral("the"),
        QStringLiteral("and"),
        QStringLiteral("for"),
        QStringLiteral("with"),
        QStringLiteral("from"),
        QStringLiteral("that"),
        QStringLiteral("this"),
        QStringLiteral("into"),
        QStringLiteral("about"),
        QStringLiteral("what"),
        QStringLiteral("when"),
        QStringLiteral("where"),
        QStringLiteral("which"),
        QStringLiteral("who"),
        QStringLiteral("why"),
        QStringLiteral("how"),
        QStringLiteral("are"),
        QStringLiteral("was"),
        QStringLiteral("were"),
        QStringLiteral("is"),
        QStringLiteral("book"),
        QStringLiteral("books"),
        QStringLiteral("document"),
        QStringLiteral("documents"),
        QStringLiteral("query"),
    };
    return words;
}

// Strips hyphens at the ends only: "--e-book-" becomes "e-book", and "---" becomes empty, which
// the length check in sanitizeDomainTerms rejects.
QString trimHyphens(QString text)
{
    while (text.startsWith(u'-')) {
        text.remove(0, 1);
    }
    while (text.endsWith(u'-')) {
        text.chop(1);
    }
    return text;
}

// Splits at every character that is neither a letter, mark or digit nor "-".
QStringList splitTermPieces(const QString& text)
{
    // Hyphens stay inside a piece so that compounds survive. Neighbouring separators produce empty
    // pieces: "tax, law" gives "tax", "" and "law", and the caller skips the empty one.
    QStringList pieces;
    QString current;
    for (const QChar c : text) {
        if (c.isLetterOrNumber() || c.isMark() || c == u'-') {
            current.append(c);
        } else {
            pieces.append(current);
            current.clear();
        }
    }
    pieces.append(current);
    return pieces;
}

// Puts items between quotes without escaping them, so it suits plain words such as the prompt's
// own examples, not arbitrary text.
QString jsonArrayText(const QStringList& items)
{
    QStringList quoted;
    for (const QString& item : items) {
        quoted.append(u'"' + item + u'"');
    }
    return u'[' + quoted.join(QStringLiteral(", ")) + u']';
}

} // namespace domainterms_detail

using namespace domainterms_detail;

// The completer may be null; extractDomainTerms then relies on the analyzer alone.
DomainTermExpander::DomainTermExpander(
    std::shared_ptr<ChatCompleter> completer, QueryAnalyzer analyzer, std::chrono::milliseconds timeout)
    : m_completer(std::move(completer))
    , m_analyzer(std::move(analyzer))
    , m_timeout(timeout)
{ }

// Builds one of two prompts: a brief one with strict output rules for offline models, and a longer
// one with worked examples for the others. Both ask for a JSON array of lowercase single words,
// the form parseDomainTerms tries first. The query and the description stay outside
// programText::ours, which wraps the fixed wording.
QString DomainTermExpander::buildDomainTermPrompt(
    const QString& query, const std::optional<QString>& brainDescription, bool isOfflineProvider)
{
    QString prompt;
    if (isOfflineProvider) {
        prompt = programText::ours(u"Generate search keywords for document retrieval.\n\nQuery: ") + query + u'\n';
        if (brainDescription) {
            prompt += programText::ours(u"Document domain: ") + *brainDescription;
        }
        prompt += programText::ours(
            QStringLiteral("\n\nRules:\n- Output only a JSON array.\n- Each item must be a lowercase single word.\n"
                           "- No commas inside items.\n- No phrases with spaces.\n- Keep 5 to 8 items.\n\nExample:\n")
            + jsonArrayText({ QStringLiteral("deep"), QStringLiteral("work"), QStringLiteral("focus"),
                QStringLiteral("attention"), QStringLiteral("productivity"), QStringLiteral("distraction") }));
        return prompt;
    }
    prompt = programText::ours(u"You are a search query expander. Generate search terms that will help find relevant "
                               u"documents.\n\nUSER QUERY: ")
        + query + u'\n';
    if (brainDescription) {
        prompt += programText::ours(u"DOCUMENT DOMAIN: ") + *brainDescription;
    }
    // Formats one example line, a quoted question followed by its array, so the examples show the
    // very shape the reply should have.
    const auto example = [](const char16_t* name, QStringList terms) -> QString {
        return QStringLiteral("- \"") + QString::fromUtf16(name) + QStringLiteral("\" → ") + jsonArrayText(terms);
    };
    QStringList lines = {
        QStringLiteral("Generate 5-8 search terms including:"),
        QStringLiteral("1. Key concepts from the query (2-3 terms)"),
        QStringLiteral("2. Domain synonyms and related terms (3-5 terms)"),
        QString(),
        QStringLiteral("Examples:"),
        example(u"death penalty",
            QStringLiteral("death penalty capital punishment execution sentence convict").split(u' ')),
        example(u"heart disease",
            QStringLiteral("heart disease cardiac cardiovascular artery cholesterol blood").split(u' ')),
        example(
            u"machine learning", QStringLiteral("machine learning algorithm model training neural data").split(u' ')),
        example(u"contrato de alquiler",
            QStringLiteral("contrato alquiler arrendamiento inquilino renta propiedad lease").split(u' ')),
        QString(),
        QStringLiteral("Return ONLY a JSON array of lowercase single-word strings:"),
        QStringLiteral("[\"term1\", \"term2\", \"synonym1\", \"related1\", ...]"),
    };
    return prompt + programText::ours(QStringLiteral("\n\n") + lines.join(u'\n'));
}

// Reads the reply in two stages: an array made up of strings is taken item by item, anything else
// is treated as plain text. So ["tax", "lease"] and the bare reply "tax, lease" both give tax and
// lease. Returns nullopt only when neither the reply nor the query yields a usable term.
std::optional<QStringList> DomainTermExpander::parseDomainTerms(const QString& reply, const QString& query) const
{
    // Starting value for the loose reading: the whole reply as one item, which sanitizeDomainTerms
    // later splits into words. It is replaced only if the strict reading succeeds.
    QStringList raw { reply };
    if (const std::optional<QString> array = jsonInReply(reply, JsonShape::array)) {
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(array->toUtf8(), &error);
        if (error.error == QJsonParseError::NoError && json.isArray()) {
            QStringList items;
            // Stays true for an empty array, so [] replaces the raw text with nothing and the
            // result comes from the query's key terms alone.
            bool allStrings = true;
            for (const QJsonValue& value : json.array()) {
                allStrings = allStrings && value.isString();
                items.append(value.toString());
            }
            // One item that is not a string, as in ["tax", 3], rejects the array as a whole; the
            // reply is then split as text, where "tax" is still found.
            if (allStrings) {
                raw = items;
            }
        }
    }
    const QStringList terms = sanitizeDomainTerms(raw, query);
    if (terms.isEmpty()) {
        return std::nullopt;
    }
    return terms;
}

// Cleans the model's words and adds the query's own. "Tax_Law/the e-book" gives tax, law and
// e-book: underscore, slash and space separate, and "the" is on the stop list. Order of arrival is
// kept, which decides what the final cut removes.
QStringList DomainTermExpander::sanitizeDomainTerms(const QStringList& rawTerms, const QString& query) const
{
    QStringList accepted;
    QSet<QString> seen;
    // Shared by both loops, so a key term the model already named is not added twice. The length
    // is measured after trimming, so "-ab-" counts as two characters and is dropped.
    auto accept = [&](const QString& candidate) {
        const QString term = trimHyphens(candidate.toLower());
        if (term.size() >= 3 && !termStopList().contains(term) && !seen.contains(term)) {
            seen.insert(term);
            accepted.append(term);
        }
    };
    for (const QString& raw : rawTerms) {
        QString text = raw.toLower();
        text.replace(u'_', u' ').replace(u'/', u' ');
        for (const QString& piece : splitTermPieces(text)) {
            if (!piece.isEmpty()) {
                accept(piece);
            }
        }
    }
    // Comes second on purpose of order: the model's words take the places first, and the query's
    // key terms fill what is left below maxTerms. They are passed whole, without being split.
    for (const QString& keyTerm : m_analyzer.extractKeyTerms(query)) {
        accept(keyTerm);
    }
    // Cuts only when there are too many; a shorter list comes back as it is.
    return accepted.mid(0, maxTerms);
}

// Takes the analyzer's terms as they are, without the stop list and length check of
// sanitizeDomainTerms; only the maximum count is the same.
QStringList DomainTermExpander::keyTermFallback(const QString& query) const
{
    return m_analyzer.extractKeyTerms(query).mid(0, maxTerms);
}

// A failed request never reaches the caller as an exception: both handlers answer with the
// fallback. The result can still be empty if the analyzer finds no key terms in the query.
QCoro::Task<QStringList> DomainTermExpander::extractDomainTerms(QString query, ModelPreference model,
    std::optional<QString> brainDescription, std::optional<QString> brainName, std::optional<QString> conversation)
{
    print("🔤 [DomainTerms] Extracting domain terms");
    if (!m_completer) {
        print("⚠️ [DomainTerms] No AI provider, using NLP fallback");
        co_return keyTermFallback(query);
    }
    CompletionRequest request;
    request.model = model;
    request.systemPrompt = QStringLiteral("You are a helpful assistant.");
    request.temperature = 0.5;
    // Either kind of offline model selects the brief prompt; unlike the context filter, this step
    // does ask local models.
    request.prompt = buildDomainTermPrompt(
        query, brainDescription, modelPreference::isOfflineAI(model) || modelPreference::isCorvaneOffline(model));
    request.redactionBrainId = brainName;
    request.redactionContextId = std::move(conversation);
    QString reply;
    // Only the request is guarded here. Its budget is m_timeout, and running out of it arrives as
    // an AppException, so a slow model ends in the first handler.
    try {
        auto completing = completeWithin(m_completer, std::move(request), m_timeout);
        reply = co_await completing;
    } catch (const AppException& error) {
        print(QStringLiteral("⚠️ [DomainTerms] AI extraction failed: ") + error.error().describe()
            + QStringLiteral(", using NLP fallback"));
        co_return keyTermFallback(query);
    } catch (const std::exception& error) {
        print(QStringLiteral("⚠️ [DomainTerms] AI extraction failed: ") + QString::fromUtf8(error.what())
            + QStringLiteral(", using NLP fallback"));
        co_return keyTermFallback(query);
    }
    // The terms may include some from the query, so a useless reply can still succeed here as long
    // as the query offers usable words.
    if (auto terms = parseDomainTerms(reply, query)) {
        print("🔤 [DomainTerms] AI returned terms", terms->size());
        co_return *terms;
    }
    print("⚠️ [DomainTerms] Failed to parse AI response, using NLP fallback");
    co_return keyTermFallback(query);
}

} // namespace corvane

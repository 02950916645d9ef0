/*
 * Estimates a text's token count from its length in graphemes and a ratio chosen by language.
 * `estimateTokenCount` asks the identifier about the start of the text, `charactersPerToken`
 * brings the code it gives to one spelling and looks up the ratio, and the quotient is rounded up.
 */
#include "ai/engine/TokenEstimate.h"

#include "foundation/Graphemes.h"
#include "platform/LanguageId.h"

#include <QTextBoundaryFinder>

#include <cmath>
#include <map>

namespace corvane {

namespace token_estimate_detail {

constexpr qsizetype languageWindow = 500;

// Identifiers spell a few codes their own way: CLD2 says "iw" for Hebrew and "zh" for simplified
// Chinese.
QString canonicalCode(const QString& code)
{
    if (code == u"iw") {
        return QStringLiteral("he");
    }
    if (code == u"zh" || code == u"zh-CN" || code == u"zh-Hans") {
        return QStringLiteral("zh");
    }
    if (code == u"zh-TW" || code == u"zh-Hant") {
        return QStringLiteral("zh-Hant");
    }
    return code;
}

} // namespace token_estimate_detail

double charactersPerToken(const std::optional<QString>& languageCode)
{
    if (!languageCode) {
        return 3.0;
    }
    static const std::map<QString, double> ratios {
        { QStringLiteral("ja"), 1.5 },
        { QStringLiteral("ko"), 1.5 },
        { QStringLiteral("zh"), 1.5 },
        { QStringLiteral("zh-Hant"), 1.5 },
        { QStringLiteral("ar"), 2.0 },
        { QStringLiteral("he"), 2.0 },
        { QStringLiteral("th"), 2.0 },
        { QStringLiteral("hi"), 2.0 },
        { QStringLiteral("en"), 4.0 },
        { QStringLiteral("fr"), 4.0 },
        { QStringLiteral("de"), 4.0 },
        { QStringLiteral("es"), 4.0 },
        { QStringLiteral("it"), 4.0 },
        { QStringLiteral("pt"), 4.0 },
    };
    // The spelling is settled before the lookup: "zh-CN" becomes "zh" and gives 1.5, while a
    // regional code such as "en-GB" stays as it is, finds no entry and gives 3.
    auto it = ratios.find(token_estimate_detail::canonicalCode(*languageCode));
    return it == ratios.end() ? 3.0 : it->second;
}

int estimateTokenCount(const QString& text, const LanguageIdentifier* language)
{
    if (text.isEmpty()) {
        return 0;
    }
    std::optional<QString> code;
    if (language) {
        code = language->dominantLanguage(firstGraphemes(text, token_estimate_detail::languageWindow));
    }
    // Ten characters of English give 10 / 4 = 2.5, so 3; rounding up keeps a non-empty text from
    // counting as 0.
    return int(std::ceil(double(graphemeCount(text)) / charactersPerToken(code)));
}

} // namespace corvane

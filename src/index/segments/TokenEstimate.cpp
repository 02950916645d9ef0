#include "index/segments/TokenEstimate.h"

#include "foundation/Graphemes.h"
#include "platform/LanguageIdentifier.h"

#include <QChar>

#include <array>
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

// The ratio of the script most letters of the sample are written in, for callers that have no
// language identifier: the scripts stand for the languages of the table that write them.
double scriptRatio(const QString& sample)
{
    enum Group
    {
        Cjk,
        Dense,
        Latin,
        Other,
        GroupCount
    };
    std::array<int, GroupCount> counts {};
    for (qsizetype i = 0; i < sample.size(); ++i) {
        char32_t code = sample.at(i).unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < sample.size()) {
            code = QChar::surrogateToUcs4(sample.at(i), sample.at(i + 1));
            ++i;
        }
        if (!QChar::isLetter(code)) {
            continue;
        }
        switch (QChar::script(code)) {
        case QChar::Script_Han:
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
        case QChar::Script_Hangul:
            ++counts[Cjk];
            break;
        case QChar::Script_Arabic:
        case QChar::Script_Hebrew:
        case QChar::Script_Thai:
        case QChar::Script_Devanagari:
            ++counts[Dense];
            break;
        case QChar::Script_Latin:
            ++counts[Latin];
            break;
        default:
            ++counts[Other];
            break;
        }
    }
    int dominant = Other;
    int best = 0;
    for (int group = 0; group < GroupCount; ++group) {
        if (counts[group] > best) {
            best = counts[group];
            dominant = group;
        }
    }
    return dominant == Cjk ? 1.5 : dominant == Dense ? 2.0 : dominant == Latin ? 4.0 : 3.0;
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
    auto it = ratios.find(token_estimate_detail::canonicalCode(*languageCode));
    return it == ratios.end() ? 3.0 : it->second;
}

int estimateTokenCount(const QString& text, const LanguageIdentifier* language)
{
    using namespace token_estimate_detail;
    if (text.isEmpty()) {
        return 0;
    }
    const QString sample = firstGraphemes(text, languageWindow);
    const double ratio = language ? charactersPerToken(language->dominantLanguage(sample)) : scriptRatio(sample);
    return int(std::ceil(double(graphemeCount(text)) / ratio));
}

qint64 scriptTokenEstimate(const QString& text)
{
    return estimateTokenCount(text, nullptr);
}

} // namespace corvane

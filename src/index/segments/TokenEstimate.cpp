#include "index/segments/TokenEstimate.h"

#include <QChar>

#include <array>
#include <cmath>

namespace corvane {

qint64 scriptTokenEstimate(const QString& text)
{
    if (text.isEmpty()) {
        return 0;
    }
    enum Group
    {
        Cjk,
        Dense,
        Latin,
        Other,
        GroupCount
    };
    std::array<int, GroupCount> counts {};
    const QString sample = text.left(500);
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
    const double ratio = dominant == Cjk ? 1.5 : dominant == Dense ? 2.0 : dominant == Latin ? 4.0 : 3.0;
    return qint64(std::ceil(double(text.size()) / ratio));
}

} // namespace corvane

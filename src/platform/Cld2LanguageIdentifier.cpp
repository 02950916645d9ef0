#include "platform/Cld2LanguageIdentifier.h"

#include <cld2/public/compact_lang_det.h>

namespace corvane {

std::optional<QString> Cld2LanguageIdentifier::dominantLanguage(const QString& text) const
{
    // A few pages tell the language as well as a whole book does, at a fraction of the time: long
    // texts are judged by slices from their start, middle and end, each cut at a blank.
    constexpr qsizetype sliceLength = 4096;
    QByteArray utf8;
    if (text.size() <= 3 * sliceLength) {
        utf8 = text.toUtf8();
    } else {
        for (const qsizetype from : { qsizetype(0), text.size() / 2, text.size() - sliceLength }) {
            QStringView slice = QStringView(text).mid(from, sliceLength);
            const qsizetype firstBlank = from == 0 ? 0 : slice.indexOf(u' ');
            const qsizetype lastBlank = slice.lastIndexOf(u' ');
            if (firstBlank >= 0 && lastBlank > firstBlank) {
                slice = slice.mid(firstBlank, lastBlank - firstBlank);
            }
            utf8 += slice.toUtf8();
            utf8 += ' ';
        }
    }
    bool reliable = false;
    const CLD2::Language language
        = CLD2::DetectLanguage(utf8.constData(), int(utf8.size()), /*is_plain_text=*/true, &reliable);
    if (!reliable || language == CLD2::UNKNOWN_LANGUAGE) {
        return std::nullopt;
    }
    const char* code = CLD2::LanguageCode(language);
    if (!code || !*code) {
        return std::nullopt;
    }
    return QString::fromLatin1(code);
}

} // namespace corvane

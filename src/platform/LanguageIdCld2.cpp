#include "platform/LanguageIdCld2.h"

#include <cld2/public/compact_lang_det.h>

namespace corvane {

std::optional<QString> Cld2LanguageIdentifier::dominantLanguage(const QString& text) const
{
    const QByteArray utf8 = text.toUtf8();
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

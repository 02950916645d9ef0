#include "text/HtmlEscape.h"

namespace corvane {

QString htmlEscaped(const QString& text, bool quotes)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    // Runs without a character to escape are copied whole.
    qsizetype plain = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char16_t* entity = c == u'&' ? u"&amp;"
            : c == u'<'                    ? u"&lt;"
            : c == u'>'                    ? u"&gt;"
            : (c == u'"' && quotes)        ? u"&quot;"
                                           : nullptr;
        if (entity) {
            out.append(QStringView(text).mid(plain, i - plain));
            out.append(QStringView(entity));
            plain = i + 1;
        }
    }
    out.append(QStringView(text).mid(plain));
    return out;
}

} // namespace corvane

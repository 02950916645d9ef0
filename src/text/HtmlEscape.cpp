#include "text/HtmlEscape.h"

namespace corvane {

QString htmlEscaped(const QString& text, bool quotes)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += u"&amp;";
            break;
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        case u'"':
            if (quotes) {
                out += u"&quot;";
                break;
            }
            out += c;
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace corvane

#include "text/RichTextFormats.h"

#include "text/HtmlEscape.h"

#include <QHash>
#include <QStringList>

#include <vector>

namespace corvane {

namespace rtf_detail {

QString familyName(const TextAttributes& attributes)
{
    if (!attributes.font || attributes.font->family.isEmpty()) {
        return QStringLiteral("Helvetica");
    }
    return attributes.font->family;
}

QString escapeRtfText(const QString& text)
{
    QString out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += u'\\';
            out += c;
        } else if (u == u'\n' || u == 0x2028 || u == 0x2029) {
            out += QStringLiteral("\\par\n");
        } else if (u == u'\t') {
            out += QStringLiteral("\\tab ");
        } else if (u < 0x20) {
            continue;
        } else if (u < 0x80) {
            out += c;
        } else {
            // \uN takes a signed 16-bit number; the "?" is what readers without Unicode show.
            out += u"\\u" + QString::number(static_cast<qint16>(u)) + u'?';
        }
    }
    return out;
}

} // namespace rtf_detail

QString attributedTextToRtf(const AttributedText& text)
{
    using namespace rtf_detail;
    QStringList fonts;
    std::vector<TextColor> colors;
    for (const AttributedRun& run : text.runs()) {
        const QString family = familyName(run.attributes);
        if (!fonts.contains(family)) {
            fonts.append(family);
        }
        if (run.attributes.foreground
            && std::find(colors.begin(), colors.end(), *run.attributes.foreground) == colors.end()) {
            colors.push_back(*run.attributes.foreground);
        }
    }
    if (fonts.isEmpty()) {
        fonts.append(QStringLiteral("Helvetica"));
    }
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl");
    for (int i = 0; i < fonts.size(); ++i) {
        rtf += u"{\\f" + QString::number(i) + u"\\fnil " + escapeRtfText(fonts[i]) + u";}";
    }
    rtf += u"}\n{\\colortbl;";
    for (const TextColor& color : colors) {
        rtf += u"\\red" + QString::number(color.red) + u"\\green" + QString::number(color.green) + u"\\blue"
            + QString::number(color.blue) + u';';
    }
    rtf += u"}\n\\pard\\plain ";
    for (const AttributedRun& run : text.runs()) {
        const TextAttributes& a = run.attributes;
        QString group = u"{\\f" + QString::number(fonts.indexOf(familyName(a)));
        if (a.font) {
            group += u"\\fs" + QString::number(qRound(a.font->pointSize * 2));
            if (a.font->bold) {
                group += u"\\b";
            }
            if (a.font->italic) {
                group += u"\\i";
            }
        }
        if (a.strikethrough) {
            group += u"\\strike";
        }
        if (a.foreground) {
            const auto index = std::find(colors.begin(), colors.end(), *a.foreground) - colors.begin();
            group += u"\\cf" + QString::number(index + 1);
        }
        group += u' ' + escapeRtfText(text.text().mid(run.start, run.length)) + u'}';
        if (a.link) {
            QString target = *a.link;
            target.remove(u'"');
            group = u"{\\field{\\*\\fldinst{HYPERLINK \"" + escapeRtfText(target) + u"\"}}{\\fldrslt " + group + u"}}";
        }
        rtf += group;
    }
    rtf += u"}";
    return rtf;
}

namespace rtf_detail {

// The code page 1252 characters that differ from Latin-1 (0x80–0x9F).
QChar fromCodePage1252(uchar byte)
{
    static const char16_t high[32] = { 0x20AC, 0xFFFD, 0x201A, 0x0192, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178 };
    if (byte >= 0x80 && byte < 0xA0) {
        return QChar(high[byte - 0x80]);
    }
    return QChar(char16_t(byte));
}

struct GroupState
{
    bool bold = false;
    bool italic = false;
    bool strike = false;
    double size = 12;
    int color = 0;
    int unicodeSkip = 1;
    bool skip = false; ///< inside a destination whose text is not content
    enum class Destination
    {
        Text,
        ColorTable,
        FieldInstruction,
        FieldResult,
    } destination
        = Destination::Text;
};

class RtfReader
{
public:
    explicit RtfReader(const QString& source)
        : m_source(source)
    { }

    Result<AttributedText> read()
    {
        if (!m_source.trimmed().startsWith(u"{\\rtf")) {
            return AttributedText {};
        }
        m_stack.push_back(GroupState {});
        while (m_pos < m_source.size()) {
            const QChar c = m_source[m_pos];
            if (c == u'{') {
                ++m_pos;
                // Each open group holds a copy of the state; a document of nothing but "{" would
                // otherwise take memory many times its size.
                if (m_stack.size() > maxRtfGroupDepth) {
                    return AppError(QStringLiteral("text"), 40,
                        QStringLiteral("The RTF document nests its groups deeper than %1 levels.")
                            .arg(maxRtfGroupDepth));
                }
                m_stack.push_back(m_stack.back());
                m_groupStart = true;
                continue;
            }
            if (c == u'}') {
                ++m_pos;
                leaveGroup();
                continue;
            }
            if (c == u'\\') {
                ++m_pos;
                controlWord();
                m_groupStart = false;
                continue;
            }
            ++m_pos;
            m_groupStart = false;
            if (c == u'\r' || c == u'\n') {
                continue;
            }
            put(QString(c));
        }
        return m_out;
    }

private:
    GroupState& state() { return m_stack.back(); }

    void leaveGroup()
    {
        if (m_stack.size() <= 1) {
            return;
        }
        const GroupState closing = m_stack.back();
        m_stack.pop_back();
        if (closing.destination == GroupState::Destination::FieldInstruction
            && state().destination != GroupState::Destination::FieldInstruction) {
            // HYPERLINK "target" — the result group that follows shows it.
            const qsizetype quote = m_fieldInstruction.indexOf(u'"');
            if (m_fieldInstruction.trimmed().startsWith(u"HYPERLINK") && quote >= 0) {
                const qsizetype end = m_fieldInstruction.indexOf(u'"', quote + 1);
                m_link = m_fieldInstruction.mid(quote + 1, end < 0 ? -1 : end - quote - 1);
            }
            m_fieldInstruction.clear();
        }
        if (closing.destination == GroupState::Destination::FieldResult
            && state().destination != GroupState::Destination::FieldResult) {
            m_link.clear();
        }
    }

    void put(const QString& text)
    {
        GroupState& s = state();
        if (s.skip) {
            return;
        }
        if (m_cellEnded && s.destination == GroupState::Destination::Text) {
            // Cells are kept apart so that each word of a table stays a word of its own.
            m_cellEnded = false;
            if (text != u"\n") {
                put(QStringLiteral("\t"));
            }
        }
        switch (s.destination) {
        case GroupState::Destination::ColorTable:
            if (text == u";") {
                m_colors.push_back(m_pendingColor);
                m_pendingColor = {};
            }
            return;
        case GroupState::Destination::FieldInstruction:
            m_fieldInstruction += text;
            return;
        default:
            break;
        }
        TextAttributes a;
        a.font = TextFont { QString(), s.size, s.bold, s.italic };
        a.strikethrough = s.strike;
        // Entry 0 of the table is the "auto" colour: no colour of its own.
        if (s.color > 0 && s.color < static_cast<int>(m_colors.size())) {
            a.foreground = m_colors[s.color];
        }
        if (!m_link.isEmpty()) {
            a.link = m_link;
        }
        m_out.append(text, a);
    }

    void skipUnicodeFallback(int count)
    {
        while (count > 0 && m_pos < m_source.size()) {
            const QChar c = m_source[m_pos];
            if (c == u'{' || c == u'}') {
                return;
            }
            if (c == u'\\') {
                if (m_pos + 1 < m_source.size() && m_source[m_pos + 1] == u'\'') {
                    m_pos += 4;
                } else {
                    // A control word counts as one fallback character.
                    ++m_pos;
                    while (m_pos < m_source.size() && m_source[m_pos].isLetter()) {
                        ++m_pos;
                    }
                    while (m_pos < m_source.size() && (m_source[m_pos].isDigit() || m_source[m_pos] == u'-')) {
                        ++m_pos;
                    }
                    if (m_pos < m_source.size() && m_source[m_pos] == u' ') {
                        ++m_pos;
                    }
                }
            } else {
                ++m_pos;
            }
            --count;
        }
    }

    void controlWord()
    {
        if (m_pos >= m_source.size()) {
            return;
        }
        const QChar first = m_source[m_pos];
        if (!first.isLetter()) {
            ++m_pos;
            switch (first.unicode()) {
            case u'\\':
            case u'{':
            case u'}':
                put(QString(first));
                break;
            case u'~':
                put(QString(QChar(0xA0)));
                break;
            case u'_':
                put(QString(QChar(0x2011)));
                break;
            case u'*':
                m_ignorableNext = m_groupStart;
                break;
            case u'\'': {
                bool ok = false;
                const uint byte = m_source.mid(m_pos, 2).toUInt(&ok, 16);
                m_pos += 2;
                if (ok) {
                    put(QString(fromCodePage1252(static_cast<uchar>(byte))));
                }
                break;
            }
            case u'\n':
            case u'\r':
                put(QStringLiteral("\n"));
                break;
            default:
                break;
            }
            return;
        }
        const qsizetype wordStart = m_pos;
        while (m_pos < m_source.size() && m_source[m_pos].isLetter()) {
            ++m_pos;
        }
        const QString word = m_source.mid(wordStart, m_pos - wordStart);
        const qsizetype numberStart = m_pos;
        if (m_pos < m_source.size() && m_source[m_pos] == u'-') {
            ++m_pos;
        }
        while (m_pos < m_source.size() && m_source[m_pos].isDigit()) {
            ++m_pos;
        }
        bool hasNumber = false;
        const int number = m_source.mid(numberStart, m_pos - numberStart).toInt(&hasNumber);
        if (m_pos < m_source.size() && m_source[m_pos] == u' ') {
            ++m_pos;
        }
        apply(word, hasNumber, number);
    }

    void apply(const QString& word, bool hasNumber, int number)
    {
        GroupState& s = state();
        static const QStringList skippedDestinations {
            QStringLiteral("fonttbl"),
            QStringLiteral("stylesheet"),
            QStringLiteral("info"),
            QStringLiteral("pict"),
            QStringLiteral("header"),
            QStringLiteral("footer"),
            QStringLiteral("headerl"),
            QStringLiteral("headerr"),
            QStringLiteral("footerl"),
            QStringLiteral("footerr"),
            QStringLiteral("object"),
            QStringLiteral("listtable"),
            QStringLiteral("listoverridetable"),
            QStringLiteral("rsidtbl"),
            QStringLiteral("generator"),
            QStringLiteral("xmlnstbl"),
            QStringLiteral("themedata"),
            QStringLiteral("datastore"),
            QStringLiteral("latentstyles"),
            QStringLiteral("expandedcolortbl"),
            QStringLiteral("filetbl"),
            QStringLiteral("listtext"),
            QStringLiteral("pntext"),
        };
        const bool ignorable = m_ignorableNext;
        m_ignorableNext = false;
        if (skippedDestinations.contains(word)) {
            s.skip = true;
            return;
        }
        const bool on = !hasNumber || number != 0;
        if (word == u"par" || word == u"line" || word == u"sect" || word == u"page") {
            put(QStringLiteral("\n"));
        } else if (word == u"tab") {
            put(QStringLiteral("\t"));
        } else if (word == u"cell" || word == u"nestcell") {
            m_cellEnded = true;
        } else if (word == u"row" || word == u"nestrow") {
            m_cellEnded = false;
            put(QStringLiteral("\n"));
        } else if (word == u"b") {
            s.bold = on;
        } else if (word == u"i") {
            s.italic = on;
        } else if (word == u"strike") {
            s.strike = on;
        } else if (word == u"fs" && hasNumber && number > 0) {
            s.size = number / 2.0;
        } else if (word == u"cf" && hasNumber) {
            s.color = number;
        } else if (word == u"plain") {
            s.bold = s.italic = s.strike = false;
            s.size = 12;
            s.color = 0;
        } else if (word == u"uc" && hasNumber) {
            s.unicodeSkip = std::max(0, number);
        } else if (word == u"u" && hasNumber) {
            const char16_t unit = static_cast<char16_t>(number < 0 ? number + 65536 : number);
            put(QString(QChar(unit)));
            skipUnicodeFallback(s.unicodeSkip);
        } else if (word == u"colortbl") {
            s.destination = GroupState::Destination::ColorTable;
            m_colors.clear();
            m_pendingColor = {};
        } else if (word == u"red" && hasNumber) {
            m_pendingColor.red = static_cast<quint8>(number);
        } else if (word == u"green" && hasNumber) {
            m_pendingColor.green = static_cast<quint8>(number);
        } else if (word == u"blue" && hasNumber) {
            m_pendingColor.blue = static_cast<quint8>(number);
        } else if (word == u"fldinst") {
            s.destination = GroupState::Destination::FieldInstruction;
            s.skip = false;
        } else if (word == u"fldrslt") {
            s.destination = GroupState::Destination::FieldResult;
        } else if (word == u"emdash") {
            put(QString(QChar(0x2014)));
        } else if (word == u"endash") {
            put(QString(QChar(0x2013)));
        } else if (word == u"bullet") {
            put(QString(QChar(0x2022)));
        } else if (word == u"lquote") {
            put(QString(QChar(0x2018)));
        } else if (word == u"rquote") {
            put(QString(QChar(0x2019)));
        } else if (word == u"ldblquote") {
            put(QString(QChar(0x201C)));
        } else if (word == u"rdblquote") {
            put(QString(QChar(0x201D)));
        } else if (ignorable) {
            s.skip = true;
        }
    }

    const QString& m_source;
    qsizetype m_pos = 0;
    std::vector<GroupState> m_stack;
    std::vector<TextColor> m_colors;
    TextColor m_pendingColor;
    bool m_groupStart = false;
    bool m_ignorableNext = false;
    /// A table cell ended; the next text of the row starts after a tab.
    bool m_cellEnded = false;
    QString m_fieldInstruction;
    QString m_link;
    AttributedText m_out;
};

} // namespace rtf_detail

Result<AttributedText> readRtf(const QString& rtf)
{
    return rtf_detail::RtfReader(rtf).read();
}

AttributedText rtfToAttributedText(const QString& rtf)
{
    Result<AttributedText> read = readRtf(rtf);
    return read ? std::move(*read) : AttributedText {};
}

QString attributedTextToHtml(const AttributedText& text)
{
    QString body;
    QString paragraph;
    auto closeParagraph = [&] {
        body += u"<p>" + (paragraph.isEmpty() ? QStringLiteral("<br>") : paragraph) + u"</p>";
        paragraph.clear();
    };
    for (const AttributedRun& run : text.runs()) {
        const QStringList lines = text.text().mid(run.start, run.length).split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                closeParagraph();
            }
            if (lines[i].isEmpty()) {
                continue;
            }
            const TextAttributes& a = run.attributes;
            QString piece = htmlEscaped(lines[i]);
            if (a.font && a.font->italic) {
                piece = u"<i>" + piece + u"</i>";
            }
            if (a.font && a.font->bold) {
                piece = u"<b>" + piece + u"</b>";
            }
            if (a.strikethrough) {
                piece = u"<s>" + piece + u"</s>";
            }
            QString style;
            if (a.font) {
                style += u"font-size:" + QString::number(a.font->pointSize) + u"pt";
            }
            piece = u"<span style=\"" + style + u"\">" + piece + u"</span>";
            if (a.link) {
                piece = u"<a href=\"" + htmlEscaped(*a.link) + u"\">" + piece + u"</a>";
            }
            paragraph += piece;
        }
    }
    if (!paragraph.isEmpty() || text.text().endsWith(u'\n')) {
        closeParagraph();
    }
    return u"<!DOCTYPE html>\n<html><head><meta charset=\"UTF-8\"></head><body>" + body + u"</body></html>";
}

} // namespace corvane

/*
 * Converts Markdown to HTML with regular expressions in fixed passes. Each line is escaped and
 * given its block tag, then the lines are joined for inline marks, images, links and lists, and at
 * last line breaks or paragraphs are added. convertMarkdown builds on this for captured text: it
 * rewrites the result with inline styles and strips the surplus breaks. The order of the passes
 * matters, because each one matches the exact text that the one before it wrote.
 */
#include "ReferenceMarkdown.h"

#include "foundation/DebugLog.h"
#include "foundation/Regex.h"
#include "text/HtmlEscape.h"
#include "text/MarkdownRenderer.h"

namespace corvane::reference_markdown {

namespace {

Regex compiledPattern(const QString& pattern, RegexOptions options = RegexOption::None)
{
    // The patterns are constants, so a faulty one throws at its first use instead of being handled
    // as a result.
    return Regex::compile(pattern, options).valueOrThrow();
}

// Serves line and inline rules alike. The replacement can name groups by a single digit only.
struct LineRule
{
    Regex pattern;
    QString replacement;
};

// The patterns run without the multi-line option, each over one line, so "^" and "$" are that
// line's ends. Text is escaped before they run, which is why the quote marker is "&gt;".
const std::vector<LineRule>& lineRules()
{
    // The rules run one after another on the same line, but a line that has got its tag starts
    // with "<" and no later rule matches it. The blank required after the marks keeps the heading
    // levels apart: "## A" fits only the rule for two. Bulleted and numbered items both become
    // "<li>".
    static const std::vector<LineRule> rules {
        { compiledPattern(QStringLiteral("^#{6}\\s+(.+)$")), QStringLiteral("<h6>$1</h6>") },
        { compiledPattern(QStringLiteral("^#{5}\\s+(.+)$")), QStringLiteral("<h5>$1</h5>") },
        { compiledPattern(QStringLiteral("^#{4}\\s+(.+)$")), QStringLiteral("<h4>$1</h4>") },
        { compiledPattern(QStringLiteral("^#{3}\\s+(.+)$")), QStringLiteral("<h3>$1</h3>") },
        { compiledPattern(QStringLiteral("^#{2}\\s+(.+)$")), QStringLiteral("<h2>$1</h2>") },
        { compiledPattern(QStringLiteral("^#{1}\\s+(.+)$")), QStringLiteral("<h1>$1</h1>") },
        { compiledPattern(QStringLiteral("^[\\s]*[-\\*\\+]\\s+(.+)$")), QStringLiteral("<li>$1</li>") },
        { compiledPattern(QStringLiteral("^[\\s]*\\d+\\.\\s+(.+)$")), QStringLiteral("<li>$1</li>") },
        { compiledPattern(QStringLiteral("^&gt;\\s+(.+)$")), QStringLiteral("<blockquote>$1</blockquote>") },
        { compiledPattern(QStringLiteral("^[\\s]*[-\\*_]{3,}[\\s]*$")), QStringLiteral("<hr>") },
    };
    return rules;
}

const std::vector<LineRule>& inlineRules()
{
    // Fences come before single backticks and double marks before single ones, so that the longer
    // mark is used up first. Apart from the fence, no pattern crosses a line break, so a stray "*"
    // can't reach into the next line.
    static const std::vector<LineRule> rules {
        { compiledPattern(QStringLiteral("```(\\w+)?\\n([\\s\\S]*?)```")),
            QStringLiteral("<pre><code class=\"language-$1\">$2</code></pre>") },
        { compiledPattern(QStringLiteral("`([^`\\n]+)`")), QStringLiteral("<code>$1</code>") },
        { compiledPattern(QStringLiteral("\\*\\*([^*\\n]+)\\*\\*")), QStringLiteral("<strong>$1</strong>") },
        { compiledPattern(QStringLiteral("__([^_\\n]+)__")), QStringLiteral("<strong>$1</strong>") },
        { compiledPattern(QStringLiteral("(?<!\\*)\\*([^*\\n]+)\\*(?!\\*)")), QStringLiteral("<em>$1</em>") },
        { compiledPattern(QStringLiteral("(?<!_)_([^_\\n]+)_(?!_)")), QStringLiteral("<em>$1</em>") },
        { compiledPattern(QStringLiteral("~~([^~\\n]+)~~")), QStringLiteral("<del>$1</del>") },
    };
    return rules;
}

// Expands "$0"…"$9" itself: ICU's own replacement grows its result in small steps, which on a
// long reply costs more than the matching.
QString applyRule(const QString& text, const LineRule& rule)
{
    return rule.pattern.replace(text, [&rule](const RegexMatch& match) {
        const QString& replacement = rule.replacement;
        QString out;
        for (qsizetype i = 0; i < replacement.size(); ++i) {
            if (replacement[i] == u'$' && i + 1 < replacement.size() && replacement[i + 1].isDigit()) {
                // The increment steps over the digit so that it isn't copied too: "<h2>$1</h2>"
                // with "Title" captured gives "<h2>Title</h2>". Captured text is added without
                // being scanned, so a "$1" typed by the writer stays as it is.
                out += match.captured(replacement[++i].digitValue());
            } else {
                out += replacement[i];
            }
        }
        return out;
    });
}

QString htmlUnescaped(QString text)
{
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    // The ampersand must come last. "&amp;lt;" then gives "&lt;", as typed; done first, it would
    // be decoded twice and give "<".
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

// Images and links are judged on the target as the writer typed it, before escaping.
QString replaceImagesAndLinks(const QString& text)
{
    static const Regex image = compiledPattern(QStringLiteral("!\\[([^\\]]*)\\]\\(([^)]+)\\)"));
    static const Regex link = compiledPattern(QStringLiteral("\\[([^\\]]+)\\]\\(([^)]+)\\)"));
    // Images go before links, because the link pattern also matches the part after the "!". It
    // also lets an image stand inside a link: "[![a](b)](c)" has its image tag by the time the
    // link is matched.
    QString result = image.replace(text, [](const RegexMatch& m) {
        if (!isSafeImageSource(htmlUnescaped(m.captured(2)))) {
            // A refused target leaves the alternative text alone. The unescaped copy serves only
            // this check; the tag below gets the escaped form.
            return m.captured(1);
        }
        return QString(u"<img src=\"" + m.captured(2) + u"\" alt=\"" + m.captured(1) + u"\" />");
    });
    return link.replace(result, [](const RegexMatch& m) {
        if (!isSafeLinkTarget(htmlUnescaped(m.captured(2)))) {
            return m.captured(1);
        }
        return QString(u"<a href=\"" + m.captured(2) + u"\">" + m.captured(1) + u"</a>");
    });
}

// Every run of list-item lines becomes one list; a lone item and longer lists alike.
QString wrapListItems(const QString& html)
{
    // Multi-line mode lets "^" and "$" match at every line here. A blank line or other text ends
    // the run, and the next item starts a new list.
    static const Regex items = compiledPattern(QStringLiteral("(?:^<li>.*</li>$\\n?)+"), RegexOption::Multiline);
    static const Regex blankRuns = compiledPattern(QStringLiteral("\\n{3,}"));
    QString wrapped = items.replace(html, [](const RegexMatch& m) {
        QString block = m.captured();
        const bool endsWithBreak = block.endsWith(u'\n');
        // The last break is taken off so that "</ul>" follows the last item directly:
        // "<li>a</li>\n<li>b</li>\n" becomes "<ul>\n<li>a</li>\n<li>b</li></ul>\n".
        if (endsWithBreak) {
            block.chop(1);
        }
        return QString(u"<ul>\n" + block + u"</ul>\n");
    });
    auto reduced = blankRuns.replace(wrapped, QStringLiteral("\n\n"));
    // If the replacement fails, the text is still returned, with its longer blank runs.
    return reduced.ok() ? reduced.value() : wrapped;
}

bool isLineBreakChar(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == 0x0B || u == 0x0C || u == 0x85 || u == 0x2028 || u == 0x2029;
}

QString trimLineBreaks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // The bound also covers text made only of breaks: start reaches end and the result is empty.
    while (start < end && isLineBreakChar(text[start])) {
        ++start;
    }
    while (end > start && isLineBreakChar(text[end - 1])) {
        --end;
    }
    return text.mid(start, end - start);
}

} // namespace

QString convertToHTML(const QString& markdown, MarkdownRenderOptions options)
{
    QStringList lines;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < markdown.size(); ++i) {
        if (isLineBreakChar(markdown[i])) {
            lines.append(markdown.mid(lineStart, i - lineStart));
            lineStart = i + 1;
        }
    }
    // The text after the last break is a line too, so empty input gives one empty line.
    lines.append(markdown.mid(lineStart));

    for (QString& line : lines) {
        // Escaping comes before the rules, so the tags they add stay markup while a "<" from the
        // writer becomes text.
        line = htmlEscaped(line);
        // Every line rule needs one of these characters first; most lines of prose have none
        // there, and skipping the patterns for them keeps long documents fast.
        qsizetype first = 0;
        while (first < line.size() && line[first].isSpace()) {
            ++first;
        }
        if (first == line.size()) {
            // Blank lines stay in the list, since they separate the paragraphs after the join.
            continue;
        }
        const QChar lead = line[first];
        // The ampersand stands for the escaped quote marker. A new line rule that starts with
        // another character needs that character here, or it will never run.
        if (lead != u'#' && lead != u'-' && lead != u'*' && lead != u'+' && lead != u'_' && lead != u'&'
            && !lead.isDigit()) {
            continue;
        }
        for (const LineRule& rule : lineRules()) {
            line = applyRule(line, rule);
        }
    }
    // Fences and lists span several lines, so they can be matched only after the join.
    QString html = lines.join(u'\n');
    for (const LineRule& rule : inlineRules()) {
        html = applyRule(html, rule);
    }
    html = replaceImagesAndLinks(html);
    html = wrapListItems(html);

    // In this mode each line break becomes a "<br>", also those between tags, and the return below
    // leaves out the paragraph step.
    if (options.testFlag(MarkdownRenderOption::HardBreaks)) {
        html.replace(QStringLiteral("  \n"), QStringLiteral("<br>\n"));
        html.replace(QStringLiteral("\n"), QStringLiteral("<br>\n"));
        return html;
    }
    QStringList blocks = html.split(QStringLiteral("\n\n"));
    for (QString& block : blocks) {
        block = trimmingLeadingAndTrailingSpaces(block);
        // A block that starts and ends with a tag, such as "<h1>T</h1>", is left alone, while
        // "Hello" becomes "<p>Hello</p>".
        if (block.isEmpty() || (block.startsWith(u'<') && block.endsWith(u'>'))) {
            continue;
        }
        block = u"<p>" + block + u"</p>";
    }
    return blocks.join(u'\n');
}

// Text without Markdown comes back unchanged, with capture marked as plain. Otherwise the text
// type is left alone and a pending font size is used up.
QString convertMarkdown(const QString& markdown, CaptureFormat& capture)
{
    if (!containsMarkdown(markdown)) {
        capture.textType = PasteType::Plain;
        return markdown;
    }
    QString html = convertToHTML(markdown, MarkdownRenderOption::HardBreaks);
    html.replace(QStringLiteral("<em>"), QStringLiteral("<span style='font-style:italic'>"));
    html.replace(QStringLiteral("</p><br>"), QStringLiteral("</p>"));
    html.replace(QStringLiteral("</li>\n"), QStringLiteral("</li>"));
    html.replace(QStringLiteral("</li>\n"), QStringLiteral("</li>"));
    html.replace(QStringLiteral("</li><br>"), QStringLiteral("</li>"));
    html.replace(QStringLiteral("<ul>\n"), QStringLiteral("<ul>"));
    html.replace(QStringLiteral("\n<ul>"), QStringLiteral("<ul>"));
    // The replacements above look for the bare "<ul>", so the style is added after them. The list
    // pattern further down spells out this styled tag exactly, and both must change together.
    html.replace(QStringLiteral("<ul>"), QStringLiteral("<ul style='margin:0;'>"));
    html.replace(QStringLiteral("<p>"), QStringLiteral("<p style='margin:0;'>"));
    html.replace(QStringLiteral("</em>"), QStringLiteral("</span>"));
    // Outer breaks go before the next line turns the rest into "<br>" tags.
    html = trimLineBreaks(html);
    html.replace(QStringLiteral("\n"), QStringLiteral("<br>"));
    // Line breaks between the items of a list are not content: a "<br>" there is invalid markup.
    static const Regex breaksInLists
        = compiledPattern(QStringLiteral("(<ul style='margin:0;'>|</li>)(?:<br>)+(?=<li>|</ul>)"));
    // For "- a\n- b" the text is now "<ul
    // style='margin:0;'><br><br><li>a</li><br><li>b</li></ul><br>". The breaks inside the list go,
    // and the one after "</ul>" stays for the check at the end below.
    html = breaksInLists.replace(html, [](const RegexMatch& m) { return m.captured(1); });
    // At most one break is removed at each end, then at most one "&nbsp;", so further blank lines
    // survive.
    if (html.startsWith(u"<br>")) {
        html.remove(0, 4);
    }
    if (html.endsWith(u"<br>")) {
        html.chop(4);
    }
    if (html.startsWith(u"&nbsp;")) {
        html.remove(0, 6);
    }
    if (html.endsWith(u"&nbsp;")) {
        html.chop(6);
    }
    if (!capture.currentFontSize.isEmpty()) {
        html = u"<div style='font-size:" + htmlEscaped(capture.currentFontSize) + u"'>" + html + u"</div>";
        // Clearing the size makes it count once: the next conversion gets no wrapper unless the
        // size is set again.
        capture.currentFontSize.clear();
    }
    return html;
}

} // namespace corvane::reference_markdown

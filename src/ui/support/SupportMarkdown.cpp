#include "ui/support/SupportMarkdown.h"

#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/NamedColors.h"

#include <md4c-html.h>

#include <QFont>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace corvane::ui {

namespace {

QString cssColor(const AdaptiveColor& color, bool dark, qreal opacity = 1.0)
{
    return withOpacity(color.resolve(dark), opacity).name(QColor::HexArgb);
}

QString buildCustomSupport(bool dark)
{
    const QString text = cssColor(AssetColor::activeTextLumeno(), dark);
    const QString icon = cssColor(AssetColor::activeIconLumeno(), dark);
    const QString secondary = cssColor(AssetColor::secondaryTextLumeno(), dark);
    const QString grid = cssColor(KitColor::gray(), dark, 0.3);
    const QString bar = cssColor(AssetColor::activeIconLumeno(), dark, 0.5);
    const QString codeBackground = withOpacity(Qt::black, 0.05).name(QColor::HexArgb);
    const QString mono = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    // Sizes are pixels: a point of the design is a pixel here. Headings 4 to 6, lists' markers,
    // strikethrough and images keep the document's own defaults.
    return uR"(
body, p, li, td, th { font-size: 13px; color: %1; }
p { margin-top: 2px; margin-bottom: 2px; }
p.h1 { font-size: 18px; font-weight: 700; margin-top: 0px; margin-bottom: 4px; }
p.h2 { font-size: 16px; font-weight: 600; margin-top: 0px; margin-bottom: 2px; }
p.h3 { font-size: 14px; font-weight: 500; margin-top: 0px; margin-bottom: 0px; }
code { font-family: "%6"; font-size: 11px; background-color: %5; color: %2; }
em { font-style: italic; }
strong { font-weight: 600; }
a { color: %2; text-decoration: underline; }
li { margin-top: 0px; margin-bottom: 4px; }
table.code { margin-top: 2px; margin-bottom: 2px; border-style: none; }
table.code td { padding: 8px; background-color: %5; border-style: none; }
table.code pre { font-family: "%6"; font-size: 11px; color: %1; white-space: pre; margin: 0px; }
table.code code { background-color: transparent; color: %1; }
table.quote { margin-top: 4px; margin-bottom: 4px; border-style: none; }
table.quote td { border-style: none; border-left: 3px solid %7; padding-left: 8px; font-style: italic; color: %3; }
table.quote p { color: %3; font-style: italic; }
table.grid { border-collapse: collapse; border: 1px solid %4; }
table.grid td, table.grid th { border: 1px solid %4; padding-left: 8px; padding-right: 8px; padding-top: 4px; padding-bottom: 4px; font-weight: 400; }
table.grid th { font-weight: 600; }
span.taskDone { color: %2; font-size: 11px; }
span.taskOpen { color: %3; font-size: 11px; }
hr { margin-top: 8px; margin-bottom: 8px; }
)"_s.arg(text, icon, secondary, grid, codeBackground, mono, bar);
}

void collect(const MD_CHAR* text, MD_SIZE size, void* userdata)
{
    static_cast<QByteArray*>(userdata)->append(text, qsizetype(size));
}

} // namespace

namespace markdown_theme {

const QString& customSupport(bool dark)
{
    static const QString light = buildCustomSupport(false);
    static const QString night = buildCustomSupport(true);
    return dark ? night : light;
}

} // namespace markdown_theme

QString supportMarkdownHtml(const QString& markdown)
{
    const QByteArray source = markdown.toUtf8();
    QByteArray html;
    md_html(source.constData(), MD_SIZE(source.size()), &collect, &html, MD_DIALECT_GITHUB | MD_FLAG_NOHTML, 0);
    QString out = QString::fromUtf8(html);
    // Nothing in a reply is fetched: an image is its alternative text.
    static const QRegularExpression image(QStringLiteral("<img src=\"[^\"]*\" alt=\"([^\"]*)\"[^>]*>"));
    out.replace(image, u"\\1"_s);
    static const QRegularExpression doneBox(
        uR"(<input type="checkbox" class="task-list-item-checkbox" disabled checked>)"_s);
    static const QRegularExpression openBox(uR"(<input type="checkbox" class="task-list-item-checkbox" disabled>)"_s);
    out.replace(doneBox, u"<span class=\"taskDone\">\u2611</span> "_s);
    out.replace(openBox, u"<span class=\"taskOpen\">\u2610</span> "_s);
    // Text documents draw borders and inner space only on table cells: quotes and code blocks
    // become one-cell tables, and data tables take the grid.
    out.replace(u"<blockquote>"_s, u"<table class=\"quote\" cellspacing=\"0\"><tr><td>"_s);
    out.replace(u"</blockquote>"_s, u"</td></tr></table>"_s);
    out.replace(u"<pre>"_s, u"<table class=\"code\" width=\"100%\" cellspacing=\"0\"><tr><td><pre>"_s);
    out.replace(u"</pre>"_s, u"</pre></td></tr></table>"_s);
    out.replace(u"<table>"_s, u"<table class=\"grid\" cellspacing=\"0\">"_s);
    // Text documents enlarge headings by level on top of any size a style sheet gives; the three
    // levels the theme sizes are paragraphs of their class instead.
    for (int level = 1; level <= 3; ++level) {
        out.replace(u"<h%1>"_s.arg(level), u"<p class=\"h%1\">"_s.arg(level));
        out.replace(u"</h%1>"_s.arg(level), u"</p>"_s);
    }
    // The line breaks between blocks would end the text in a blank.
    return out.trimmed();
}

void setSupportMarkdown(QTextDocument& document, const QString& markdown, const QString& theme)
{
    document.setDefaultStyleSheet(theme);
    QFont font = document.defaultFont();
    font.setPixelSize(13);
    document.setDefaultFont(font);
    document.setHtml(supportMarkdownHtml(markdown));
}

} // namespace corvane::ui

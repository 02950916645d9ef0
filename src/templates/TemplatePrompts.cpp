#include "templates/TemplatePrompts.h"

#include "ai/engine/Presentation.h"
#include "foundation/DebugLog.h"
#include "redaction/ProgramText.h"
#include "templates/TemplateForms.h"

#include <QRegularExpression>

namespace corvane::templates {

namespace template_prompts_detail {

bool blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

QString trimSpacesAndTabs(const QString& text)
{
    return trimmingLeadingAndTrailingSpaces(text, QStringLiteral(" \t"));
}

/// The keywords, each trimmed of spaces and tabs and quoted, empty ones too.
QString quotedKeywords(const QString& keywords)
{
    QStringList quoted;
    for (const QString& piece : keywords.split(u',')) {
        quoted.append(u'"' + trimSpacesAndTabs(piece) + u'"');
    }
    return quoted.join(QStringLiteral(", "));
}

QString languageSentence(const QString& language)
{
    return blank(language) ? QString() : programText::ours(u" Write it in ") + language + programText::ours(u".");
}

} // namespace template_prompts_detail

using programText::ours;
using template_prompts_detail::blank;

double temperatureFor(const QString& creativity)
{
    return creativity == u"Highly Creative" ? 0.9 : 0.5;
}

std::optional<TemplateRequest> blogRequest(const BlogEntries& entries)
{
    using namespace template_prompts_detail;
    TemplateRequest request;
    request.type = entries.stage;
    if (entries.stage == blogStage::ideas) {
        if (blank(entries.description)) {
            return std::nullopt;
        }
        request.prompt = ours(QStringLiteral("Generate blog topics for  \"")) + entries.description
            + ours(QStringLiteral("\". Each topic should be about one thing, should be catchy, and a maximum of 120 "
                                  "characters."))
            + languageSentence(entries.language);
        if (!blank(entries.keywords)) {
            request.prompt += ours(QStringLiteral("\nKeywords to focus: ")) + entries.keywords;
        }
        if (!entries.audience.isEmpty()) {
            request.prompt += ours(QStringLiteral("\nTarget audience:")) + entries.audience;
        }
    } else if (entries.stage == blogStage::outline) {
        if (blank(entries.title)) {
            return std::nullopt;
        }
        request.prompt = ours(QStringLiteral("Write a blog outline for \"")) + entries.title
            + ours(QStringLiteral("\". Write at least ")) + entries.sectionCount
            + ours(QStringLiteral(
                " headings. Each heading should talk about a specific thing and be within 90 characters."));
        if (!blank(entries.keywords)) {
            request.prompt += ours(QStringLiteral(" It should talk about topics such as : "))
                + quotedKeywords(entries.keywords) + u'.';
        }
        request.prompt += languageSentence(entries.language);
        if (!blank(entries.audience)) {
            request.prompt += ours(QStringLiteral("\nTarget audience:")) + entries.audience + u'.';
        }
    } else if (entries.stage == blogStage::full) {
        if (blank(entries.title)) {
            return std::nullopt;
        }
        const QString firstLine = entries.outline.section(u'\n', 0, 0);
        request.prompt
            = ours(QStringLiteral("I am a professional blog writer. I am going to write a detailed blog for the "
                                  "title \""))
            + entries.title + ours(QStringLiteral("\" in 1000 words. I will write it in ")) + entries.language
            + ours(QStringLiteral(". The outline given is,\n")) + entries.outline + ours(QStringLiteral("\n\n"))
            + firstLine + u':';
        request.tokens = 2500;
        request.title = firstLine;
    } else {
        return std::nullopt;
    }
    request.prompt += u'\n';
    return request;
}

QStringList listWithoutNumbers(const QString& input)
{
    static const QRegularExpression lineBreaks(QStringLiteral("[\\x{000A}-\\x{000D}\\x{0085}\\x{2028}\\x{2029}]"));
    static const QRegularExpression number(
        QStringLiteral("^\\d+\\.\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    QStringList items;
    for (QString piece : input.split(lineBreaks)) {
        piece.remove(number);
        if (!template_prompts_detail::trimSpacesAndTabs(piece).isEmpty()) {
            items.append(piece);
        }
    }
    return items;
}

TemplateRequest emailRequest(const EmailEntries& entries)
{
    TemplateRequest request;
    request.type = QStringLiteral("email");
    request.prompt = ours(QStringLiteral("Write a ")) + entries.tone + ours(QStringLiteral(" email for \""))
        + entries.purpose + ours(QStringLiteral("\" in ")) + entries.language
        + ours(QStringLiteral(".\nMore info below,\n")) + entries.points;
    if (!entries.audience.isEmpty()) {
        request.prompt += ours(QStringLiteral("\nTarget audience: ")) + entries.audience;
    }
    request.prompt += ours(QStringLiteral("    \nSubject:"));
    return request;
}

EmailReply splitEmailReply(const QString& reply)
{
    const qsizetype lineBreak = reply.indexOf(u'\n');
    if (lineBreak < 0) {
        return { std::nullopt, reply.trimmed() };
    }
    return { reply.left(lineBreak).trimmed(), reply.mid(lineBreak).trimmed() };
}

std::optional<TemplateRequest> copyRequest(CopyEntries& entries)
{
    const std::optional<QString> prompt = copyTemplate(entries.kind);
    if (blank(entries.description) || !prompt || prompt->isEmpty()) {
        return std::nullopt;
    }
    if (!entries.description.endsWith(u'.')) {
        entries.description += u'.';
    }
    TemplateRequest request;
    request.type = QStringLiteral("Headline") + entries.kind;
    request.tokens = 150;
    request.prompt = ours(*prompt) + entries.description;
    if (entries.kind != copyKind::googleAd) {
        request.prompt += ours(QStringLiteral(" Write it in ")) + entries.language + ours(QStringLiteral(".\n"));
    }
    if (entries.kind == copyKind::emailSubject || entries.kind == copyKind::googleAd) {
        request.prompt += ours(QStringLiteral("Type:")) + entries.mode + u'\n';
    }
    request.prompt += ours(copyAnswerStem(entries.kind).value_or(QStringLiteral(" "))) + u':';
    return request;
}

QString headlineList(const QString& answer)
{
    QString list;
    for (const QString& line : answer.split(u'\n')) {
        const QStringList pieces = line.split(u':');
        list += (pieces.size() > 1 ? pieces[1].trimmed() : line) + u'\n';
    }
    return list;
}

std::optional<TemplateRequest> bookRequest(const QString& level, const QString& title)
{
    TemplateRequest request;
    request.feature = TemplateFeature::utility;
    request.type = QStringLiteral("book");
    const QString quoted = u'"' + title + u'"';
    if (level == u"Takeaways") {
        request.prompt = ours(QStringLiteral("Write the important takeaways based on the book ")) + quoted
            + ours(QStringLiteral(". Write a maximum of 20 points."));
        request.tokens = 450;
    } else if (level == u"Summary") {
        request.prompt = ours(QStringLiteral("Summarize the book ")) + quoted
            + ours(QStringLiteral(" by chapters. Each summary should consist of a maximum of 300 words.\nChapter"));
        request.tokens = 1500;
    } else if (level == u"Quotes") {
        request.prompt = ours(QStringLiteral("Write popular but unique quotes from the book ")) + quoted
            + ours(QStringLiteral(". Write a maximum of 20 quotes."));
        request.tokens = 600;
    } else {
        return std::nullopt;
    }
    return request;
}

std::optional<TemplateRequest> repurposeRequest(int position, const QString& language, const QString& input)
{
    TemplateRequest request;
    request.title = QStringLiteral("Repurpose");
    request.tokens = 600;
    const QString inLanguage = ours(QStringLiteral("Write it in ")) + language + ours(QStringLiteral(".\n"));
    switch (position) {
    case 1:
        request.type = QStringLiteral("tweet");
        request.prompt = ours(QStringLiteral("Summarize this for a tweet. ")) + inLanguage + input + u'\n';
        request.tokens = language.compare(QLatin1String("English"), Qt::CaseInsensitive) == 0 ? 70 : 140;
        break;
    case 2:
        request.type = QStringLiteral("tweet");
        request.prompt
            = ours(QStringLiteral("I am a professional content writer. I rewrite the given content into five "
                                  "tweets to repurpose that on Twitter. Each tweet should be tailored for the "
                                  "Twitter platform. "))
            + inLanguage + ours(QStringLiteral("Input:\n")) + input + ours(QStringLiteral("\nTweets:"));
        break;
    case 3:
        request.type = QStringLiteral("linkedin");
        request.prompt = ours(QStringLiteral("Summarize this to a LinkedIn post. ")) + inLanguage + input
            + ours(QStringLiteral("\n\n"));
        break;
    case 4:
        request.type = QStringLiteral("facebook");
        request.prompt = ours(QStringLiteral("Summarize this to a Facebook post. ")) + inLanguage + input
            + ours(QStringLiteral("\n\n\n"));
        break;
    default:
        return std::nullopt;
    }
    return request;
}

bool repurposeStoresLanguage(int position)
{
    return position >= 2 && position <= 4;
}

QString replyRoleWord(const QString& appType)
{
    if (appType == u"Gmail" || appType == u"OutlookWeb") {
        return QStringLiteral("email");
    }
    if (appType == u"LinkedIn") {
        return QStringLiteral("LinkedIn");
    }
    if (appType == u"TwitterHome" || appType == u"TwitterTweet") {
        return QStringLiteral("Twitter");
    }
    if (appType == u"Reddit") {
        return QStringLiteral("Reddit");
    }
    // Any other source, the e-mail replies of the writing commands among them, is answered as an
    // e-mail: an empty role word would leave the prompt without a role ("an  reply bot").
    return QStringLiteral("email");
}

TemplateRequest replyRequest(bool positive, const ReplyEntries& entries)
{
    const QString hint = entries.hint.isEmpty()
        ? QString()
        : ours(QStringLiteral(" using the hint \"")) + entries.hint + ours(QStringLiteral("\" provided by our user"));
    const QString tone = ours(QStringLiteral(", using a ")) + entries.tone + ours(QStringLiteral(" tone."));
    TemplateRequest request;
    request.type = QStringLiteral("replyEmail");
    request.title = QStringLiteral("replyEmail");
    if (positive) {
        request.tokens = 500;
        request.prompt = ours(QStringLiteral("You are an ")) + ours(replyRoleWord(entries.appType))
            + ours(QStringLiteral(" reply bot. Reply to the following content")) + hint + tone
            + ours(QStringLiteral(" Reply positively.\n\nIncoming content: ")) + entries.incoming
            + ours(QStringLiteral("\n\nMy reply in the same language:"));
    } else {
        request.tokens = 300;
        request.prompt = ours(QStringLiteral("You are an email reply bot. Reply to the following email")) + hint + tone
            + ours(QStringLiteral(" Reply negatively.\nIncoming email: ")) + entries.incoming
            + ours(QStringLiteral("\n\nMy reply in the same language:"));
    }
    return request;
}

TemplateRequest presentationRequest(const QString& title, const QString& language)
{
    TemplateRequest request;
    request.feature = TemplateFeature::utility;
    request.type = QStringLiteral("presentation");
    request.tokens = 1000;
    request.title = title;
    request.prompt = presentation::generatorPrompt(title, language);
    return request;
}

} // namespace corvane::templates

#include "templates/TemplateForms.h"

#include "foundation/KeyValueStore.h"

namespace corvane::templates {

QString defaultLanguage(const KeyValueStore& settings)
{
    return settings.stringValue(languageKey, QStringLiteral("English"));
}

void rememberLanguage(KeyValueStore& settings, const QString& language)
{
    if (!language.isEmpty()) {
        settings.setValue(languageKey, language);
    }
}

const QStringList& tones()
{
    static const QStringList list { QStringLiteral("Friendly"), QStringLiteral("Professional"),
        QStringLiteral("Polite"), QStringLiteral("Confident"), QStringLiteral("Academical"),
        QStringLiteral("Childish") };
    return list;
}

const QStringList& creativities()
{
    static const QStringList list { QStringLiteral("Default"), QStringLiteral("Highly Creative") };
    return list;
}

const QStringList& blogStages()
{
    static const QStringList list { blogStage::ideas, blogStage::outline, blogStage::full };
    return list;
}

const QStringList& sectionCounts()
{
    static const QStringList list = [] {
        QStringList counts;
        for (int count = 4; count <= 26; ++count) {
            counts.append(QString::number(count));
        }
        return counts;
    }();
    return list;
}

const QStringList& copyKinds()
{
    static const QStringList list { copyKind::emailSubject, copyKind::blogHeadline, copyKind::googleAd };
    return list;
}

const QStringList& emailSubjectModes()
{
    static const QStringList list { QStringLiteral("Descriptive"), QStringLiteral("Question"),
        QStringLiteral("Curiosity"), QStringLiteral("Command") };
    return list;
}

const QStringList& googleAdModes()
{
    static const QStringList list { QStringLiteral("Descriptive"), QStringLiteral("Question"),
        QStringLiteral("Curiosity") };
    return list;
}

std::optional<QString> copyTemplate(const QString& kind)
{
    if (kind == copyKind::blogHeadline) {
        return QStringLiteral(
            "\nWrite a short, thought-provoking, and eye-catching post title for a blog based on a blog post's "
            "provided description. Write five different options to pick,\n\nPost description: The post describes "
            "how to deliver constructive feedback in difficult situations. The author claims that thoughtful, "
            "empathetic language can make or break business relationships and suggests that\nexcellent "
            "communication isn\u2019t just about what you say; it\u2019s about what other people hear.\nPost "
            "title: A guide to difficult conversations\n\nPost description: The post describes applying the "
            "behavior model invented by Stanford professor Quellin to battle procrastination. The author suggests "
            "the three things we need to change the behavior and\nexplains why we procrastinate.\nPost title: How "
            "to stop procrastinating by using the Quellin Behavior Model\n\nPost description: The post explains "
            "that conventional education doesn't teach students how to use tools like the command line, text "
            "editors, and control systems. The idea is that programmers spend hundreds of\nhours using these tools "
            "and therefore need to master them to work more efficiently.\nPost title: The missing semester of CS "
            "education\n\nPost description:");
    }
    if (kind == copyKind::emailSubject) {
        return QStringLiteral(
            "I am an experienced email marketer. I can write an email subject under 40 characters for the given "
            "description. I write five different options for you to pick from,\n\nBody:I have a blog that helps my "
            "users to increase open rates of their emails. I explain 5 important ideas to do that.\n"
            "Type:Descriptive\nSubject:5 proven ideas to help increase open rates by 20%\n\nBody:I am writing a "
            "blog that educates users for the common SEO mistakes. I talk majorly about 5 such points.\n"
            "Type:Question\nSubject:Are you making these 5 SEO mistakes?\n\nBody:The article describes 10 "
            "important habits of Millennials, to get rich.\nType:Curiosity\nSubject:10 bizarre money habits making "
            "Millennials richer\n\nBody:");
    }
    if (kind == copyKind::googleAd) {
        return QStringLiteral(
            "I am an experienced copywriter. I can write Google Ads copy. I write five different options for you "
            "to pick,\nDesc: HR software that deals with employee onboarding. Main benefits are easy to use, and "
            "completely digital.\nType:Descriptive\nAd Title:Employee Onboarding Software, Easy, Paperless, "
            "Onboarding\n\nDesc: PowerReviews is a technology company that provides software to brands and "
            "retailers that allow them to collect, display and analyze different forms of user-generated content "
            "(UGC) on their e-commerce websites. The company's capabilities include product ratings and reviews, "
            "questions and answers (Q&A), product sampling, image, video, and social content, and different "
            "analytics tools to examine the impact of user-generated content and benchmark product performance.\n"
            "Type:Question\nAd Title:Why Choose PowerReviews? To Drive More Customer Reviews\n\nDesc:");
    }
    return std::nullopt;
}

std::optional<QString> copyAnswerStem(const QString& kind)
{
    if (kind == copyKind::blogHeadline) {
        return QStringLiteral("Post title 1");
    }
    if (kind == copyKind::emailSubject) {
        return QStringLiteral("Subject 1");
    }
    if (kind == copyKind::googleAd) {
        return QStringLiteral("Ad Title 1");
    }
    return std::nullopt;
}

std::optional<QString> copyPlaceholder(const QString& kind)
{
    if (kind == copyKind::blogHeadline) {
        return QStringLiteral("Type the blog information.");
    }
    if (kind == copyKind::emailSubject) {
        return QStringLiteral("Type the email information.");
    }
    if (kind == copyKind::googleAd) {
        return QStringLiteral("Type the ad information.");
    }
    return std::nullopt;
}

std::optional<QString> copyLabel(const QString& kind)
{
    if (kind == copyKind::blogHeadline) {
        return QStringLiteral("Describe your blog");
    }
    if (kind == copyKind::emailSubject) {
        return QStringLiteral("What is your email about?");
    }
    if (kind == copyKind::googleAd) {
        return QStringLiteral("Describe your product or service");
    }
    return std::nullopt;
}

const QStringList& bookLevels()
{
    static const QStringList list { QStringLiteral("Takeaways"), QStringLiteral("Summary"), QStringLiteral("Quotes") };
    return list;
}

const QStringList& replyTones()
{
    static const QStringList list { QStringLiteral("Friendly"), QStringLiteral("Professional"),
        QStringLiteral("Casual") };
    return list;
}

} // namespace corvane::templates

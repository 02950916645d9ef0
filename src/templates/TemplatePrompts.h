#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// The writing-template windows' prompts, built from fixed English pieces and the user's entries
/// exactly as typed, and the readers of their replies. Pure functions.
namespace corvane::templates {

/// Which model of the per-feature choice answers a template.
enum class TemplateFeature
{
    content,
    utility,
};

/// One request of a template window: what is asked, of which feature's model, and how it is
/// recorded (`type` names the usage event).
struct TemplateRequest
{
    TemplateFeature feature = TemplateFeature::content;
    QString prompt;
    QString type;
    int tokens = 450;
    QString title;
    /// Sampling temperature of chat models; "Highly Creative" forms ask for more.
    double temperature = 0.5;
    bool operator==(const TemplateRequest&) const = default;
};

/// The temperature of a creativity level: 0.9 for "Highly Creative", else 0.5.
double temperatureFor(const QString& creativity);

// ---- blog writer ----

struct BlogEntries
{
    QString stage;
    QString description;
    QString keywords;
    QString audience;
    QString language;
    QString title;
    QString sectionCount = QStringLiteral("6");
    /// The outline the full post is written from.
    QString outline;
};
/// The request of the entries' stage; none when the stage's required field is blank (the
/// description for ideas, the title for the outline and the post) or the stage is unknown.
std::optional<TemplateRequest> blogRequest(const BlogEntries& entries);
/// The list items of a reply: each line without one leading "N. " number, blank lines dropped.
QStringList listWithoutNumbers(const QString& input);

// ---- e-mail writer ----

struct EmailEntries
{
    QString tone = QStringLiteral("Professional");
    QString purpose;
    QString language;
    QString points;
    QString audience;
};
TemplateRequest emailRequest(const EmailEntries& entries);
/// A reply split at its first line break: the subject before it (none when the reply has no line
/// break) and the body after it, both trimmed.
struct EmailReply
{
    std::optional<QString> subject;
    QString body;
    bool operator==(const EmailReply&) const = default;
};
EmailReply splitEmailReply(const QString& reply);

// ---- copywriting ----

struct CopyEntries
{
    QString kind;
    /// Gets its final period here when it has none.
    QString description;
    QString language;
    QString mode = QStringLiteral("Descriptive");
};
/// The request for the kind; the description as sent (with its period) goes back in `entries`.
/// None for a blank description or a kind without a template.
std::optional<TemplateRequest> copyRequest(CopyEntries& entries);
/// The candidates of a headline reply: from each line with a colon the text after its first colon
/// (up to a second), trimmed; a line without one whole; each followed by a line break.
QString headlineList(const QString& answer);

// ---- book notes, repurpose, e-mail reply, presentation ----

/// The notes of `level` ("Takeaways", "Summary", "Quotes") about the book titled `title`; none for
/// another level.
std::optional<TemplateRequest> bookRequest(const QString& level, const QString& title);

/// Output kinds of the repurpose window by position: 1 single tweet, 2 five tweets, 3 LinkedIn
/// post, 4 Facebook post; none for another position. `input` goes in as given.
std::optional<TemplateRequest> repurposeRequest(int position, const QString& language, const QString& input);
/// Whether a repurpose request at `position` keeps its language for the next window.
bool repurposeStoresLanguage(int position);

/// The role the positive reply speaks in for the application the message came from.
QString replyRoleWord(const QString& appType);
struct ReplyEntries
{
    QString appType;
    QString hint;
    QString tone = QStringLiteral("Professional");
    QString incoming;
};
TemplateRequest replyRequest(bool positive, const ReplyEntries& entries);

/// The slides of a deck titled `title`, in `language` when one is given.
TemplateRequest presentationRequest(const QString& title, const QString& language);

} // namespace corvane::templates

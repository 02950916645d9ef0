#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {
class KeyValueStore;
}

/// The writing-template windows' fixed option lists, form defaults and the copy window's tables.
namespace corvane::templates {

/// The last target language of any template window.
inline const QString languageKey = QStringLiteral("myLangPref");

/// The stored language as it was typed, also when empty; "English" when none (or no text) is stored.
QString defaultLanguage(const KeyValueStore& settings);
/// Keeps `language` as the templates' language unless it is empty.
void rememberLanguage(KeyValueStore& settings, const QString& language);

/// "Friendly", "Professional", "Polite", "Confident", "Academical", "Childish".
const QStringList& tones();
/// "Default", "Highly Creative".
const QStringList& creativities();

namespace blogStage {
inline const QString ideas = QStringLiteral("Blog Ideas");
inline const QString outline = QStringLiteral("Blog Outline");
inline const QString full = QStringLiteral("Full Blog");
} // namespace blogStage
/// The three stages in their order.
const QStringList& blogStages();
/// "4" to "26".
const QStringList& sectionCounts();

namespace copyKind {
inline const QString blogHeadline = QStringLiteral("Blog Headline");
inline const QString emailSubject = QStringLiteral("Email Subject");
inline const QString googleAd = QStringLiteral("Google Ad");
} // namespace copyKind
/// The kinds in the order the kind selector shows them: e-mail subject, blog headline, Google ad.
const QStringList& copyKinds();
/// "Descriptive", "Question", "Curiosity", "Command".
const QStringList& emailSubjectModes();
/// "Descriptive", "Question", "Curiosity".
const QStringList& googleAdModes();
/// The few-shot template of a kind (exact match); none for any other text.
std::optional<QString> copyTemplate(const QString& kind);
/// The stem of the first answer line that ends the prompt ("Post title 1", …).
std::optional<QString> copyAnswerStem(const QString& kind);
/// The description editor's placeholder for a kind.
std::optional<QString> copyPlaceholder(const QString& kind);
/// The description's label for a kind; none leaves the label as it was.
std::optional<QString> copyLabel(const QString& kind);

/// "Takeaways", "Summary", "Quotes".
const QStringList& bookLevels();
/// The e-mail reply's tones: "Friendly", "Professional", "Casual".
const QStringList& replyTones();

/// The e-mail writer's and presentation form's example of main points.
inline const QString emailPointsExample
    = QStringLiteral("[Example]\nContext: New version helps you pay faster online\nProduct: XINO, payment solution\n"
                     "Start with a new year wish");

} // namespace corvane::templates

#include "onboarding/OnboardingRole.h"

#include "foundation/KeyValueStore.h"
#include "onboarding/OnboardingBrain.h"

#include <QHash>

#include <array>

namespace corvane::onboarding {

namespace {

struct RoleKeywords
{
    const char16_t* title;
    std::initializer_list<const char16_t*> keywords;
};

// Tried in this order; within a role, its keywords in order. Plain substring search.
const std::array<RoleKeywords, 10>& roleKeywordTable()
{
    static const std::array<RoleKeywords, 10> table { {
        { u"Developer", { u"api", u"code", u"swift", u"repo", u"bug", u"architecture", u"build", u"pull request" } },
        { u"Product Manager", { u"prd", u"roadmap", u"sprint", u"backlog", u"feature", u"spec", u"user story" } },
        { u"Consultant", { u"client", u"proposal", u"workshop", u"engagement", u"deck" } },
        { u"Entrepreneur", { u"startup", u"pitch", u"fundraising", u"investor", u"sales" } },
        { u"Executive", { u"strategy", u"board", u"quarter", u"planning", u"kpi", u"forecast" } },
        { u"Researcher", { u"research", u"study", u"dataset", u"experiment", u"analysis" } },
        { u"Academic", { u"course", u"lecture", u"assignment", u"syllabus", u"thesis" } },
        { u"Legal Professional", { u"contract", u"nda", u"clause", u"legal", u"policy" } },
        { u"Writer", { u"draft", u"article", u"chapter", u"editorial", u"manuscript" } },
        { u"Medical Professional", { u"patient", u"clinical", u"medical", u"diagnosis", u"treatment" } },
    } };
    return table;
}

} // namespace

OnboardingRole::OnboardingRole(KeyValueStore& defaults, const OnboardingBrain& brain, QObject* parent)
    : ObservableObject(parent)
    , m_defaults(defaults)
    , m_brain(brain)
{ }

QString OnboardingRole::roleForText(const QString& lowerCasedText)
{
    for (const RoleKeywords& role : roleKeywordTable()) {
        for (const char16_t* keyword : role.keywords) {
            if (lowerCasedText.contains(QString::fromUtf16(keyword))) {
                return QString::fromUtf16(role.title);
            }
        }
    }
    return QStringLiteral("Other");
}

QString OnboardingRole::mapRoleTitleToId(const QString& title)
{
    static const QHash<QString, QString> ids {
        { QStringLiteral("Executive"), QStringLiteral("executive") },
        { QStringLiteral("Researcher"), QStringLiteral("researcher") },
        { QStringLiteral("Academic"), QStringLiteral("academic") },
        { QStringLiteral("Legal Professional"), QStringLiteral("legal") },
        { QStringLiteral("Entrepreneur"), QStringLiteral("entrepreneur") },
        { QStringLiteral("Product Manager"), QStringLiteral("product_manager") },
        { QStringLiteral("Consultant"), QStringLiteral("consultant") },
        { QStringLiteral("Writer"), QStringLiteral("writer") },
        { QStringLiteral("Developer"), QStringLiteral("developer") },
        { QStringLiteral("Medical Professional"), QStringLiteral("medical") },
        { QStringLiteral("Other"), QStringLiteral("other") },
    };
    return ids.value(title, QStringLiteral("other"));
}

void OnboardingRole::inferUserRoleIfNeeded(const QString& text)
{
    // The first guess of an onboarding replaces a role stored before it, and the later ones keep
    // that guess. A role the user chose or typed on this onboarding's role page is theirs and is
    // never guessed over.
    if (m_roleChosen
        || (!m_defaults.stringValue(userRoleKey).trimmed().isEmpty() && !inferredUserRole.get().isEmpty())) {
        return;
    }
    QStringList parts { text };
    parts += m_brain.onboardingSourceDisplayNames();
    const QString role = roleForText(parts.join(u' ').toLower());
    inferredUserRole.set(role);
    m_defaults.setValue(userRoleKey, role);
}

} // namespace corvane::onboarding

#include "moc_OnboardingRole.cpp"

/*
 * Decodes the role content resource into a table by role id and answers a role with its entry or a
 * fallback. The loader reads the resource once, in its constructor, and keeps the table only when
 * decodeRoleContent accepts the whole of it; later lookups touch no file. Picking a brain name or
 * the questions to show works on one entry and takes its randomness from the caller's generator.
 * Role ids are looked up in lower case, so the id list, the brain name table and the resource's
 * keys must agree in that spelling.
 */
#include "onboarding/RoleContent.h"

#include "foundation/DebugLog.h"
#include "foundation/StrictJson.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>

namespace corvane::onboarding {

namespace {

// An absent member, a member of another type and a list holding a non-text share one error that
// names the key. An empty list passes, so readers of the result must cope with no entries, as
// randomBrainName does.
Result<QStringList> stringList(const Json& entry, const char* key)
{
    const auto found = entry.find(key);
    const AppError invalid(QStringLiteral("roleContent"), 1,
        QStringLiteral("A role's \"%1\" is missing or not a list of texts.").arg(QString::fromLatin1(key)));
    if (found == entry.end() || !found->is_array()) {
        return invalid;
    }
    QStringList values;
    for (const Json& value : *found) {
        if (!value.is_string()) {
            return invalid;
        }
        values.append(fromStd(value.get<std::string>()));
    }
    return values;
}

} // namespace

QString OnboardingRoleContent::randomBrainName(QRandomGenerator& random) const
{
    if (brainNames.isEmpty()) {
        return QStringLiteral("My Brain");
    }
    // bounded() excludes its limit: 4 names draw an index from 0 to 3. An empty list must be gone
    // by here, as no index would be valid for it.
    return brainNames.at(int(random.bounded(quint32(brainNames.size()))));
}

QStringList OnboardingRoleContent::displayQuestions(QRandomGenerator& random) const
{
    QStringList shuffled = preloadedQuestions;
    // Shuffles the copy from the back: each place swaps with itself or an earlier one, so 4
    // questions draw below 4, 3 and 2. The index is signed, so an empty list starts at -1 and the
    // loop never runs.
    for (qsizetype at = shuffled.size() - 1; at > 0; --at) {
        shuffled.swapItemsAt(at, qsizetype(random.bounded(quint32(at + 1))));
    }
    return shuffled.size() < 5 ? shuffled : shuffled.mid(0, 4);
}

QString OnboardingRoleContent::brainName(const QString& role)
{
    // A new role needs an entry here as well as in onboardingRoleIds(), or its brain is named like
    // that of "other".
    static const QHash<QString, QString> names {
        { QStringLiteral("executive"), QStringLiteral("My Strategy Docs") },
        { QStringLiteral("researcher"), QStringLiteral("My Research Papers") },
        { QStringLiteral("academic"), QStringLiteral("My Course Materials") },
        { QStringLiteral("legal"), QStringLiteral("My Legal Files") },
        { QStringLiteral("entrepreneur"), QStringLiteral("My Business Docs") },
        { QStringLiteral("product_manager"), QStringLiteral("My Product Specs") },
        { QStringLiteral("consultant"), QStringLiteral("My Client Projects") },
        { QStringLiteral("writer"), QStringLiteral("My Writing Projects") },
        { QStringLiteral("developer"), QStringLiteral("My Code Docs") },
        { QStringLiteral("medical"), QStringLiteral("My Medical Files") },
        { QStringLiteral("other"), QStringLiteral("My Documents") },
    };
    return names.value(role.toLower(), QStringLiteral("My Documents"));
}

OnboardingRoleContent OnboardingRoleContent::defaultContent()
{
    // No web sources are set, so that list stays empty. With four questions, displayQuestions
    // returns them all in shuffled order.
    OnboardingRoleContent content;
    content.brainNames = { QStringLiteral("My Documents"), QStringLiteral("Work Files"),
        QStringLiteral("Reference Materials"), QStringLiteral("Notes") };
    content.brainFiles = { QStringLiteral("Project Notes.pdf"), QStringLiteral("Meeting Minutes.docx"),
        QStringLiteral("Reference Guide.pdf"), QStringLiteral("Task List.xlsx") };
    content.preloadedQuestions
        = { QStringLiteral("Summarize the main points"), QStringLiteral("What are the key takeaways?"),
              QStringLiteral("What actions should I take?"), QStringLiteral("What does this document say about...") };
    content.simulatedContext = QStringLiteral("You have access to general documents including project notes, "
                                              "meeting minutes, and reference materials.");
    return content;
}

const QStringList& onboardingRoleIds()
{
    static const QStringList ids { QStringLiteral("executive"), QStringLiteral("researcher"),
        QStringLiteral("academic"), QStringLiteral("legal"), QStringLiteral("entrepreneur"),
        QStringLiteral("product_manager"), QStringLiteral("consultant"), QStringLiteral("writer"),
        QStringLiteral("developer"), QStringLiteral("medical"), QStringLiteral("other") };
    return ids;
}

// Error code 2 marks a value that should be an object, code 1 a member missing or of the wrong
// type; a parse error is passed on as it came. An object without roles decodes to an empty table,
// which counts as success.
Result<QHash<QString, OnboardingRoleContent>> decodeRoleContent(const QByteArray& json)
{
    Result<Json> parsed = parseJson(json);
    if (!parsed) {
        return parsed.error();
    }
    if (!parsed->is_object()) {
        return AppError(QStringLiteral("roleContent"), 2, QStringLiteral("The role content is not an object."));
    }
    QHash<QString, OnboardingRoleContent> contents;
    for (auto [key, entry] : parsed->items()) {
        if (!entry.is_object()) {
            return AppError(QStringLiteral("roleContent"), 2, QStringLiteral("A role's content is not an object."));
        }
        OnboardingRoleContent content;
        // Pairs each member's name with the field it fills, so the four lists share one check and
        // the first bad one ends the decoding.
        for (auto [name, field] :
            { std::pair { "brainNames", &content.brainNames }, std::pair { "brainFiles", &content.brainFiles },
                std::pair { "brainWebSources", &content.brainWebSources },
                std::pair { "preloadedQuestions", &content.preloadedQuestions } }) {
            Result<QStringList> values = stringList(entry, name);
            if (!values) {
                return values.error();
            }
            *field = *values;
        }
        const auto context = entry.find("simulatedContext");
        if (context == entry.end() || !context->is_string()) {
            return AppError(
                QStringLiteral("roleContent"), 1, QStringLiteral("A role's \"simulatedContext\" is missing."));
        }
        content.simulatedContext = fromStd(context->get<std::string>());
        contents.insert(fromStd(key), content);
    }
    return contents;
}

QString OnboardingRoleContentLoader::defaultResourcePath()
{
    return QStringLiteral(":/roles/OnboardingRoleContent.json");
}

OnboardingRoleContentLoader::OnboardingRoleContentLoader(const QString& resourcePath)
{
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly)) {
        print(QStringLiteral("[OnboardingRoleContentLoader] Failed to find OnboardingRoleContent.json in bundle"));
        return;
    }
    Result<QHash<QString, OnboardingRoleContent>> decoded = decodeRoleContent(file.readAll());
    if (!decoded) {
        print(QStringLiteral("[OnboardingRoleContentLoader] Failed to decode OnboardingRoleContent.json: ")
            + decoded.error().message());
        return;
    }
    m_cache = std::move(*decoded);
    print(QStringLiteral("[OnboardingRoleContentLoader] Successfully loaded "), int(m_cache.size()),
        QStringLiteral(" role contents"));
}

OnboardingRoleContent OnboardingRoleContentLoader::content(const QString& role) const
{
    const QString lowered = role.toLower();
    if (const auto found = m_cache.constFind(lowered); found != m_cache.constEnd()) {
        return *found;
    }
    // With an "other" entry loaded, an unlisted "pilot" reads that entry. A listed id such as
    // "medical" that has no entry does not fall back to "other" but gets the default content.
    const QString id = onboardingRoleIds().contains(lowered) ? lowered : QStringLiteral("other");
    return m_cache.value(id, OnboardingRoleContent::defaultContent());
}

} // namespace corvane::onboarding

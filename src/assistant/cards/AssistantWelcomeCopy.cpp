#include "assistant/cards/AssistantWelcomeCopy.h"

#include "foundation/AtomicFile.h"
#include "foundation/KeyValueStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace corvane::assistant::AssistantWelcomeCopy {

namespace welcomecopy_detail {

QString picked(const std::optional<QString>& stored, const QString& builtIn)
{
    if (stored) {
        const QString trimmed = stored->trimmed();
        if (!trimmed.isEmpty()) {
            return trimmed;
        }
    }
    return builtIn;
}

const std::optional<QString>& field(const Copy& copy, std::optional<QString> Copy::*member)
{
    return copy.*member;
}

QString pick(const std::optional<Copy>& stored, std::optional<QString> Copy::*member)
{
    return picked(stored ? field(*stored, member) : std::nullopt, field(builtInDefaults(), member).value());
}

/// Keeps only the letters, digits, "." and "_" the comparison looks at, lower-cased.
QString reduced(const QString& name)
{
    QString out;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'.'
            || u == u'_') {
            out.append(c);
        }
    }
    return out.toLower();
}

const char* const copyKeys[] = { "identity", "brainExplainer", "brainExplainerNoIntegrations", "howToStart",
    "howToStartNoIntegrations", "threadTitle", "cardTitle" };
constexpr std::optional<QString> Copy::*copyMembers[]
    = { &Copy::identity, &Copy::brainExplainer, &Copy::brainExplainerNoIntegrations, &Copy::howToStart,
          &Copy::howToStartNoIntegrations, &Copy::threadTitle, &Copy::cardTitle };

QJsonObject toJson(const Copy& copy)
{
    QJsonObject object;
    for (size_t i = 0; i < std::size(copyKeys); ++i) {
        if (const std::optional<QString>& value = copy.*copyMembers[i]) {
            object.insert(QLatin1String(copyKeys[i]), *value);
        }
    }
    return object;
}

Copy fromJson(const QJsonObject& object)
{
    Copy copy;
    for (size_t i = 0; i < std::size(copyKeys); ++i) {
        const QJsonValue value = object.value(QLatin1String(copyKeys[i]));
        if (value.isString()) {
            copy.*copyMembers[i] = value.toString();
        }
    }
    return copy;
}

} // namespace welcomecopy_detail

using namespace welcomecopy_detail;

QString primaryButtonLabel()
{
    return primaryCommand.left(1).toUpper() + primaryCommand.mid(1);
}

const Copy& builtInDefaults()
{
    // "your Mac" became "this computer": the program runs on Linux desktops.
    static const Copy copy {
        QStringLiteral(
            "I'm the Corvane Assistant. I answer questions from your own files, kept private on this computer."),
        QStringLiteral("A brain is just a collection of your documents. Add files and folders, or connect Apple Notes, "
                       "Notion and more."),
        QStringLiteral("A brain is just a collection of your documents. Add files and folders, and I'll index them."),
        QStringLiteral("Say \"") + primaryCommand
            + QStringLiteral("\" to start, then \"add my files\" or \"connect Apple Notes\"."),
        QStringLiteral("Say \"") + primaryCommand + QStringLiteral("\" to start, then \"add my files\"."),
        QStringLiteral("Welcome to Corvane"),
        QStringLiteral("Get started"),
    };
    return copy;
}

QString identity(const std::optional<Copy>& stored)
{
    return pick(stored, &Copy::identity);
}

QString brainExplainer(bool supportsIntegrations, const std::optional<Copy>& stored)
{
    return pick(stored, supportsIntegrations ? &Copy::brainExplainer : &Copy::brainExplainerNoIntegrations);
}

QString howToStart(bool supportsIntegrations, const std::optional<Copy>& stored)
{
    return pick(stored, supportsIntegrations ? &Copy::howToStart : &Copy::howToStartNoIntegrations);
}

QString introductionThreadTitle(const std::optional<Copy>& stored)
{
    return pick(stored, &Copy::threadTitle);
}

QString introductionText(bool supportsIntegrations, const std::optional<Copy>& stored)
{
    return identity(stored) + QStringLiteral("\n\n") + brainExplainer(supportsIntegrations, stored)
        + QStringLiteral("\n\n") + howToStart(supportsIntegrations, stored);
}

ActionCardPayload introductionCard(const std::optional<Copy>& stored)
{
    ActionCardPayload card;
    card.kind = ActionCardPayload::Kind::info;
    card.title = pick(stored, &Copy::cardTitle);
    card.options.append(ActionCardOption { QStringLiteral("welcome-create-brain"), primaryButtonLabel(), primaryCommand,
        ActionCardOption::Style::primary });
    return card;
}

bool shouldIntroduce(const QStringList& brainNames)
{
    static const QString demo = QStringLiteral("Corvane Support (Demo)");
    for (const QString& name : brainNames) {
        if (name.isEmpty()) {
            return false;
        }
        if (name.toLower() == demo.toLower() || reduced(name) == reduced(demo)) {
            continue;
        }
        return false;
    }
    return true;
}

bool armIntroForExistingUserIfNeeded(KeyValueStore& defaults)
{
    if (defaults.boolValue(introHandledKey)) {
        return false;
    }
    defaults.setValue(introHandledKey, true);
    defaults.setValue(pendingIntroductionKey, true);
    return true;
}

void markIntroHandled(KeyValueStore& defaults)
{
    defaults.setValue(introHandledKey, true);
}

QString promptDocumentPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Corvane/assistant-prompts.json");
}

std::optional<Copy> loadStored(const QString& path)
{
    QJsonObject document;
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        QJsonParseError error;
        const QJsonDocument parsed = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error != QJsonParseError::NoError || !parsed.isObject()) {
            return std::nullopt;
        }
        document = parsed.object();
    }
    if (!document.value(QStringLiteral("welcome")).isObject()) {
        document.insert(QStringLiteral("welcome"), toJson(builtInDefaults()));
        QDir().mkpath(QFileInfo(path).absolutePath());
        // A failed seed changes nothing on disk; the texts below still apply.
        (void)writeFileAtomically(path, QJsonDocument(document).toJson());
    }
    return fromJson(document.value(QStringLiteral("welcome")).toObject());
}

} // namespace corvane::assistant::AssistantWelcomeCopy

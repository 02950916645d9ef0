#include "assistant/cards/AssistantWelcomeCopy.h"

#include "foundation/AtomicFile.h"
#include "foundation/KeyValueStore.h"
#include "store/BrainRecords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <algorithm>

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

} // namespace welcomecopy_detail

using namespace welcomecopy_detail;

QString primaryButtonLabel()
{
    return primaryCommand.left(1).toUpper() + primaryCommand.mid(1);
}

const Copy& builtInDefaults()
{
    // "your Mac" became "this computer", and the note apps offered are those a Linux desktop can
    // connect (Apple Notes cannot be read here).
    static const Copy copy {
        QStringLiteral(
            "I'm the Corvane Assistant. I answer questions from your own files, kept private on this computer."),
        QStringLiteral("A brain is just a collection of your documents. Add files and folders, or connect Notion, "
                       "Obsidian and more."),
        QStringLiteral("A brain is just a collection of your documents. Add files and folders, and I'll index them."),
        QStringLiteral("Say \"") + primaryCommand
            + QStringLiteral("\" to start, then \"add my files\" or \"connect Notion\"."),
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
    return std::all_of(brainNames.begin(), brainNames.end(), isDemoBrainName);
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
    return AssistantPromptStore::defaultFilePath();
}

std::optional<Copy> loadStored(const QString& path)
{
    // A document that cannot be read is left alone; one without welcome texts gets the built-in ones.
    AssistantPromptStore::seedWelcomeIfMissing(builtInDefaults(), path);
    const std::optional<AssistantPromptStore::Prompts> stored = AssistantPromptStore::prompts(path);
    return stored ? stored->welcome.value_or(builtInDefaults()) : std::optional<Copy>();
}

} // namespace corvane::assistant::AssistantWelcomeCopy

#pragma once

#include "assistant/ActionCard.h"
#include "assistant/AssistantPromptStore.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {
class KeyValueStore;
}

namespace corvane::assistant {

/// The assistant's words to a new user: the introduction thread and the empty chat's welcome.
namespace AssistantWelcomeCopy {

/// The welcome texts, as the prompt document keeps them; a stored field that is blank counts as
/// absent.
using Copy = AssistantPromptStore::WelcomeCopy;

inline const QString primaryCommand = QStringLiteral("create a brain");
inline const QString pendingIntroductionKey = QStringLiteral("pendingAssistantIntroductionV1");
inline const QString introHandledKey = QStringLiteral("assistantIntroHandledV1");
QString primaryButtonLabel();

const Copy& builtInDefaults();

QString identity(const std::optional<Copy>& stored);
QString brainExplainer(bool supportsIntegrations, const std::optional<Copy>& stored);
QString howToStart(bool supportsIntegrations, const std::optional<Copy>& stored);
QString introductionThreadTitle(const std::optional<Copy>& stored);
QString introductionText(bool supportsIntegrations, const std::optional<Copy>& stored);
ActionCardPayload introductionCard(const std::optional<Copy>& stored);

/// True while the user has no brains, or only the demo support brain.
bool shouldIntroduce(const QStringList& brainNames);

/// Arms the introduction once for a user who had the program before; true when it armed it now.
bool armIntroForExistingUserIfNeeded(KeyValueStore& defaults);
void markIntroHandled(KeyValueStore& defaults);

/// The welcome copy of the prompt document at `path` ("welcome"), after writing the built-in copy
/// into a document that lacks one. A missing or malformed document gives none and is left alone
/// when it cannot be read as JSON.
std::optional<Copy> loadStored(const QString& path);
/// The prompt store's document.
QString promptDocumentPath();

} // namespace AssistantWelcomeCopy

} // namespace corvane::assistant

#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace corvane::chat {

/// The controls the brain screen's spotlight tour can point at. The raw value is the case's name.
enum class BrainSpotlightAnchorID
{
    createBrain,
    knowledgeBase,
    addFiles,
    autoSync,
    agenticMode,
    sourceButton,
    modelPicker,
};

namespace spotlightAnchor {
inline constexpr std::array<BrainSpotlightAnchorID, 7> allCases { BrainSpotlightAnchorID::createBrain,
    BrainSpotlightAnchorID::knowledgeBase, BrainSpotlightAnchorID::addFiles, BrainSpotlightAnchorID::autoSync,
    BrainSpotlightAnchorID::agenticMode, BrainSpotlightAnchorID::sourceButton, BrainSpotlightAnchorID::modelPicker };
QString rawValue(BrainSpotlightAnchorID anchor);
/// Exact, case-sensitive match of a raw value.
std::optional<BrainSpotlightAnchorID> fromRaw(QStringView raw);
} // namespace spotlightAnchor

/// The in-app tips the chat screen's controls carry.
enum class InAppTip
{
    ChatSettingsViewTip,
    AgenticModeTip,
    PromptLibraryTip,
    TrySampleQuestionsTip,
    NewChatTip,
    SmartTipsTip,
    OpenKnowledgeBaseViewTip,
    AIModelProviderViewTip,
    StartNewChatTip,
    // Kept last: readers walk the tips up to this one.
    SystemMessageViewTip,
};

/// The edge of the tip's popover that carries its arrow.
enum class TipArrowEdge
{
    top,
    bottom,
    trailing,
};

namespace inAppTip {
QString name(InAppTip tip);
/// Where each tip's arrow points from: the new-chat and smart-tips tips hang above their
/// buttons, the knowledge-base tip beside its button, every other tip below its control.
TipArrowEdge arrowEdge(InAppTip tip);
} // namespace inAppTip

/// The tips' Boolean parameter "+canShow": a tip whose rule is on it is eligible only while it
/// holds. One value per tip for the whole program, false until set. GUI thread only.
namespace tipParameters {
bool canShow(InAppTip tip);
void setCanShow(InAppTip tip, bool value);
} // namespace tipParameters

} // namespace corvane::chat

#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <functional>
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

/// The in-app tips the program's controls carry.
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
    DashboardWelcomeTip,
    SuperCommandTip,
    DashboardNewBrainTip,
    DefaultChatViewTip,
    BrainContextMenuTip,
    ChatFileFilterViewTip,
    KnowledgeBaseAddFilesTip,
    AutoSyncViewTip,
    ShareBrainViewTip,
    PreferencesViewTip,
    SupportChatViewTip,
    WorkFlowViewTip,
    CreateBrainViewTip,
    BrainTabViewTip,
    ChatTabViewTip,
    fileViewTip,
    BrainSettingsSyncViewTip,
    DeleteChatViewTip,
    DefaultChatAddFileViewTip,
    createWorkFlowViewTip,
    BrowseWorkFlowLibraryViewTip,
    AddWorkFlowViewTip,
    ImportWorkFlowViewTip,
    AddAgentViewTip,
    ExportWorkFlowViewTip,
    EditWorkFlowViewTip,
    IntegrationViewTip,
    ConnectIntegrationViewTip,
    AutoSyncIntegrationViewTip,
    NewBrainSearchViewTip,
    ReSyncBrainFilesViewTip,
    NameYourBrainTip,
    SelectBrainModelTip,
    NewChatViewTip,
    NotesViewTip,
    // Kept last: readers walk the tips up to this one.
    SystemMessageViewTip,
};

/// The edge of the tip's popover that carries its arrow.
enum class TipArrowEdge
{
    top,
    bottom,
    trailing,
    leading,
};

namespace inAppTip {
inline constexpr int count = int(InAppTip::SystemMessageViewTip) + 1;
QString name(InAppTip tip);
/// The tip of that exact name.
std::optional<InAppTip> fromName(QStringView name);
/// The edge of the control the tip's arrow points from.
TipArrowEdge arrowEdge(InAppTip tip);
} // namespace inAppTip

/// The tips' Boolean parameter "+canShow": a tip whose rule is on it is eligible only while it
/// holds. One value per tip for the whole program, false until set. GUI thread only.
namespace tipParameters {
bool canShow(InAppTip tip);
void setCanShow(InAppTip tip, bool value);
/// Told every write of a tip's parameter (the tips engine keeps them across launches); one
/// observer at a time, an empty function removes it.
void setObserver(std::function<void(InAppTip tip, bool value)> observer);
} // namespace tipParameters

} // namespace corvane::chat

/*
 * Maps spotlight anchors and in-app tips to their names and back, picks the popover edge for a
 * tip's arrow, and holds the program-wide flags that say which tips may show. The reverse lookups
 * contain no table of their own: they run the forward function over every case and compare, so the
 * two directions cannot drift apart in spelling. The flags live in one set created on first use.
 * Each write changes that set and then tells the registered observer, if there is one.
 */
#include "chat/screen/ChatScreenTips.h"

#include <QSet>

namespace corvane::chat {

namespace spotlightAnchor {

QString rawValue(BrainSpotlightAnchorID anchor)
{
    switch (anchor) {
    case BrainSpotlightAnchorID::createBrain:
        return QStringLiteral("createBrain");
    case BrainSpotlightAnchorID::knowledgeBase:
        return QStringLiteral("knowledgeBase");
    case BrainSpotlightAnchorID::addFiles:
        return QStringLiteral("addFiles");
    case BrainSpotlightAnchorID::autoSync:
        return QStringLiteral("autoSync");
    case BrainSpotlightAnchorID::agenticMode:
        return QStringLiteral("agenticMode");
    case BrainSpotlightAnchorID::sourceButton:
        return QStringLiteral("sourceButton");
    // The last case leaves the switch for the shared return, which gives the function a result on
    // every path. A value outside the enum would therefore also read "modelPicker".
    case BrainSpotlightAnchorID::modelPicker:
        break;
    }
    return QStringLiteral("modelPicker");
}

// Walks allCases, so a new anchor must be added to that array as well as to the enum and to
// rawValue. Left out of the array, it would have a name that cannot be read back.
std::optional<BrainSpotlightAnchorID> fromRaw(QStringView raw)
{
    for (BrainSpotlightAnchorID anchor : allCases) {
        if (rawValue(anchor) == raw) {
            return anchor;
        }
    }
    return std::nullopt;
}

} // namespace spotlightAnchor

namespace inAppTip {

// The strings repeat the enumerators letter for letter, including those that start in lower case,
// such as "fileViewTip". An enumerator without a case here would fall through to
// "SystemMessageViewTip", and fromName would then return that tip for the name, since it meets the
// lower value first.
QString name(InAppTip tip)
{
    switch (tip) {
    case InAppTip::ChatSettingsViewTip:
        return QStringLiteral("ChatSettingsViewTip");
    case InAppTip::AgenticModeTip:
        return QStringLiteral("AgenticModeTip");
    case InAppTip::PromptLibraryTip:
        return QStringLiteral("PromptLibraryTip");
    case InAppTip::TrySampleQuestionsTip:
        return QStringLiteral("TrySampleQuestionsTip");
    case InAppTip::NewChatTip:
        return QStringLiteral("NewChatTip");
    case InAppTip::SmartTipsTip:
        return QStringLiteral("SmartTipsTip");
    case InAppTip::OpenKnowledgeBaseViewTip:
        return QStringLiteral("OpenKnowledgeBaseViewTip");
    case InAppTip::AIModelProviderViewTip:
        return QStringLiteral("AIModelProviderViewTip");
    case InAppTip::StartNewChatTip:
        return QStringLiteral("StartNewChatTip");
    case InAppTip::DashboardWelcomeTip:
        return QStringLiteral("DashboardWelcomeTip");
    case InAppTip::SuperCommandTip:
        return QStringLiteral("SuperCommandTip");
    case InAppTip::DashboardNewBrainTip:
        return QStringLiteral("DashboardNewBrainTip");
    case InAppTip::DefaultChatViewTip:
        return QStringLiteral("DefaultChatViewTip");
    case InAppTip::BrainContextMenuTip:
        return QStringLiteral("BrainContextMenuTip");
    case InAppTip::ChatFileFilterViewTip:
        return QStringLiteral("ChatFileFilterViewTip");
    case InAppTip::KnowledgeBaseAddFilesTip:
        return QStringLiteral("KnowledgeBaseAddFilesTip");
    case InAppTip::AutoSyncViewTip:
        return QStringLiteral("AutoSyncViewTip");
    case InAppTip::ShareBrainViewTip:
        return QStringLiteral("ShareBrainViewTip");
    case InAppTip::PreferencesViewTip:
        return QStringLiteral("PreferencesViewTip");
    case InAppTip::SupportChatViewTip:
        return QStringLiteral("SupportChatViewTip");
    case InAppTip::WorkFlowViewTip:
        return QStringLiteral("WorkFlowViewTip");
    case InAppTip::CreateBrainViewTip:
        return QStringLiteral("CreateBrainViewTip");
    case InAppTip::BrainTabViewTip:
        return QStringLiteral("BrainTabViewTip");
    case InAppTip::ChatTabViewTip:
        return QStringLiteral("ChatTabViewTip");
    case InAppTip::fileViewTip:
        return QStringLiteral("fileViewTip");
    case InAppTip::BrainSettingsSyncViewTip:
        return QStringLiteral("BrainSettingsSyncViewTip");
    case InAppTip::DeleteChatViewTip:
        return QStringLiteral("DeleteChatViewTip");
    case InAppTip::DefaultChatAddFileViewTip:
        return QStringLiteral("DefaultChatAddFileViewTip");
    case InAppTip::createWorkFlowViewTip:
        return QStringLiteral("createWorkFlowViewTip");
    case InAppTip::BrowseWorkFlowLibraryViewTip:
        return QStringLiteral("BrowseWorkFlowLibraryViewTip");
    case InAppTip::AddWorkFlowViewTip:
        return QStringLiteral("AddWorkFlowViewTip");
    case InAppTip::ImportWorkFlowViewTip:
        return QStringLiteral("ImportWorkFlowViewTip");
    case InAppTip::AddAgentViewTip:
        return QStringLiteral("AddAgentViewTip");
    case InAppTip::ExportWorkFlowViewTip:
        return QStringLiteral("ExportWorkFlowViewTip");
    case InAppTip::EditWorkFlowViewTip:
        return QStringLiteral("EditWorkFlowViewTip");
    case InAppTip::IntegrationViewTip:
        return QStringLiteral("IntegrationViewTip");
    case InAppTip::ConnectIntegrationViewTip:
        return QStringLiteral("ConnectIntegrationViewTip");
    case InAppTip::AutoSyncIntegrationViewTip:
        return QStringLiteral("AutoSyncIntegrationViewTip");
    case InAppTip::NewBrainSearchViewTip:
        return QStringLiteral("NewBrainSearchViewTip");
    case InAppTip::ReSyncBrainFilesViewTip:
        return QStringLiteral("ReSyncBrainFilesViewTip");
    case InAppTip::NameYourBrainTip:
        return QStringLiteral("NameYourBrainTip");
    case InAppTip::SelectBrainModelTip:
        return QStringLiteral("SelectBrainModelTip");
    case InAppTip::NewChatViewTip:
        return QStringLiteral("NewChatViewTip");
    case InAppTip::NotesViewTip:
        return QStringLiteral("NotesViewTip");
    case InAppTip::SystemMessageViewTip:
        break;
    }
    return QStringLiteral("SystemMessageViewTip");
}

std::optional<InAppTip> fromName(QStringView name)
{
    // Casting the counter to a tip relies on the enumerators running from 0 without gaps, and on
    // count being derived from the last one. A tip placed after SystemMessageViewTip would not be
    // reached.
    for (int i = 0; i < count; ++i) {
        // The qualified call is needed because the parameter, also called name, hides the
        // function.
        if (inAppTip::name(InAppTip(i)) == name) {
            return InAppTip(i);
        }
    }
    return std::nullopt;
}

// Only tips whose edge is not the top are listed. The default branch hides a forgotten case from
// the compiler, so a new tip quietly gets the top edge until it is added here.
TipArrowEdge arrowEdge(InAppTip tip)
{
    switch (tip) {
    case InAppTip::NewChatTip:
    case InAppTip::SmartTipsTip:
        return TipArrowEdge::bottom;
    case InAppTip::OpenKnowledgeBaseViewTip:
    case InAppTip::DefaultChatViewTip:
    case InAppTip::BrainContextMenuTip:
    case InAppTip::ChatFileFilterViewTip:
    case InAppTip::CreateBrainViewTip:
    case InAppTip::ChatTabViewTip:
    case InAppTip::DeleteChatViewTip:
    case InAppTip::DefaultChatAddFileViewTip:
    case InAppTip::BrowseWorkFlowLibraryViewTip:
    case InAppTip::AddAgentViewTip:
        return TipArrowEdge::trailing;
    case InAppTip::BrainTabViewTip:
        return TipArrowEdge::leading;
    default:
        break;
    }
    return TipArrowEdge::top;
}

} // namespace inAppTip

namespace tipParameters {

namespace tip_parameters_detail {
// Holds just the tips whose flag is true; absence means false, which is why a tip never written
// reads as false. Being a function-local static, the set exists before its first use even if that
// happens during another file's static initialisation. Access is not locked.
QSet<InAppTip>& shownTips()
{
    static QSet<InAppTip> tips;
    return tips;
}

// The single observer slot, empty until setObserver fills it. It returns a reference so that
// setCanShow can call the function and setObserver can replace it in place.
std::function<void(InAppTip, bool)>& observer()
{
    static std::function<void(InAppTip, bool)> told;
    return told;
}
} // namespace tip_parameters_detail

using tip_parameters_detail::shownTips;

bool canShow(InAppTip tip)
{
    return shownTips().contains(tip);
}

// Does not compare with the previous value: setting true twice leaves one entry in the set but
// calls the observer twice.
void setCanShow(InAppTip tip, bool value)
{
    if (value) {
        shownTips().insert(tip);
    } else {
        shownTips().remove(tip);
    }
    // The set is already updated here, so an observer that calls canShow sees the new value. The
    // test matters because calling an empty std::function throws. A write made from inside the
    // observer calls the observer again.
    if (tip_parameters_detail::observer()) {
        tip_parameters_detail::observer()(tip, value);
    }
}

void setObserver(std::function<void(InAppTip tip, bool value)> observer)
{
    // Replaces the earlier observer and does not replay flags set before this call. The function
    // is kept until it is replaced or the program ends, so whatever it captures must stay valid
    // that long.
    tip_parameters_detail::observer() = std::move(observer);
}

} // namespace tipParameters

} // namespace corvane::chat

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
    case BrainSpotlightAnchorID::modelPicker:
        break;
    }
    return QStringLiteral("modelPicker");
}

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
    case InAppTip::SystemMessageViewTip:
        break;
    }
    return QStringLiteral("SystemMessageViewTip");
}

TipArrowEdge arrowEdge(InAppTip tip)
{
    switch (tip) {
    case InAppTip::NewChatTip:
    case InAppTip::SmartTipsTip:
        return TipArrowEdge::bottom;
    case InAppTip::OpenKnowledgeBaseViewTip:
        return TipArrowEdge::trailing;
    default:
        break;
    }
    return TipArrowEdge::top;
}

} // namespace inAppTip

namespace tipParameters {

namespace tip_parameters_detail {
QSet<InAppTip>& shownTips()
{
    static QSet<InAppTip> tips;
    return tips;
}
} // namespace tip_parameters_detail

using tip_parameters_detail::shownTips;

bool canShow(InAppTip tip)
{
    return shownTips().contains(tip);
}

void setCanShow(InAppTip tip, bool value)
{
    if (value) {
        shownTips().insert(tip);
    } else {
        shownTips().remove(tip);
    }
}

} // namespace tipParameters

} // namespace corvane::chat

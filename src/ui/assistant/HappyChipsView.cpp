/*
 * Lays the suggested chips out as wrapping buttons and turns a click into a usage record followed
 * by the callback, with the chip's index in m_chips, captured when its button is made, as the link
 * between the two.
 */
#include "ui/assistant/HappyChipsView.h"

#include "foundation/UsageLog.h"
#include "ui/assistant/AssistantSuggestionButton.h"
#include "ui/kit/ChipFlowLayout.h"

#include <QVBoxLayout>

namespace corvane::ui {

HappyChipsView::HappyChipsView(
    QList<chat::HappyChip> chips, qreal fontSize, std::function<void(const QString&)> onCommand, QWidget* parent)
    : QWidget(parent)
    , m_chips(std::move(chips))
    , m_onCommand(std::move(onCommand))
{
    setObjectName(QStringLiteral("happyChips"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);
    auto* flow = new ChipFlowLayout(nullptr, 8);
    column->addLayout(flow);
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        auto* button = new AssistantSuggestionButton(m_chips.at(i).label, fontSize, false, this);
        button->setObjectName(QStringLiteral("followUpChip"));
        // The constructor fills the list and nothing here changes it later, so the captured index
        // stays valid for m_chips.at().
        connect(button, &QAbstractButton::clicked, this, [this, position = int(i)] { tapped(position); });
        flow->addWidget(button);
        m_buttons.append(button);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString HappyChipsView::shapeOf(const QString& command)
{
    // "Why?" gives "question"; "Why? " with a trailing space, or an empty command, gives
    // "command".
    return command.endsWith(u'?') ? QStringLiteral("question") : QStringLiteral("command");
}

void HappyChipsView::tapped(int position)
{
    const QString command = m_chips.at(position).command;
    // Where and what kind, never the chip's words: they may repeat the user's own.
    trackLog(QStringLiteral("Assistant.Happy.ChipTapped"),
        { { QStringLiteral("position"), UsageValue(position) }, { QStringLiteral("shape"), shapeOf(command) } });
    // An empty callback is allowed: the tap is then recorded and nothing else happens.
    if (m_onCommand) {
        m_onCommand(command);
    }
}

} // namespace corvane::ui

#include "moc_HappyChipsView.cpp"

/*
 * Stacks three lines of welcome text above a button, on a rounded background that the view paints
 * itself. The lines are fetched once, in the constructor, and both the labels and lines() use that
 * list. A click on the button only emits commandTapped with a fixed command; acting on it is left
 * to the receiver.
 */
#include "ui/assistant/AssistantWelcomeView.h"

#include "assistant/cards/AssistantWelcomeCopy.h"
#include "ui/assistant/AssistantSuggestionButton.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/NamedColors.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace corvane::ui {

using namespace corvane::assistant;

AssistantWelcomeView::AssistantWelcomeView(
    bool supportsIntegrations, std::optional<AssistantPromptStore::WelcomeCopy> stored, QWidget* parent)
    : QWidget(parent)
{
    // The order matters: the loop below gives the line at index 0 the heavier weight and the
    // primary colour.
    m_lines
        = { AssistantWelcomeCopy::identity(stored), AssistantWelcomeCopy::brainExplainer(supportsIntegrations, stored),
              AssistantWelcomeCopy::howToStart(supportsIntegrations, stored) };
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(18, 18, 18, 18);
    stack->setSpacing(10);
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        // Created without a parent; adding it to the layout makes this view its owner.
        auto* line = new QLabel(m_lines.at(i));
        line->setWordWrap(true);
        // Plain text shows any markup characters in the copy as they are, where the default would
        // detect rich text.
        line->setTextFormat(Qt::PlainText);
        QFont font = line->font();
        font.setPointSizeF(13);
        font.setWeight(i == 0 ? QFont::DemiBold : QFont::Normal);
        line->setFont(font);
        QPalette palette = line->palette();
        palette.setColor(QPalette::WindowText,
            i == 0 ? AssetColor::primaryGrayTextColor().current() : AssetColor::dimHeaderTextLumeno().current());
        line->setPalette(palette);
        stack->addWidget(line);
    }
    // The pill writes one point below the size it is given, so 14 yields 13, the size of the lines
    // above.
    m_start = new AssistantSuggestionButton(AssistantWelcomeCopy::primaryButtonLabel(), 14, false);
    stack->addSpacing(4);
    // Left alignment keeps the pill at its own width; without it the layout would stretch it
    // across the view.
    stack->addWidget(m_start, 0, Qt::AlignLeft);
    connect(m_start, &QAbstractButton::clicked, this,
        [this] { Q_EMIT commandTapped(AssistantWelcomeCopy::primaryCommand); });
    setMaximumWidth(800);
}

QStringList AssistantWelcomeView::lines() const
{
    return m_lines;
}

void AssistantWelcomeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(path, CorvaneTheme::Background::subtle().current());
}

} // namespace corvane::ui

#include "moc_AssistantWelcomeView.cpp"

#pragma once

#include "chat/ChatRecordFormats.h"

#include <QWidget>

#include <functional>

namespace corvane::ui {

class AssistantSuggestionButton;

/// The next steps the assistant suggests under a reply: one pill per chip, in order, wrapping onto
/// further lines as the width requires (8 apart), their labels as plain text and never cut. A
/// click records "Assistant.Happy.ChipTapped" with the chip's position and shape, then hands the
/// chip's command on.
class HappyChipsView : public QWidget
{
    Q_OBJECT
public:
    HappyChipsView(QList<chat::HappyChip> chips, qreal fontSize, std::function<void(const QString& command)> onCommand,
        QWidget* parent = nullptr);

    QList<AssistantSuggestionButton*> chipButtons() const { return m_buttons; }

    /// "question" for a command that ends with "?", "command" for any other (the label plays no
    /// part).
    static QString shapeOf(const QString& command);

private:
    void tapped(int position);

    QList<chat::HappyChip> m_chips;
    std::function<void(const QString&)> m_onCommand;
    QList<AssistantSuggestionButton*> m_buttons;
};

} // namespace corvane::ui

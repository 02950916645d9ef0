#pragma once

#include "assistant/AssistantPromptStore.h"

#include <QWidget>

#include <optional>

namespace corvane::ui {

class AssistantSuggestionButton;

/// The empty chat's welcome: who the assistant is, what a brain is, how to start, and a button
/// that offers "create a brain".
class AssistantWelcomeView : public QWidget
{
    Q_OBJECT
public:
    AssistantWelcomeView(bool supportsIntegrations, std::optional<assistant::AssistantPromptStore::WelcomeCopy> stored,
        QWidget* parent = nullptr);

    /// The three lines as shown.
    QStringList lines() const;
    AssistantSuggestionButton* startButton() const { return m_start; }

Q_SIGNALS:
    /// The user chose a command; the empty chat puts it into the composer.
    void commandTapped(const QString& command);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_lines;
    AssistantSuggestionButton* m_start = nullptr;
};

} // namespace corvane::ui

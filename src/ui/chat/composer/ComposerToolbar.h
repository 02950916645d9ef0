#pragma once

#include "chat/composer/ChatInputModel.h"
#include "ui/kit/ActionButtons.h"

#include <QWidget>

class QShortcut;
class QStackedWidget;
class QVariantAnimation;

namespace corvane::ui {

class DotLoadingView;

/// A rounded pill of a symbol and a caption: the agent-mode toggle and the source button.
class ComposerPillButton : public HoverButton
{
    Q_OBJECT
public:
    ComposerPillButton(QString symbol, QString caption, QWidget* parent = nullptr);
    /// On: purple; off: grey (the source button is "on" only while hovered).
    void setOn(bool on);
    bool isOn() const { return m_on; }
    void setFontSize(int pixelSize);
    int captionPixelSize() const { return m_pixelSize; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    bool m_on = false;
    int m_pixelSize = 13;
};

/// The composer's tool row: optional file filter, chat settings, agent mode, source, and one
/// action button (stop while the open conversation is answered, send while text is typed, else the
/// prompt library with Ctrl+L).
class ComposerToolbar : public QWidget
{
    Q_OBJECT
public:
    ComposerToolbar(chat::ChatInputModel& model, QWidget* fileFilter, QWidget* parent = nullptr);

    IconButtonLumenoView* settingsButton() const { return m_settings; }
    ComposerPillButton* agentToggle() const { return m_agent; }
    ComposerPillButton* sourceButton() const { return m_source; }
    IconButtonLumenoView* stopButton() const { return m_stop; }
    DotLoadingView* typingDots() const { return m_dots; }
    IconButtonLumenoView* sendButton() const { return m_send; }
    IconButtonLumenoView* promptLibraryButton() const { return m_library; }
    QShortcut* promptLibraryShortcut() const { return m_libraryShortcut; }
    /// The page the action button shows.
    chat::ChatInputModel::ActionButton shownAction() const;

    /// Re-reads the model (the view calls it after the model announced a change).
    void refresh();

private:
    chat::ChatInputModel& m_model;
    IconButtonLumenoView* m_settings;
    ComposerPillButton* m_agent;
    ComposerPillButton* m_source;
    QStackedWidget* m_actions;
    IconButtonLumenoView* m_stop;
    DotLoadingView* m_dots;
    IconButtonLumenoView* m_send;
    IconButtonLumenoView* m_library;
    QShortcut* m_libraryShortcut;
};

} // namespace corvane::ui

#pragma once

#include "ui/chat/render/RenderCommon.h"

#include <QUuid>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace corvane::ui {

class PlainIconButtonView;

/// The actions beside a message the user sent: copy its text, delete it, and "Save prompt" in the
/// "…" menu, which keeps the text as a prompt of the user's own ("My Prompts"). "Prompt saved"
/// shows for two seconds only after the prompt was stored; a failed save says so instead.
class MessageContentMenuItems : public QWidget
{
    Q_OBJECT
public:
    MessageContentMenuItems(QString text, QUuid messageId, std::function<void(QUuid)> deleteAction,
        RenderServices services, QWidget* parent = nullptr);

    QAbstractButton* copyButton() const;
    QAbstractButton* deleteButton() const;
    QToolButton* menuButton() const { return m_menu; }
    /// The "Prompt saved" note, shown for two seconds after a save.
    QLabel* savedToast() const { return m_toast; }
    void savePrompt();

private:
    QString m_text;
    QUuid m_id;
    std::function<void(QUuid)> m_deleteAction;
    RenderServices m_services;
    PlainIconButtonView* m_copy;
    PlainIconButtonView* m_delete;
    QToolButton* m_menu;
    QLabel* m_toast;
};

} // namespace corvane::ui

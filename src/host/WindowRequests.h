#pragma once

#include <QObject>
#include <QString>
#include <QUuid>

namespace corvane {

/// The windows the program's shortcuts, menus and windows ask the shell to open. The composition
/// emits them, and so may a window that asks for another through its family's interface; the shell
/// alone opens them.
class WindowRequests : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~WindowRequests() override = default;

Q_SIGNALS:
    void commandPaletteRequested();
    /// The main window on `segment` ("chat", "home", "workflow"…).
    void mainWindowRequested(const QString& segment);
    /// The main window on the chat with this brain: the brain of that id when one is given (two
    /// brains may share a name), else the brain of that name.
    void brainChatRequested(const QString& brainName, const QUuid& brainId);
    /// The preferences window on the pane of this title.
    void preferencesRequested(const QString& pane);
    void transcribeWindowRequested();
    void emailTemplateRequested();
    void blogTemplateRequested();
    /// Run the built-in writing action titled `title` on the selection of the application in front.
    void writingActionRequested(const QString& title);
};

} // namespace corvane

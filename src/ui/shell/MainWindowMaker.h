#pragma once

#include "brain/filelist/BrainFileListController.h"
#include "store/Entities.h"
#include "ui/chat/composer/ChatInputView.h"
#include "ui/chat/render/RenderCommon.h"
#include "ui/shell/WindowOpeners.h"

#include <functional>

class QWidget;

namespace corvane::mainwindow {
class MainWindowModel;
}

namespace corvane {
class AlertService;
class BrainHost;
class Clipboard;
class DashboardHost;
class MainWindowHost;
class SupportHost;
} // namespace corvane

namespace corvane::ui {

/// The main window's families: its own (chat, brain panes, workflows) and those of the screens it
/// shows of others' (the dashboard, support).
struct MainWindowHosts
{
    MainWindowHost& window;
    DashboardHost& dashboard;
    SupportHost& support;
};

/// The main window's view over the program's brain controller and chat session, with the screens
/// built so far; null while the program has no brains to show (its store is not open).
/// `preferences` builds the preferences route's screen (the route shows nothing without it).
QWidget* makeLumenoMainView(MainWindowHosts hosts, const MainWindowRequest& request, const ResolvedMainWindow& resolved,
    std::function<void()> openAudioModelWindow = {},
    std::function<QWidget*(mainwindow::MainWindowModel& window, QWidget* parent)> preferences = {});

/// What a brain file list is built over: the host's brain controller, main store and indexing
/// hub, and the platform's clipboard. Empty services (no controller) until the store is open.
filelist::BrainFileListServices brainFileListServices(BrainHost& delegate, std::function<void()> openAudioModelWindow);

/// What the main window's chat screen renders replies with: the desktop's openers, the program's
/// output folders as the only places a reply's file is opened from, the brain-file check of the
/// brain error banner and the assistant's action cards.
RenderServices mainWindowRenderServices(MainWindowHost& delegate, Clipboard* clipboard, AlertService* alerts);

/// The composer's waiting card drawn as the assistant's numbered choice dock.
ChoiceDockFactory assistantChoiceDock();

/// Puts the assistant's welcome into every empty chat under `host`; its command goes into the
/// composer, as a sample question does.
void placeAssistantWelcome(QWidget* host);

/// The classic chat window's content: the chat of the program's session under the classic
/// title bar; `learnMore` opens the article on custom instructions.
QWidget* makeClassicChatView(MainWindowHost& delegate, std::function<void()> learnMore);

} // namespace corvane::ui

#pragma once

#include "program/Program.h"
#include "ui/shell/WindowSlots.h"

#include "ProgramOverHome.h"

#include "ai/factory/FeatureModelStorage.h"
#include "ai/provider/ProviderMetaManager.h"
#include "app/AppDelegate.h"
#include "brain/BrainViewModel.h"
#include "chat/ViewModel.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/brain/settings/BrainSettingsLumenoView.h"
#include "ui/brain/sources/AddSourcesSheet.h"
#include "ui/brain/sources/AddWebViewNewUI.h"
#include "ui/chat/composer/ChatInputView.h"
#include "ui/chat/composer/ComposerToolbar.h"
#include "ui/chat/composer/ExpandableTaggableEditor.h"
#include "ui/chat/composer/TokenTextView.h"
#include "ui/chat/render/MessageListView.h"
#include "ui/chat/render/MessageRowView.h"
#include "ui/chat/render/RenderCommon.h"
#include "ui/chat/screen/ChatGPTContentView.h"
#include "ui/chat/screen/ChatSettingsView.h"
#include "ui/kit/Headings.h"
#include "ui/kit/LumenoMainButton.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/main/SidebarItemView.h"
#include "vocabulary/AIProviderEnum.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace corvane::ui::main_window_steps {

/// The first visible widget of the type inside `root`.
template<typename T> T* visibleIn(const QWidget* root)
{
    for (T* found : root->findChildren<T*>()) {
        if (found->isVisible()) {
            return found;
        }
    }
    return nullptr;
}

/// The text the row of a turn paints for its reply: every text view of the row but the question.
inline QString paintedReply(MessageRowView* row)
{
    QStringList texts;
    for (AutoHeightTextView* view : row->findChildren<AutoHeightTextView*>()) {
        if (view->isVisibleTo(row)) {
            texts << view->document()->toPlainText().trimmed();
        }
    }
    texts.removeAll(QString());
    return texts.join(u'\n');
}

/// The reply each turn's row of the chat on screen paints, once the chat shows `turns` turns, none is being answered
/// and the last has painted its reply; empty when that never comes.
inline QStringList paintedReplies(LumenoMainView* main, const chat::ViewModel& session, qsizetype turns)
{
    QStringList replies;
    const bool shown = async_test::processEventsUntil([&] {
        auto* content = visibleIn<ChatGPTContentView>(main->window());
        auto* list = content && !content->isEmptyStateShown() ? visibleIn<MessageListView>(content) : nullptr;
        if (!list || list->rows().size() != turns || session.hasActiveStreaming()) {
            return false;
        }
        replies.clear();
        for (MessageRowView* row : list->rows()) {
            replies << paintedReply(row);
        }
        return !replies.isEmpty() && !replies.last().isEmpty();
    });
    return shown ? replies : QStringList();
}

/// Opens the general chat's list, then a new chat from it, as the user does.
inline void openNewGeneralChat(LumenoMainView* main)
{
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    QAbstractButton* newChat = nullptr;
    ASSERT_TRUE(async_test::processEventsUntil([&] {
        newChat = main->window()->findChild<QAbstractButton*>(QStringLiteral("newChatButton"));
        return newChat && newChat->isVisible();
    })) << "the general chat's list shows no new-chat button";
    QTest::mouseClick(newChat, Qt::LeftButton);
}

/// Starts the program, shows its main window and answers the first window's role question, as a
/// new user does. Sets `main` to the window's view; fails the test when any step does not happen.
inline void openMainWindow(Program& shell, LumenoMainView*& main)
{
    using async_test::processEventsUntil;
    QSignalSpy launched(&shell.delegate(), &AppDelegate::didFinishLaunching);
    shell.shell().start();
    ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0; }));
    shell.shell().showMainWindow();
    QWidget* window = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        window = shell.shell().windows().window(WindowSlots::mainWindow);
        return window && window->isVisible() && window->findChild<LumenoMainView*>();
    }));
    main = window->findChild<LumenoMainView*>();
    ASSERT_TRUE(processEventsUntil([&] { return main->roleSheet() && main->roleSheet()->isVisible(); }));
    QTest::mouseClick(main->roleSheet()->roleCards().first(), Qt::LeftButton);
    QTest::mouseClick(main->roleSheet()->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !main->roleSheet(); }));
}

/// Names a new brain in the brain sheet that the sidebar's "create brain" opens, saves it and waits
/// until it is the selected brain and the sheet is gone; `whileOpen` looks at the sheet first.
inline void createBrain(LumenoMainView* main, BrainViewModel* brains, const QString& name,
    const std::function<void(BrainSettingsLumenoView*)>& whileOpen = {})
{
    using async_test::processEventsUntil;
    QTest::mouseClick(main->sidebar()->findChild<QAbstractButton*>(QStringLiteral("createBrain")), Qt::LeftButton);
    BrainSettingsLumenoView* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            for (BrainSettingsLumenoView* found : top->findChildren<BrainSettingsLumenoView*>()) {
                sheet = found->isVisible() ? found : sheet;
            }
        }
        return sheet != nullptr;
    }));
    if (whileOpen) {
        whileOpen(sheet);
    }
    QTest::keyClicks(sheet->findChild<QLineEdit*>(QStringLiteral("nameField")), name);
    auto* save = sheet->findChild<QAbstractButton*>(QStringLiteral("primaryButton"));
    ASSERT_TRUE(processEventsUntil([&] { return save->isEnabled(); }));
    QPointer<BrainSettingsLumenoView> closing(sheet);
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] {
        const auto selected = brains->selectedBrain.get();
        return selected && selected->name == name && !brains->newlyAddedBrain.get()
            && (!closing || !closing->isVisible());
    }));
}

/// The entry `text` of the menu that the sidebar's row of `brainId` opens, filled into `menu`;
/// null when the menu has none.
inline QAction* brainMenuEntry(LumenoMainView* main, QMenu& menu, const QUuid& brainId, const QString& text)
{
    main->sidebar()->fillBrainMenu(menu, brainId);
    for (QAction* action : menu.actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

/// Clicks the sidebar's only brain row once it shows.
inline void clickOnlyBrainRow(LumenoMainView* main)
{
    using async_test::processEventsUntil;
    SidebarItemView* row = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        const QList<SidebarItemView*> rows = main->sidebar()->brainRows();
        row = rows.size() == 1 && rows.first()->isVisible() ? rows.first() : nullptr;
        return row != nullptr;
    }));
    QTest::mouseClick(row, Qt::LeftButton);
}

/// Puts away the sources a brand-new brain is offered, then ends the first brain's guided tour,
/// which waits for that sheet to close.
inline void closeOfferAndEndTour(LumenoMainView* main)
{
    using async_test::processEventsUntil;
    QPointer<sources::AddSourcesSheet> offer;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (offer = program_over_home::findVisibleAnywhere<sources::AddSourcesSheet>()); }));
    EXPECT_TRUE(main->model().currentTourAnchor().isEmpty()) << "the tour started behind the sheet";
    QTest::mouseClick(offer->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !offer; }));
    ASSERT_TRUE(processEventsUntil([&] { return !main->model().currentTourAnchor().isEmpty(); }));
    QTest::keyClick(main->window(), Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return main->model().currentTourAnchor().isEmpty(); }));
}

/// Ends the first brain's guided tour and clicks the sidebar's only brain row.
inline void openOnlyBrain(LumenoMainView* main)
{
    ASSERT_NO_FATAL_FAILURE(closeOfferAndEndTour(main));
    ASSERT_NO_FATAL_FAILURE(clickOnlyBrainRow(main));
}

/// Connects the user's own OpenAI-style server (as a local server with a key) and chooses its
/// `model` for the chat, as a user who set both up in Preferences has them.
inline void chooseOwnServerForChat(AppEnvironment& environment, const QUrl& server, const QString& model)
{
    ProviderMetaManager connections(
        ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
    ASSERT_TRUE(
        async_test::awaitResult(connections.saveSelection(ProviderMeta { server.toString(), QStringLiteral("own-key") },
            aiProvider::rawValue(AIProviderEnum::lmStudio))));
    FeatureModelStorage(*environment.synced, environment.defaults.get(), false)
        .saveSelection(ModelPreference { aiProvider::rawValue(AIProviderEnum::lmStudio), model },
            QStringLiteral("accuracyZazedEdod"));
}

/// Types `text` into the composer the window shows, each line break as Shift+Return, and sends it
/// with Return.
inline void sendFromComposer(LumenoMainView* main, const QString& text)
{
    using async_test::processEventsUntil;
    // Guarded: a screen that replaces its composer meanwhile fails the step instead of the run.
    QPointer<ChatInputView> composer;
    ASSERT_TRUE(processEventsUntil([&] { return (composer = visibleIn<ChatInputView>(main->window())); }));
    QPointer<TokenTextView> editor = composer->editor()->textView();
    main->window()->activateWindow();
    QTest::mouseClick(editor->viewport(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return editor && QApplication::focusWidget() == editor; }));
    const QStringList lines = text.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        if (n > 0) {
            QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
        }
        QTest::keyClicks(editor, lines[n]);
    }
    ASSERT_TRUE(processEventsUntil([&] {
        return composer && composer->toolbar()->shownAction() == chat::ChatInputModel::ActionButton::Send;
    })) << (composer ? "the composer offers no send: " + std::to_string(int(composer->toolbar()->shownAction()))
                     : std::string("the composer was replaced while the message was typed"));
    QTest::keyClick(editor, Qt::Key_Return);
}

/// Names a new brain in the brain sheet, ends the first brain's tour and opens the brain's chat
/// from its sidebar row, closing the sources it offers while empty.
inline void openNewBrain(LumenoMainView* main, BrainViewModel* brains, const QString& name)
{
    using async_test::processEventsUntil;
    ASSERT_NO_FATAL_FAILURE(createBrain(main, brains, name));
    ASSERT_NO_FATAL_FAILURE(openOnlyBrain(main));
    QPointer<sources::AddSourcesSheet> offer;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (offer = program_over_home::findVisibleAnywhere<sources::AddSourcesSheet>()); }));
    QTest::mouseClick(offer->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !offer; }));
}

/// Opens the "Web Page" panel of the add-sources sheet `offer`, types `pages` into it, one a line,
/// and adds them.
inline void addThroughWebPanel(sources::AddSourcesSheet* offer, const QStringList& pages)
{
    using async_test::processEventsUntil;
    const QList<sources::SourceOptionRow*> options = offer->optionRows();
    const auto webPage = std::find_if(options.begin(), options.end(),
        [](sources::SourceOptionRow* option) { return option->option().name == QStringLiteral("Web Page"); });
    ASSERT_NE(webPage, options.end());
    QTest::mouseClick(*webPage, Qt::LeftButton);
    sources::AddWebViewNewUI* panel = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (panel = program_over_home::findVisibleAnywhere<sources::AddWebViewNewUI>()); }));
    EXPECT_EQ(panel->window(), offer->window()) << "shown inside the add-sources sheet";
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            QTest::keyClick(panel->textArea(), Qt::Key_Return);
        }
        QTest::keyClicks(panel->textArea(), pages.at(i));
    }
    ASSERT_TRUE(processEventsUntil([&] { return panel->mainButton()->isEnabled(); }));
    QTest::mouseClick(panel->mainButton(), Qt::LeftButton);
}

/// Opens the shown chat's settings panel by its toggle; its font row once it shows, none when
/// either does not come.
inline DropDownRow* openChatFontRow(LumenoMainView* main)
{
    using async_test::processEventsUntil;
    QAbstractButton* toggle = nullptr;
    EXPECT_TRUE(processEventsUntil([&] {
        toggle = nullptr;
        for (auto* found : main->window()->findChildren<QAbstractButton*>(QStringLiteral("chatSettingsToggle"))) {
            toggle = found->isVisible() && found->isEnabled() ? found : toggle;
        }
        return toggle != nullptr;
    }));
    if (!toggle) {
        return nullptr;
    }
    QTest::mouseClick(toggle, Qt::LeftButton);
    DropDownRow* font = nullptr;
    EXPECT_TRUE(processEventsUntil([&] {
        ChatSettingsView* settings = visibleIn<ChatSettingsView>(main->window());
        font = settings ? settings->row(ChatSettingsEnum::font) : nullptr;
        return font && font->isVisible();
    }));
    return font;
}

/// Picks `size` (as "18 pt") in the font row's list; `offered` gets what the list offered.
inline void chooseChatFont(DropDownRow* font, const QString& size, QStringList* offered = nullptr)
{
    using async_test::processEventsUntil;
    // Clicked as a mouse clicks: the list opens under the loop and stays open.
    ASSERT_TRUE(corvane::test::view_checks::click(font->button()));
    ASSERT_TRUE(processEventsUntil([&] { return font->isPopupOpen(); }));
    if (offered) {
        *offered = font->popupChoices();
    }
    QAbstractButton* chosen = nullptr;
    for (QAbstractButton* choice : font->popup()->findChildren<QAbstractButton*>(QStringLiteral("dropDownChoice"))) {
        chosen = choice->text() == size ? choice : chosen;
    }
    ASSERT_NE(chosen, nullptr) << font->popupChoices().join(u", ").toStdString();
    // The list scrolls: the user brings the size into view first.
    if (auto* list = font->popup()->findChild<QScrollArea*>()) {
        list->ensureWidgetVisible(chosen);
        corvane::test::view_checks::letTheLoopRun();
    }
    ASSERT_TRUE(corvane::test::view_checks::click(chosen));
}

} // namespace corvane::ui::main_window_steps

#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace corvane {

class AIEntries;
class AppState;
class BrainNotes;
class BrainViewModel;
class Clock;
class DynamicMenus;
class FilePathHub;
class HotKeys;
class ObjectStore;
class SelectionCapture;
class ShellWritingHost;
class UserDefaults;
class WritingHost;

/// The built-in writing actions, the status menu's tone, snippet, preset and brain lists that run
/// them, and the notes the palette and the transcription window file into a brain.
class WritingCommands
{
public:
    /// The writing actions run through `entries` on what `host` takes from the front application.
    WritingCommands(std::shared_ptr<AIEntries> entries, std::shared_ptr<ShellWritingHost> host);
    ~WritingCommands();

    /// The status menu's lists over the main store; `state` and `keys` give the presets and the
    /// shortcuts the menus show.
    void makeDynamicMenus(ObjectStore& main, UserDefaults& settings, std::shared_ptr<AIEntries> entries,
        std::shared_ptr<WritingHost> host, AppState& state, HotKeys& keys);
    /// The notes the palette and the transcription window file into a brain, indexed by `brains`
    /// (none without a main store: a note is then refused).
    void makeWriting(std::shared_ptr<AIEntries> entries, std::shared_ptr<FilePathHub> paths,
        std::shared_ptr<Clock> clock, BrainViewModel* brains);

    /// Runs the built-in writing action titled `title` on `text`, or on the front application's
    /// selection when no text is given; an empty text runs nothing.
    void runWritingAction(const QString& title, const std::optional<QString>& text);
    /// Takes the front application's selection and pastes replies back: the writing host's.
    SelectionCapture& selectionCapture();
    /// The tone, snippet, preset and brain lists the menus show; none until the main store has opened.
    DynamicMenus* dynamicMenus() const { return m_menus.get(); }
    BrainNotes& brainNotes() const { return *m_notes; }

private:
    std::shared_ptr<AIEntries> m_entries;
    std::shared_ptr<ShellWritingHost> m_host;
    std::unique_ptr<BrainNotes> m_notes;
    std::unique_ptr<DynamicMenus> m_menus;
};

} // namespace corvane

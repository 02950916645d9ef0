#pragma once

#include "platform/Clipboard.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

/// Key presses sent to the front application as if typed (paste, copy). Linux: XTest on X11;
/// Wayland and headless sessions have none.
class SyntheticKeys
{
public:
    virtual ~SyntheticKeys();
    virtual bool isAvailable() const = 0;
    /// Ctrl+V in the current keyboard layout; false when it could not be sent.
    virtual bool sendPaste() = 0;
    /// Ctrl+C.
    virtual bool sendCopy() = 0;
    /// Extends the selection from the caret to the start of its line (Shift+Home).
    virtual bool selectToLineStart() = 0;
    /// Deletes the selection, or the character before the caret (BackSpace).
    virtual bool deleteBackward() = 0;
};

class UnavailableSyntheticKeys final : public SyntheticKeys
{
public:
    bool isAvailable() const override { return false; }
    bool sendPaste() override { return false; }
    bool sendCopy() override { return false; }
    bool selectToLineStart() override { return false; }
    bool deleteBackward() override { return false; }
};

/// XTest keys when an X11 display with the extension answers; otherwise unavailable. Lives in the
/// desktop part (corvane_platform_desktop): only what links it may call it.
std::unique_ptr<SyntheticKeys> createSyntheticKeys();

/// Test double: records the chords.
class RecordingSyntheticKeys final : public SyntheticKeys
{
public:
    bool isAvailable() const override { return true; }
    bool sendPaste() override
    {
        sent.append(QStringLiteral("paste"));
        return true;
    }
    bool sendCopy() override
    {
        sent.append(QStringLiteral("copy"));
        return true;
    }
    bool selectToLineStart() override
    {
        sent.append(QStringLiteral("selectToLineStart"));
        return true;
    }
    bool deleteBackward() override
    {
        sent.append(QStringLiteral("deleteBackward"));
        return true;
    }
    QStringList sent;
};

/// Test double: the application in front. A Copy puts its selection (when it has one) on the
/// clipboard, a Paste takes what the clipboard holds. Keys reach it only while its window has the
/// keyboard, as typed keys do on a desktop: a Copy sent while another window has it copies nothing.
class ScriptedFrontApplication final : public SyntheticKeys
{
public:
    explicit ScriptedFrontApplication(std::shared_ptr<Clipboard> clipboard)
        : m_clipboard(std::move(clipboard))
    { }
    bool isAvailable() const override { return true; }
    bool sendCopy() override
    {
        ++copies;
        if (selection && (!hasKeyboard || hasKeyboard())) {
            (void)m_clipboard->write(*selection);
        }
        return true;
    }
    bool sendPaste() override
    {
        pasted.append(m_clipboard->read());
        return true;
    }
    bool selectToLineStart() override { return true; }
    bool deleteBackward() override { return true; }
    std::optional<ClipboardContent> selection;
    /// Whether its window has the keyboard now; unset, it always has (no window of the program
    /// under test can take it).
    std::function<bool()> hasKeyboard;
    int copies = 0;
    QList<ClipboardContent> pasted;

private:
    std::shared_ptr<Clipboard> m_clipboard;
};

} // namespace corvane

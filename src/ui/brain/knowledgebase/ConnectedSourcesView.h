#pragma once

#include "brain/ConnectedSource.h"
#include "ui/kit/ActionButtons.h"
#include "ui/theme/CorvaneTheme.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace corvane {
class BrainViewModel;
}

namespace corvane::ui {

/// The words and marks of a connected-source summary, shared by its row and whoever lists sources.
namespace connected_source_text {
QString name(indexing::BrainFileType kind);
/// The kind's system symbol.
QString icon(indexing::BrainFileType kind);
AdaptiveColor color(indexing::BrainFileType kind);
/// What the row says under its name: the kind's empty text, or its counts.
QString mainText(const ConnectedSource& source);
/// " · Updated <when>" for a source with content and an update time, else empty.
QString updateText(const ConnectedSource& source, const QDateTime& now);
/// `when` relative to `now` in the words of the thread list ("5 min. ago", "now").
QString relativeTime(const QDateTime& when, const QDateTime& now);
} // namespace connected_source_text

/// One row of the connected sources: the kind's icon, name, count (or a "plus" when there is
/// nothing yet) and what it holds, with the time of its last update.
class ConnectedSourceRow : public HoverButton
{
    Q_OBJECT
public:
    explicit ConnectedSourceRow(ConnectedSource source, QWidget* parent = nullptr);

    const ConnectedSource& source() const { return m_source; }
    /// Shows another summary of the same kind in place.
    void setSource(ConnectedSource source);
    QString nameText() const;
    /// The count at the right, or empty where the "plus" stands.
    QString countText() const;
    /// The subtitle as the row shows it now.
    QString subtitleText() const;
    bool showsSyncedDot() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showMarks();
    void writeSubtitle();

    ConnectedSource m_source;
    QWidget* m_dot = nullptr;
    class QLabel* m_name = nullptr;
    class QLabel* m_count = nullptr;
    QWidget* m_plus = nullptr;
    class QLabel* m_subtitle = nullptr;
    QString m_shownSubtitle;
    class QTimer* m_clockTick = nullptr;
};

/// One numbered step of the notes guide.
class AddTextStepRow : public QWidget
{
    Q_OBJECT
public:
    AddTextStepRow(int number, const QString& title, const QString& description, bool showSuperCommandShortcut,
        std::optional<QString> exampleText, const QString& paletteHotkey, QWidget* parent = nullptr);

    QString titleText() const { return m_title; }
    /// The hotkey shown, or empty when the step shows none.
    QString shortcutText() const { return m_shortcut; }
    QString exampleText() const { return m_example; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QString m_shortcut;
    QString m_example;
};

/// The guide to capturing notes from any application with the command palette's add-text command.
class NotesDetailView : public QDialog
{
    Q_OBJECT
public:
    explicit NotesDetailView(const QString& paletteHotkey, QWidget* parent = nullptr);

    QList<AddTextStepRow*> steps() const { return m_steps; }
    QAbstractButton* closeButton() const { return m_close; }

private:
    QList<AddTextStepRow*> m_steps;
    QAbstractButton* m_close = nullptr;
};

/// The brain's connected sources under "CONNECTED SOURCES", one row per summary the brain
/// controller publishes, redrawn when it publishes new ones. A row with content is handed to
/// `onSourceSelected`; an empty row starts adding that kind of content.
class ConnectedSourcesView : public QWidget
{
    Q_OBJECT
public:
    struct Hooks
    {
        /// A row with content was chosen: the host shows that source's detail.
        std::function<void(const ConnectedSource&)> onSourceSelected;
        /// The add-web sheet for web pages or videos.
        std::function<void(indexing::BrainFileType kind)> addWebContent;
        /// The add-sources sheet on its apps category.
        std::function<void()> addIntegrations;
        /// The command palette's hotkey, shown in the notes guide.
        QString paletteHotkey;
    };
    static const QString sharedBrainWarning;

    ConnectedSourcesView(BrainViewModel& brains, Hooks hooks, QWidget* parent = nullptr);

    QList<ConnectedSourceRow*> rows() const { return m_rows; }
    /// The notes guide while it is open.
    NotesDetailView* notesGuide() const { return m_notes; }
    /// What a tap on a row does.
    void rowTapped(const ConnectedSource& source);

private:
    void rebuild();
    void addContent(indexing::BrainFileType kind);

    QPointer<BrainViewModel> m_brains;
    Hooks m_hooks;
    QVBoxLayout* m_list = nullptr;
    QList<ConnectedSourceRow*> m_rows;
    QPointer<NotesDetailView> m_notes;
};

} // namespace corvane::ui

#pragma once

#include "audio/TranscriptionController.h"
#include "palette/PaletteItems.h"

#include <QPointer>
#include <QWidget>

#include <functional>

#include <optional>

class QAbstractButton;
class QLabel;
class QListView;
class QStackedWidget;

namespace corvane {
class KeyValueStore;
}

namespace corvane::palette {
class PaletteListModel;
class SuperCommandVM;
} // namespace corvane::palette

namespace corvane::ui {

class ActivityIndicator;
class BrainPopUpView;
class FocusableTextField;
class PaletteRowDelegate;
class SlantedBanner;
class SuperCommandMicView;
class SuperCommandButton;
class SuperCommandMarkdownPreview;

/// The command palette's window: a frameless panel over other applications with the instruction
/// field, the list of commands or the answer, the bottom bar and the "Esc to close" banner. It
/// closes itself on Escape, when the model asks, and when it loses the focus unless it is pinned
/// or an answer is shown; closing resets the model's opening. GUI thread.
class SuperCommandNewView : public QWidget
{
    Q_OBJECT
public:
    /// `speech` and `settings` (the dictation language) are for the microphones.
    SuperCommandNewView(palette::SuperCommandVM& model, TranscriptionServices speech, const KeyValueStore& settings,
        QWidget* parent = nullptr);
    ~SuperCommandNewView() override;

    /// A new opening: the field holds `hintText` (and filters by it), and an entry of the snippet
    /// category given here runs by itself a moment after the window shows.
    void open(const QString& hintText, const std::optional<palette::SuperCommandItem>& item, bool canPlaceGlobally);

    /// Builds the widget of an entry's embedded view (the smart reply); none leaves the list.
    using EmbeddedViewFactory = std::function<QWidget*(const palette::EmbeddedViewSpec& view, QWidget* parent)>;
    void setEmbeddedViewFactory(EmbeddedViewFactory factory) { m_embeddedFactory = std::move(factory); }
    /// The embedded view shown now, or null.
    QWidget* embeddedView() const { return m_embedded; }

    QString hintText() const;
    void setHintText(const QString& text);
    QString selectedBrain() const;
    /// The id of the picker's brain: a null id for the general chat, none when it lists nothing.
    std::optional<QUuid> chosenBrainId() const;

    // ---- parts, for the window's own tests ----
    FocusableTextField* field() const { return m_field; }
    QListView* list() const { return m_list; }
    SuperCommandMarkdownPreview* preview() const { return m_preview; }
    QLabel* statusLine() const { return m_status; }
    QLabel* customTaskHint() const { return m_hint; }
    ActivityIndicator* loader() const { return m_loader; }
    SlantedBanner* banner() const { return m_banner; }
    BrainPopUpView* brainChooser() const { return m_brains; }
    QAbstractButton* backButton() const;
    QAbstractButton* copyButton() const;
    QAbstractButton* followUpButton() const;
    QAbstractButton* insertButton() const;
    QWidget* bottomBar() const { return m_bottomBar; }
    /// Where the program's notices over the palette show, between the field and the list.
    QWidget* notices() const { return m_notices; }
    /// The header's microphone, which fills the field, and the recorder that runs a snippet on
    /// dictated text.
    SuperCommandMicView* microphone() const { return m_mic; }
    SuperCommandMicView* recorder() const { return m_recorder; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildLayout(TranscriptionServices speech, const KeyValueStore& settings);
    void scheduleRefresh();
    void refresh();
    void runEnter();
    void copyRule();
    void goBack();
    void moveSelection(bool down);
    /// A key the palette answers wherever the focus is; true when it was one.
    bool handleKey(QKeyEvent* key);

    QPointer<palette::SuperCommandVM> m_model;
    palette::PaletteListModel* m_listModel = nullptr;
    PaletteRowDelegate* m_delegate = nullptr;
    QWidget* m_panel = nullptr;
    QLabel* m_logo = nullptr;
    QAbstractButton* m_back = nullptr;
    FocusableTextField* m_field = nullptr;
    BrainPopUpView* m_brains = nullptr;
    QWidget* m_notices = nullptr;
    QStackedWidget* m_middle = nullptr;
    QListView* m_list = nullptr;
    QLabel* m_hint = nullptr;
    QWidget* m_listPage = nullptr;
    QWidget* m_answerPage = nullptr;
    SuperCommandMarkdownPreview* m_preview = nullptr;
    QWidget* m_loaderPage = nullptr;
    ActivityIndicator* m_loader = nullptr;
    QLabel* m_loaderMessage = nullptr;
    QWidget* m_recordingPage = nullptr;
    EmbeddedViewFactory m_embeddedFactory;
    QPointer<QWidget> m_embedded;
    QPointer<QWidget> m_embeddedPage;
    std::optional<palette::EmbeddedViewSpec> m_embeddedSpec;
    SuperCommandMicView* m_mic = nullptr;
    SuperCommandMicView* m_recorder = nullptr;
    QLabel* m_status = nullptr;
    QWidget* m_bottomBar = nullptr;
    SuperCommandButton* m_copy = nullptr;
    SuperCommandButton* m_followUp = nullptr;
    SuperCommandButton* m_insert = nullptr;
    SlantedBanner* m_banner = nullptr;
    bool m_refreshQueued = false;
    /// The recorder was started for the current recording state.
    bool m_recordingStarted = false;
    bool m_settingText = false;
};

} // namespace corvane::ui

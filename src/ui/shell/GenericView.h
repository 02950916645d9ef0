#pragma once

#include <QPointer>
#include <QWidget>

namespace corvane {
class AppState;
}

namespace corvane::ui {

class TextEditorView;

/// The generic window's content: one editor over the shared `explainText`, so the window shows
/// what its opener put there and every edit goes straight back into the state.
class GenericView : public QWidget
{
    Q_OBJECT
public:
    explicit GenericView(AppState& state, QWidget* parent = nullptr);

    TextEditorView* editor() const { return m_editor; }

private:
    AppState& m_state;
    TextEditorView* m_editor;
};

/// The progress window's content: the task's title above a blinking logo and "In progress".
class ProgressLoaderViewCaller : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressLoaderViewCaller(const QString& title, QWidget* parent = nullptr);
};

/// A window that Escape (or the platform's cancel key) closes.
class CustomWindow : public QWidget
{
    Q_OBJECT
public:
    explicit CustomWindow(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace corvane::ui

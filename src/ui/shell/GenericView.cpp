/*
 * Builds the content of two small windows and a window base that closes from the keyboard. The
 * editor and the shared state are tied in both directions: edits are written to the state, and the
 * state's change signal writes its text back into the editor. The progress content is fixed once
 * built, and the window base adds only its key handling.
 */
#include "ui/shell/GenericView.h"

#include "process/AppState.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/TextFields.h"
#include "ui/shell/MyLoadingPanel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace corvane::ui {

GenericView::GenericView(AppState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_editor(new TextEditorView(state.explainText(), QString(), true, this))
{
    m_editor->setObjectName(QStringLiteral("genericEditor"));
    // The height does not follow the window; only the width is left to the layout.
    m_editor->setFixedHeight(540);
    auto* row = new QHBoxLayout;
    row->addWidget(m_editor);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(1);
    column->addLayout(row);
    setMinimumSize(540, 450);
    connect(m_editor, &TextEditorLumenoView::stringEdited, this,
        [this](const QString& text) { m_state.setExplainText(text); });
    connect(&m_state, &AppState::changed, this, [this](const QString& name) {
        // The signal carries the name of what changed, so this string must match the one the state
        // emits; other changes leave the editor's text alone.
        if (name == QLatin1String("explainText")) {
            m_editor->setString(m_state.explainText());
        }
    });
}

ProgressLoaderViewCaller::ProgressLoaderViewCaller(const QString& title, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    CorvaneText* heading = makeKitText(KitTextStyle::regular, title, this);
    heading->setObjectName(QStringLiteral("progressTitle"));
    // A long title breaks into lines instead of widening the window.
    heading->setWordWrap(true);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    auto* animation = new QVBoxLayout;
    animation->setAlignment(Qt::AlignCenter);
    auto* logo = new LoadingActivityIndicatorView(this);
    animation->addWidget(logo, 0, Qt::AlignHCenter);
    CorvaneText* progress = makeKitText(KitTextStyle::regular, QStringLiteral("In progress"), this);
    progress->setObjectName(QStringLiteral("progressState"));
    progress->setAlignment(Qt::AlignCenter);
    animation->addWidget(progress);
    animation->setContentsMargins(12, 12, 12, 24);
    layout->addLayout(animation);
}

CustomWindow::CustomWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{ }

void CustomWindow::keyPressEvent(QKeyEvent* event)
{
    // Qt reports Command as ControlModifier on macOS, so there this is Command+period. Other keys
    // go on to the base class.
    if (event->key() == Qt::Key_Escape
        || (event->key() == Qt::Key_Period && event->modifiers().testFlag(Qt::ControlModifier))) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace corvane::ui

#include "moc_GenericView.cpp"

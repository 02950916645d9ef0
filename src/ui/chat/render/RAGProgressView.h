#pragma once

#include "rag/RAGProgressState.h"
#include "ui/chat/render/RenderCommon.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace corvane::ui {

/// The brain search's progress over the reply: a header that folds three plain-language steps
/// in and out. It reads the thread's state and changes only its expansion.
class RAGProgressView : public QWidget
{
    Q_OBJECT
public:
    RAGProgressView(RAGProgressState* state, int fontSize, RenderServices services, QWidget* parent = nullptr);

    QString titleText() const;
    QString statusText() const;
    QString subtitleText() const;
    /// The three step rows' texts, in order (title, then the count line when there is one).
    QStringList stepTexts() const;
    QWidget* header() const { return m_header; }

private:
    /// The state announces a change before making it, so the panel is redrawn once the event loop
    /// is back, however many changes came in between.
    void scheduleRefresh();
    void refresh();

    QPointer<RAGProgressState> m_state;
    bool m_refreshQueued = false;
    int m_fontSize;
    RenderServices m_services;
    bool m_dark;
    ClickableFrame* m_header = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_chevron = nullptr;
    BusyRing* m_spinner = nullptr;
    QWidget* m_steps = nullptr;
    QVBoxLayout* m_stepsLayout = nullptr;
};

/// "12 chunks", "Research · 1 chunk", "Research"; empty with neither.
QString ragSubtitle(const QString& brainName, int documentCount);

} // namespace corvane::ui

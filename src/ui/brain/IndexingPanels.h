#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace corvane {
class BrainViewModel;
}

namespace corvane::ui {

/// "Indexing files": what is going on, that the window must stay open, and a bar that follows the
/// selected brain's indexing progress.
class FileIndexingProgressView : public QWidget
{
    Q_OBJECT
public:
    explicit FileIndexingProgressView(BrainViewModel& brains, QWidget* parent = nullptr);
    QProgressBar* bar() const { return m_bar; }

private:
    void refresh();

    BrainViewModel& m_brains;
    QProgressBar* m_bar = nullptr;
};

/// "Extracting text from your files..." under a turning busy mark; it has no progress of its own.
class TextExtractionView : public QWidget
{
    Q_OBJECT
public:
    explicit TextExtractionView(QWidget* parent = nullptr);
    QProgressBar* busyMark() const { return m_busy; }

private:
    QProgressBar* m_busy = nullptr;
};

} // namespace corvane::ui

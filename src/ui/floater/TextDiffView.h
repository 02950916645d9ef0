#pragma once

#include "inplace/WordDiffRendering.h"
#include "text/WordDiff.h"

#include <QWidget>

#include <vector>

class QTextEdit;

namespace corvane::ui {

class CloseButton;

/// The word-by-word comparison of a rewrite: the old words in the text colour, deleted words
/// struck through in red, inserted words in green, a replaced word struck with its replacement in
/// purple beside it. Built once from the old text and the changes; selectable, read-only. Its
/// close button closes the window it sits in.
class TextDiffView : public QWidget
{
    Q_OBJECT
public:
    TextDiffView(const QString& oldText, const std::vector<WordChange>& changes, QWidget* parent = nullptr);

    const QList<inplace::StyledRun>& runs() const { return m_runs; }
    QTextEdit* textView() const { return m_text; }
    CloseButton* closeButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<inplace::StyledRun> m_runs;
    QTextEdit* m_text;
    CloseButton* m_close;
};

} // namespace corvane::ui

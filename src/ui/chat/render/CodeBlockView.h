#pragma once

#include "text/AttributedText.h"
#include "ui/chat/render/RenderCommon.h"

#include <QCoro/QCoroTask>
#include <QFrame>

#include <optional>

class QToolButton;

namespace corvane::ui {

/// The chat's code-block colours: "corvane-dark" or "corvane-light" by the appearance.
QString codeThemeName(bool dark);

/// A fenced code block of a reply: the language label and a copy button over the code. The code
/// shows at once in a monospaced font and is coloured when the highlighter, run on a worker
/// thread, has finished; a block without a language stays plain.
class CodeBlockView : public QFrame
{
    Q_OBJECT
public:
    CodeBlockView(QString code, std::optional<QString> language, int fontSize, RenderServices services,
        QWidget* parent = nullptr);
    ~CodeBlockView() override;

    const QString& code() const { return m_code; }
    QString languageLabel() const;
    bool isHighlighting() const { return m_highlighting; }
    bool isCopyConfirmed() const { return m_copyConfirmed; }
    QToolButton* copyButton() const { return m_copy; }
    AutoHeightTextView* codeView() const { return m_view; }

    /// Puts the code, without fences or label, on the clipboard.
    void copyCode();

Q_SIGNALS:
    void highlighted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void startHighlighting();
    QCoro::Task<void> highlight(QString code, QString language, QString theme);
    void applyHighlighting(const AttributedText& text);
    void refreshCopyIcon();

    QString m_code;
    std::optional<QString> m_language;
    int m_fontSize;
    RenderServices m_services;
    bool m_dark;
    bool m_highlighting = true;
    bool m_started = false;
    bool m_copyConfirmed = false;
    QToolButton* m_copy = nullptr;
    AutoHeightTextView* m_view = nullptr;
};

} // namespace corvane::ui

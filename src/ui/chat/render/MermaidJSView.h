#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace corvane::ui {

class DiagramRenderer;

/// Shows one diagram of a reply. The source is checked before it is drawn: a source whose first
/// word is no diagram kind the engine knows becomes a one-box diagram saying so, rather than an
/// engine error inside the chat. Drawing belongs to the program's diagram renderer; without a
/// diagram engine that renderer shows the source.
class MermaidJSView : public QWidget
{
public:
    explicit MermaidJSView(DiagramRenderer* renderer, QWidget* parent = nullptr);

    /// Shows `mermaid` in `theme`; the same source and theme again change nothing, so a reply
    /// that is still streaming does not rebuild its diagram on every piece.
    void renderMindmap(const QString& mermaid, const QString& theme = QStringLiteral("default"));

    /// Called with the text of a clicked diagram node.
    std::function<void(const QString&)> onNodeClick;
    /// Called with the diagram exported as SVG text in UTF-8.
    std::function<void(const QByteArray&)> onDownloadClick;

    /// The first words a diagram source may start with, compared exactly.
    static const QStringList& acceptedKinds();
    /// The source itself when its kind is accepted; otherwise the error diagram.
    static QString cleanupMermaid(const QString& mermaid);
    /// What is shown now, after the check.
    const QString& shownSource() const { return m_shown; }

private:
    DiagramRenderer* m_renderer;
    QWidget* m_view = nullptr;
    QString m_source;
    QString m_theme;
    QString m_shown;
    bool m_rendered = false;
};

} // namespace corvane::ui

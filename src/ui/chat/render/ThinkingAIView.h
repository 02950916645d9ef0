#pragma once

#include "chat/render/ThinkingModel.h"
#include "ui/chat/render/RenderCommon.h"

#include <QFrame>
#include <QPointer>

class QLabel;
class QVBoxLayout;

namespace corvane::ui {

/// How a finished or running agent run is described in the panel's header.
struct ThinkingHeadline
{
    QString title;
    QString badge;
};
/// While the reply streams: "Thinking with your Brain" / "Working". Afterwards "Research complete" /
/// "Done" only when nothing failed and no step was left unfinished; a run that reported an error
/// reads "Research failed" / "Error", one that ended with unfinished steps "Research stopped" /
/// "Stopped".
ThinkingHeadline thinkingHeadline(
    bool blink, const chat::ThinkingViewState& state, const QList<chat::ThinkingStep>& steps, bool replyFailed = false);

/// "Research · 3 documents · 2 pages" pieces of the subtitle; empty pieces are left out.
QStringList thinkingSubtitle(const QString& brainName, int documentCount, int pageCount);

/// The spinning ring around the panel's icon: 0.7 of a circle stroked with a gradient of the
/// theme's blues, one clockwise turn a second while shown.
class RotatingCircleView : public QWidget
{
    Q_OBJECT
public:
    explicit RotatingCircleView(bool animated = true, QWidget* parent = nullptr);
    qreal rotation() const { return m_rotation; }
    /// The four colours around the ring, in order.
    static QList<QColor> gradientColors(bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    qreal m_rotation = 0;
    QVariantAnimation* m_spin = nullptr;
};

/// The "..." of a step in progress, fading between full and 0.3 opacity while shown.
class BlinkingEllipsis : public QLabel
{
    Q_OBJECT
public:
    explicit BlinkingEllipsis(int fontSize, bool animated = true, QWidget* parent = nullptr);
    int fontSize() const { return m_fontSize; }
    qreal opacity() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_fontSize;
    QVariantAnimation* m_pulse = nullptr;
};

/// One document found, as a chip: an icon for its kind and a short name.
class ThinkingDocumentChip : public QFrame
{
    Q_OBJECT
public:
    ThinkingDocumentChip(QString fileName, int fontSize, QWidget* parent = nullptr);
    const QString& fileName() const { return m_fileName; }
    /// "note.text" for a note reference, else a symbol chosen by the lower-cased path extension.
    static QString iconForFile(const QString& fileName);
    /// A web address's host without "www.", a note's folder name, or the file's last path component.
    static QString displayName(const QString& fileName);

private:
    QString m_fileName;
};

/// The thinking panel: the agent's progress decoded from the reply's thinking text. Each change of
/// the text parses only what was added (see `ThinkingDigest`) and rebuilds only the body.
class ThinkingAIView : public QFrame
{
    Q_OBJECT
public:
    ThinkingAIView(int fontSize, RenderServices services, QWidget* parent = nullptr);

    void setThinkingContent(const QString& text);
    void setBlink(bool blink);
    void setExpanded(bool expanded);
    void setBrainName(const QString& name);
    /// The reply the research was for ended in an error: the panel says the research failed.
    void setReplyFailed(bool failed);

    bool isExpanded() const { return m_expanded; }
    bool blink() const { return m_blink; }
    /// Whether the panel has anything to show (it hides itself otherwise).
    bool hasThinkingContent() const;
    const chat::ThinkingDigest& digest() const { return m_digest; }
    chat::ThinkingViewState& viewState() { return m_state; }
    QString titleText() const;
    QString badgeText() const;
    QString subtitleText() const;
    /// How many times the body was built (for tests that check redraw economy).
    int bodyBuilds() const { return m_bodyBuilds; }

Q_SIGNALS:
    void expandedChanged(bool expanded);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void process();
    void refreshHeader();
    void rebuildBody();

    int m_fontSize;
    RenderServices m_services;
    bool m_dark;
    QString m_text;
    bool m_blink = false;
    bool m_expanded = false;
    bool m_replyFailed = false;
    QString m_brainName;
    chat::ThinkingDigest m_digest;
    chat::ThinkingViewState m_state;
    int m_bodyBuilds = 0;
    /// How many of the digest's updates the view state has taken.
    qsizetype m_applied = 0;

    QWidget* m_header = nullptr;
    QWidget* m_ringHolder = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QLabel* m_badge = nullptr;
    QLabel* m_chevron = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
};

} // namespace corvane::ui

#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QPropertyAnimation;

namespace corvane::ui {

/// The program's mark fading out and in, one fade every `duration` seconds, for as long as it is
/// shown. It takes no clicks.
class LoadingActivityIndicatorView : public QWidget
{
    Q_OBJECT
public:
    explicit LoadingActivityIndicatorView(QWidget* parent = nullptr, double duration = 0.75);

    /// The mark's opacity now (1 fully shown).
    qreal opacity() const;
    bool isBlinking() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPropertyAnimation* m_blink;
};

/// The small floating mark next to the pointer while a writing command generates its result. It
/// belongs to the application (and page) the generation started in: switching away hides it,
/// switching back shows it again, and closing forgets it. It never takes the focus. GUI thread.
class MyLoadingPanel : public QWidget
{
    Q_OBJECT
public:
    explicit MyLoadingPanel(QWidget* parent = nullptr);

    /// Shows a fresh mark near `point` (screen coordinates) for the application `appName`.
    void show(const QString& appName, const QString& activeUrl, const QPoint& point);
    /// The front application changed: shown again in the one it started in, hidden elsewhere,
    /// closed when nothing is being generated.
    void checkStatus(const QString& appName, const QString& activeUrl);
    /// 36 × 36, 30 to the right of and 60 below the pointer; not kept on screen.
    void movePanel(const QPoint& point);
    void closeIt();
    void pause();
    void makeVisible();

    /// Panels that must not stay up under the mark (the floating button's, the diff floater's).
    void closeBeforeShowing(QWidget* panel) { m_closeFirst.append(panel); }

    const QString& appActive() const { return m_appActive; }
    const QString& appUrl() const { return m_appUrl; }
    LoadingActivityIndicatorView* indicator() const { return m_indicator; }

private:
    QString m_appActive;
    QString m_appUrl;
    QPointer<LoadingActivityIndicatorView> m_indicator;
    QList<QPointer<QWidget>> m_closeFirst;
};

} // namespace corvane::ui

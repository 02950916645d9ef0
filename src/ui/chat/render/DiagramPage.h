#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

class QWebEngineProfile;

namespace corvane::ui {

/// The page one diagram is drawn in. Its source is model output, so the page goes nowhere but the
/// program's own diagram page, once: links, redirects, reloads, scripted moves, dropped files and
/// new windows are all refused.
class DiagramPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit DiagramPage(QWebEngineProfile* profile, QObject* parent = nullptr);

    /// The program's diagram page, built into the program.
    static QUrl pageUrl();
    /// Loads the diagram page: the one navigation the page accepts.
    void loadDiagramPage();

    /// Public so that the rule can be checked without a renderer process.
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

protected:
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(
        JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber, const QString& sourceID) override;

private:
    bool m_loadAsked = false;
    bool m_loaded = false;
};

/// Refuses every request of a diagram page that is not for the program's own page files, so that
/// nothing a diagram names (images, fonts, styles, frames) is ever fetched.
class DiagramRequestFilter : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    static bool allows(const QUrl& url);
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

/// What the diagram page and the program tell each other over the page's channel: the diagram to
/// draw going in, numbered; the drawing, a failure, a new height and the download button coming
/// out. Answers about any drawing but the latest are dropped. The page fetches the diagram itself
/// when it starts and on every change signal, so a change made while it starts is never missed.
class DiagramBridge : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool dark READ dark CONSTANT)
public:
    DiagramBridge(QString source, QString theme, bool dark, QObject* parent = nullptr)
        : QObject(parent)
        , m_source(std::move(source))
        , m_theme(std::move(theme))
        , m_dark(dark)
    { }
    bool dark() const { return m_dark; }
    /// Asks the page for another drawing in place of the one shown.
    void redraw(const QString& source, const QString& theme)
    {
        m_source = source;
        m_theme = theme;
        ++m_latest;
        Q_EMIT diagramChanged();
    }

    /// The diagram to draw: "source", "theme" and its number, "drawing".
    Q_INVOKABLE QVariantMap current() const
    {
        return { { QStringLiteral("source"), m_source }, { QStringLiteral("theme"), m_theme },
            { QStringLiteral("drawing"), m_latest } };
    }

public Q_SLOTS:
    void rendered(const QString& svg, double height, int drawing)
    {
        if (drawing == m_latest) {
            Q_EMIT drawn(svg.toUtf8(), height);
        }
    }
    void failed(const QString& message, int drawing)
    {
        if (drawing == m_latest) {
            Q_EMIT failure(message);
        }
    }
    void resized(double height) { Q_EMIT heightChanged(height); }
    void download() { Q_EMIT downloadAsked(); }

Q_SIGNALS:
    void diagramChanged();
    void drawn(const QByteArray& svg, double height);
    void failure(const QString& message);
    void heightChanged(double height);
    void downloadAsked();

private:
    QString m_source;
    QString m_theme;
    bool m_dark;
    int m_latest = 0;
};

} // namespace corvane::ui

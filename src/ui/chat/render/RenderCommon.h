#pragma once

#include "foundation/Result.h"
#include "ui/theme/CorvaneTheme.h"

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QTextBrowser>
#include <QUrl>
#include <QVarLengthArray>
#include <QVariantAnimation>

#include <functional>
#include <memory>

namespace corvane {
class Clipboard;
class AlertService;
} // namespace corvane

namespace corvane::ui {

class BrainFileChecker;
class DiagramRenderer;
struct RenderServices;

/// Makes the diagram renderer of a chat screen from the screen's services.
using DiagramRendererFactory = std::function<std::unique_ptr<DiagramRenderer>(const RenderServices& services)>;
/// Makes the export view for one reply: the reply text and the question it answered.
using ExportViewFactory
    = std::function<QWidget*(const QString& lastMessage, const QString& lastQuery, QWidget* parent)>;
/// Draws an assistant reply's action card (its JSON form) at a font size; a picked option's
/// command text goes to `onCommand`.
using ActionCardViewFactory = std::function<QWidget*(
    const QByteArray& card, int fontSize, std::function<void(const QString& command)> onCommand, QWidget* parent)>;

/// The desktop facilities the message views call. Each may be left empty in a view that does not
/// need it; tests hand in recording ones.
struct RenderServices
{
    Clipboard* clipboard = nullptr;
    AlertService* alerts = nullptr;
    /// Opens a web address in the browser. Only http and https addresses are ever handed to it.
    std::function<bool(const QUrl&)> openUrl;
    /// Opens a file with its default application.
    std::function<bool(const QString& path)> openFile;
    /// Shows a file in the file manager without opening it.
    std::function<bool(const QString& path)> revealFile;
    /// Whether `path` is a file of the brain named `brain` (any brain when that one has no such
    /// file); without it no reference reveals a local file.
    std::function<bool(const QString& brain, const QString& path)> isBrainSource;
    /// The title a brain keeps for a web page it holds (the brain named `brain`, else any); empty
    /// when none does. Without it a cited page is named by its host.
    std::function<QString(const QString& brain, const QString& address)> webSourceTitle;
    /// Asks where to save a file (proposed name, file-type filter); empty when cancelled.
    std::function<QString(const QString& proposedName, const QString& filter)> chooseSaveLocation;
    /// Folders whose files a reply may offer to open: the program's own output folders.
    QStringList artifactFolders;
    /// The maker's support site; the help article on missing context lies under it.
    QUrl supportSite;
    /// The export view a reply's share button opens; without it replies offer no export.
    ExportViewFactory exportView;
    /// Keeps a message the user sent as a prompt of their own; without it messages offer no
    /// "Save prompt".
    std::function<Result<void>(const QString& text)> savePrompt;
    /// The view of an assistant reply's action card; without it the card is not drawn.
    ActionCardViewFactory actionCardView;
    /// The renderer that draws diagrams; without it a diagram shows its source.
    DiagramRendererFactory diagramRenderer;
    /// The brain-file check the brain error banner asks again (Retry, Download Files); without it
    /// the banner only shows the message.
    std::shared_ptr<BrainFileChecker> brainFiles;
    /// Animations run (off in tests, so screenshots are stable).
    bool animations = true;
};

/// The desktop's own implementations.
RenderServices desktopRenderServices(Clipboard* clipboard, AlertService* alerts, QStringList artifactFolders);

/// Whether opening `path` with its default application could run it: a program (any execute bit)
/// or a desktop launcher, following links. Such files are shown in their folder, never opened.
bool isRunnableFile(const QString& path);

/// A label for outside text: never interpreted as rich text.
QLabel* plainLabel(const QString& text, int pixelSize, const QColor& color, QFont::Weight weight = QFont::Normal,
    QWidget* parent = nullptr);
/// The same, its text in the token `color` of the appearance of the moment, whenever it changes.
QLabel* plainLabel(const QString& text, int pixelSize, AdaptiveColor color, QFont::Weight weight = QFont::Normal,
    QWidget* parent = nullptr);
QFont pixelFont(int pixelSize, QFont::Weight weight = QFont::Normal, const QString& family = QStringLiteral("Inter"));
bool darkAppearance();

/// A read-only rich-text view as tall as its text for the width it is given. It fetches nothing:
/// every resource the text names (images above all) reads as missing, and a click on a link is
/// reported, never followed inside the view.
class AutoHeightTextView : public QTextBrowser
{
    Q_OBJECT
public:
    explicit AutoHeightTextView(QWidget* parent = nullptr);
    /// Takes the document over (the view keeps it alive).
    void setSharedDocument(std::shared_ptr<QTextDocument> document);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QVariant loadResource(int type, const QUrl& name) override;
    /// Makes the view exactly as tall as its text at the current width.
    void fitHeight();
    /// Whether the view is as tall as its text laid out at its own width (not waiting for a resize).
    bool fitsItsText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct MeasuredHeight
    {
        int width = 0;
        int height = 0;
    };
    /// Forgets every measured height when the text changed since they were taken.
    void dropStaleHeights() const;
    /// Keeps the shaped glyphs of every block of `document`, now and as blocks are added.
    void keepShapedText(QTextDocument* document);

    std::shared_ptr<QTextDocument> m_document;
    /// Heights of the text at the widths layouts asked for, all of one revision of one document.
    mutable const QTextDocument* m_measuredDocument = nullptr;
    mutable int m_measuredRevision = -1;
    mutable QVarLengthArray<MeasuredHeight, 4> m_heights;
    /// A copy of the text laid out at widths other than the view's own, so that measuring never
    /// throws away the layout the view draws.
    mutable std::unique_ptr<QTextDocument> m_measuringCopy;
    QMetaObject::Connection m_shapedTextFollower;
};

/// A frame that reports a click anywhere on it.
class ClickableFrame : public QFrame
{
    Q_OBJECT
public:
    using QFrame::QFrame;
Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

/// The spinning ring of work in progress; turns only while shown.
class BusyRing : public QWidget
{
    Q_OBJECT
public:
    BusyRing(int size, QColor color, bool animated, QWidget* parent = nullptr);
    qreal angle() const { return m_angle; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor m_color;
    qreal m_angle = 0;
    QVariantAnimation* m_spin = nullptr;
};

/// A round status mark: a filled circle with a check, a ring, or a cross.
class StatusMark : public QWidget
{
public:
    enum class Kind
    {
        Done,
        Pending,
        Failed,
    };
    StatusMark(Kind kind, int size, QColor color, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
    QColor m_color;
};

} // namespace corvane::ui

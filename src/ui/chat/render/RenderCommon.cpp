#include "ui/chat/render/RenderCommon.h"

#include "platform/Clipboard.h"
#include "ui/chat/render/WebDiagramRenderer.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/ThemeStyle.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace corvane::ui {

RenderServices desktopRenderServices(Clipboard* clipboard, AlertService* alerts, QStringList artifactFolders)
{
    RenderServices services;
    services.clipboard = clipboard;
    services.alerts = alerts;
    services.openUrl = [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };
    services.openFile = [](const QString& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    // The folder opens in the file manager: the file itself is never run.
    services.revealFile = [](const QString& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    };
    services.chooseSaveLocation = [](const QString& proposedName, const QString& filter) {
        return QFileDialog::getSaveFileName(nullptr, QString(), proposedName, filter);
    };
    services.artifactFolders = std::move(artifactFolders);
    services.diagramRenderer = [](const RenderServices& screen) -> std::unique_ptr<DiagramRenderer> {
        return std::make_unique<WebDiagramRenderer>(14, screen);
    };
    return services;
}

bool isRunnableFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isExecutable() || info.canonicalFilePath().endsWith(QStringLiteral(".desktop"), Qt::CaseInsensitive)
        || path.endsWith(QStringLiteral(".desktop"), Qt::CaseInsensitive);
}

QFont pixelFont(int pixelSize, QFont::Weight weight, const QString& family)
{
    QFont font(family);
    font.setPixelSize(std::max(1, pixelSize));
    font.setWeight(weight);
    return font;
}

QLabel* plainLabel(const QString& text, int pixelSize, const QColor& color, QFont::Weight weight, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(pixelFont(pixelSize, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QLabel* plainLabel(const QString& text, int pixelSize, AdaptiveColor color, QFont::Weight weight, QWidget* parent)
{
    QLabel* label = plainLabel(text, pixelSize, color.current(), weight, parent);
    setAdaptiveRole(label, QPalette::WindowText, color);
    return label;
}

bool darkAppearance()
{
    return CorvaneTheme::isDarkAppearance();
}

AutoHeightTextView::AutoHeightTextView(QWidget* parent)
    : QTextBrowser(parent)
{
    setFrameShape(QFrame::NoFrame);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    // Text is laid out from the top: a view that grows keeps what it drew and paints only the new
    // part (the text's own changes are painted where they are).
    setAttribute(Qt::WA_StaticContents);
    viewport()->setAttribute(Qt::WA_StaticContents);
    setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; }"));
    document()->setDocumentMargin(0);
    keepShapedText(document());
}

void AutoHeightTextView::keepShapedText(QTextDocument* document)
{
    // A laid-out block forgets its shaped glyphs unless told to keep them, so every paint would
    // shape its lines again; a reply that grows is painted many times over.
    disconnect(m_shapedTextFollower);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        block.layout()->setCacheEnabled(true);
    }
    m_shapedTextFollower
        = connect(document, &QTextDocument::contentsChange, this, [document](int from, int, int added) {
              for (QTextBlock block = document->findBlock(from); block.isValid() && block.position() <= from + added;
                   block = block.next()) {
                  block.layout()->setCacheEnabled(true);
              }
          });
}

void AutoHeightTextView::setSharedDocument(std::shared_ptr<QTextDocument> document)
{
    // The view lets go of the old document before it may be freed.
    setDocument(document.get());
    keepShapedText(document.get());
    m_document = std::move(document);
    // A new document may sit where the old one was and carry the same revision number.
    m_measuredDocument = nullptr;
    fitHeight();
}

void AutoHeightTextView::dropStaleHeights() const
{
    const QTextDocument* doc = document();
    if (doc != m_measuredDocument || doc->revision() != m_measuredRevision) {
        m_heights.clear();
        m_measuringCopy.reset();
        m_measuredDocument = doc;
        m_measuredRevision = doc->revision();
    }
}

int AutoHeightTextView::heightForWidth(int width) const
{
    // Layouts ask often, and for more than one width while a list settles (with and without its
    // scroll bar); laying the text out costs, so each answer is kept until the text changes.
    dropStaleHeights();
    const int wanted = std::max(1, width);
    for (const MeasuredHeight& known : std::as_const(m_heights)) {
        if (known.width == wanted) {
            return known.height;
        }
    }
    QTextDocument* doc = document();
    int height = 0;
    if (qRound(doc->textWidth()) == wanted || !isVisible()) {
        // The view's own layout: the document keeps it current, laying out only what changed. A
        // view not shown yet draws nothing, so its text is laid out at the width it is about to get.
        if (qRound(doc->textWidth()) != wanted) {
            doc->setTextWidth(wanted);
        }
        height = static_cast<int>(std::ceil(doc->size().height())) + 2;
    } else {
        if (!m_measuringCopy) {
            m_measuringCopy.reset(doc->clone());
        }
        m_measuringCopy->setTextWidth(wanted);
        height = static_cast<int>(std::ceil(m_measuringCopy->size().height())) + 2;
    }
    if (m_heights.size() >= 8) {
        m_heights.remove(0);
    }
    m_heights.append({ wanted, height });
    return height;
}

QSize AutoHeightTextView::sizeHint() const
{
    const int available = std::max(width(), 200);
    return { static_cast<int>(std::ceil(document()->idealWidth())), heightForWidth(available) };
}

QSize AutoHeightTextView::minimumSizeHint() const
{
    return { 50, heightForWidth(std::max(width(), 200)) };
}

QVariant AutoHeightTextView::loadResource(int, const QUrl&)
{
    // Nothing a reply names is ever loaded: no remote image can learn that the reply was read.
    return {};
}

void AutoHeightTextView::resizeEvent(QResizeEvent* event)
{
    QTextBrowser::resizeEvent(event);
    fitHeight();
}

void AutoHeightTextView::fitHeight()
{
    // The text is laid out at the view's own width first, so that its height is read from the
    // layout the view draws rather than from a copy.
    // Setting a width lays the whole text out again, even the same width: only a new one is set.
    const int width = std::max(1, viewport()->width());
    if (qRound(document()->textWidth()) != width) {
        document()->setTextWidth(width);
    }
    const int height = heightForWidth(viewport()->width());
    if (height != this->height()) {
        setFixedHeight(height);
    }
}

bool AutoHeightTextView::fitsItsText() const
{
    const int width = std::max(1, viewport()->width());
    return qRound(document()->textWidth()) == width && height() == heightForWidth(width);
}

void ClickableFrame::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT clicked();
    }
    QFrame::mouseReleaseEvent(event);
}

BusyRing::BusyRing(int size, QColor color, bool animated, QWidget* parent)
    : QWidget(parent)
    , m_color(std::move(color))
{
    setFixedSize(size, size);
    if (animated) {
        m_spin = new QVariantAnimation(this);
        m_spin->setStartValue(0.0);
        m_spin->setEndValue(360.0);
        m_spin->setDuration(1000);
        m_spin->setLoopCount(-1);
        connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_angle = value.toReal();
            update();
        });
    }
}

void BusyRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal pen = std::max(2.0, width() / 12.0);
    const QRectF box = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    QConicalGradient gradient(box.center(), -m_angle);
    gradient.setColorAt(0, m_color);
    gradient.setColorAt(0.7, withOpacity(m_color, 0.15));
    gradient.setColorAt(1, withOpacity(m_color, 0));
    painter.setPen(QPen(QBrush(gradient), pen, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(box, static_cast<int>(-m_angle * 16), static_cast<int>(0.7 * 360 * 16));
}

void BusyRing::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_spin) {
        m_spin->start();
    }
}

void BusyRing::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_spin) {
        m_spin->stop();
    }
}

StatusMark::StatusMark(Kind kind, int size, QColor color, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_color(std::move(color))
{
    setFixedSize(size, size);
}

void StatusMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    switch (m_kind) {
    case Kind::Done: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(box);
        QPen pen(Qt::white, std::max(1.5, width() / 10.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        const qreal w = box.width();
        const QPointF o = box.topLeft();
        painter.drawPolyline(QPolygonF {
            o + QPointF(w * 0.28, w * 0.52), o + QPointF(w * 0.44, w * 0.68), o + QPointF(w * 0.72, w * 0.36) });
        break;
    }
    case Kind::Pending:
        painter.setPen(QPen(m_color, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(box.adjusted(1, 1, -1, -1));
        break;
    case Kind::Failed: {
        painter.setPen(QPen(m_color, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(box.adjusted(1, 1, -1, -1));
        const QRectF inner
            = box.adjusted(box.width() * 0.33, box.height() * 0.33, -box.width() * 0.33, -box.height() * 0.33);
        painter.drawLine(inner.topLeft(), inner.bottomRight());
        painter.drawLine(inner.topRight(), inner.bottomLeft());
        break;
    }
    }
}

} // namespace corvane::ui

#include "moc_RenderCommon.cpp"

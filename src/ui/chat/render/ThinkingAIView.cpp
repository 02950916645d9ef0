/*
 * Draws the collapsible panel that shows a reply's reasoning: a header with title, badge and
 * subtitle, and a body of steps that is built on demand. New text enters through
 * setThinkingContent, and process() hands it to the digest, applies the updates not yet seen to
 * the state and then refreshes the header. The body is rebuilt from scratch out of the digest, and
 * only while the panel is expanded, so opening it has to build it first. The blink flag stands for
 * a run in progress and decides between moving parts and final marks in both header and body. The
 * ring and the dots are separate widgets that run their animations only while shown.
 */
#include "ui/chat/render/ThinkingAIView.h"
#include "foundation/CountText.h"

#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"

#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace corvane::ui {

// Picks the title and badge by the first rule that fits, so the order matters: a running reply
// reads "Working" even if an error or an unfinished step is already known, and an error outranks
// unfinished steps.
ThinkingHeadline thinkingHeadline(
    bool blink, const chat::ThinkingViewState& state, const QList<chat::ThinkingStep>& steps, bool replyFailed)
{
    if (blink) {
        return { QStringLiteral("Thinking with your Brain"), QStringLiteral("Working") };
    }
    // A reply that failed did not stop: its steps are unfinished because the answer never came.
    if (replyFailed || state.status.get() == u"Error") {
        return { QStringLiteral("Research failed"), QStringLiteral("Error") };
    }
    // One open step is enough for "Stopped". With no steps at all the loop finds nothing and the
    // run counts as complete.
    for (const chat::ThinkingStep& step : steps) {
        if (!step.isCompleted) {
            return { QStringLiteral("Research stopped"), QStringLiteral("Stopped") };
        }
    }
    return { QStringLiteral("Research complete"), QStringLiteral("Done") };
}

// Collects only the pieces that have something to say, in the order name, documents, pages. A
// count of 0 is left out, so an empty name with two zero counts gives an empty list, which
// refreshHeader uses to hide the line.
QStringList thinkingSubtitle(const QString& brainName, int documentCount, int pageCount)
{
    QStringList pieces;
    // The general chat passes no name; a brain called "default" is named like any other.
    if (!brainName.isEmpty()) {
        pieces.append(brainName);
    }
    // The default locale groups the digits, so 1204 reads "1,204" under US English settings.
    const QLocale locale;
    if (documentCount >= 1) {
        pieces.append(locale.toString(documentCount) + u' ' + countNoun(documentCount, QStringLiteral("document")));
    }
    if (pageCount >= 1) {
        pieces.append(locale.toString(pageCount) + u' ' + countNoun(pageCount, QStringLiteral("page")));
    }
    return pieces;
}

namespace thinking_view_detail {

// Decides by substring, ignoring case, whether a step gets the list of found documents under it.
// "Searching notes" matches through "search". A message may pass this test and isFileReaderStep as
// well, and then its step shows both sections.
bool isDocumentStep(const QString& message)
{
    const QString lower = message.toLower();
    return lower.contains(QStringLiteral("brain search")) || lower.contains(QStringLiteral("found"))
        || lower.contains(QStringLiteral("search")) || lower.contains(QStringLiteral("documents"));
}

// The last test accepts "file" and "read" in either order and apart from each other, so "Read the
// config file" matches although none of the fixed phrases occurs in it.
bool isFileReaderStep(const QString& message)
{
    const QString lower = message.toLower();
    return lower.contains(QStringLiteral("file reader")) || lower.contains(QStringLiteral("filereader"))
        || lower.contains(QStringLiteral("reading file"))
        || (lower.contains(QStringLiteral("file")) && lower.contains(QStringLiteral("read")));
}

QString capitalised(const QString& text)
{
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

// Builds the rounded box shared by the chips. The new row layout comes back through the last
// parameter, which the caller fills; the frame owns it.
QFrame* chipFrame(
    const QString& name, bool dark, QWidget* parent, int horizontal, int vertical, int spacing, QHBoxLayout*& layout)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    // The selector carries the object name because QLabel is itself a QFrame: a plain QFrame rule
    // would also paint the background behind the labels inside the chip. HexArgb keeps the
    // colour's alpha.
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: 8px; }")
                             .arg(name, CorvaneTheme::Background::subtle().resolve(dark).name(QColor::HexArgb)));
    layout = new QHBoxLayout(frame);
    layout->setContentsMargins(horizontal, vertical, horizontal, vertical);
    layout->setSpacing(spacing);
    return frame;
}

// The parent must not be null, since its pixel ratio sets the resolution of the pixmap.
QLabel* symbolLabel(const QString& symbol, const QColor& color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(symbolPixmap(symbol, color, size, parent->devicePixelRatioF()));
    return label;
}

// Shows a check mark and the last part of the path, so "/a/b/notes.md" reads "notes.md".
QWidget* readFileChip(const QString& fileName, int fontSize, bool dark, QWidget* parent)
{
    QHBoxLayout* layout = nullptr;
    QFrame* frame = chipFrame(QStringLiteral("readFileChip"), dark, parent, 12, 6, 6, layout);
    layout->addWidget(
        symbolLabel(QStringLiteral("checkmark"), CorvaneTheme::Semantic::success().resolve(dark), fontSize, frame));
    layout->addWidget(plainLabel(
        QFileInfo(fileName).fileName(), fontSize, CorvaneTheme::Text::tertiary().resolve(dark), QFont::Normal, frame));
    return frame;
}

QWidget* currentActionChip(const ThinkingActionData& action, int fontSize, bool dark, QWidget* parent)
{
    QHBoxLayout* layout = nullptr;
    QFrame* frame = chipFrame(QStringLiteral("currentActionChip"), dark, parent, 14, 10, 10, layout);
    const QColor tertiary = CorvaneTheme::Text::tertiary().resolve(dark);
    layout->addWidget(symbolLabel(QStringLiteral("doc.text"), tertiary, fontSize, frame));
    // A missing file and an empty file name are treated alike: both fall back to "Performing" with
    // the action's description. With a file name the chip reads "Reviewing" and that name.
    const bool reviewing = action.currentFile && !action.currentFile->isEmpty();
    auto* texts = new QHBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(plainLabel(reviewing ? QStringLiteral("Reviewing") : QStringLiteral("Performing"), fontSize,
        tertiary, QFont::Normal, frame));
    auto* value = plainLabel(reviewing ? *action.currentFile : action.actionDescription, fontSize,
        CorvaneTheme::Text::secondary().resolve(dark), QFont::Normal, frame);
    value->setWordWrap(true);
    texts->addWidget(value, 1);
    layout->addLayout(texts, 1);
    // The counter appears only with a known total. Index 2 and total 5 give "2 of 5"; the index is
    // printed as it arrives, with nothing added.
    if (action.totalFiles >= 1) {
        auto* count = plainLabel(QStringLiteral("%1 of %2").arg(action.currentIndex).arg(action.totalFiles), fontSize,
            tertiary, QFont::Normal, frame);
        count->setObjectName(QStringLiteral("actionFileCount"));
        layout->addWidget(count);
    }
    return frame;
}

} // namespace thinking_view_detail

// Without animation no QVariantAnimation is created and the ring stays a still arc, which is why
// the show and hide handlers test m_spin.
RotatingCircleView::RotatingCircleView(bool animated, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(36, 36);
    if (animated) {
        m_spin = new QVariantAnimation(this);
        m_spin->setStartValue(0.0);
        m_spin->setEndValue(360.0);
        m_spin->setDuration(1000);
        // A loop count of -1 repeats until stop() is called; hideEvent does that. One turn takes a
        // second.
        m_spin->setLoopCount(-1);
        connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_rotation = value.toReal();
            update();
        });
    }
}

QList<QColor> RotatingCircleView::gradientColors(bool dark)
{
    return { CorvaneTheme::Primary::p500().resolve(dark), CorvaneTheme::Primary::p400().resolve(dark),
        QColor::fromRgbF(0.4f, 0.6f, 1.0f), CorvaneTheme::Primary::p600().resolve(dark) };
}

void RotatingCircleView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is 2 px wide and half of it falls outside the outline, so the box is drawn in by 1
    // px to keep the stroke within the 36 px widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    // Moving the origin to the centre, rotating and moving back turns the arc and its gradient
    // together about the middle; rotating alone would swing them around the top left corner.
    painter.translate(box.center());
    painter.rotate(m_rotation);
    painter.translate(-box.center());
    // The angular gradient runs clockwise from the right, as the trimmed outline does.
    QConicalGradient gradient(box.center(), 0);
    const QList<QColor> colors = gradientColors(darkAppearance());
    // Qt counts gradient positions counter-clockwise, so they are mirrored: the four colours land
    // on 1.0, 0.75, 0.5 and 0.25.
    for (qsizetype i = 0; i < colors.size(); ++i) {
        gradient.setColorAt(1.0 - static_cast<qreal>(i) / colors.size(), colors[i]);
    }
    // Positions 0 and 1 are the same direction, so both take the first colour and the circle
    // closes without a hard edge.
    gradient.setColorAt(0, colors.constFirst());
    painter.setPen(QPen(QBrush(gradient), 2, Qt::SolidLine, Qt::RoundCap));
    // drawArc counts in sixteenths of a degree and a negative span runs clockwise. 0.7 of a turn
    // is about 252 degrees, which leaves a gap of about 108.
    painter.drawArc(box, 0, -static_cast<int>(0.7 * 360 * 16));
}

// The animation starts here and not in the constructor, so a ring that is hidden, as it is when no
// run is going on, costs no timer ticks or repaints.
void RotatingCircleView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_spin) {
        m_spin->start();
    }
}

void RotatingCircleView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_spin) {
        m_spin->stop();
    }
}

// The dots fade through an opacity effect that the widget owns. It is installed even without
// animation, at full opacity, because opacity() reads it in either case.
BlinkingEllipsis::BlinkingEllipsis(int fontSize, bool animated, QWidget* parent)
    : QLabel(QStringLiteral("..."), parent)
    , m_fontSize(fontSize)
{
    setFont(pixelFont(fontSize, QFont::Bold));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, CorvaneTheme::Text::tertiary().resolve(darkAppearance()));
    setPalette(palette);
    // Drawn 3 px higher than its place, as the dots sit on the baseline.
    setContentsMargins(0, 0, 0, 3);
    auto* effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(1.0);
    setGraphicsEffect(effect);
    if (animated) {
        m_pulse = new QVariantAnimation(this);
        m_pulse->setDuration(1200);
        // One pulse runs from 1.0 down to 0.3 at 600 ms and back to 1.0 at 1200 ms; equal ends
        // keep the endless loop from jumping.
        m_pulse->setKeyValueAt(0, 1.0);
        m_pulse->setKeyValueAt(0.5, 0.3);
        m_pulse->setKeyValueAt(1, 1.0);
        m_pulse->setEasingCurve(QEasingCurve::InOutSine);
        m_pulse->setLoopCount(-1);
        // The effect is the context object, so the connection ends with it and the lambda can't
        // reach a deleted effect.
        connect(m_pulse, &QVariantAnimation::valueChanged, effect,
            [effect](const QVariant& value) { effect->setOpacity(value.toReal()); });
    }
}

qreal BlinkingEllipsis::opacity() const
{
    // The cast is unchecked and relies on the effect set in the constructor. Installing another
    // kind of effect, or removing it, would break this call.
    return static_cast<QGraphicsOpacityEffect*>(graphicsEffect())->opacity();
}

void BlinkingEllipsis::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    if (m_pulse) {
        m_pulse->start();
    }
}

void BlinkingEllipsis::hideEvent(QHideEvent* event)
{
    QLabel::hideEvent(event);
    if (m_pulse) {
        m_pulse->stop();
    }
}

// The name is moved into the member, so the body has to read m_fileName; the parameter no longer
// holds it.
ThinkingDocumentChip::ThinkingDocumentChip(QString fileName, int fontSize, QWidget* parent)
    : QFrame(parent)
    , m_fileName(std::move(fileName))
{
    const bool dark = darkAppearance();
    setObjectName(QStringLiteral("documentChip"));
    setStyleSheet(QStringLiteral("QFrame#documentChip { background: %1; border-radius: 8px; }")
                      .arg(CorvaneTheme::Background::subtle().resolve(dark).name(QColor::HexArgb)));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(6);
    const QColor tertiary = CorvaneTheme::Text::tertiary().resolve(dark);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("documentChipIcon"));
    icon->setPixmap(symbolPixmap(iconForFile(m_fileName), tertiary, fontSize, devicePixelRatioF()));
    layout->addWidget(icon);
    layout->addWidget(plainLabel(displayName(m_fileName), fontSize, tertiary, QFont::Normal, this));
}

QString ThinkingDocumentChip::iconForFile(const QString& fileName)
{
    // Tested before the suffix, because a note's identifier is not a file path and its ending says
    // nothing about its type.
    if (fileName.contains(QStringLiteral("x-coredata://"))) {
        return QStringLiteral("note.text");
    }
    // Only the part after the last dot counts, in lower case: "Report.PDF" gives "pdf" and so
    // "doc.fill". A name with no suffix, or one not in the table, falls back to "doc".
    const QString extension = QFileInfo(fileName).suffix().toLower();
    static const QHash<QString, QString> icons {
        { QStringLiteral("pdf"), QStringLiteral("doc.fill") },
        { QStringLiteral("txt"), QStringLiteral("doc.text") },
        { QStringLiteral("md"), QStringLiteral("doc.text") },
        { QStringLiteral("jpg"), QStringLiteral("photo") },
        { QStringLiteral("jpeg"), QStringLiteral("photo") },
        { QStringLiteral("png"), QStringLiteral("photo") },
        { QStringLiteral("heic"), QStringLiteral("photo") },
        { QStringLiteral("docx"), QStringLiteral("doc.richtext") },
        { QStringLiteral("doc"), QStringLiteral("doc.richtext") },
        { QStringLiteral("xlsx"), QStringLiteral("tablecells") },
        { QStringLiteral("xls"), QStringLiteral("tablecells") },
        { QStringLiteral("csv"), QStringLiteral("tablecells") },
    };
    return icons.value(extension, QStringLiteral("doc"));
}

// Turns a source into a short label by its form: a web address becomes its host, a note the folder
// part before its identifier, and anything else its file name.
QString ThinkingDocumentChip::displayName(const QString& fileName)
{
    if (fileName.startsWith(QStringLiteral("http://")) || fileName.startsWith(QStringLiteral("https://"))) {
        // Strict parsing rejects malformed addresses instead of repairing them, and such an
        // address, or one without a host, is labelled "Web".
        const QUrl url(fileName, QUrl::StrictMode);
        if (url.isValid() && !url.host().isEmpty()) {
            return url.host().remove(QStringLiteral("www."));
        }
        return QStringLiteral("Web");
    }
    const qsizetype marker = fileName.indexOf(QStringLiteral("x-coredata://"));
    if (marker >= 0) {
        // Slashes are stripped at both ends so that the last piece is a real name: "/Work/Ideas/"
        // before the marker gives "Ideas".
        QString before = fileName.left(marker);
        while (before.startsWith(u'/')) {
            before.remove(0, 1);
        }
        while (before.endsWith(u'/')) {
            before.chop(1);
        }
        // Splitting an empty string still yields one empty piece, so constLast() has something to
        // return. An identifier with nothing before it thus ends up as "Apple Note".
        const QString last = before.split(u'/').constLast();
        return last.isEmpty() ? QStringLiteral("Apple Note") : last;
    }
    return QFileInfo(fileName).fileName();
}

// Builds the fixed header and an empty body. The appearance is read once into m_dark, which the
// panel's later colours are resolved with.
ThinkingAIView::ThinkingAIView(int fontSize, RenderServices services, QWidget* parent)
    : QFrame(parent)
    , m_fontSize(fontSize)
    , m_services(std::move(services))
    , m_dark(darkAppearance())
{
    setObjectName(QStringLiteral("thinkingPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(0);

    m_header = new QWidget(this);
    auto* header = new QHBoxLayout(m_header);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(14);
    m_ringHolder = new QWidget(m_header);
    m_ringHolder->setFixedSize(38, 38);
    auto* icon = new QLabel(m_ringHolder);
    // The 24 px icon at 7 and the 36 px ring at 1 share the centre 19 of the 38 px holder;
    // changing one size means moving its position too.
    icon->setPixmap(symbolPixmap(QStringLiteral("brain"), CorvaneTheme::Primary::p500().resolve(m_dark), 24));
    icon->setGeometry(7, 7, 24, 24);
    auto* ring = new RotatingCircleView(m_services.animations, m_ringHolder);
    ring->setObjectName(QStringLiteral("thinkingRing"));
    ring->move(1, 1);
    ring->hide();
    header->addWidget(m_ringHolder, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    m_title = plainLabel({}, m_fontSize, CorvaneTheme::Text::secondary().resolve(m_dark), QFont::Normal, m_header);
    m_title->setObjectName(QStringLiteral("thinkingTitle"));
    m_subtitle = plainLabel({}, m_fontSize, CorvaneTheme::Text::tertiary().resolve(m_dark), QFont::Normal, m_header);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    header->addLayout(texts, 1);
    // The badge is one size below the text but never under 9, so a font size of 14 gives 13 and a
    // size of 8 gives 9.
    m_badge = plainLabel(
        {}, std::max(9, m_fontSize - 1), CorvaneTheme::Text::tertiary().resolve(m_dark), QFont::Normal, m_header);
    m_badge->setObjectName(QStringLiteral("thinkingBadge"));
    header->addWidget(m_badge, 0, Qt::AlignTop);
    m_chevron = new QLabel(m_header);
    header->addWidget(m_chevron, 0, Qt::AlignTop);
    layout->addWidget(m_header);

    m_body = new QWidget(this);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(7, 8, 0, 0);
    m_bodyLayout->setSpacing(8);
    m_body->hide();
    layout->addWidget(m_body);
    // The panel stays hidden until process() finds something to show. refreshHeader comes last
    // because it writes to every header label created above.
    setVisible(false);
    refreshHeader();
}

// Expects the whole text so far, not just the new part. From "ab" to "abc" the run continues; from
// "abc" to "ab" or "x" it begins again.
void ThinkingAIView::setThinkingContent(const QString& text)
{
    if (text == m_text) {
        return;
    }
    // A text that does not grow the old one is another run: its state starts afresh.
    if (!text.startsWith(m_text)) {
        m_state.reset();
        m_applied = 0;
    }
    m_text = text;
    process();
}

// The body is rebuilt as well, because this flag chooses between running dots and a final mark for
// open steps and decides whether the current action is shown.
void ThinkingAIView::setBlink(bool blink)
{
    if (blink == m_blink) {
        return;
    }
    m_blink = blink;
    refreshHeader();
    if (m_expanded) {
        rebuildBody();
    }
}

// Only the headline depends on this flag, so the header is refreshed and the body left as it is.
void ThinkingAIView::setReplyFailed(bool failed)
{
    if (failed == m_replyFailed) {
        return;
    }
    m_replyFailed = failed;
    refreshHeader();
}

void ThinkingAIView::setExpanded(bool expanded)
{
    if (expanded == m_expanded) {
        return;
    }
    m_expanded = expanded;
    // The body isn't kept up to date while collapsed, so it is built afresh before it is shown.
    // Collapsing just hides it.
    if (m_expanded) {
        rebuildBody();
    }
    m_body->setVisible(m_expanded);
    refreshHeader();
    // Emitted last, so that a listener finds the body, its visibility and the header already in
    // the new state.
    Q_EMIT expandedChanged(m_expanded);
}

void ThinkingAIView::setBrainName(const QString& name)
{
    m_brainName = name;
    // An empty name doesn't clear the one in the state, and refreshHeader prefers the state's name
    // over m_brainName.
    if (!name.isEmpty()) {
        m_state.brainName.set(name);
    }
    refreshHeader();
}

// Text without either tag counts only if the state is active, and blank text never counts, even
// during a run.
bool ThinkingAIView::hasThinkingContent() const
{
    const QString trimmed = m_text.trimmed();
    if (trimmed.isEmpty()) {
        return false;
    }
    return trimmed.contains(QStringLiteral("<Thinking>")) || trimmed.contains(QStringLiteral("<ThinkingJSON>"))
        || m_state.isActive.get();
}

// The order matters: the digest must take in the text before its updates are read, and isActive
// must be set before hasThinkingContent reads it for the visibility.
void ThinkingAIView::process()
{
    m_digest.update(m_text);
    if (m_state.brainName.get().isEmpty() && !m_brainName.isEmpty()) {
        m_state.brainName.set(m_brainName);
    }
    // Only the updates this text added are applied: the state already holds the earlier ones.
    const QList<ThinkingUpdate>& updates = m_digest.updates();
    // With 3 updates applied and 5 now in the digest, mid(3) passes on the last two. Applying the
    // earlier ones again would process them twice, so m_applied has to be reset together with the
    // state.
    m_state.processUpdates(updates.mid(m_applied));
    m_applied = updates.size();
    m_state.isActive.set(m_blink || !updates.isEmpty() || !m_digest.legacyContents().isEmpty());
    setVisible(hasThinkingContent());
    refreshHeader();
    if (m_expanded) {
        rebuildBody();
    }
}

QString ThinkingAIView::titleText() const
{
    return m_title->text();
}

QString ThinkingAIView::badgeText() const
{
    return m_badge->text();
}

QString ThinkingAIView::subtitleText() const
{
    return m_subtitle->text();
}

// Derives the whole header from the current fields and keeps nothing of its own, so the setters
// can call it after any change, in any order.
void ThinkingAIView::refreshHeader()
{
    const ThinkingHeadline headline = thinkingHeadline(m_blink, m_state, m_digest.steps(), m_replyFailed);
    m_title->setText(headline.title);
    m_badge->setText(QStringLiteral("●  ") + headline.badge);
    const QColor badgeColor = headline.badge == u"Error" ? CorvaneTheme::Semantic::error().resolve(m_dark)
                                                         : CorvaneTheme::Primary::p500().resolve(m_dark);
    m_badge->setStyleSheet(
        QStringLiteral("QLabel { background: %1; border-radius: 11px; padding: 4px 12px; color: %2; }")
            .arg(CorvaneTheme::Primary::subtle().resolve(m_dark).name(QColor::HexArgb), badgeColor.name()));
    const QString name = m_state.brainName.get().isEmpty() ? m_brainName : m_state.brainName.get();
    // The page count is always passed as 0 here, so the panel's subtitle holds at most the name
    // and the documents.
    const QStringList subtitle = thinkingSubtitle(name, static_cast<int>(m_state.documentCount.get()), 0);
    m_subtitle->setText(subtitle.join(QStringLiteral(" · ")));
    m_subtitle->setVisible(!subtitle.isEmpty());
    m_chevron->setPixmap(symbolPixmap(m_expanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"),
        CorvaneTheme::Text::muted().resolve(m_dark), m_fontSize));
    // The ring is found by its type within the holder. Hiding it also stops its animation through
    // hideEvent.
    if (auto* ring = m_ringHolder->findChild<RotatingCircleView*>()) {
        ring->setVisible(m_blink);
    }
}

// Discards the body and builds it anew from the digest: one block per step, or a plain text box
// when there are no steps.
void ThinkingAIView::rebuildBody()
{
    using namespace thinking_view_detail;
    ++m_bodyBuilds;
    // takeAt() hands over the item but not the widget in it, so both are deleted. This clears
    // everything only because the entries of this layout are widgets; a nested layout added
    // directly would leave its labels behind.
    while (QLayoutItem* item = m_bodyLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<chat::ThinkingStep>& steps = m_digest.steps();
    if (steps.isEmpty()) {
        QString legacy = m_digest.legacyContents().join(QStringLiteral("\n\n"));
        // The raw text is the last resort, used only if the digest found neither older content nor
        // updates. If updates exist but give no text and no steps, the body stays empty.
        if (legacy.isEmpty() && m_digest.updates().isEmpty()) {
            legacy = m_text;
        }
        if (legacy.isEmpty()) {
            return;
        }
        auto* text = new QPlainTextEdit(m_body);
        text->setTabChangesFocus(true);
        text->setObjectName(QStringLiteral("thinkingText"));
        text->setReadOnly(true);
        text->setPlainText(legacy.trimmed());
        text->setFont(pixelFont(m_fontSize));
        text->setFrameShape(QFrame::NoFrame);
        // Longer text scrolls inside the box instead of stretching the panel.
        text->setMaximumHeight(250);
        text->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; border-left: 2px solid %1; "
                                           "padding-left: 12px; color: %2; }")
                                .arg(CorvaneTheme::Gray::g300().resolve(m_dark).name(),
                                    CorvaneTheme::Text::secondary().resolve(m_dark).name()));
        m_bodyLayout->addWidget(text);
        // While the run goes on the text follows its end.
        if (m_blink) {
            text->moveCursor(QTextCursor::End);
            text->ensureCursorVisible();
        }
        return;
    }
    // Affects only the colour of the marks on open steps: the error colour after a failure, muted
    // otherwise.
    const bool failed = m_state.status.get() == u"Error";
    const QColor tertiary = CorvaneTheme::Text::tertiary().resolve(m_dark);
    const QColor muted = CorvaneTheme::Text::muted().resolve(m_dark);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const chat::ThinkingStep& step = steps[i];
        // Each step's labels and layouts live in this one widget, so deleting it on the next
        // rebuild removes them all.
        auto* block = new QWidget(m_body);
        block->setObjectName(QStringLiteral("thinkingStep"));
        auto* blockLayout = new QVBoxLayout(block);
        blockLayout->setContentsMargins(0, 0, 0, 0);
        blockLayout->setSpacing(0);
        auto* rowLayout = new QHBoxLayout;
        rowLayout->setContentsMargins(0, 10, 0, 10);
        rowLayout->setSpacing(8);
        auto* iconBox = new QWidget(block);
        iconBox->setFixedWidth(20);
        auto* iconLayout = new QVBoxLayout(iconBox);
        iconLayout->setContentsMargins(0, 2, 0, 0);
        if (!step.isCompleted && m_blink) {
            auto* dots = new BlinkingEllipsis(m_fontSize, m_services.animations, iconBox);
            dots->setObjectName(QStringLiteral("stepRunning"));
            iconLayout->addWidget(dots, 0, Qt::AlignLeft | Qt::AlignTop);
        } else if (!step.isCompleted) {
            // A step the run left unfinished is never shown as done.
            auto* mark = new StatusMark(StatusMark::Kind::Failed, 14,
                (failed ? CorvaneTheme::Semantic::error() : CorvaneTheme::Text::muted()).resolve(m_dark), iconBox);
            mark->setObjectName(QStringLiteral("stepOpen"));
            iconLayout->addWidget(mark, 0, Qt::AlignLeft | Qt::AlignTop);
        } else {
            auto* check = new QLabel(iconBox);
            check->setObjectName(QStringLiteral("stepDone"));
            check->setPixmap(symbolPixmap(QStringLiteral("checkmark"),
                CorvaneTheme::Semantic::success().resolve(m_dark), 11, devicePixelRatioF()));
            iconLayout->addWidget(check, 0, Qt::AlignLeft | Qt::AlignTop);
        }
        iconBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        rowLayout->addWidget(iconBox, 0, Qt::AlignTop);
        auto* column = new QVBoxLayout;
        column->setSpacing(4);
        auto* title = plainLabel(capitalised(step.message), m_fontSize, tertiary, QFont::Normal, block);
        title->setObjectName(QStringLiteral("stepTitle"));
        title->setWordWrap(true);
        column->addWidget(title);
        if (step.details && !step.details->isEmpty()) {
            auto* details = plainLabel(*step.details, m_fontSize - 1, muted, QFont::Normal, block);
            details->setObjectName(QStringLiteral("stepDetails"));
            details->setWordWrap(true);
            column->addWidget(details);
        }
        column->addStretch(1);
        rowLayout->addLayout(column, 1);
        blockLayout->addLayout(rowLayout);
        // Places a section under the step's row, 22 px in from the left and with 10 px below it.
        // The layout passed in must not have a parent yet, since addLayout takes it over.
        auto indented = [blockLayout](QLayout* inner) {
            auto* box = new QVBoxLayout;
            box->setContentsMargins(22, 0, 0, 10);
            box->addLayout(inner);
            blockLayout->addLayout(box);
        };
        // The list belongs to the whole run and not to one step, so each step that matches shows
        // the same documents.
        const QStringList& documents = m_digest.documents();
        if (!documents.isEmpty() && isDocumentStep(step.message)) {
            auto* section = new QVBoxLayout;
            section->setSpacing(8);
            auto* header = new QHBoxLayout;
            header->setSpacing(8);
            header->addWidget(
                plainLabel(QStringLiteral("Relevant material found"), m_fontSize, tertiary, QFont::Normal, block));
            header->addStretch(1);
            auto* count
                = plainLabel(QStringLiteral("%1 %2").arg(QLocale().toString(documents.size()),
                                 countNoun(documents.size(), QStringLiteral("match"), QStringLiteral("matches"))),
                    m_fontSize, muted, QFont::Normal, block);
            count->setObjectName(QStringLiteral("matchCount"));
            header->addWidget(count);
            section->addLayout(header);
            auto* chips = new QHBoxLayout;
            chips->setSpacing(10);
            // At most three chips are shown: 5 documents give three chips and "+2 more", while
            // exactly 3 give no overflow label.
            for (qsizetype d = 0; d < std::min<qsizetype>(3, documents.size()); ++d) {
                chips->addWidget(new ThinkingDocumentChip(documents[d], m_fontSize, block));
            }
            if (documents.size() > 3) {
                auto* more = plainLabel(
                    QStringLiteral("+%1 more").arg(documents.size() - 3), m_fontSize, muted, QFont::Normal, block);
                more->setObjectName(QStringLiteral("documentsOverflow"));
                chips->addWidget(more);
            }
            chips->addStretch(1);
            section->addLayout(chips);
            indented(section);
        }
        // Works like the documents above but with a limit of five, so 7 files give five chips and
        // "+2 more".
        const QStringList& files = m_digest.readFiles();
        if (!files.isEmpty() && isFileReaderStep(step.message)) {
            auto* chips = new QHBoxLayout;
            chips->setSpacing(8);
            for (qsizetype f = 0; f < std::min<qsizetype>(5, files.size()); ++f) {
                chips->addWidget(readFileChip(files[f], m_fontSize, m_dark, block));
            }
            if (files.size() > 5) {
                auto* more = plainLabel(
                    QStringLiteral("+%1 more").arg(files.size() - 5), m_fontSize, muted, QFont::Normal, block);
                more->setObjectName(QStringLiteral("filesOverflow"));
                chips->addWidget(more);
            }
            chips->addStretch(1);
            indented(chips);
        }
        // The current action belongs to the step in progress, so it appears only under the last
        // step, and only while that step is open and the run goes on.
        if (i == steps.size() - 1 && !step.isCompleted && m_blink && m_digest.currentAction()) {
            auto* chipRow = new QHBoxLayout;
            chipRow->addWidget(currentActionChip(*m_digest.currentAction(), m_fontSize, m_dark, block));
            indented(chipRow);
        }
        m_bodyLayout->addWidget(block);
    }
}

// Paints the card itself, filling first so that the border lies on top of the background.
void ThinkingAIView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(path, CorvaneTheme::Background::card().resolve(m_dark));
    painter.setPen(QPen(CorvaneTheme::border().resolve(m_dark), 1));
    painter.drawPath(path);
}

void ThinkingAIView::mouseReleaseEvent(QMouseEvent* event)
{
    // The header is a direct child, so its geometry is in the same coordinates as the event's
    // position. Clicks in the body go to the base class and don't collapse the panel.
    if (event->button() == Qt::LeftButton && m_header->geometry().contains(event->position().toPoint())) {
        setExpanded(!m_expanded);
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

} // namespace corvane::ui

#include "moc_ThinkingAIView.cpp"

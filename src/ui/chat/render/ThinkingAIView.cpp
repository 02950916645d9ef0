#include "ui/chat/render/ThinkingAIView.h"

#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace corvane::ui {

ThinkingHeadline thinkingHeadline(
    bool blink, const chat::ThinkingPanelState& state, const QList<chat::ThinkingPanelStep>& steps)
{
    if (blink) {
        return { QStringLiteral("Thinking with your Brain"), QStringLiteral("Working") };
    }
    if (state.status == u"Error") {
        return { QStringLiteral("Research failed"), QStringLiteral("Error") };
    }
    for (const chat::ThinkingPanelStep& step : steps) {
        if (!step.isCompleted) {
            return { QStringLiteral("Research stopped"), QStringLiteral("Stopped") };
        }
    }
    return { QStringLiteral("Research complete"), QStringLiteral("Done") };
}

QStringList thinkingSubtitle(const QString& brainName, int documentCount, int pageCount)
{
    QStringList pieces;
    if (!brainName.isEmpty() && brainName != u"default") {
        pieces.append(brainName);
    }
    const QLocale locale;
    if (documentCount >= 1) {
        pieces.append(locale.toString(documentCount)
            + (documentCount == 1 ? QStringLiteral(" document") : QStringLiteral(" documents")));
    }
    if (pageCount >= 1) {
        pieces.append(
            locale.toString(pageCount) + (pageCount == 1 ? QStringLiteral(" page") : QStringLiteral(" pages")));
    }
    return pieces;
}

namespace thinking_view_detail {

bool isDocumentStep(const QString& message)
{
    const QString lower = message.toLower();
    return lower.contains(QStringLiteral("brain search")) || lower.contains(QStringLiteral("found"))
        || lower.contains(QStringLiteral("search")) || lower.contains(QStringLiteral("documents"));
}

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

QLabel* chip(const QString& text, int fontSize, bool dark, QWidget* parent)
{
    auto* label = plainLabel(
        text, std::max(10, fontSize - 2), CorvaneTheme::Text::secondary().resolve(dark), QFont::Normal, parent);
    label->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 8px; padding: 3px 8px; }")
                             .arg(CorvaneTheme::Primary::subtle().resolve(dark).name(QColor::HexArgb)));
    return label;
}

} // namespace thinking_view_detail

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
    icon->setPixmap(symbolPixmap(QStringLiteral("brain"), CorvaneTheme::Primary::p500().resolve(m_dark), 24));
    icon->setGeometry(7, 7, 24, 24);
    auto* ring = new BusyRing(36, CorvaneTheme::Primary::p500().resolve(m_dark), m_services.animations, m_ringHolder);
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
    setVisible(false);
    refreshHeader();
}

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

void ThinkingAIView::setExpanded(bool expanded)
{
    if (expanded == m_expanded) {
        return;
    }
    m_expanded = expanded;
    if (m_expanded) {
        rebuildBody();
    }
    m_body->setVisible(m_expanded);
    refreshHeader();
    Q_EMIT expandedChanged(m_expanded);
}

void ThinkingAIView::setBrainName(const QString& name)
{
    m_brainName = name;
    if (!name.isEmpty()) {
        m_state.brainName = name;
    }
    refreshHeader();
}

bool ThinkingAIView::hasThinkingContent() const
{
    const QString trimmed = m_text.trimmed();
    if (trimmed.isEmpty()) {
        return false;
    }
    return trimmed.contains(QStringLiteral("<Thinking>")) || trimmed.contains(QStringLiteral("<ThinkingJSON>"))
        || m_state.isActive;
}

void ThinkingAIView::process()
{
    m_digest.update(m_text);
    if (m_state.brainName.isEmpty() && !m_brainName.isEmpty()) {
        m_state.brainName = m_brainName;
    }
    // Only the updates this text added are applied: the state already holds the earlier ones.
    const QList<chat::ThinkingPanelUpdate>& updates = m_digest.updates();
    m_state.processUpdates(updates.mid(m_applied));
    m_applied = updates.size();
    m_state.isActive = m_blink || !updates.isEmpty() || !m_digest.legacyContents().isEmpty();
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

void ThinkingAIView::refreshHeader()
{
    const ThinkingHeadline headline = thinkingHeadline(m_blink, m_state, m_digest.steps());
    m_title->setText(headline.title);
    m_badge->setText(QStringLiteral("●  ") + headline.badge);
    const QColor badgeColor = headline.badge == u"Error" ? CorvaneTheme::Semantic::error().resolve(m_dark)
                                                         : CorvaneTheme::Primary::p500().resolve(m_dark);
    m_badge->setStyleSheet(
        QStringLiteral("QLabel { background: %1; border-radius: 11px; padding: 4px 12px; color: %2; }")
            .arg(CorvaneTheme::Primary::subtle().resolve(m_dark).name(QColor::HexArgb), badgeColor.name()));
    const QString name = m_state.brainName.isEmpty() ? m_brainName : m_state.brainName;
    const QStringList subtitle = thinkingSubtitle(name, m_state.documentCount, 0);
    m_subtitle->setText(subtitle.join(QStringLiteral(" · ")));
    m_subtitle->setVisible(!subtitle.isEmpty());
    m_chevron->setPixmap(symbolPixmap(m_expanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"),
        CorvaneTheme::Text::muted().resolve(m_dark), m_fontSize));
    if (auto* ring = m_ringHolder->findChild<BusyRing*>()) {
        ring->setVisible(m_blink);
    }
}

void ThinkingAIView::rebuildBody()
{
    using namespace thinking_view_detail;
    ++m_bodyBuilds;
    while (QLayoutItem* item = m_bodyLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<chat::ThinkingPanelStep>& steps = m_digest.steps();
    if (steps.isEmpty()) {
        const QStringList legacy = m_digest.legacyContents();
        if (legacy.isEmpty()) {
            return;
        }
        auto* text = new QPlainTextEdit(m_body);
        text->setReadOnly(true);
        text->setPlainText(legacy.join(QStringLiteral("\n\n")).trimmed());
        text->setFont(pixelFont(m_fontSize - 1));
        text->setFrameShape(QFrame::NoFrame);
        text->setMaximumHeight(250);
        text->setStyleSheet(
            QStringLiteral("QPlainTextEdit { background: transparent; border-left: 2px solid %1; padding-left: 8px; }")
                .arg(CorvaneTheme::Primary::p500().resolve(m_dark).name()));
        m_bodyLayout->addWidget(text);
        if (m_blink) {
            text->moveCursor(QTextCursor::End);
        }
        return;
    }
    const bool failed = m_state.status == u"Error";
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const chat::ThinkingPanelStep& step = steps[i];
        auto* row = new QWidget(m_body);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(10);
        StatusMark::Kind kind = StatusMark::Kind::Done;
        QColor markColor = CorvaneTheme::Primary::p500().resolve(m_dark);
        if (!step.isCompleted) {
            // A step that never finished is never shown as done, also after the run ended.
            kind = m_blink ? StatusMark::Kind::Pending : StatusMark::Kind::Failed;
            markColor = m_blink
                ? CorvaneTheme::Gray::g300().resolve(m_dark)
                : (failed ? CorvaneTheme::Semantic::error() : CorvaneTheme::Text::muted()).resolve(m_dark);
        }
        auto* mark = new StatusMark(kind, 16, markColor, row);
        mark->setObjectName(kind == StatusMark::Kind::Done ? QStringLiteral("stepDone") : QStringLiteral("stepOpen"));
        rowLayout->addWidget(mark, 0, Qt::AlignTop);
        auto* column = new QVBoxLayout;
        column->setSpacing(4);
        auto* title = plainLabel(
            capitalised(step.message), m_fontSize, CorvaneTheme::Text::primary().resolve(m_dark), QFont::Normal, row);
        title->setWordWrap(true);
        column->addWidget(title);
        if (step.details && !step.details->isEmpty()) {
            auto* details = plainLabel(
                *step.details, m_fontSize - 1, CorvaneTheme::Text::tertiary().resolve(m_dark), QFont::Normal, row);
            details->setWordWrap(true);
            column->addWidget(details);
        }
        if (isDocumentStep(step.message) && !m_digest.documents().isEmpty()) {
            const QStringList& documents = m_digest.documents();
            auto* found
                = plainLabel(QStringLiteral("Relevant material found · %1 %2")
                                 .arg(documents.size())
                                 .arg(documents.size() == 1 ? QStringLiteral("match") : QStringLiteral("matches")),
                    m_fontSize - 2, CorvaneTheme::Text::tertiary().resolve(m_dark), QFont::Normal, row);
            column->addWidget(found);
            auto* chips = new QHBoxLayout;
            chips->setSpacing(6);
            for (qsizetype d = 0; d < std::min<qsizetype>(3, documents.size()); ++d) {
                chips->addWidget(chip(documents[d], m_fontSize, m_dark, row));
            }
            if (documents.size() > 3) {
                chips->addWidget(chip(QStringLiteral("+%1 more").arg(documents.size() - 3), m_fontSize, m_dark, row));
            }
            chips->addStretch(1);
            column->addLayout(chips);
        }
        if (isFileReaderStep(step.message) && !m_digest.readFiles().isEmpty()) {
            auto* chips = new QHBoxLayout;
            chips->setSpacing(6);
            const QStringList& files = m_digest.readFiles();
            for (qsizetype f = 0; f < std::min<qsizetype>(5, files.size()); ++f) {
                chips->addWidget(chip(files[f], m_fontSize, m_dark, row));
            }
            chips->addStretch(1);
            column->addLayout(chips);
        }
        if (i == steps.size() - 1 && !step.isCompleted && m_blink && m_digest.currentAction()) {
            column->addWidget(chip(m_digest.currentAction()->actionDescription, m_fontSize, m_dark, row));
        }
        rowLayout->addLayout(column, 1);
        m_bodyLayout->addWidget(row);
    }
}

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
    if (event->button() == Qt::LeftButton && m_header->geometry().contains(event->position().toPoint())) {
        setExpanded(!m_expanded);
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

} // namespace corvane::ui

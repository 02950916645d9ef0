#include "ui/chat/render/MessageRowView.h"

#include "chat/render/ReplyFooterRules.h"
#include "foundation/DebugLog.h"
#include "rag/RAGProgressState.h"
#include "text/ModelReplyText.h"
#include "ui/assistant/HappyChipsView.h"
#include "ui/chat/render/CodeBlockView.h"
#include "ui/chat/render/ContextCardsView.h"
#include "ui/chat/render/DiagramRenderer.h"
#include "ui/chat/render/FileArtifactsView.h"
#include "ui/chat/render/MermaidJSView.h"
#include "ui/chat/render/MessageContentMenuItems.h"
#include "ui/chat/render/RAGProgressView.h"
#include "ui/chat/render/ReplyDocument.h"
#include "ui/chat/render/ReplyStatusView.h"
#include "ui/chat/render/ResponseMessageActions.h"
#include "ui/chat/render/SmartRedactionBadge.h"
#include "ui/chat/render/ThinkingAIView.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::ui {

namespace message_row_detail {

const QString helpArticlePath
    = QStringLiteral("/debugging/rfazR5HGf5RWBuHjd1WKVW/no-context-found/4z7vg3V1EqtNfF9HkMnHff");

void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            delete widget;
        } else if (QLayout* child = item->layout()) {
            clearLayout(child);
            delete child;
            continue;
        }
        delete item;
    }
}

/// A column of reply parts that, handed less height than its parts take, lays them out at their
/// own heights anyway and lets the last run past its bottom. A part that grows asks its column to
/// lay out again before the rows around it have made room; a plain box layout would squeeze the
/// parts above to fit, moving every one of them on screen (all painted again) only to move them
/// back a moment later once the room is there.
class GrowingColumnLayout : public QVBoxLayout
{
public:
    using QVBoxLayout::QVBoxLayout;

    void setGeometry(const QRect& rect) override
    {
        QRect room = rect;
        const int needed = hasHeightForWidth() ? heightForWidth(rect.width()) : minimumSize().height();
        room.setHeight(std::max(rect.height(), needed));
        QVBoxLayout::setGeometry(room);
    }
};

/// A text segment drawn as Markdown: prose documents and code cards in their order. A segment that
/// grows while the reply streams is drawn again in place: its views are kept, prose views take
/// their new documents and code cards whose code is unchanged stay as they are (highlighting
/// included), so only the end of the segment changes on screen.
class MarkdownSegmentView : public QWidget
{
public:
    MarkdownSegmentView(const QString& content, bool growing, int fontSize, RenderServices services, QWidget* parent)
        : QWidget(parent)
        , m_fontSize(fontSize)
        , m_services(std::move(services))
    {
        setObjectName(QStringLiteral("markdownSegment"));
        setAttribute(Qt::WA_StaticContents);
        m_layout = new GrowingColumnLayout(this);
        m_layout->setContentsMargins(0, 4, 0, 4);
        m_layout->setSpacing(0);
        setContent(content, growing);
    }

    /// `growing`: the reply is still streaming, so the text only parsed again after the last
    /// place nothing further on can change; a finished reply is parsed whole.
    void setContent(const QString& content, bool growing)
    {
        const bool dark = darkAppearance();
        ReplyTheme theme;
        theme.fontSize = m_fontSize;
        theme.dark = dark;
        theme.textColor = CorvaneTheme::Text::primary().resolve(dark);
        theme.linkColor = CorvaneTheme::Text::link().resolve(dark);
        if (!growing) {
            m_growing.reset();
            showBlocks(buildReplyBlocks(content, theme), 0);
            return;
        }
        const bool sameTheme = m_growing && m_growing->theme().dark == dark
            && m_growing->theme().textColor == theme.textColor && m_growing->theme().linkColor == theme.linkColor;
        if (!sameTheme) {
            m_growing.emplace(theme);
        }
        const qsizetype first = m_growing->update(content);
        showBlocks(m_growing->blocks(), first);
    }

    int codeCardsMade() const { return m_codeCardsMade; }
    bool isGrowing() const { return m_growing.has_value(); }

private:
    /// Shows `blocks`, of which those before `first` are the ones already shown.
    void showBlocks(const QList<ReplyBlock>& blocks, qsizetype first)
    {
        for (qsizetype i = first; i < blocks.size(); ++i) {
            const ReplyBlock& block = blocks[i];
            if (i < m_parts.size()) {
                Part& part = m_parts[i];
                if (block.isCode && part.code && part.code->code() == block.code && part.language == block.language) {
                    continue;
                }
                if (!block.isCode && part.text) {
                    if (part.document == block.document) {
                        // The growing reply's own text, changed in place.
                        part.text->fitHeight();
                        continue;
                    }
                    // The shown text keeps what did not change (its layout too) and takes the rest,
                    // unless the growing reply is to change it in place from now on.
                    const ReplyDocumentUpdate update = m_growing ? ReplyDocumentUpdate::unrelated
                                                                 : updateReplyDocument(*part.document, *block.document);
                    switch (update) {
                    case ReplyDocumentUpdate::unchanged:
                        break;
                    case ReplyDocumentUpdate::updatedInPlace:
                        part.text->fitHeight();
                        break;
                    case ReplyDocumentUpdate::unrelated:
                        part.document = block.document;
                        part.text->setSharedDocument(block.document);
                        break;
                    }
                    continue;
                }
                // A different kind of block: everything from here on is made again.
                while (m_parts.size() > i) {
                    removePart(m_parts.size() - 1);
                }
            }
            m_parts.append(makePart(block));
        }
        while (m_parts.size() > blocks.size()) {
            removePart(m_parts.size() - 1);
        }
    }

    struct Part
    {
        AutoHeightTextView* text = nullptr;
        CodeBlockView* code = nullptr;
        std::optional<QString> language;
        /// The text a prose view shows; it is updated in place as the reply grows.
        std::shared_ptr<QTextDocument> document;
        /// The gap below a code card.
        QSpacerItem* gap = nullptr;
    };

    Part makePart(const ReplyBlock& block)
    {
        Part part;
        if (block.isCode) {
            ++m_codeCardsMade;
            part.code = new CodeBlockView(block.code, block.language, m_fontSize, m_services, this);
            part.language = block.language;
            m_layout->addWidget(part.code);
            part.gap = new QSpacerItem(0, static_cast<int>(m_fontSize * 0.8), QSizePolicy::Minimum, QSizePolicy::Fixed);
            m_layout->addSpacerItem(part.gap);
            return part;
        }
        part.text = new AutoHeightTextView(this);
        part.document = block.document;
        part.text->setSharedDocument(block.document);
        const RenderServices services = m_services;
        QObject::connect(part.text, &QTextBrowser::anchorClicked, part.text, [services](const QUrl& url) {
            if (chat::isOpenableWebLink(url) && services.openUrl) {
                services.openUrl(url);
            }
        });
        m_layout->addWidget(part.text);
        return part;
    }

    void removePart(qsizetype index)
    {
        Part part = m_parts.takeAt(index);
        if (part.gap) {
            m_layout->removeItem(part.gap);
            delete part.gap;
        }
        delete part.code;
        delete part.text;
    }

    int m_fontSize;
    RenderServices m_services;
    QVBoxLayout* m_layout = nullptr;
    QList<Part> m_parts;
    /// While the reply streams: its text as built so far.
    std::optional<GrowingReply> m_growing;
    int m_codeCardsMade = 0;
};

AutoHeightTextView* plainTextView(const QString& content, int fontSize, QColor color, QWidget* parent)
{
    auto* view = new AutoHeightTextView(parent);
    view->document()->setDefaultFont(pixelFont(fontSize));
    view->setPlainText(content);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Text, color);
    view->setPalette(palette);
    view->setContentsMargins(0, 4, 0, 4);
    return view;
}

} // namespace message_row_detail

MessageRowView::MessageRowView(
    chat::ChatRenderModel* model, QUuid messageId, RenderServices services, DiagramRenderer* diagrams, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_id(messageId)
    , m_services(std::move(services))
    , m_diagrams(diagrams)
{
    m_madeDark = darkAppearance();
    setObjectName(QStringLiteral("messageRow"));
    auto* rowLayout = new QVBoxLayout(this);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    m_content = new QWidget(this);
    rowLayout->addWidget(m_content);
    m_layout = new QVBoxLayout(m_content);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_bubble = new QWidget(m_content);
    m_layout->addWidget(m_bubble);
    // The question's column keeps the style's side margins but none above or below: those would
    // stand between the question and its answer.
    auto* bubbleColumn = new QVBoxLayout(m_bubble);
    const QMargins sides = bubbleColumn->contentsMargins();
    bubbleColumn->setContentsMargins(sides.left(), 0, sides.right(), 0);

    m_reply = new QWidget(m_content);
    m_reply->setObjectName(QStringLiteral("reply"));
    m_replyLayout = new QVBoxLayout(m_reply);
    m_replyLayout->setContentsMargins(0, 15, 0, 5);
    m_replyLayout->setSpacing(5);
    m_assistantLabel = new QWidget(m_reply);
    new QHBoxLayout(m_assistantLabel);
    m_header = new QWidget(m_reply);
    new QHBoxLayout(m_header);
    m_ragHolder = new QWidget(m_reply);
    auto* ragLayout = new QVBoxLayout(m_ragHolder);
    ragLayout->setContentsMargins(0, 0, 0, 8);
    m_body = new QWidget(m_reply);
    m_body->setObjectName(QStringLiteral("replyBody"));
    m_bodyLayout = new message_row_detail::GrowingColumnLayout(m_body);
    m_bodyLayout->setContentsMargins(15, 10, 15, 10);
    m_bodyLayout->setSpacing(0);
    m_status = new QWidget(m_reply);
    new QVBoxLayout(m_status);
    m_status->layout()->setContentsMargins(15, 0, 15, 4);
    m_extras = new QWidget(m_reply);
    new QVBoxLayout(m_extras);
    m_extras->layout()->setContentsMargins(15, 0, 15, 0);
    m_footer = new QWidget(m_reply);
    auto* footerLayout = new QVBoxLayout(m_footer);
    footerLayout->setContentsMargins(10, 0, 10, 0);
    footerLayout->setSpacing(8);
    for (QWidget* region : { m_assistantLabel, m_header, m_ragHolder, m_body, m_status, m_extras, m_footer }) {
        m_replyLayout->addWidget(region);
    }
    m_layout->addWidget(m_reply);
    // The row draws nothing of its own and its parts are laid out from the top: when a reply grows,
    // only what is new is painted.
    for (QWidget* part : { static_cast<QWidget*>(this), m_content, m_reply, m_body }) {
        part->setAttribute(Qt::WA_StaticContents);
    }

    if (m_model) {
        connect(m_model, &chat::ChatRenderModel::messageChanged, this, &MessageRowView::onMessageChanged);
        connect(m_model, &chat::ChatRenderModel::messagesReset, this, [this] {
            if (!message()) {
                hide();
                return;
            }
            rebuildChrome();
            refreshRagPanel();
        });
        connect(m_model, &chat::ChatRenderModel::fontSizeChanged, this, [this] {
            wake();
            const chat::MessageRow* turn = message();
            m_chromeKey.clear();
            m_bubbleKey.clear();
            rebuildBubble();
            rebuildChrome();
            if (turn && !turn->responseText.isEmpty()) {
                // Segment views carry their sizes: a new pass rebuilds them all.
                message_row_detail::clearLayout(m_bodyLayout);
                m_slots.clear();
                m_offlineText = nullptr;
                startPass(turn->responseText, 0);
            }
        });
        connect(m_model, &chat::ChatRenderModel::streamingChanged, this, &MessageRowView::onStreamingChanged);
        connect(m_model, &chat::ChatRenderModel::ragProgressStateChanged, this, &MessageRowView::refreshRagPanel);
    }
    if (const chat::MessageRow* turn = message()) {
        m_lastText = turn->responseText;
        m_lastInteracting = turn->isInteractingWithChatGPT;
        rebuildBubble();
        rebuildChrome();
        refreshRagPanel();
        // The first pass is published at once so that the row's first paint shows the reply.
        if (!(m_model->isOfflineModel() && turn->isInteractingWithChatGPT)) {
            const chat::ProcessedReply reply = chat::processReplyText(turn->responseText);
            publish(reply, turn->responseText);
        } else {
            rebuildSegments();
        }
    }
    refreshActionsOpacity();
}

MessageRowView::~MessageRowView() = default;

const chat::MessageRow* MessageRowView::message() const
{
    return m_model ? m_model->message(m_id) : nullptr;
}

bool MessageRowView::isLastRow() const
{
    return m_model && m_model->indexOf(m_id) == m_model->messages().size() - 1;
}

ThinkingAIView* MessageRowView::thinkingView() const
{
    return m_body->findChild<ThinkingAIView*>();
}

void MessageRowView::onMessageChanged(const QUuid& id)
{
    if (id != m_id) {
        return;
    }
    const chat::MessageRow* turn = message();
    if (!turn) {
        return;
    }
    ++m_ownChanges;
    rebuildBubble();
    const bool textChanged = turn->responseText != m_lastText;
    const bool interactingChanged = turn->isInteractingWithChatGPT != m_lastInteracting;
    m_lastText = turn->responseText;
    m_lastInteracting = turn->isInteractingWithChatGPT;
    if (textChanged || interactingChanged) {
        onTextChanged(interactingChanged);
    }
    rebuildChrome();
}

void MessageRowView::onTextChanged(bool interactingChanged)
{
    const chat::MessageRow* turn = message();
    const bool offline = m_model->isOfflineModel();
    const bool interacting = turn->isInteractingWithChatGPT;
    if (interactingChanged && !interacting) {
        // The reply is complete: the last pass runs now, whatever it changed, and no pass still
        // queued for an earlier text may publish after it.
        if (offline) {
            startPass(turn->responseText, 100);
        } else {
            m_finalGeneration = ++m_generation;
            process(turn->responseText, m_finalGeneration);
        }
        return;
    }
    if (offline && interacting) {
        refreshOfflineText();
        return;
    }
    if (interacting && !chat::hasSignificantContentChange(m_lastProcessed, turn->responseText)) {
        return;
    }
    startPass(turn->responseText, 0);
}

void MessageRowView::startPass(const QString& text, int delayMs)
{
    // A newer pass replaces a pending one; one already running still publishes, unless the
    // reply's final pass started after it.
    const quint64 generation = ++m_generation;
    QTimer::singleShot(delayMs, this, [this, text, generation] {
        if (generation == m_generation) {
            process(text, generation);
        }
    });
}

void MessageRowView::process(const QString& text, quint64 generation)
{
    const chat::ProcessedReply reply = chat::processReplyText(text);
    QTimer::singleShot(0, this, [this, reply, text, generation] {
        if (generation >= m_finalGeneration) {
            publish(reply, text);
        }
    });
}

void MessageRowView::publish(const chat::ProcessedReply& reply, const QString& text)
{
    ++m_passes;
    m_segments = reply.segments;
    m_lastProcessed = text;
    if (reply.combinedThinking) {
        m_combinedThinking = *reply.combinedThinking;
    }
    rebuildSegments();
}

void MessageRowView::refreshOfflineText()
{
    wake();
    const chat::MessageRow* turn = message();
    const bool dark = darkAppearance();
    const QString text = chat::splitThinking(turn ? turn->responseText : QString()).remaining;
    if (!m_offlineText) {
        m_offlineText = message_row_detail::plainTextView(
            text, m_model->fontSize(), dark ? QColor::fromRgbF(0.84f, 0.84f, 0.84f) : QColor(Qt::black), m_body);
        m_offlineText->setObjectName(QStringLiteral("offlineStreamingText"));
        m_bodyLayout->insertWidget(0, m_offlineText);
    } else {
        m_offlineText->setPlainText(text);
        m_offlineText->fitHeight();
    }
    for (const SegmentSlot& slot : m_slots) {
        slot.widget->hide();
    }
    m_offlineText->show();
}

void MessageRowView::rebuildSegments()
{
    const chat::MessageRow* turn = message();
    if (!turn) {
        return;
    }
    wake();
    if (m_model->isOfflineModel() && turn->isInteractingWithChatGPT) {
        refreshOfflineText();
        return;
    }
    if (m_offlineText) {
        m_offlineText->hide();
    }
    if (m_showRawData && !m_selectionMode && m_showRawData()) {
        for (const chat::MessageSegmentMD& segment : m_segments) {
            if (segment.type.kind == chat::MessageSegmentType::Kind::Text) {
                m_selectionMode = true;
                m_selectionSegment = segment.id;
                if (auto* toggle = m_header->findChild<QPushButton*>(QStringLiteral("selectionToggle"))) {
                    styleSelectionToggle(toggle);
                }
                break;
            }
        }
    }
    const int offset = m_offlineText ? 1 : 0;
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        const chat::MessageSegmentMD& segment = m_segments[i];
        const bool plain = segment.type.kind == chat::MessageSegmentType::Kind::Text
            && ((m_selectionMode && m_selectionSegment == segment.id) || chat::hasDeepNesting(segment.content));
        if (i < m_slots.size()) {
            SegmentSlot& slot = m_slots[i];
            if (slot.kind == segment.type.kind && slot.plain == plain
                && (slot.content == segment.content || slot.kind == chat::MessageSegmentType::Kind::Thinking)) {
                if (slot.kind == chat::MessageSegmentType::Kind::Thinking) {
                    static_cast<ThinkingAIView*>(slot.widget)->setThinkingContent(m_combinedThinking);
                    slot.content = segment.content;
                }
                auto* markdown = slot.kind == chat::MessageSegmentType::Kind::Text && !plain
                    ? static_cast<message_row_detail::MarkdownSegmentView*>(slot.widget)
                    : nullptr;
                if (markdown && markdown->isGrowing() && !turn->isInteractingWithChatGPT) {
                    // The finished reply is read whole once, as a stored one would be.
                    markdown->setContent(segment.content, false);
                }
                slot.widget->show();
                continue;
            }
            if (slot.kind == chat::MessageSegmentType::Kind::Text && slot.kind == segment.type.kind && !plain
                && !slot.plain) {
                // The growing segment of a streaming reply: drawn again in place.
                static_cast<message_row_detail::MarkdownSegmentView*>(slot.widget)
                    ->setContent(segment.content, turn->isInteractingWithChatGPT);
                slot.content = segment.content;
                slot.widget->show();
                continue;
            }
            delete slot.widget;
            slot = { segment.type.kind, segment.content, plain, makeSegmentView(segment, plain) };
            m_bodyLayout->insertWidget(static_cast<int>(i) + offset, slot.widget);
            continue;
        }
        SegmentSlot slot { segment.type.kind, segment.content, plain, makeSegmentView(segment, plain) };
        m_bodyLayout->insertWidget(static_cast<int>(i) + offset, slot.widget);
        m_slots.append(slot);
    }
    while (m_slots.size() > m_segments.size()) {
        delete m_slots.takeLast().widget;
    }
}

QWidget* MessageRowView::makeSegmentView(const chat::MessageSegmentMD& segment, bool plain)
{
    ++m_segmentViewsMade;
    const int fontSize = m_model->fontSize();
    switch (segment.type.kind) {
    case chat::MessageSegmentType::Kind::Text:
        if (plain) {
            auto* view = message_row_detail::plainTextView(
                segment.content, fontSize, CorvaneTheme::Text::primary().resolve(darkAppearance()), m_body);
            view->setObjectName(QStringLiteral("plainSegment"));
            return view;
        }
        return new message_row_detail::MarkdownSegmentView(
            segment.content, message() && message()->isInteractingWithChatGPT, fontSize, m_services, m_body);
    case chat::MessageSegmentType::Kind::Thinking: {
        auto* holder = new ThinkingAIView(fontSize, m_services, m_body);
        const QString brain = m_model->selectedBrain();
        holder->setBrainName(m_model->isGeneralChat() ? QString() : brain);
        const bool streaming = m_model->isThreadStreaming();
        m_thinkingBlink = streaming;
        m_thinkingExpanded = m_thinkingExpanded || (streaming && isLastRow());
        holder->setBlink(m_thinkingBlink);
        holder->setExpanded(m_thinkingExpanded);
        holder->setThinkingContent(m_combinedThinking);
        if (const chat::MessageRow* turn = message()) {
            holder->setReplyFailed(turn->responseError.has_value() && !turn->isInteractingWithChatGPT);
        }
        connect(
            holder, &ThinkingAIView::expandedChanged, this, [this](bool expanded) { m_thinkingExpanded = expanded; });
        return holder;
    }
    case chat::MessageSegmentType::Kind::Mermaid: {
        auto* card = new QFrame(m_body);
        card->setObjectName(QStringLiteral("diagramCard"));
        card->setStyleSheet(
            QStringLiteral("QFrame#diagramCard { background: %1; border-radius: 14px; }")
                .arg(AssetColor::lumenoSecondaryBgColor().resolve(darkAppearance()).name(QColor::HexArgb)));
        auto* layout = new QVBoxLayout(card);
        layout->setContentsMargins(15, 10, 15, 10);
        if (m_diagrams) {
            RenderServices services = m_services;
            auto* diagram = new MermaidJSView(m_diagrams, card);
            diagram->onDownloadClick = [services](const QByteArray& svg) {
                saveDiagram(svg, services);
            };
            diagram->renderMindmap(diagramSource(segment.content), QStringLiteral("default"));
            layout->addWidget(diagram);
        }
        return card;
    }
    case chat::MessageSegmentType::Kind::CodeBlock:
        break;
    }
    auto* nothing = new QWidget(m_body);
    nothing->setFixedHeight(0);
    return nothing;
}

void MessageRowView::onStreamingChanged()
{
    const bool streaming = m_model->isThreadStreaming();
    m_thinkingBlink = streaming;
    if (streaming && isLastRow()) {
        m_thinkingExpanded = true;
    }
    if (ThinkingAIView* thinking = thinkingView()) {
        thinking->setBlink(m_thinkingBlink);
        thinking->setExpanded(m_thinkingExpanded);
    }
    refreshRagPanel();
}

void MessageRowView::toggleSelectionMode()
{
    if (m_selectionMode) {
        m_selectionMode = false;
        m_selectionSegment.reset();
    } else {
        const auto first = std::find_if(m_segments.cbegin(), m_segments.cend(),
            [](const chat::MessageSegmentMD& s) { return s.type.kind == chat::MessageSegmentType::Kind::Text; });
        if (first == m_segments.cend()) {
            return;
        }
        m_selectionMode = true;
        m_selectionSegment = first->id;
    }
    if (auto* toggle = m_header->findChild<QPushButton*>(QStringLiteral("selectionToggle"))) {
        styleSelectionToggle(toggle);
    }
    rebuildSegments();
}

void MessageRowView::styleSelectionToggle(QPushButton* toggle) const
{
    // Drawn as the control it is, its symbol beside its word and a chip under the pointer: a bare
    // word above the reply reads as a stray label, not as something to click.
    const bool dark = darkAppearance();
    const int size = std::max(9, (m_model ? m_model->fontSize() : 14) - 3);
    QColor word = m_selectionMode ? QColor(Qt::white) : AssetColor::activeTextLumeno().resolve(dark);
    QColor symbol = word;
    if (!m_selectionMode) {
        word.setAlphaF(0.7);
        symbol.setAlphaF(0.6);
    }
    toggle->setIcon(QIcon(symbolPixmap(QStringLiteral("text.viewfinder"), symbol, size, devicePixelRatioF())));
    toggle->setIconSize(QSize(size, size));
    QColor fill = m_selectionMode ? CorvaneTheme::Primary::p500().resolve(dark) : QColor(Qt::transparent);
    QColor edge = m_selectionMode ? CorvaneTheme::Primary::p500().resolve(dark) : QColor(Qt::transparent);
    fill.setAlphaF(m_selectionMode ? 0.8 : 0.0);
    edge.setAlphaF(m_selectionMode ? 0.3 : 0.0);
    QColor hoverFill(Qt::gray);
    hoverFill.setAlphaF(0.08);
    QColor hoverEdge(Qt::gray);
    hoverEdge.setAlphaF(0.2);
    toggle->setStyleSheet(
        QStringLiteral("QPushButton#selectionToggle { color: %1; background: %2; border: 1px solid %3; border-radius: "
                       "11px; padding: 3px 8px; }")
            .arg(word.name(QColor::HexArgb), fill.name(QColor::HexArgb), edge.name(QColor::HexArgb))
        + (m_selectionMode ? QString()
                           : QStringLiteral("QPushButton#selectionToggle:hover { background: %1; border-color: %2; }")
                                 .arg(hoverFill.name(QColor::HexArgb), hoverEdge.name(QColor::HexArgb))));
}

void MessageRowView::rebuildBubble()
{
    const chat::MessageRow* turn = message();
    const QString key = turn ? turn->sendText + QString::number(m_model->fontSize()) : QString();
    if (key == m_bubbleKey) {
        return;
    }
    m_bubbleKey = key;
    wake();
    message_row_detail::clearLayout(m_bubble->layout());
    m_messageMenu = nullptr;
    m_bubble->setVisible(turn && !turn->sendText.isEmpty());
    if (!turn || turn->sendText.isEmpty()) {
        return;
    }
    const bool dark = darkAppearance();
    auto* row = new QHBoxLayout;
    row->setContentsMargins(120, 0, 0, 0);
    row->addStretch(1);
    auto* text = plainLabel(chat::userBubbleText(turn->sendText), m_model->fontSize(),
        CorvaneTheme::Text::primary().resolve(dark), QFont::Normal, m_bubble);
    text->setObjectName(QStringLiteral("userBubble"));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A wrapping label asks for little width: only a question longer than the bubble wraps.
    const int natural = QFontMetrics(text->font()).horizontalAdvance(text->text()) + 24;
    text->setWordWrap(natural > 800 - 120 - 40 || text->text().contains(u'\n'));
    // The room around the text is the label's margin, not a style padding: a wrapping label
    // answers its height for a width with the padding taken off twice, which left a blank block
    // over the text at large sizes. The text starts at the top whatever height the row gives it.
    text->setContentsMargins(10, 6, 10, 6);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 10px; }")
                            .arg(CorvaneTheme::Primary::subtle().resolve(dark).name(QColor::HexArgb)));
    row->addWidget(text);
    static_cast<QVBoxLayout*>(m_bubble->layout())->addLayout(row);
    // The hover menu's row keeps its height while hidden, so the reply does not jump.
    auto* menuRow = new QHBoxLayout;
    menuRow->setContentsMargins(0, 0, 0, 0);
    menuRow->addStretch(1);
    QPointer<chat::ChatRenderModel> model = m_model;
    auto* menu = new MessageContentMenuItems(
        chat::userBubbleText(turn->sendText), m_id,
        [model](QUuid id) {
            if (model) {
                Q_EMIT model->deleteRequested(id, false);
            }
        },
        m_services, m_bubble);
    menu->setFixedHeight(30);
    menu->setGraphicsEffect(new QGraphicsOpacityEffect(menu));
    menuRow->addWidget(menu);
    m_messageMenu = menu;
    static_cast<QVBoxLayout*>(m_bubble->layout())->addLayout(menuRow);
    refreshActionsOpacity();
}

void MessageRowView::rebuildChrome()
{
    using namespace message_row_detail;
    const chat::MessageRow* turn = message();
    if (!turn) {
        return;
    }
    const int index = m_model->indexOf(m_id);
    const bool last = isLastRow();
    QStringList key { QString::number(m_model->fontSize()), QString::number(turn->isAssistantReply),
        QString::number(turn->redactionSummary ? turn->redactionSummary->totalCount : 0),
        QString::number(turn->isInteractingWithChatGPT), QString::number(turn->responseText.isEmpty()),
        QString::number(last), m_model->selectedBrain(), turn->contexts.join(u'\x1f'),
        QString::fromUtf8(turn->actionCard.value_or(QByteArray())),
        turn->fileArtifacts ? turn->fileArtifacts->join(u'\x1f') : QString(), QString::number(index),
        turn->responseError.value_or(QString()), QString::number(turn->wasStopped) };
    if (turn->sourceUrls) {
        for (const chat::SourceLink& link : *turn->sourceUrls) {
            key << link.title << link.url;
        }
    }
    if (turn->happyChips) {
        for (const chat::HappyChip& chip : *turn->happyChips) {
            key << chip.label;
        }
    }
    const QString joined = key.join(u'\x1e');
    if (joined == m_chromeKey) {
        return;
    }
    // A turn that changes while its export popover is open (its title, its chips) waits for the
    // popover to close: rebuilding would take the popover, the typed instruction and the running
    // export away from the user.
    if (m_exportPoped) {
        m_chromeDeferred = true;
        return;
    }
    m_chromeKey = joined;
    wake();
    const bool dark = darkAppearance();
    const int fontSize = m_model->fontSize();

    // Assistant label.
    clearLayout(m_assistantLabel->layout());
    m_assistantLabel->setVisible(turn->isAssistantReply);
    if (turn->isAssistantReply) {
        auto* row = static_cast<QHBoxLayout*>(m_assistantLabel->layout());
        row->setContentsMargins(10, 0, 10, 0);
        row->setSpacing(8);
        auto* avatar = plainLabel(QStringLiteral("C"), 13, Qt::white, QFont::DemiBold, m_assistantLabel);
        avatar->setFixedSize(24, 24);
        avatar->setAlignment(Qt::AlignCenter);
        avatar->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 7px; color: white; }")
                                  .arg(CorvaneTheme::Primary::p500().resolve(dark).name()));
        row->addWidget(avatar);
        row->addWidget(plainLabel(QStringLiteral("Corvane"), std::max(11, fontSize - 2),
            AssetColor::secondaryTextLumeno().resolve(dark), QFont::Normal, m_assistantLabel));
        row->addStretch(1);
    }

    // Header: the selection toggle and the redaction badge.
    clearLayout(m_header->layout());
    auto* header = static_cast<QHBoxLayout*>(m_header->layout());
    header->setContentsMargins(10, 5, 10, 2);
    auto* toggle = new QPushButton(QStringLiteral("Selection"), m_header);
    toggle->setObjectName(QStringLiteral("selectionToggle"));
    toggle->setFlat(true);
    toggle->setCursor(Qt::PointingHandCursor);
    toggle->setFont(pixelFont(std::max(9, fontSize - 3), QFont::Medium));
    styleSelectionToggle(toggle);
    connect(toggle, &QPushButton::clicked, this, &MessageRowView::toggleSelectionMode);
    header->addWidget(toggle);
    header->addStretch(1);
    if (turn->redactionSummary && turn->redactionSummary->totalCount > 0) {
        header->addWidget(new SmartRedactionBadge(*turn->redactionSummary, m_header));
    }

    // An answer that did not finish says why, beside whatever text arrived.
    clearLayout(m_status->layout());
    const bool failed = turn->responseError.has_value();
    const bool unfinished = !turn->isInteractingWithChatGPT && (failed || turn->wasStopped);
    m_status->setVisible(unfinished);
    if (ThinkingAIView* thinking = thinkingView()) {
        thinking->setReplyFailed(failed && !turn->isInteractingWithChatGPT);
    }
    if (unfinished) {
        auto* status = new ReplyStatusView(failed ? ReplyStatusView::Kind::Failed : ReplyStatusView::Kind::Stopped,
            turn->responseError.value_or(QString()), fontSize,
            ReplyStatusView::offerFor(turn->responseError.value_or(QString())), m_status);
        QPointer<chat::ChatRenderModel> model = m_model;
        const QUuid id = m_id;
        connect(status, &ReplyStatusView::retryRequested, this, [model, id] {
            if (model) {
                Q_EMIT model->retryRequested(id);
            }
        });
        connect(status, &ReplyStatusView::setupRequested, this, [model] {
            if (model) {
                Q_EMIT model->setupRequested();
            }
        });
        connect(status, &ReplyStatusView::downloadRequested, this, [model] {
            if (model) {
                Q_EMIT model->downloadRequested();
            }
        });
        m_status->layout()->addWidget(status);
    }

    // Source links and files.
    clearLayout(m_extras->layout());
    if (turn->sourceUrls && !turn->sourceUrls->isEmpty()) {
        auto* links = new QHBoxLayout;
        links->setContentsMargins(0, 12, 0, 12);
        links->setSpacing(8);
        for (const chat::SourceLink& link : *turn->sourceUrls) {
            auto* button = new QPushButton(chat::sourceLinkLabel(link.url), m_extras);
            button->setObjectName(QStringLiteral("sourceLink"));
            button->setToolTip(link.title);
            button->setIcon(symbolIcon(QStringLiteral("globe"), QColor(0x4A, 0x7E, 0xB5), fontSize - 2));
            button->setFont(pixelFont(fontSize - 1));
            button->setCursor(Qt::PointingHandCursor);
            button->setStyleSheet(
                QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 14px; "
                               "padding: 6px 12px; color: %3; }")
                    .arg(AssetColor::contentCardLumeno().resolve(dark).name(QColor::HexArgb),
                        withOpacity(KitColor::gray().resolve(dark), 0.3).name(QColor::HexArgb),
                        KitColor::primary().resolve(dark).name()));
            connect(button, &QPushButton::clicked, this, [this, url = link.url] {
                const QUrl parsed(url, QUrl::StrictMode);
                if (chat::isOpenableWebLink(parsed) && m_services.openUrl) {
                    m_services.openUrl(parsed);
                }
            });
            links->addWidget(button);
        }
        links->addStretch(1);
        static_cast<QVBoxLayout*>(m_extras->layout())->addLayout(links);
    }
    if (turn->fileArtifacts && !turn->fileArtifacts->isEmpty()) {
        m_extras->layout()->addWidget(new FileArtifactsView(*turn->fileArtifacts, fontSize, m_services, m_extras));
    }

    // Footer.
    m_exportPoped = false;
    clearLayout(m_footer->layout());
    auto* footer = static_cast<QVBoxLayout*>(m_footer->layout());
    if (turn->actionCard && m_services.actionCardView) {
        QPointer<chat::ChatRenderModel> model = m_model;
        QWidget* card = m_services.actionCardView(
            *turn->actionCard, fontSize,
            [model](const QString& command) {
                if (model) {
                    Q_EMIT model->commandRequested(command);
                }
            },
            m_footer);
        if (card) {
            card->setObjectName(QStringLiteral("assistantActionCard"));
            footer->addWidget(card);
        }
    }
    if (turn->happyChips && !turn->happyChips->isEmpty()) {
        QPointer<chat::ChatRenderModel> model = m_model;
        footer->addWidget(new HappyChipsView(
            *turn->happyChips, fontSize,
            [model](const QString& command) {
                if (model) {
                    Q_EMIT model->commandRequested(command);
                }
            },
            m_footer));
    }
    if (!turn->isInteractingWithChatGPT) {
        const bool defaultBrain = m_model->isGeneralChat();
        if (!turn->contexts.isEmpty()) {
            const QUuid id = m_id;
            QPointer<chat::ChatRenderModel> model = m_model;
            footer->addWidget(new ContextCardsView(
                chat::extractFileNames(turn->contexts), fontSize,
                [model, id](int contextIndex) {
                    if (model) {
                        model->openContextSidebar(id, contextIndex);
                    }
                },
                m_footer));
        } else if (!defaultBrain && chat::showsNoContextPill(*turn, last, m_model->isInstructionOnlyBrain())) {
            auto* pill = new QPushButton(QStringLiteral("No context found"), m_footer);
            pill->setObjectName(QStringLiteral("noContextPill"));
            pill->setFlat(true);
            pill->setCursor(Qt::PointingHandCursor);
            pill->setIcon(
                symbolIcon(QStringLiteral("exclamationmark.triangle"), KitColor::alertColor().resolve(dark), 12));
            pill->setFont(pixelFont(12, QFont::Light));
            pill->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; text-align: left; }")
                                    .arg(KitColor::alertColor().resolve(dark).name()));
            connect(pill, &QPushButton::clicked, this, [this] {
                const QUrl article = m_services.supportSite.resolved(QUrl(message_row_detail::helpArticlePath));
                if (chat::isOpenableWebLink(article) && m_services.openUrl && m_services.openUrl(article)) {
                    print("default browser was successfully opened");
                }
            });
            auto* row = new QHBoxLayout;
            row->addWidget(pill);
            row->addStretch(1);
            footer->addLayout(row);
        }
    }
    m_actions = nullptr;
    if (!turn->responseText.isEmpty()) {
        QPointer<chat::ChatRenderModel> model = m_model;
        auto* actions = new ResponseMessageActions(
            turn->responseText, m_id,
            [model](QUuid id) {
                if (model) {
                    Q_EMIT model->deleteRequested(id, true);
                }
            },
            m_services, turn->sendText, m_footer, !turn->responseError.has_value());
        connect(actions, &ResponseMessageActions::exportPopedChanged, this, [this](bool poped) {
            m_exportPoped = poped;
            refreshActionsOpacity();
            if (!poped && std::exchange(m_chromeDeferred, false)) {
                // Not from inside the closing popover's own signal: the rebuild deletes it.
                QTimer::singleShot(0, this, [this] { rebuildChrome(); });
            }
        });
        m_actions = actions;
        auto* effect = new QGraphicsOpacityEffect(m_actions);
        m_actions->setGraphicsEffect(effect);
        footer->addWidget(m_actions);
    }
    m_footer->setVisible(footer->count() > 0);
    refreshActionsOpacity();
}

void MessageRowView::setParked(bool parked)
{
    if (parked == isParked()) {
        return;
    }
    if (parked) {
        // Exactly as tall as it is drawn at this width; the list wakes every row when the width changes.
        setFixedHeight(height());
        m_content->hide();
    } else {
        // Layouts under hidden parts answer from what they last knew until shown and laid out: the
        // row is parked again only once it has been drawn.
        m_mayPark = false;
        m_content->show();
        // The row keeps its height until its parts are laid out again (queued after their layout
        // requests), so the list never shrinks under the reader in between.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!isParked()) {
                    setMinimumHeight(0);
                    setMaximumHeight(QWIDGETSIZE_MAX);
                }
            },
            Qt::QueuedConnection);
    }
}

bool MessageRowView::isParked() const
{
    return m_content->isHidden();
}

bool MessageRowView::isSettled() const
{
    // A row holding the focus stays: hiding its parts would hand the focus on and scroll to it.
    const QWidget* focus = QApplication::focusWidget();
    if (!m_mayPark || isParked() || isHidden() || (focus && isAncestorOf(focus)) || minimumHeight() == maximumHeight()
        || heightForWidth(width()) != height()) {
        return false;
    }
    const QList<AutoHeightTextView*> texts = m_content->findChildren<AutoHeightTextView*>();
    return std::all_of(texts.cbegin(), texts.cend(),
        [](const AutoHeightTextView* text) { return text->isHidden() || text->fitsItsText(); });
}

void MessageRowView::wake()
{
    if (isParked()) {
        setParked(false);
        Q_EMIT woken();
    }
}

void MessageRowView::refreshRagPanel()
{
    if (isLastRow()) {
        wake();
    }
    message_row_detail::clearLayout(m_ragHolder->layout());
    const chat::MessageRow* turn = message();
    RAGProgressState* state = m_model ? m_model->ragProgressState() : nullptr;
    const bool show = turn && state && isLastRow() && !turn->isAgenticMode;
    m_ragHolder->setVisible(show);
    if (show) {
        m_ragHolder->layout()->addWidget(new RAGProgressView(state, m_model->fontSize(), m_services, m_ragHolder));
    }
}

void MessageRowView::refreshActionsOpacity()
{
    const chat::MessageRow* turn = message();
    const bool interacting = m_model && m_model->isInteracting();
    if (m_actions) {
        // An open export popover keeps the row shown after the pointer left for it. The latest
        // finished reply always shows its actions, so they can be found without hunting for them.
        const bool latest = isLastRow() && turn && !turn->isInteractingWithChatGPT;
        static_cast<QGraphicsOpacityEffect*>(m_actions->graphicsEffect())
            ->setOpacity(m_hovered || m_exportPoped || latest ? 1.0 : 0.0);
    }
    if (m_messageMenu) {
        static_cast<QGraphicsOpacityEffect*>(m_messageMenu->graphicsEffect())->setOpacity(m_hovered ? 1.0 : 0.0);
    }
    if (auto* toggle = m_header->findChild<QPushButton*>(QStringLiteral("selectionToggle"))) {
        const bool visible = m_hovered && !interacting && turn && !turn->responseText.isEmpty();
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(toggle->graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(toggle);
            toggle->setGraphicsEffect(effect);
        }
        effect->setOpacity(visible ? 1.0 : 0.0);
    }
}

void MessageRowView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    const bool paletteChanged
        = event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange;
    if (!paletteChanged || m_restylePending || darkAppearance() == m_madeDark) {
        return;
    }
    // The row's colours were chosen when its parts were made, so a new look makes them again. Later:
    // the look's change is being delivered to every widget, this row's parts among them.
    m_restylePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            wake();
            m_restylePending = false;
            m_madeDark = darkAppearance();
            m_bubbleKey.clear();
            m_chromeKey.clear();
            for (const SegmentSlot& slot : std::as_const(m_slots)) {
                delete slot.widget;
            }
            m_slots.clear();
            rebuildBubble();
            rebuildChrome();
            rebuildSegments();
        },
        Qt::QueuedConnection);
}

void MessageRowView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    m_mayPark = true;
}

void MessageRowView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    refreshActionsOpacity();
}

void MessageRowView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    refreshActionsOpacity();
}

} // namespace corvane::ui

#include "moc_MessageRowView.cpp"

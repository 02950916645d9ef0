#pragma once

#include "chat/render/ChatRenderModel.h"
#include "chat/render/ReplySegments.h"
#include "ui/chat/render/RenderCommon.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QHBoxLayout;

namespace corvane::ui {

class DiagramRenderer;
class ThinkingAIView;

/// One chat turn: the user's message as a bubble on the right and the reply below it (assistant
/// label, header with the selection toggle and redaction badge, retrieval progress on the last
/// turn, the body cut into text, diagram and thinking segments, source links, files, context cards
/// and the reply actions). The row follows its own turn in the model: a change to another turn
/// never touches it, and a growing reply is cut again only when it changed enough.
class MessageRowView : public QWidget
{
    Q_OBJECT
public:
    MessageRowView(chat::ChatRenderModel* model, QUuid messageId, RenderServices services, DiagramRenderer* diagrams,
        QWidget* parent = nullptr);
    ~MessageRowView() override;

    QUuid messageId() const { return m_id; }
    const QList<chat::MessageSegmentMD>& messageSegments() const { return m_segments; }
    const QString& lastProcessedContent() const { return m_lastProcessed; }
    const QString& combinedThinking() const { return m_combinedThinking; }
    bool isInSelectionMode() const { return m_selectionMode; }

    /// How many times the row reacted to a change of its own turn, and how many processing passes
    /// it published (for tests and measurements of redraw economy).
    int ownChangeCount() const { return m_ownChanges; }
    int passCount() const { return m_passes; }
    /// Segment views made since the row was created (a reused view is not counted again).
    int segmentViewsMade() const { return m_segmentViewsMade; }

    /// The selection toggle: plain source text for the first text segment, or back.
    void toggleSelectionMode();
    ThinkingAIView* thinkingView() const;
    /// The reply's actions row (copy, delete, export), when the reply has text.
    QWidget* replyActions() const { return m_actions; }
    /// The actions beside the user's message (copy, delete, "Save prompt").
    QWidget* messageMenu() const { return m_messageMenu; }
    /// Reads the "showRawData" preference afresh each time the reply is built.
    void setShowRawData(std::function<bool()> reader) { m_showRawData = std::move(reader); }

    /// A row out of sight keeps its height and hides its parts, so that layouts and paints pass it
    /// by. A change of its turn, of the font size or of the look wakes it (see `woken`).
    void setParked(bool parked);
    bool isParked() const;
    /// Whether the row is laid out at its width to the end (no text in it waits for its width), so
    /// that its height can be kept while parked.
    bool isSettled() const;

Q_SIGNALS:
    /// A parked row woke up because its turn changed.
    void woken();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct SegmentSlot
    {
        chat::MessageSegmentType::Kind kind;
        QString content;
        bool plain = false;
        QWidget* widget = nullptr;
    };

    const chat::MessageRow* message() const;
    void onMessageChanged(const QUuid& id);
    void onStreamingChanged();
    void onTextChanged(bool interactingChanged);
    void startPass(const QString& text, int delayMs);
    /// Parses `text` now and publishes it on the next turn of the event loop, unless the reply's
    /// final pass started meanwhile: nothing drawn after the final text is older than it.
    void process(const QString& text, quint64 generation);
    void publish(const chat::ProcessedReply& reply, const QString& text);
    void rebuildSegments();
    QWidget* makeSegmentView(const chat::MessageSegmentMD& segment, bool plain);
    void rebuildChrome();
    void rebuildBubble();
    void refreshOfflineText();
    void refreshActionsOpacity();
    /// The selection toggle's look for the row's selection mode.
    void styleSelectionToggle(QPushButton* toggle) const;
    void refreshRagPanel();
    bool isLastRow() const;
    void wake();

    QPointer<chat::ChatRenderModel> m_model;
    QUuid m_id;
    RenderServices m_services;
    DiagramRenderer* m_diagrams;
    std::function<bool()> m_showRawData;

    // What the row last drew of its turn.
    QString m_lastText;
    bool m_lastInteracting = false;
    QString m_chromeKey;
    QString m_bubbleKey;
    /// The look the row's parts were made for.
    bool m_madeDark = false;
    bool m_restylePending = false;
    /// False from a wake until the row is drawn again.
    bool m_mayPark = true;

    QList<chat::MessageSegmentMD> m_segments;
    QList<SegmentSlot> m_slots;
    QString m_lastProcessed;
    QString m_combinedThinking;
    quint64 m_generation = 0;
    /// The generation of the last pass over a completed reply.
    quint64 m_finalGeneration = 0;
    bool m_selectionMode = false;
    std::optional<QUuid> m_selectionSegment;
    bool m_thinkingExpanded = false;
    bool m_thinkingBlink = false;
    bool m_hovered = false;
    bool m_exportPoped = false;
    /// A change of the turn arrived while the export popover was open.
    bool m_chromeDeferred = false;
    int m_ownChanges = 0;
    int m_passes = 0;
    int m_segmentViewsMade = 0;

    /// Everything the row shows; hidden while the row is parked.
    QWidget* m_content = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_bubble = nullptr;
    QWidget* m_reply = nullptr;
    QVBoxLayout* m_replyLayout = nullptr;
    QWidget* m_assistantLabel = nullptr;
    QWidget* m_header = nullptr;
    QWidget* m_ragHolder = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    AutoHeightTextView* m_offlineText = nullptr;
    /// The error or stopped mark of a reply that did not finish.
    QWidget* m_status = nullptr;
    QWidget* m_extras = nullptr;
    QWidget* m_footer = nullptr;
    QWidget* m_actions = nullptr;
    QWidget* m_messageMenu = nullptr;
};

} // namespace corvane::ui

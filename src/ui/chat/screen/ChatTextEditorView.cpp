/*
 * Shows a chat instruction on one of two stacked faces, a clickable read face and an edit face
 * with a text field, and follows a BrainInstructionEditor that holds the state. User actions call
 * the editor, and refresh() then copies its state into the widgets, so no handler switches the
 * face itself. Text typed in the field goes to the editor as the draft, while m_syncing stops text
 * set by refresh() from going back the same way. The picker and the apply action both end in the
 * editor's apply().
 */
#include "ui/chat/screen/ChatTextEditorView.h"

#include "chat/screen/BrainInstructionEditor.h"
#include "foundation/Graphemes.h"
#include "ui/chat/render/RenderCommon.h"
#include "ui/kit/ActionButtons.h"
#include "ui/kit/Headings.h"
#include "ui/kit/SystemMessagePicker.h"
#include "ui/theme/IconTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::ui {

namespace instruction_view_detail {
/// Instructions this long (with the trailing mark) are read in a scroll view.
constexpr int scrolledReadLength = 801;
/// The mark after the instruction on the read face, saying it can be edited.
const QString editMark = QStringLiteral(" \u270E");

/// A flat caption button ("Cancel", "Apply").
class CaptionButton : public HoverButton
{
public:
    CaptionButton(const QString& caption, QWidget* parent)
        : HoverButton(parent)
    {
        setText(caption);
    }
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(pixelFont(12));
        return { metrics.horizontalAdvance(text()) + 8, metrics.height() + 6 };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(pixelFont(12));
        painter.setPen(AssetColor::dimHeaderTextLumeno().current());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

/// The frame of the edit face: a 1-point outline rounded by 6.
class OutlinedFrame : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(withOpacity(AssetColor::nonActiveIconLumeno().current(), 0.2), 1));
        // The half-pixel inset keeps the whole 1-wide line inside the widget: at a width of 100 it
        // runs from 0.5 to 99.5.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
};
} // namespace instruction_view_detail

using namespace instruction_view_detail;

// Without an editor the widgets are still built, but the read face stays up and the actions do
// nothing, except that the picker still opens.
ChatTextEditorView::ChatTextEditorView(chat::BrainInstructionEditor* editor, int editorHeight, QWidget* parent)
    : QStackedWidget(parent)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("instructionEditor"));
    // Read face.
    m_readPage = new QWidget(this);
    auto* readLayout = new QVBoxLayout(m_readPage);
    readLayout->setContentsMargins(5, 5, 5, 5);
    auto* read = new ClickableFrame(m_readPage);
    read->setObjectName(QStringLiteral("instructionReadFace"));
    read->setCursor(Qt::PointingHandCursor);
    auto* readInner = new QVBoxLayout(read);
    readInner->setContentsMargins(0, 0, 0, 0);
    m_readLabel = plainLabel({}, 13, AssetColor::dimHeaderTextLumeno(), QFont::Normal, read);
    m_readLabel->setWordWrap(true);
    readInner->addWidget(m_readLabel);
    m_readScroll = new QScrollArea(read);
    m_readScroll->setFrameShape(QFrame::NoFrame);
    m_readScroll->setWidgetResizable(true);
    m_readScroll->setMaximumHeight(300);
    m_readScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent; setWidget() makes the scroll area its owner.
    m_readScrollLabel = plainLabel({}, 13, AssetColor::dimHeaderTextLumeno(), QFont::Normal);
    m_readScrollLabel->setWordWrap(true);
    m_readScrollLabel->setContentsMargins(0, 3, 0, 3);
    m_readScroll->setWidget(m_readScrollLabel);
    readInner->addWidget(m_readScroll);
    readLayout->addWidget(read);
    readLayout->addStretch(1);
    // A frame is no button; the read face is reached through a button-shaped proxy for tests and
    // keyboard users alike.
    auto* readButton = new CaptionButton(QString(), read);
    readButton->setObjectName(QStringLiteral("instructionReadButton"));
    readButton->setFixedSize(0, 0);
    m_read = readButton;
    auto open = [this] {
        if (m_editor) {
            m_editor->beginEditing();
            m_edit->setFocus();
        }
    };
    connect(read, &ClickableFrame::clicked, this, open);
    connect(readButton, &QAbstractButton::clicked, this, open);
    // The read face must be added first and the edit face second, since refresh() selects them by
    // index 0 and 1.
    addWidget(m_readPage);

    // Edit face.
    m_editPage = new OutlinedFrame(this);
    auto* editLayout = new QVBoxLayout(m_editPage);
    editLayout->setContentsMargins(8, 8, 8, 8);
    m_edit = new QPlainTextEdit(m_editPage);
    m_edit->setTabChangesFocus(true);
    m_edit->setObjectName(QStringLiteral("instructionText"));
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->setFixedHeight(editorHeight);
    m_edit->setFont(pixelFont(13));
    editLayout->addWidget(m_edit);
    auto* row = new QHBoxLayout;
    IconButtonLumenoView::Options look;
    look.hoverPadding = 3;
    look.color = { AssetColor::nonActiveIconLumeno().light, AssetColor::nonActiveIconLumeno().dark };
    look.iconSize = 14;
    auto* picker = new IconButtonLumenoView(QStringLiteral("doc.text.magnifyingglass"), look, m_editPage);
    picker->setObjectName(QStringLiteral("instructionPicker"));
    picker->setToolTip(QStringLiteral("Saved instructions"));
    m_picker = picker;
    auto* clear = new IconButtonLumenoView(QStringLiteral("eraser.line.dashed"), look, m_editPage);
    clear->setObjectName(QStringLiteral("instructionClear"));
    clear->setToolTip(QStringLiteral("Clear"));
    m_clear = clear;
    m_cancel = new CaptionButton(QStringLiteral("Cancel"), m_editPage);
    m_cancel->setObjectName(QStringLiteral("instructionCancel"));
    m_apply = new CaptionButton(QStringLiteral("Apply"), m_editPage);
    m_apply->setObjectName(QStringLiteral("instructionApply"));
    row->addWidget(picker);
    row->addWidget(clear);
    row->addStretch(1);
    row->addWidget(m_cancel);
    row->addWidget(m_apply);
    editLayout->addLayout(row);
    addWidget(m_editPage);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), m_editPage);
    // This context limits the shortcut to times when the focus is inside the edit face, so Escape
    // keeps its usual meaning elsewhere in the window.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    auto* apply = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), m_editPage);
    apply->setContext(Qt::WidgetWithChildrenShortcut);
    auto cancelAction = [this] {
        if (m_editor) {
            m_editor->cancel();
        }
    };
    auto applyAction = [this] {
        if (m_editor) {
            m_editor->apply(m_brainWriter);
        }
    };
    connect(escape, &QShortcut::activated, this, cancelAction);
    connect(m_cancel, &QAbstractButton::clicked, this, cancelAction);
    connect(apply, &QShortcut::activated, this, applyAction);
    connect(m_apply, &QAbstractButton::clicked, this, applyAction);
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        if (m_editor) {
            m_editor->clearDraft();
        }
    });
    connect(m_picker, &QAbstractButton::clicked, this, &ChatTextEditorView::showPicker);
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_syncing && m_editor) {
            m_editor->setDraft(m_edit->toPlainText());
        }
    });
    if (m_editor) {
        // Deferred to the event loop, so refresh() reads the editor after the code that sent the
        // signal has finished its change. draftChanged below refreshes at once. Extra calls do no
        // harm, because refresh() sets the widgets from the editor's state alone.
        connect(m_editor, &ObservableObject::objectWillChange, this,
            [this] { QTimer::singleShot(0, this, &ChatTextEditorView::refresh); });
        connect(m_editor, &chat::BrainInstructionEditor::draftChanged, this, &ChatTextEditorView::refresh);
    }
    refresh();
}

void ChatTextEditorView::refresh()
{
    if (!m_editor) {
        return;
    }
    const bool editing = m_editor->isEditing();
    setCurrentIndex(editing ? 1 : 0);
    // setPlainText() moves the cursor to the start and clears the undo history, so it is called
    // only for text that differs. When the draft matches what the user has typed, the field is
    // left alone.
    if (m_edit->toPlainText() != m_editor->draft()) {
        m_syncing = true;
        m_edit->setPlainText(m_editor->draft());
        m_syncing = false;
    }
    const QString text = m_editor->currentInstruction() + editMark;
    // The count includes the mark, a space and a pencil sign, so an instruction of 798 graphemes
    // gives 800 and stays in the plain label, while 799 gives 801 and moves to the scroll view.
    const bool scrolled = graphemeCount(text) >= scrolledReadLength;
    m_readLabel->setVisible(!scrolled);
    m_readScroll->setVisible(scrolled);
    if (scrolled) {
        m_readScrollLabel->setText(text);
    } else {
        m_readLabel->setText(text);
    }
}

void ChatTextEditorView::showPicker()
{
    // The saved list is fetched at each opening, and with no source set the picker gets an empty
    // one.
    auto* picker = new SystemMessagePickerView(m_saved ? m_saved() : QStringList(), this);
    // The picker is a child of this view, so without this each closed one would stay in memory
    // until the view goes.
    picker->setAttribute(Qt::WA_DeleteOnClose);
    // The chosen message is applied at once: the chat, its thread and its model take it.
    connect(picker, &SystemMessagePickerView::used, this, [this](const QString& message) {
        if (m_editor) {
            // The draft has to be set first because apply() is given no text. No writer is passed
            // here, unlike with the Apply button.
            m_editor->setDraft(message);
            m_editor->apply();
        }
    });
    picker->open();
}

void ChatTextEditorView::hideEvent(QHideEvent* event)
{
    QStackedWidget::hideEvent(event);
    // A hidden editor must not keep the composer from sending.
    if (m_editor && !isVisible()) {
        m_editor->editorHidden();
    }
}

// isHidden() tells whether refresh() hid the scroll view itself, so the answer holds while the
// edit face is up or the window is closed; isVisible() would be false in both cases.
QString ChatTextEditorView::readText() const
{
    return !m_readScroll->isHidden() ? m_readScrollLabel->text() : m_readLabel->text();
}

bool ChatTextEditorView::isReadTextScrolled() const
{
    return !m_readScroll->isHidden();
}

// Gives the zero-size proxy, which starts editing through the same handler as a click on the read
// frame.
QAbstractButton* ChatTextEditorView::readButton() const
{
    return m_read;
}

QAbstractButton* ChatTextEditorView::pickerButton() const
{
    return m_picker;
}

QAbstractButton* ChatTextEditorView::clearButton() const
{
    return m_clear;
}

QAbstractButton* ChatTextEditorView::cancelButton() const
{
    return m_cancel;
}

QAbstractButton* ChatTextEditorView::applyButton() const
{
    return m_apply;
}

} // namespace corvane::ui

#include "moc_ChatTextEditorView.cpp"

#pragma once

#include "ui/kit/ActionButtons.h"

#include <QFont>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;

namespace corvane {
class BrainViewModel;
}

namespace corvane::ui {

class CorvaneText;

/// The panel's title line: "Knowledge Base", the brain-settings gear and the close button.
class KnowledgeBaseHeaderRow : public QWidget
{
    Q_OBJECT
public:
    KnowledgeBaseHeaderRow(
        std::function<void()> onClose, std::function<void()> showBrainCreationView, QWidget* parent = nullptr);

    QAbstractButton* settingsButton() const { return m_settings; }
    QAbstractButton* closeButton() const { return m_close; }

private:
    QAbstractButton* m_settings = nullptr;
    QAbstractButton* m_close = nullptr;
};

/// One count card: the large number over its caption.
class KnowledgeBaseMetricCardView : public QWidget
{
    Q_OBJECT
public:
    KnowledgeBaseMetricCardView(const QString& valueText, const QString& labelText, QWidget* parent = nullptr);

    QString valueText() const;
    QString labelText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// The figure at its design size where the card has room for it, else smaller until it fits.
    void fitValue();

    CorvaneText* m_value = nullptr;
    CorvaneText* m_label = nullptr;
};

/// The brain's counts as cards sharing the row's width; the store edition has no integrations card.
class KnowledgeBaseMetricsRow : public QWidget
{
    Q_OBJECT
public:
    KnowledgeBaseMetricsRow(
        int documentsCount, int pagesCount, int sourcesCount, bool storeEdition, QWidget* parent = nullptr);

    QList<KnowledgeBaseMetricCardView*> cards() const { return m_cards; }

private:
    QList<KnowledgeBaseMetricCardView*> m_cards;
};

/// The "Share" button of the status row. A click is counted and, with a brain selected, starts the
/// sharing of that brain through `share`, whose sheet the window shows.
class ShareBrainStatusButton : public HoverButton
{
    Q_OBJECT
public:
    ShareBrainStatusButton(BrainViewModel& brains, std::function<void()> share, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<BrainViewModel> m_brains;
    std::function<void()> m_share;
};

/// The row pinned under the panel's scrolling part: the selected brain's auto-sync switch (not in
/// the store edition) and the share button. The switch shows what the brain has stored and writes
/// the brain, its integrations and its files.
class KnowledgeBaseStatusRow : public QWidget
{
    Q_OBJECT
public:
    KnowledgeBaseStatusRow(
        BrainViewModel& brains, bool storeEdition, std::function<void()> share, QWidget* parent = nullptr);

    /// None in the store edition.
    QAbstractButton* autoSyncSwitch() const { return m_switch; }
    ShareBrainStatusButton* shareButton() const { return m_share; }
    /// Reads the switch again from the selected brain.
    void refresh();

private:
    void switchChanged(bool on);

    QPointer<BrainViewModel> m_brains;
    QAbstractButton* m_switch = nullptr;
    ShareBrainStatusButton* m_share = nullptr;
};

/// The "BRAIN INSTRUCTION" card: the chat's instruction on one line, and its editor in place while
/// editing. Whether it is editing belongs to the chat beside it.
class KnowledgeBaseSystemInstructionCard : public QWidget
{
    Q_OBJECT
public:
    struct Hooks
    {
        /// The chat's current instruction.
        std::function<QString()> instruction;
        /// Whether that instruction is the brain's own rather than the one every brain starts
        /// with; without it, any text counts as the brain's own.
        std::function<bool()> isOwnInstruction;
        std::function<bool()> isEditing;
        /// Opens the editor, or closes it without saving.
        std::function<void()> toggleEditing;
        /// Makes the editor shown while editing; without it the card only previews.
        std::function<QWidget*(QWidget* parent)> editor;
    };
    static const QString placeholder;

    explicit KnowledgeBaseSystemInstructionCard(Hooks hooks, QWidget* parent = nullptr);

    QAbstractButton* editButton() const { return m_edit; }
    QString editSymbol() const { return m_symbol; }
    QLabel* preview() const { return m_preview; }
    /// The one line the preview shows, before it is cut to the card's width.
    const QString& previewText() const { return m_fullPreview; }
    QWidget* editor() const { return m_editor; }
    /// Reads the instruction and the editing flag again.
    void refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshPreviewText();

    Hooks m_hooks;
    QAbstractButton* m_edit = nullptr;
    QString m_symbol;
    QLabel* m_preview = nullptr;
    QPointer<QWidget> m_editor;
    QString m_fullPreview;
    /// What the shown cut was made from, in which room and font.
    QString m_cutFrom;
    int m_cutRoom = -1;
    QFont m_cutFont;
};

} // namespace corvane::ui

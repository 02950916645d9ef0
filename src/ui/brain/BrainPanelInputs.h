#pragma once

#include <QUuid>
#include <QWidget>

#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace corvane {
class BrainViewModel;
}

namespace corvane::ui {

/// The brain panel's bordered input frame: a field inside an outline of radius 8 that turns to
/// the accent colour while the pointer is over it.
class HoverOutlineFrame : public QWidget
{
    Q_OBJECT
public:
    HoverOutlineFrame(QWidget* field, int padding, QWidget* parent = nullptr);
    bool isHovered() const { return m_hovered; }
    /// The outline drawn now.
    QColor outlineColor() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_hovered = false;
};

/// A brain's custom instructions, 638 × 70: shown, they are read from the selected brain; each
/// change is written into that same brain's record (saved with the record's next save). When
/// another brain is selected the box reads that brain's text first, so one brain's text never
/// lands in another.
class SystemMessagetextBoxView : public HoverOutlineFrame
{
    Q_OBJECT
public:
    SystemMessagetextBoxView(BrainViewModel& brains, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return m_editor; }
    /// The brain whose text the box holds; none without a selected brain.
    std::optional<QUuid> loadedBrain() const { return m_loaded; }
    /// Reads the selected brain's text into the box.
    void load();

Q_SIGNALS:
    /// The owner's copy of the text.
    void textChanged(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void edited();

    BrainViewModel& m_brains;
    QPlainTextEdit* m_editor = nullptr;
    std::optional<QUuid> m_loaded;
    bool m_loading = false;
};

/// A one-line "Search" box, 250 × 20, over the owner's string.
class BrainSearchBoxView : public HoverOutlineFrame
{
    Q_OBJECT
public:
    explicit BrainSearchBoxView(QWidget* parent = nullptr);
    QLineEdit* field() const { return m_field; }

private:
    QLineEdit* m_field = nullptr;
};

} // namespace corvane::ui

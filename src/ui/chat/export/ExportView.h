#pragma once

#include "chat/export/ExportViewModel.h"
#include "ui/kit/ActionButtons.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QShortcut;
class QToolButton;

namespace corvane::ui {

class AddNewButtonLumeno;
class BusyRing;
class CloseButton;

/// The card of one format: its symbol above its title, filled and outlined in the primary colour
/// while chosen.
class ModernFormatCard : public HoverButton
{
    Q_OBJECT
public:
    ModernFormatCard(chat::ExportType type, QWidget* parent = nullptr);
    chat::ExportType type() const { return m_type; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    chat::ExportType m_type;
    bool m_selected = false;
};

/// The export sheet of one reply: five format cards, an optional one-line instruction (locked for
/// presentations, which take none), copy and paste buttons, the chosen format's hint, and Export
/// (Ctrl+Return), which becomes "Exporting..." while the export runs, and under them where the
/// files go and, once one is written, its name and "Show in File Manager". It never closes itself;
/// closing it cancels a running export.
class ExportView : public QWidget
{
    Q_OBJECT
public:
    ExportView(QString lastMessage, QString lastQuery, chat::ExportSheetServices services, QWidget* parent = nullptr);
    ~ExportView() override;

    chat::ExportViewModel& model() { return *m_model; }
    QList<ModernFormatCard*> cards() const { return m_cards; }
    QLineEdit* instructionField() const { return m_instruction; }
    QLabel* placeholder() const { return m_placeholder; }
    QLabel* optionalNote() const { return m_optional; }
    QLabel* instructionLabel() const { return m_label; }
    QLabel* hint() const { return m_hint; }
    AddNewButtonLumeno* exportButton() const { return m_export; }
    QWidget* exportingRow() const { return m_exporting; }
    QToolButton* copyButton() const { return m_copy; }
    QToolButton* pasteButton() const { return m_paste; }
    CloseButton* closeButton() const { return m_close; }
    QLabel* notice() const { return m_notice; }
    QPushButton* revealButton() const { return m_reveal; }

    /// A folder as the user reads it: under their home as "~/…".
    static QString shownFolder(const QString& folder);

private:
    void refresh();
    void startExport();

    QString m_lastMessage;
    QString m_lastQuery;
    std::unique_ptr<chat::ExportViewModel> m_model;
    QList<ModernFormatCard*> m_cards;
    QLabel* m_label;
    QLabel* m_optional;
    QLineEdit* m_instruction;
    QLabel* m_placeholder;
    QLabel* m_hint;
    QLabel* m_hintIcon;
    AddNewButtonLumeno* m_export;
    QWidget* m_exporting;
    QToolButton* m_copy;
    QToolButton* m_paste;
    CloseButton* m_close;
    QLabel* m_notice;
    QPushButton* m_reveal;
    QShortcut* m_shortcut;
};

} // namespace corvane::ui

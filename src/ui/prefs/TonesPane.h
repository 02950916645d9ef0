#pragma once

#include "ui/prefs/EditableListPane.h"

#include <QDialog>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <QCoro/QCoroTask>

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace corvane {
class NewPreferencesVM;
struct ToneItem;
} // namespace corvane

namespace corvane::ui {

class BannerOverlay;
class CorvaneText;

/// The tone editor: a name, two writing samples of 144 to 480 characters (counted as the user sees
/// them), "Show as Rewrite" and Save (Ctrl+Return). It edits a draft: nothing reaches the store
/// until Save goes through, and closing keeps nothing. Refusals show as banners.
class ToneEditorSheet : public QDialog
{
    Q_OBJECT
public:
    ToneEditorSheet(NewPreferencesVM& preferences, QWidget* parent = nullptr);
    ~ToneEditorSheet() override;

    QLineEdit* nameField() const { return m_name; }
    QPlainTextEdit* sample(int index) const { return index == 0 ? m_first : m_second; }
    QString counterText(int index) const;
    /// The sample's frame shows the length rule broken.
    bool sampleFlagged(int index) const;
    QCheckBox* showAsRewrite() const { return m_rewrite; }
    QAbstractButton* saveButton() const { return m_save; }
    QAbstractButton* closeButton() const { return m_close; }
    BannerOverlay* banners() const { return m_banners; }
    /// Runs Save as the button does; true when the tone was stored and the sheet closes.
    bool save();

private:
    void sampleEdited(int index);

    NewPreferencesVM* m_preferences;
    QLineEdit* m_name;
    QPlainTextEdit* m_first;
    QPlainTextEdit* m_second;
    CorvaneText* m_firstCount;
    CorvaneText* m_secondCount;
    QCheckBox* m_rewrite;
    QAbstractButton* m_save;
    QAbstractButton* m_close;
    BannerOverlay* m_banners;
};

/// The "Tone" pane: the user's tones in name order with edit and delete, "Add Tone", and the
/// editor sheet. Deleting asks first.
class TonesPane : public EditableListPane
{
    Q_OBJECT
public:
    TonesPane(NewPreferencesVM& preferences, QWidget* parent = nullptr);

    ToneEditorSheet* editor() const { return m_editor; }
    void addTone();
    void editTone(const QUuid& id);
    /// Asks, then deletes; resolves when done.
    QCoro::Task<void> deleteTone(QUuid id);
    /// Titles sorted as the list shows them: letter case ignored, numbers by value, ties in store order.
    static QStringList sortedTitles(QStringList titles);

private:
    void rebuild();
    void openEditor();

    NewPreferencesVM* m_preferences;
    QPointer<ToneEditorSheet> m_editor;
};

} // namespace corvane::ui

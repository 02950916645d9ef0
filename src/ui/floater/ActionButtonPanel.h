#pragma once

#include "ui/floater/CustomButton.h"

#include <QWidget>

namespace corvane::ui {

/// The floater's actions as a panel of buttons for the text they were made with: for an editable
/// area "Professional", "Friendly", "Viral mode", "Continue", "Fix grammar", "Smart write"; for
/// read-only text "Smart reply", "Summarize", "Repurpose", "Counter argument".
class ActionButtonPanel : public QWidget
{
    Q_OBJECT
public:
    ActionButtonPanel(QString textSelected, bool editable, QWidget* parent = nullptr);

    QList<CustomButton*> buttons() const { return findChildren<CustomButton*>(); }

Q_SIGNALS:
    /// A writing action on the panel's text; "Continue" asks for "Continue writing".
    void writingActionRequested(const QString& title, const QString& text);

private:
    QString m_text;
};

} // namespace corvane::ui

#pragma once

#include "ui/kit/WebPageSheet.h"

#include <QString>

class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace corvane::ui::firstgen {

/// A flat button drawn as a link of the first-generation windows' light text.
QPushButton* linkButton(const QString& text, QWidget* parent);
/// Opens `address` when it is a web or mail address; anything else opens nothing.
void openAddress(const UrlOpener& openUrl, const QString& address);

/// The editor side of a list-and-editor window: a scrolling page added to `pages`, opening with a
/// row of `label` and a "Need help?" link over a one-line field "Enter your title".
struct TitledEditorPage
{
    QWidget* page;
    QVBoxLayout* column;
    QPushButton* help;
    QLineEdit* title;
};
TitledEditorPage addTitledEditorPage(QStackedWidget* pages, const QString& label);

} // namespace corvane::ui::firstgen

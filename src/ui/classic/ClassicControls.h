#pragma once

#include "ui/kit/WebPageSheet.h"

#include <QString>

#include <functional>
#include <memory>

class QLineEdit;
class QObject;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace corvane {
class SecretStore;
}

namespace corvane::ui::classic {

/// Reads the OpenAI key from the secret store and hands it to `done` while `owner` lives (empty
/// when none is stored or the store cannot be read). Without a store, `done` gets "" at once.
void readOpenAIKey(QObject* owner, std::shared_ptr<SecretStore> secrets, std::function<void(const QString&)> done);
/// Stores the key exactly as typed, then hands it to `check` while `owner` lives (also when storing
/// failed: the check's verdict is what the user sees).
void saveOpenAIKey(
    QObject* owner, std::shared_ptr<SecretStore> secrets, QString key, std::function<void(const QString&)> check);

/// A flat button drawn as a link of the classic windows' light text.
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

} // namespace corvane::ui::classic

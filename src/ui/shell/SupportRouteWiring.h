#pragma once

#include <QString>

class QWidget;

namespace corvane {
class SupportHost;

/// The settings naming the support pages; none is built in.
namespace supportPages {
inline const QString docsUrl = QStringLiteral("supportDocsURL");
inline const QString videosUrl = QStringLiteral("supportVideosURL");
} // namespace supportPages
} // namespace corvane

namespace corvane::ui {

/// The support route's screen over the program's support conversation, with the context of the
/// window as it is now (selected brain, open chat, file kinds); null when the program has no
/// support conversation.
QWidget* makeSupportScreen(SupportHost& delegate, QWidget* parent);

/// Puts the smart-tips card into the chat header under `host` (nothing when it has none); the
/// card downloads the lessons once and hides while none is left.
void placeSmartTipCard(SupportHost& delegate, QWidget* host);

} // namespace corvane::ui

#pragma once

#include <memory>

namespace corvane {
class FileChooser;
class HeadlessPageFetcher;
} // namespace corvane

namespace corvane::ui {

/// Web pages read with their scripts run, in the web engine: what only the window layer can load.
std::shared_ptr<HeadlessPageFetcher> makeRenderedPageFetcher();

/// The desktop's own file dialog; the platform layer has no widgets to show one with.
std::shared_ptr<FileChooser> makeDialogFileChooser();

} // namespace corvane::ui

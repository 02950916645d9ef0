/*
 * Each factory builds a new object per call and returns it as its base type, hiding the concrete
 * class.
 */
#include "ui/shell/WindowPlatform.h"

#include "ui/kit/RenderedPageFetcher.h"
#include "ui/shell/DialogFileChooser.h"

namespace corvane::ui {

std::shared_ptr<HeadlessPageFetcher> makeRenderedPageFetcher()
{
    return std::make_shared<RenderedPageFetcher>();
}

std::shared_ptr<FileChooser> makeDialogFileChooser()
{
    return std::make_shared<DialogFileChooser>();
}

} // namespace corvane::ui

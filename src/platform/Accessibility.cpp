/*
 * Holds the interfaces' destructors and the threadless default for reads.
 */
#include "platform/Accessibility.h"

namespace corvane {

AccessibleElement::~AccessibleElement() = default;
Accessibility::~Accessibility() = default;

QCoro::Task<void> Accessibility::runReads(std::function<void()> reads)
{
    // QCoro tasks start eagerly, so this blocks the caller until done.
    reads();
    co_return;
}

} // namespace corvane

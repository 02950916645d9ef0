#include "platform/Accessibility.h"

namespace corvane {

AccessibleElement::~AccessibleElement() = default;
Accessibility::~Accessibility() = default;

} // namespace corvane

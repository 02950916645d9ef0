#include "assistant/actions/SupportClient.h"

namespace corvane {

SupportClient::~SupportClient() = default;

} // namespace corvane

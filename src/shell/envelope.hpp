#pragma once
// The text that answers a message from the page in the window: {"ok":true,"value":<result>} or
// {"ok":false,"error":"<message>"}. The page's transport resolves with the value or rejects with
// the bare message.
#include <string>

#include "ipc/dispatch.hpp"

namespace fennmoor::shell {

std::string envelope(const ipc::Reply& reply);

}  // namespace fennmoor::shell

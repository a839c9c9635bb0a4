#include "shell/envelope.hpp"

namespace fennmoor::shell {

// The reply already holds JSON text (the result, or the message as a JSON string), so it is
// placed as it is rather than parsed and written again.
std::string envelope(const ipc::Reply& reply) {
    return (reply.ok ? R"({"ok":true,"value":)" : R"({"ok":false,"error":)") + reply.json + "}";
}

}  // namespace fennmoor::shell

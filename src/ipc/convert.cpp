#include "ipc/convert.hpp"

namespace fennmoor::ipc {

std::string describe(const Json& value) {
    if (value.is_null()) return "null";
    if (value.is_boolean()) return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    if (value.is_number_integer()) return "integer `" + dump_json(value) + "`";
    if (value.is_number_float()) return "floating point `" + dump_json(value) + "`";
    if (value.is_string()) return "string " + dump_json(value);
    if (value.is_array()) return "sequence";
    return "map";
}

Reason invalid_type(const Json& value, std::string_view wanted) {
    return "invalid type: " + describe(value) + ", expected " + std::string(wanted);
}

}  // namespace fennmoor::ipc

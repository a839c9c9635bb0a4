#include "models/garden.hpp"

namespace fennmoor::models {

ipc::Json grades_from_text(std::string_view stored) {
    auto parsed = ipc::parse_json(stored);
    return parsed ? ipc::with_sorted_members(*parsed) : ipc::Json::object();
}

std::string grades_to_text(const ipc::Json& grades) { return ipc::dump_json(ipc::with_sorted_members(grades)); }

void append_grades_json(std::string& out, std::string_view stored) {
    const auto parsed = ipc::JsonDocument::parse(stored);
    if (!parsed) {
        out += "{}";
        return;
    }
    ipc::append_sorted_json(out, parsed->root());
}

}  // namespace fennmoor::models

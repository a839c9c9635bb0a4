/*
 * Turns stored size-grade text into sorted JSON and back; the reader that builds a value calls the
 * appending one, so both give "{}" for text that does not parse.
 */
#include "models/garden.hpp"

#include "ipc/json_text.hpp"

namespace fennmoor::models {

ipc::SortedJson grades_from_text(std::string_view stored) {
    ipc::SortedJson grades;
    append_grades_json(grades.text, stored);
    return grades;
}

std::string grades_to_text(const ipc::SortedJson& grades) { return grades.text; }

void append_grades_json(std::string& out, std::string_view stored) {
    const auto parsed = ipc::JsonDocument::parse(stored);
    if (!parsed) {
        out += "{}";
        return;
    }
    ipc::append_sorted_json(out, parsed->root());
}

}  // namespace fennmoor::models

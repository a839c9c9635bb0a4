/*
 * Sends commands to the application through its command table and turns replies into results. The
 * other methods go through call, which makes a refused command an error carrying the command's
 * name; they then drop the reply or parse it for ids. set_clock is separate and fixes the time.
 */
#include "commands.hpp"

#include <nlohmann/json.hpp>

#include "clock.hpp"

namespace fennmoor::dataset {
namespace {

Result<nlohmann::json> parsed(std::string_view name, const std::string& reply) {
    // With exceptions turned off, bad JSON comes back as a discarded value, which becomes an
    // ordinary error.
    auto value = nlohmann::json::parse(reply, nullptr, false);
    if (value.is_discarded()) return std::unexpected(AppError::other(std::string(name) + ": reply is not JSON"));
    return value;
}

}  // namespace

Result<std::string> Commands::call(std::string_view name, std::string_view body) {
    // Counted before the answer is known, so refused commands count too.
    ++calls_;
    auto reply = ipc::answer(table_, app_, name, body);
    if (!reply.ok) return std::unexpected(AppError::other(std::string(name) + ": " + reply.json));
    return std::move(reply.json);
}

Result<void> Commands::run(std::string_view name, std::string_view body) {
    auto reply = call(name, body);
    if (!reply) return std::unexpected(std::move(reply.error()));
    return {};
}

Result<std::int64_t> Commands::call_for_id(std::string_view name, std::string_view body) {
    auto reply = call(name, body);
    if (!reply) return std::unexpected(std::move(reply.error()));
    auto value = parsed(name, *reply);
    if (!value) return std::unexpected(std::move(value.error()));
    const auto id = value->find("id");
    if (!value->is_object() || id == value->end() || !id->is_number_integer()) {
        return std::unexpected(AppError::other(std::string(name) + ": reply has no id"));
    }
    return id->get<std::int64_t>();
}

Result<std::vector<std::int64_t>> Commands::call_for_ids(std::string_view name, std::string_view body) {
    auto reply = call(name, body);
    if (!reply) return std::unexpected(std::move(reply.error()));
    auto value = parsed(name, *reply);
    if (!value) return std::unexpected(std::move(value.error()));
    std::vector<std::int64_t> ids;
    if (!value->is_array()) return std::unexpected(AppError::other(std::string(name) + ": reply is not a list"));
    // Elements that are neither integers nor objects with an id are skipped, so the list can be
    // shorter than the reply: [3, {"id": 4}, "x"] gives 3 and 4.
    for (const auto& element : *value) {
        if (element.is_number_integer())
            ids.push_back(element.get<std::int64_t>());
        else if (element.is_object() && element.contains("id"))
            ids.push_back(element["id"].get<std::int64_t>());
    }
    return ids;
}

// Minutes count from midnight UTC and may run past the day: 90 is 01:30, and 1500 is 01:00 on the
// next day.
void set_clock(std::chrono::sys_days day, int minute) {
    clock::set_fixed_now(std::chrono::sys_time<std::chrono::system_clock::duration>(day) +
                         std::chrono::minutes(minute));
}

}  // namespace fennmoor::dataset

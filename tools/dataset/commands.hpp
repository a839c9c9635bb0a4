#pragma once
// The generator's way into the core: each record is written by name with a JSON body through the
// real command table, exactly as the page sends it, so the data is what the commands make of it.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app.hpp"
#include "error.hpp"
#include "ipc/json_text.hpp"

namespace fennmoor::dataset {

class Commands {
public:
    Commands(App& app, const ipc::CommandTable& table) : app_(app), table_(table) {}

    // The reply's JSON; a refusal is the error "<command>: <message>".
    Result<std::string> call(std::string_view name, std::string_view body);
    // The same, for a write whose reply is not needed.
    Result<void> run(std::string_view name, std::string_view body);
    // The "id" member of the reply's object.
    Result<std::int64_t> call_for_id(std::string_view name, std::string_view body);
    // The reply read as an array of numbers (the ids a series of writes made).
    Result<std::vector<std::int64_t>> call_for_ids(std::string_view name, std::string_view body);

    std::int64_t calls() const { return calls_; }

private:
    App& app_;
    const ipc::CommandTable& table_;
    std::int64_t calls_ = 0;
};

// {"payload": <record>}, the body of every upsert.
template <class Payload>
std::string payload_body(const Payload& payload) {
    std::string body = "{\"payload\":";
    ipc::append_json(body, payload);
    body += '}';
    return body;
}

// Fixes the core's clock at `minute` minutes into `day` (UTC), so that what the commands stamp
// reads as written that day, and a second run stamps the same.
void set_clock(std::chrono::sys_days day, int minute);

}  // namespace fennmoor::dataset

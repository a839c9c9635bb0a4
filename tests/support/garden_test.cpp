#include "support/garden_test.hpp"

#include "clock.hpp"

namespace fennmoor::testing {

using ipc::Json;

void GardenTest::TearDown() { clock::set_fixed_now(std::nullopt); }

std::string GardenTest::args(const Json& object) { return ipc::dump_json(object); }

std::int64_t GardenTest::add_bed(const std::string& name) {
    const Json payload = {{"id", nullptr}, {"name", name}, {"length_ft", 8},
                          {"width_ft", 4},  {"x", 0},        {"y", 0},
                          {"notes", ""}};
    return ok("upsert_bed", args({{"payload", payload}}))["id"].get<std::int64_t>();
}

std::int64_t GardenTest::add_crop(const std::string& name, const std::string& variety) {
    const Json payload = {{"name", name}, {"variety", variety}, {"color", "#16a34a"}, {"notes", ""}};
    return ok("upsert_crop", args({{"payload", payload}}))["id"].get<std::int64_t>();
}

std::int64_t GardenTest::add_planting(std::int64_t crop_id, std::int64_t year, const Json& fields) {
    Json payload = {{"crop_id", crop_id}, {"year", year}, {"notes", ""}};
    for (const auto& [key, value] : fields.items()) payload[key] = value;
    return ok("upsert_planting", args({{"payload", payload}}))["id"].get<std::int64_t>();
}

std::int64_t GardenTest::add_harvest(std::int64_t planting_id, const std::string& date, double quantity,
                                     const std::string& unit, const std::string& disposition) {
    const Json payload = {{"planting_id", planting_id}, {"date", date},   {"quantity", quantity},
                          {"unit", unit},               {"disposition", disposition}, {"notes", ""}};
    return ok("upsert_harvest_event", args({{"payload", payload}}))["id"].get<std::int64_t>();
}

void GardenTest::fix_now(std::chrono::sys_days day, std::chrono::milliseconds time_of_day) {
    clock::set_fixed_now(day + time_of_day);
}

std::int64_t GardenTest::count_rows(const std::string& table) {
    return std::stoll(query_text("SELECT COUNT(*) FROM " + table));
}

}  // namespace fennmoor::testing

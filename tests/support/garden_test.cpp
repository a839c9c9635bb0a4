/*
 * Builds garden rows by sending a payload through the matching upsert command and reading the id
 * out of the reply, so each row passes the same path as one from the page. A refused command fails
 * the test inside ok(). The fixed clock is shared beyond the fixture, so TearDown() releases it
 * after every test.
 */
#include "support/garden_test.hpp"

#include "clock.hpp"
#include "support/payloads.hpp"

namespace fennmoor::testing {

using ipc::Json;

void GardenTest::TearDown() { clock::set_fixed_now(std::nullopt); }

std::string GardenTest::args(const Json& object) { return ipc::dump_json(object); }

std::int64_t GardenTest::add_bed(const std::string& name) {
    return ok("upsert_bed", payload_args(bed_payload({{"name", name}})))["id"].get<std::int64_t>();
}

std::int64_t GardenTest::add_crop(const std::string& name, const std::string& variety) {
    return ok("upsert_crop", payload_args(crop_payload({{"name", name}, {"variety", variety}})))["id"]
        .get<std::int64_t>();
}

std::int64_t GardenTest::add_planting(std::int64_t crop_id, std::int64_t year, const Json& fields) {
    Json given = {{"crop_id", crop_id}, {"year", year}};
    // Merged last, so a caller's member wins: a `fields` of {"year": 2031} replaces the `year`
    // argument.
    given.update(fields);
    return ok("upsert_planting", payload_args(planting_payload(given)))["id"].get<std::int64_t>();
}

std::int64_t GardenTest::add_harvest(std::int64_t planting_id, const std::string& date, double quantity,
                                     const std::string& unit, const std::string& disposition) {
    const Json payload = harvest_event_payload({{"planting_id", planting_id},
                                                {"date", date},
                                                {"quantity", quantity},
                                                {"unit", unit},
                                                {"disposition", disposition}});
    return ok("upsert_harvest_event", payload_args(payload))["id"].get<std::int64_t>();
}

void GardenTest::fix_now(std::chrono::sys_days day, std::chrono::milliseconds time_of_day) {
    // A day of 2025-03-01 with 90min gives 01:30 UTC; the default is midnight.
    clock::set_fixed_now(day + time_of_day);
}

std::int64_t GardenTest::count_rows(const std::string& table) {
    // The table name goes into the SQL as it stands. An SQL error comes back as text, on which
    // stoll() throws.
    return std::stoll(query_text("SELECT COUNT(*) FROM " + table));
}

}  // namespace fennmoor::testing

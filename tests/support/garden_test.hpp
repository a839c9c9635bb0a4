#pragma once
// CoreTest with small builders for garden rows, made through the commands themselves.
#include <chrono>
#include <cstdint>
#include <string>

#include "support/core_test.hpp"

namespace fennmoor::testing {

class GardenTest : public CoreTest {
protected:
    void TearDown() override;

    // The JSON text of an argument object.
    static std::string args(const ipc::Json& object);

    std::int64_t add_bed(const std::string& name);
    std::int64_t add_crop(const std::string& name, const std::string& variety = "");
    // A planting of the crop in the year; `fields` adds or overrides payload members.
    std::int64_t add_planting(std::int64_t crop_id, std::int64_t year, const ipc::Json& fields = ipc::Json::object());
    std::int64_t add_harvest(std::int64_t planting_id, const std::string& date, double quantity,
                             const std::string& unit = "lbs", const std::string& disposition = "fresh");

    // Fixes the core clock at this UTC instant.
    static void fix_now(std::chrono::sys_days day, std::chrono::milliseconds time_of_day = {});
    std::int64_t count_rows(const std::string& table);
};

}  // namespace fennmoor::testing

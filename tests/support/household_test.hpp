#pragma once
// CoreTest with builders for pantry, freezer and meal rows, made through the commands themselves.
#include <cstdint>
#include <string>

#include "support/garden_test.hpp"

namespace fennmoor::testing {

class HouseholdTest : public GardenTest {
protected:
    // A pantry item; `fields` adds or overrides payload members.
    ipc::Json add_pantry(const std::string& name, double quantity, const ipc::Json& fields = ipc::Json::object());
    ipc::Json add_freezer(const std::string& cut, double weight_lbs, std::int64_t packages,
                          const ipc::Json& date_frozen = nullptr);
    ipc::Json add_meal(const std::string& date, const std::string& meal_type, const std::string& description = "");
    ipc::Json add_ingredient(std::int64_t meal_id, const std::string& source_type, std::int64_t source_id,
                             double quantity);
    // Both stores as their lists answer them.
    ipc::Json stock();
};

}  // namespace fennmoor::testing

#include "support/household_test.hpp"

namespace fennmoor::testing {

using ipc::Json;

Json HouseholdTest::add_pantry(const std::string& name, double quantity, const Json& fields) {
    Json payload = {{"name", name},       {"category", "canned"}, {"quantity", quantity}, {"unit", "jars"},
                    {"location", "cellar"}, {"is_home_canned", false}, {"notes", ""}};
    for (const auto& [key, value] : fields.items()) payload[key] = value;
    return ok("upsert_pantry_item", args({{"payload", payload}}));
}

Json HouseholdTest::add_freezer(const std::string& cut, double weight_lbs, std::int64_t packages,
                                const Json& date_frozen) {
    const Json payload = {{"cut", cut},          {"source", "farmer"},        {"source_name", ""},
                          {"date_frozen", date_frozen}, {"weight_lbs", weight_lbs}, {"package_count", packages},
                          {"notes", ""}};
    return ok("upsert_freezer_item", args({{"payload", payload}}));
}

Json HouseholdTest::add_meal(const std::string& date, const std::string& meal_type, const std::string& description) {
    const Json payload = {{"id", nullptr}, {"date", date}, {"meal_type", meal_type}, {"description", description},
                          {"notes", ""}};
    return ok("upsert_meal", args({{"payload", payload}}));
}

Json HouseholdTest::add_ingredient(std::int64_t meal_id, const std::string& source_type, std::int64_t source_id,
                                   double quantity) {
    const Json payload = {{"meal_id", meal_id},     {"source_type", source_type}, {"source_id", source_id},
                          {"quantity", quantity}, {"notes", ""}};
    return ok("add_meal_ingredient", args({{"payload", payload}}));
}

Json HouseholdTest::stock() { return {{"pantry", ok("list_pantry_items")}, {"freezer", ok("list_freezer_items")}}; }

}  // namespace fennmoor::testing

/*
 * Builds pantry, freezer and meal rows through their commands, like the garden builders, but hands
 * back the whole reply instead of an id. A meal must exist before add_ingredient() can be given
 * its id, which the test reads from the earlier reply.
 */
#include "support/household_test.hpp"

#include "support/payloads.hpp"

namespace fennmoor::testing {

using ipc::Json;

Json HouseholdTest::add_pantry(const std::string& name, double quantity, const Json& fields) {
    Json given = {{"name", name}, {"quantity", quantity}};
    // `fields` is merged over the two arguments, so a "quantity" in it beats the parameter.
    given.update(fields);
    return ok("upsert_pantry_item", payload_args(pantry_item_payload(given)));
}

Json HouseholdTest::add_freezer(const std::string& cut, double weight_lbs, std::int64_t packages,
                                const Json& date_frozen) {
    // Without a date the default nullptr becomes an explicit JSON null in the payload.
    const Json payload = freezer_item_payload(
        {{"cut", cut}, {"date_frozen", date_frozen}, {"weight_lbs", weight_lbs}, {"package_count", packages}});
    return ok("upsert_freezer_item", payload_args(payload));
}

Json HouseholdTest::add_meal(const std::string& date, const std::string& meal_type, const std::string& description) {
    return ok("upsert_meal",
              payload_args(meal_payload({{"date", date}, {"meal_type", meal_type}, {"description", description}})));
}

Json HouseholdTest::add_ingredient(std::int64_t meal_id, const std::string& source_type, std::int64_t source_id,
                                   double quantity) {
    const Json payload = meal_ingredient_payload(
        {{"meal_id", meal_id}, {"source_type", source_type}, {"source_id", source_id}, {"quantity", quantity}});
    return ok("add_meal_ingredient", payload_args(payload));
}

// Two list commands are sent, pantry first; taking the result before and after an action lets a
// test compare both stores at once.
Json HouseholdTest::stock() { return {{"pantry", ok("list_pantry_items")}, {"freezer", ok("list_freezer_items")}}; }

}  // namespace fennmoor::testing

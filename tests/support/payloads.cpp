/*
 * Builds the JSON payloads that tests hand to commands. Each builder lists one table's fields with
 * default values and passes them, with the caller's overrides, to laid_over, which replaces
 * defaults by name and rejects a name the list lacks. The finished object can then go to
 * positional, which keeps only the values, or to payload_args, which wraps it as named arguments
 * in text. The builders share no state, so their order of calls doesn't matter, and each call
 * starts again from the plain defaults.
 */
#include "support/payloads.hpp"

#include <stdexcept>

namespace fennmoor::testing {

using ipc::Json;

namespace {

// Takes the defaults by value, so the caller's overrides are written into a copy and returned
// whole. Values aren't checked for type or range here: a test may lay text or null over a number,
// and only the names have to match. `table` serves the error message alone.
Json laid_over(Json payload, const Json& fields, const char* table) {
    for (const auto& [name, value] : fields.items()) {
        // The check must come before the assignment below, since operator[] on a Json object adds
        // a missing name instead of failing.
        if (!payload.contains(name)) {
            throw std::invalid_argument(std::string(table) + " payload has no field `" + name + "`");
        }
        // The old value is replaced whole, never merged: an object or list given in `fields` drops
        // everything its default held. Assigning to a name that exists also keeps the member's
        // place, so overrides don't disturb the order that positional relies on.
        payload[name] = value;
    }
    return payload;
}

}  // namespace

// Two beds built without overrides both lie at 0, 0 with the same 8 by 4 size, so a test that
// needs them apart must set x or y.
Json bed_payload(const Json& fields) {
    return laid_over(
        {{"id", nullptr}, {"name", "North"}, {"length_ft", 8}, {"width_ft", 4}, {"x", 0}, {"y", 0}, {"notes", ""}},
        fields, "bed");
}

// Unset numbers and the frost tolerance are null, while unset text such as the variety is an empty
// string.
Json crop_payload(const Json& fields) {
    return laid_over({{"id", nullptr},
                      {"name", "Garlic"},
                      {"variety", ""},
                      {"days_to_maturity", nullptr},
                      {"frost_tolerance", nullptr},
                      {"spacing_inches", nullptr},
                      {"color", "#16a34a"},
                      {"notes", ""}},
                     fields, "crop");
}

// The year is not derived from the dates: laying a 2024 planting_date over the defaults leaves
// year at 2025, so a test of another season sets both.
Json planting_payload(const Json& fields) {
    return laid_over({{"id", nullptr},
                      {"crop_id", nullptr},
                      {"bed_id", nullptr},
                      {"year", 2025},
                      {"seed_start_date", nullptr},
                      {"transplant_date", nullptr},
                      {"planting_date", nullptr},
                      {"expected_harvest_start", nullptr},
                      {"expected_harvest_end", nullptr},
                      {"actual_harvest_date", nullptr},
                      {"quantity_planted", nullptr},
                      {"notes", ""}},
                     fields, "planting");
}

// Events that differ only in planting_id share one date and amount: three of them hold 3 lbs in
// all, dated 2025-07-01.
Json harvest_event_payload(const Json& fields) {
    return laid_over({{"id", nullptr},
                      {"planting_id", nullptr},
                      {"date", "2025-07-01"},
                      {"quantity", 1},
                      {"unit", "lbs"},
                      {"disposition", "fresh"},
                      {"notes", ""}},
                     fields, "harvest event");
}

// Overriding source alone leaves purchase_date null, so a test that needs a purchase date names it
// as well.
Json seed_packet_payload(const Json& fields) {
    return laid_over({{"id", nullptr},
                      {"crop_id", nullptr},
                      {"source", "saved"},
                      {"purchase_date", nullptr},
                      {"quantity_remaining", 1},
                      {"quantity_unit", "packets"},
                      {"viability_notes", ""}},
                     fields, "seed packet");
}

// The harvest side starts out blank in two ways: harvest_date is null, but the weights and
// replant_cloves are 0. The size grades default to an object with no members, and an override must
// supply the whole distribution.
Json garlic_record_payload(const Json& fields) {
    return laid_over({{"id", nullptr},
                      {"year", 2025},
                      {"variety", "Music"},
                      {"cloves_planted", 10},
                      {"planting_date", nullptr},
                      {"bed_id", nullptr},
                      {"harvest_date", nullptr},
                      {"harvest_weight_lbs", 0},
                      {"cured_weight_lbs", 0},
                      {"replant_cloves", 0},
                      {"size_grade_distribution", Json::object()},
                      {"notes", ""}},
                     fields, "garlic record");
}

// There is no id field here, so passing one throws. Tags given by a test replace the empty list.
Json journal_entry_payload(const Json& fields) {
    return laid_over({{"entry_date", "2025-06-15"}, {"text", ""}, {"tags", Json::array()}}, fields, "journal entry");
}

// The canning fields stay null when is_home_canned is overridden with true; a test of a
// home-canned item has to name the date, batch, headspace and method it needs.
Json pantry_item_payload(const Json& fields) {
    return laid_over({{"id", nullptr},
                      {"name", "Dilly beans"},
                      {"category", "canned"},
                      {"quantity", 1},
                      {"unit", "jars"},
                      {"location", "cellar"},
                      {"date_added", nullptr},
                      {"expiration", nullptr},
                      {"is_home_canned", false},
                      {"canning_date", nullptr},
                      {"canning_batch", nullptr},
                      {"headspace_inches", nullptr},
                      {"processing_method", nullptr},
                      {"notes", ""}},
                     fields, "pantry item");
}

// Weight and package count are independent: a package_count of 4 still goes with a weight_lbs of
// 1.
Json freezer_item_payload(const Json& fields) {
    return laid_over({{"id", nullptr},
                      {"cut", "Ground beef"},
                      {"source", "farmer"},
                      {"source_name", ""},
                      {"date_frozen", nullptr},
                      {"weight_lbs", 1},
                      {"package_count", 1},
                      {"notes", ""}},
                     fields, "freezer item");
}

// A meal has no field for its ingredients; they are payloads of their own that point back through
// meal_id.
Json meal_payload(const Json& fields) {
    return laid_over(
        {{"id", nullptr}, {"date", "2025-06-15"}, {"meal_type", "dinner"}, {"description", ""}, {"notes", ""}}, fields,
        "meal");
}

// Like the journal entry, this payload has no id field and throws when given one. Changing
// source_type leaves source_id as it was.
Json meal_ingredient_payload(const Json& fields) {
    return laid_over(
        {{"meal_id", nullptr}, {"source_type", "pantry"}, {"source_id", nullptr}, {"quantity", 1}, {"notes", ""}},
        fields, "meal ingredient");
}

// The default is a positive amount with direction "out", so a test of money coming in must
// override direction; changing the category doesn't do it.
Json financial_transaction_payload(const Json& fields) {
    return laid_over({{"id", nullptr},
                      {"date", "2025-06-12"},
                      {"amount", 1},
                      {"category", "feed"},
                      {"description", ""},
                      {"payment_method", "cash"},
                      {"direction", "out"},
                      {"notes", ""}},
                     fields, "financial transaction");
}

// With the target at 1000, a progress_amount of 250 stands for a quarter of the goal.
Json financial_goal_payload(const Json& fields) {
    return laid_over({{"id", nullptr},
                      {"name", "Roof fund"},
                      {"category", "other"},
                      {"kind", "savings"},
                      {"target_amount", 1000},
                      {"target_date", nullptr},
                      {"progress_amount", 0},
                      {"notes", ""}},
                     fields, "financial goal");
}

// The defaults span one hour, from 0 to 1. Raising only hours_start to 5 would leave hours_end at
// 1, before the start, so set the two together.
Json tractor_session_payload(const Json& fields) {
    return laid_over({{"id", nullptr},
                      {"date", "2025-06-01"},
                      {"hours_start", 0},
                      {"hours_end", 1},
                      {"activity", ""},
                      {"fuel_added_gal", 0},
                      {"implements_used", ""},
                      {"notes", ""}},
                     fields, "tractor session");
}

// The service stands at 10 hours, which is 9 past the end of a default tractor session.
Json tractor_service_payload(const Json& fields) {
    return laid_over({{"id", nullptr},
                      {"date", "2025-06-01"},
                      {"hours_at_service", 10},
                      {"service_type", "oil-change"},
                      {"parts", ""},
                      {"cost", 0},
                      {"notes", ""}},
                     fields, "tractor service");
}

// Quantities and the received value are text here, unlike the numeric quantities of the other
// tables, so an override should be a string such as "2 dozen".
Json barter_exchange_payload(const Json& fields) {
    return laid_over({{"id", nullptr},
                      {"date", "2025-08-01"},
                      {"counterparty", "Ann"},
                      {"given_item", ""},
                      {"given_quantity", ""},
                      {"received_item", ""},
                      {"received_value", ""},
                      {"notes", ""}},
                     fields, "barter exchange");
}

// Overriding status doesn't fill in completed_at, which stays null until a test names it. The free
// text is in description: there is no notes field, and passing one throws.
Json maintenance_task_payload(const Json& fields) {
    return laid_over({{"id", nullptr},
                      {"title", "Fix the gate"},
                      {"category", "plumbing"},
                      {"priority", "med"},
                      {"location", ""},
                      {"description", ""},
                      {"status", "open"},
                      {"opened_at", "2025-06-10"},
                      {"completed_at", nullptr},
                      {"cost", 0},
                      {"project_id", nullptr}},
                     fields, "maintenance task");
}

// Progress is a number of percent, so halfway is 50, not 0.5.
Json annual_goal_payload(const Json& fields) {
    return laid_over({{"id", nullptr},
                      {"year", 2025},
                      {"description", "Fence the orchard"},
                      {"category", "garden"},
                      {"target_date", nullptr},
                      {"progress_percent", 0},
                      {"notes", ""}},
                     fields, "annual goal");
}

// The task is placed by year and season alone; a date or notes field in the overrides throws.
Json seasonal_task_payload(const Json& fields) {
    return laid_over(
        {{"id", nullptr}, {"year", 2025}, {"season", "spring"}, {"title", "Sow peas"}, {"description", ""}}, fields,
        "seasonal task");
}

// next_due is not worked out from the interval here: with last_completed set to 2025-01-01 it
// remains null, although 365 days later would be 2026-01-01.
Json annual_maintenance_payload(const Json& fields) {
    return laid_over({{"id", nullptr},
                      {"name", "Clean the gutters"},
                      {"category", "seasonal"},
                      {"recurrence_interval_days", 365},
                      {"last_completed", nullptr},
                      {"next_due", nullptr},
                      {"notes", ""}},
                     fields, "annual maintenance");
}

// Setting is_diy to false leaves both contractor fields empty, so name them too where they matter.
Json maintenance_project_payload(const Json& fields) {
    return laid_over({{"id", nullptr},
                      {"title", "Project"},
                      {"category", "carpentry"},
                      {"start_date", nullptr},
                      {"completion_date", nullptr},
                      {"is_diy", true},
                      {"total_cost", 0},
                      {"hours_spent", 0},
                      {"contractor_name", ""},
                      {"contractor_contact", ""},
                      {"notes", ""}},
                     fields, "maintenance project");
}

Json maintenance_material_payload(const Json& fields) {
    return laid_over({{"id", nullptr},
                      {"name", "Material"},
                      {"type", "paint"},
                      {"brand", ""},
                      {"sku", ""},
                      {"color_or_spec", ""},
                      {"location_used", ""},
                      {"purchase_date", nullptr},
                      {"vendor", ""},
                      {"project_id", nullptr},
                      {"notes", ""}},
                     fields, "maintenance material");
}

// Drops the names and keeps the values in the order the object iterates, so the result depends on
// Json keeping the order of insertion. With that order, a bed with x set to 3 becomes [null,
// "North", 8, 4, 3, 0, ""]. An empty payload gives an empty array.
Json positional(const Json& payload) {
    Json out = Json::array();
    for (const auto& [name, value] : payload.items()) out.push_back(value);
    return out;
}

// The double braces matter: the inner pair is read as a name and its value, giving an object,
// where single braces would give a two-element array.
std::string payload_args(const Json& payload) { return ipc::dump_json(Json{{"payload", payload}}); }

}  // namespace fennmoor::testing

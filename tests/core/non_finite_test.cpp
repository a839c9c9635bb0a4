// Numbers that overflow: a reply that would hold one (written as null, which the page reads as a
// failed reply and then shows as zero) is an error naming the field, and a write whose values
// would make one is refused and stores nothing.
#include <string>

#include "support/household_test.hpp"
#include "support/payloads.hpp"

namespace fennmoor::testing {
namespace {

// Builders for command arguments that leave open the fields a test pushes out of range and fill
// the rest with ordinary values.
class NonFiniteTest : public HouseholdTest {
protected:
    // The hours run are the end minus the start, so two finite readings of opposite sign can
    // overflow: 1.7e308 minus -1.7e308 is 3.4e308.
    std::string session(double start, double end, double fuel) {
        return payload_args(tractor_session_payload(
            {{"hours_start", start}, {"hours_end", end}, {"activity", "mowing"}, {"fuel_added_gal", fuel}}));
    }
    std::string service(double cost) {
        return payload_args(tractor_service_payload({{"service_type", "oil"}, {"cost", cost}}));
    }
    // The package count can be set apart from the weight, because its total is a 64-bit integer
    // with a limit of its own.
    static std::string freezer_item(double weight, std::int64_t packages = 1) {
        return payload_args(freezer_item_payload(
            {{"cut", "roast"}, {"source", "farm"}, {"weight_lbs", weight}, {"package_count", packages}}));
    }
    // `more`: further members of the payload.
    static std::string garlic(std::int64_t year, double weight, const ipc::Json& more = ipc::Json::object()) {
        // The cured weight stays at 1, so an overflow in a garlic case comes from the harvest
        // weight.
        ipc::Json fields = {{"year", year}, {"harvest_weight_lbs", weight}, {"cured_weight_lbs", 1}};
        // Members of `more` replace fields of the same name and add the others.
        fields.update(more);
        return payload_args(garlic_record_payload(fields));
    }
    // Refers to planting 1, so the test must have added a planting first.
    static std::string harvest(double quantity) {
        return payload_args(
            harvest_event_payload({{"planting_id", 1}, {"date", "2025-07-04"}, {"quantity", quantity}}));
    }
    // Returns the bare payload text, unlike its neighbours, so that a caller can wrap one as a
    // payload or join several into the items of an import.
    static std::string transaction(const std::string& date, double amount) {
        return ipc::dump_json(financial_transaction_payload(
            {{"date", date}, {"amount", amount}, {"category", "equipment"}, {"payment_method", ""}}));
    }
};

TEST_F(NonFiniteTest, AWriteThatWouldMakeAReplyOverflowIsRefusedAndStoresNothing) {
    // Below the largest double, about 1.797e308, so one such value can be stored and returned,
    // while the sum of two is infinite.
    const double huge = 1.7e308;
    // The harvest case needs this planting to exist; the loop clears no table that holds it.
    add_planting(add_crop("Beans"), 2025);
    // Planting and harvest fall in the same month, so that month counts the record's weight twice.
    // The yearly harvest total counts it once and stays finite, which makes months the field that
    // is refused.
    const ipc::Json in_july = {{"planting_date", "2024-07-01"}, {"harvest_date", "2024-07-30"}};
    // In each case `first` must be accepted and `second` refused. For the package count, 2^62
    // twice is 2^63, one more than a signed 64-bit integer holds. In the import case the stored
    // row lies in 2024 and the new ones in 2025, so the overflow arises among the items of the
    // import itself.
    const struct {
        const char* what;
        const char* command;
        std::string first;   // stored
        std::string second;  // refused
        std::string message;
        const char* table;
    } cases[] = {
        {"a session whose hours run overflow", "upsert_tractor_session", session(0, 1, 0), session(-huge, huge, 0),
         "hours_run must be a finite number", "tractor_sessions"},
        {"sessions whose fuel overflows", "upsert_tractor_session", session(0, 1, huge), session(0, 1, huge),
         "total_fuel_gal must be a finite number", "tractor_sessions"},
        {"services whose cost overflows", "upsert_tractor_service", service(huge), service(huge),
         "total_service_cost must be a finite number", "tractor_service"},
        {"a freezer whose weight overflows", "upsert_freezer_item", freezer_item(huge), freezer_item(huge),
         "total_weight_lbs must be a finite number", "freezer_items"},
        {"a garlic variety whose harvests overflow", "upsert_garlic_record", garlic(2024, huge), garlic(2025, huge),
         "total_harvest_lbs must be a finite number", "garlic_records"},
        {"a garlic record whose month at a glance holds its weight twice", "upsert_garlic_record", garlic(2023, 1),
         garlic(2024, huge, in_july), "months must be a finite number", "garlic_records"},
        {"a freezer whose packages pass 64 bits", "upsert_freezer_item", freezer_item(1, std::int64_t{1} << 62),
         freezer_item(1, std::int64_t{1} << 62), "total_packages must be a 64-bit integer", "freezer_items"},
        {"a month of harvests that overflows", "upsert_harvest_event", harvest(huge), harvest(huge),
         "quantity must be a finite number", "harvest_events"},
        {"a year's spending that overflows", "upsert_financial_transaction",
         R"({"payload":)" + transaction("2025-01-05", huge) + "}",
         R"({"payload":)" + transaction("2025-12-30", huge) + "}", "total_out must be a finite number",
         "financial_transactions"},
        {"a year's spending that overflows within one import", "bulk_insert_financial_transactions",
         R"({"items":[)" + transaction("2024-03-01", huge) + "]}",
         R"({"items":[)" + transaction("2025-03-01", 1) + "," + transaction("2025-05-01", huge) + "," +
             transaction("2025-05-02", huge) + "]}",
         "total_out must be a finite number", "financial_transactions"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Several cases share a table. Clearing it keeps an earlier case's huge row from making
        // this case's first write fail.
        exec_sql(std::string("DELETE FROM ") + c.table);
        ok(c.command, c.first);
        EXPECT_EQ(fail(c.command, c.second), c.message);
        // The one row is the first write. For the import this also shows that its small item of 1,
        // which is harmless alone, was not kept.
        EXPECT_EQ(query_text(std::string("SELECT count(*) FROM ") + c.table), "1");
    }
    // The same amounts in different years overflow no overview.
    ok("upsert_financial_transaction", R"({"payload":)" + transaction("2026-01-05", huge) + "}");
    // The last case left a 2024 row of the same size, so a total taken across years would be
    // 3.4e308. Exact equality shows that 2026 counts its own row alone.
    EXPECT_EQ(ok("get_ytd_overview", R"({"year":2026})")["total_out"], huge);
}

TEST_F(NonFiniteTest, AWriteWhoseSummaryFailsForAnotherReasonIsStoredAsBefore) {
    // A date that SQLite's date functions cannot read fails its year's overview, as it always did.
    exec_sql(
        "INSERT INTO financial_transactions (date, amount, category, direction) VALUES ('2025-10-7', 5, 'fuel', "
        "'out')");
    // Confirms that the overview really fails for 2025 before the write below is tried in that
    // same year.
    const auto refused = fail("get_ytd_overview", R"({"year":2025})");
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix
    // and leaves the rest of SQLite's message open.
    EXPECT_EQ(refused.rfind("database error: Invalid column type", 0), 0u) << refused;
    // The year's overview still cannot be read after this write, yet the write goes through: a
    // summary that fails for a reason other than overflow does not block it.
    ok("upsert_financial_transaction", R"({"payload":)" + transaction("2025-03-01", 20) + "}");
    EXPECT_EQ(query_text("SELECT count(*) FROM financial_transactions"), "2");
}

TEST_F(NonFiniteTest, CookingThatWouldRaiseStockPastTheLargestNumberIsRefusedAndChangesNoStock) {
    const double huge = 1.7e308;
    // Cooking takes the ingredient's amount from stock, so the amount of -1e308 used below raises
    // it. 1.7e308 plus 1e308 is 2.7e308, too large for a double. In the last case the item goes
    // from 0 to 1e308, which is finite, and only the sum with the second item's 1.7e308 overflows.
    const struct {
        const char* what;
        const char* source;
        double stock;
        double other_stock;  // a second freezer item's weight
        const char* message;
    } cases[] = {
        {"a pantry quantity", "pantry", huge, 0, "quantity must be a finite number"},
        {"a freezer item's weight", "freezer", huge, 0, "weight_lbs must be a finite number"},
        {"the freezer's total weight", "freezer", 0, huge, "total_weight_lbs must be a finite number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Leaves this case's rows as the only ones, so the query for consumed below reads the
        // single meal.
        for (const char* table : {"meals", "pantry_items", "freezer_items"})
            exec_sql(std::string("DELETE FROM ") + table);
        // Compares the characters; two plain char pointers would be compared by address.
        const bool pantry = std::string_view(c.source) == "pantry";
        const auto item =
            (pantry ? add_pantry("Beans", c.stock) : add_freezer("roast", c.stock, 2))["id"].get<std::int64_t>();
        // In the case of the item's own weight this second item weighs 0 and adds nothing to the
        // total.
        if (!pantry) add_freezer("ham", c.other_stock, 1);
        const auto meal = add_meal("2025-07-04", "dinner")["id"].get<std::int64_t>();
        add_ingredient(meal, c.source, item, -1e308);
        // Taken after all the rows are in place, so a difference can come only from the refused
        // command.
        const auto before = stock();
        EXPECT_EQ(fail("set_meal_consumed", args({{"id", meal}, {"consumed", true}})), c.message);
        EXPECT_EQ(stock(), before);
        // The meal must stay unconsumed along with the stock, or a later attempt would treat it as
        // already cooked.
        EXPECT_EQ(query_text("SELECT consumed FROM meals"), "0");
        // The summary must still answer, which it could not do with an infinite weight left in the
        // table.
        ok("get_freezer_summary");
    }
}

// Rows that another program wrote, which no write of ours would have let in.
TEST_F(NonFiniteTest, AReplyThatWouldHoldANumberThatIsNotFiniteIsAnErrorNamingTheField) {
    // Written straight to the table, past the checks of the commands. Both readings are finite;
    // their difference is not.
    exec_sql(
        "INSERT INTO tractor_sessions (date, hours_start, hours_end, activity) VALUES ('2025-06-01', -1.7e308, "
        "1.7e308, 'x')");
    exec_sql(
        "INSERT INTO tractor_service (date, hours_at_service, service_type, cost) VALUES "
        "('2025-06-01', 1, 'oil', 1.7e308), ('2025-06-02', 2, 'oil', 1.7e308)");
    // The literal 9e999 is beyond a double, and SQLite stores it as infinity. That row is broken
    // by itself, while the two from 2025 overflow only when added up.
    exec_sql(
        "INSERT INTO financial_transactions (date, amount, category, direction) VALUES "
        "('2025-06-01', 1.7e308, 'fuel', 'out'), ('2025-06-02', 1.7e308, 'fuel', 'out'), ('2024-01-01', 9e999, 'odd', "
        "'in')");
    exec_sql(
        "INSERT INTO freezer_items (cut, source, weight_lbs) VALUES ('roast', 'farm', 1.7e308), ('ham', 'farm', "
        "1.7e308)");
    // The wording sets these apart from refused writes: a reply that cannot be given says `is not
    // a finite number` under JSON error, a refused value says `must be`. The year 2024 fails in
    // total_in and in the listing's amount, because there the stored value itself is infinite.
    const struct {
        const char* command;
        const char* body;
        const char* message;
    } cases[] = {
        {"list_tractor_sessions", "{}", "JSON error: hours_run is not a finite number"},
        {"get_tractor_status", "{}", "JSON error: total_service_cost is not a finite number"},
        {"get_ytd_overview", R"({"year":2025})", "JSON error: total_out is not a finite number"},
        {"get_ytd_overview", R"({"year":2024})", "JSON error: total_in is not a finite number"},
        {"list_financial_transactions", R"({"start":"2024-01-01","end":"2024-12-31"})",
         "JSON error: amount is not a finite number"},
        {"get_freezer_summary", "{}", "JSON error: total_weight_lbs is not a finite number"},
    };
    for (const auto& c : cases) EXPECT_EQ(fail(c.command, c.body), c.message) << c.command << " " << c.body;
    // The rows stay listed, each number finite on its own.
    EXPECT_EQ(ok("list_tractor_service").size(), 2u);
    EXPECT_EQ(ok("list_freezer_items").size(), 2u);
}

}  // namespace
}  // namespace fennmoor::testing

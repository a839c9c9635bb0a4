/*
 * Sends barter exchanges through the insert, update, list and delete commands and checks both the
 * replies and the rows left in the table. The clock is set by hand in each test, so the created
 * and updated times can be compared exactly. Inserting and updating are one command: a payload
 * that carries an id updates that row.
 */
#include <string>
#include <vector>

#include "support/garden_test.hpp"
#include "support/payloads.hpp"

namespace fennmoor::testing {
namespace {

using ipc::Json;
using namespace std::chrono;
using namespace std::chrono_literals;

class BarterTest : public GardenTest {
protected:
    // Only the date and counterparty vary, since ordering depends on the date and the counterparty
    // tells the rows apart.
    static Json exchange(const std::string& date, const std::string& counterparty) {
        return barter_exchange_payload({{"date", date},
                                        {"counterparty", counterparty},
                                        {"given_item", "eggs"},
                                        {"given_quantity", "2 dozen"},
                                        {"received_item", "honey"},
                                        {"received_value", "1 jar"}});
    }
    Json add(const Json& payload) { return ok("upsert_barter_exchange", args({{"payload", payload}})); }
};

TEST_F(BarterTest, InsertReturnsTheExchangeAsStoredWithEveryTextAsSent) {
    fix_now(sys_days{2025y / 8 / 9}, 10h);
    const auto stored =
        ok("upsert_barter_exchange",
           payload_args(positional(barter_exchange_payload({{"date", "2025-08-09"}, {"counterparty", "   "}}))));
    // Comparing the dumped text also fixes the order of the fields. The blank counterparty keeps
    // its three spaces, and unset texts come back empty, not null.
    EXPECT_EQ(ipc::dump_json(stored),
              R"({"id":1,"date":"2025-08-09","counterparty":"   ","given_item":"","given_quantity":"",)"
              R"("received_item":"","received_value":"","notes":"","created_at":"2025-08-09T10:00:00.000Z",)"
              R"("updated_at":"2025-08-09T10:00:00.000Z"})");
    EXPECT_EQ(ok("list_barter_exchanges"), Json::array({stored}));
}

TEST_F(BarterTest, ListsNewestDateFirstAndEqualDatesByFallingId) {
    fix_now(sys_days{2025y / 8 / 9});
    add(exchange("2025-08-01", "Ann"));
    // This date lies years after the fixed clock, yet the entry is listed like the others.
    add(exchange("2030-01-01", "Future"));
    add(exchange("2025-08-01", "Bo"));
    add(exchange("2024-12-31", "Cy"));
    std::vector<std::string> names;
    for (const auto& e : ok("list_barter_exchanges")) names.push_back(e["counterparty"].get<std::string>());
    // Ann and Bo share a date, so Bo, added later with the higher id, comes first.
    EXPECT_EQ(names, (std::vector<std::string>{"Future", "Bo", "Ann", "Cy"}));
}

TEST_F(BarterTest, UpdatesKeepCreatedAtAndAnUnknownIdChangesNothing) {
    fix_now(sys_days{2025y / 8 / 9});
    Json payload = exchange("2025-08-01", "Ann");
    // Taking over the id from the reply turns the next call with this payload into an update.
    payload["id"] = add(payload)["id"];
    fix_now(sys_days{2025y / 8 / 10});
    payload["received_value"] = "2 jars";
    const auto updated = add(payload);
    EXPECT_EQ(updated["received_value"], "2 jars");
    EXPECT_EQ(updated["created_at"], "2025-08-09T00:00:00.000Z");
    EXPECT_EQ(updated["updated_at"], "2025-08-10T00:00:00.000Z");
    payload["id"] = 5;
    EXPECT_EQ(fail("upsert_barter_exchange", args({{"payload", payload}})), "database error: Query returned no rows");
    EXPECT_EQ(count_rows("barter_exchanges"), 1);
    // Deleting an id that does not exist succeeds quietly, whereas updating one is an error.
    EXPECT_EQ(ok("delete_barter_exchange", R"({"id":5})"), nullptr);
    EXPECT_EQ(ok("delete_barter_exchange", args({{"id", updated["id"]}})), nullptr);
    EXPECT_EQ(count_rows("barter_exchanges"), 0);
}

}  // namespace
}  // namespace fennmoor::testing

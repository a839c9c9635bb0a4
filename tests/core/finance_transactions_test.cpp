/*
 * Exercises the financial transaction commands: single upsert, bulk insert, windowed listing and
 * delete, along with the date checks that the tractor and barter commands share. Tests build
 * payloads with small helpers, send them through the command table and compare answers, error
 * texts and row counts. Amounts carry no sign; the direction tells money in from money out. A
 * single upsert refuses a negative amount, whereas a bulk insert skips such an item, yet a bad
 * date fails either one. The clock is fixed wherever exact timestamps are compared.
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

class TransactionTest : public GardenTest {
protected:
    // The defaults let a test name only what it checks; the description mostly serves as a label
    // by which a listed row is recognised.
    static Json tx(const std::string& date, double amount, const std::string& category = "supplies",
                   const std::string& direction = "out", const std::string& description = "") {
        return financial_transaction_payload({{"date", date},
                                              {"amount", amount},
                                              {"category", category},
                                              {"description", description},
                                              {"direction", direction}});
    }
    Json add(const Json& payload) { return ok("upsert_financial_transaction", args({{"payload", payload}})); }
    // Bounds and category are Json values, so that null can be passed; a null category means no
    // filter.
    Json list(const Json& start, const Json& end, const Json& category = nullptr) {
        return ok("list_financial_transactions", args({{"start", start}, {"end", end}, {"category", category}}));
    }
    // Keeps the order of the list, so one comparison checks both which rows came back and how they
    // were sorted.
    static std::vector<std::string> descriptions(const Json& list) {
        std::vector<std::string> out;
        for (const auto& item : list) out.push_back(item["description"].get<std::string>());
        return out;
    }
};

TEST_F(TransactionTest, RegistersEveryFinanceAndEquipmentCommand) {
    for (const char* name :
         {"list_financial_transactions", "upsert_financial_transaction", "delete_financial_transaction",
          "bulk_insert_financial_transactions", "get_ytd_overview", "list_financial_goals", "upsert_financial_goal",
          "delete_financial_goal", "list_tractor_sessions", "upsert_tractor_session", "delete_tractor_session",
          "list_tractor_service", "upsert_tractor_service", "delete_tractor_service", "get_tractor_status",
          "list_barter_exchanges", "upsert_barter_exchange", "delete_barter_exchange"}) {
        // Only looks the name up, so a lost registration is reported by name, even for commands
        // that no test here calls, such as get_ytd_overview.
        EXPECT_TRUE(table_.contains(name)) << name;
    }
}

TEST_F(TransactionTest, InsertReturnsTheStoredTransactionWithBothTimestampsFromTheCoreClock) {
    fix_now(sys_days{2025y / 3 / 4}, 5h + 6min + 7s + 89ms);
    auto stored = ok("upsert_financial_transaction",
                     payload_args(positional(financial_transaction_payload({{"date", "2025-03-01"},
                                                                            {"amount", 12},
                                                                            {"category", "feed"},
                                                                            {"description", "Layer pellets"},
                                                                            {"payment_method", "debit"},
                                                                            {"notes", "50 lb"}}))));
    // The dumped text pins key order and number form: 12 is answered as 12.0. The 89 milliseconds
    // of the fixed clock appear as .089, padded to three digits.
    EXPECT_EQ(ipc::dump_json(stored),
              R"({"id":1,"date":"2025-03-01","amount":12.0,"category":"feed","description":"Layer pellets",)"
              R"("payment_method":"debit","direction":"out","notes":"50 lb",)"
              R"("created_at":"2025-03-04T05:06:07.089Z","updated_at":"2025-03-04T05:06:07.089Z"})");
    // A window of a single day finds the row because both bounds are included, and the listing
    // gives the same object as the insert did.
    EXPECT_EQ(list("2025-03-01", "2025-03-01"), Json::array({stored}));
}

TEST_F(TransactionTest, UpdateKeepsCreatedAtAndAnUnknownIdChangesNothing) {
    fix_now(sys_days{2025y / 3 / 4});
    Json payload = tx("2025-03-01", 10);
    // Putting the answered id back into the payload turns the next upsert into an update of that
    // row.
    payload["id"] = add(payload)["id"];
    fix_now(sys_days{2025y / 3 / 5}, 1h);
    payload["amount"] = 11.5;
    payload["direction"] = "in";
    auto updated = add(payload);
    EXPECT_EQ(updated["amount"], 11.5);
    EXPECT_EQ(updated["direction"], "in");
    EXPECT_EQ(updated["created_at"], "2025-03-04T00:00:00.000Z");
    EXPECT_EQ(updated["updated_at"], "2025-03-05T01:00:00.000Z");

    // No row has id 99: the update fails and does not insert, while the delete below answers null
    // all the same.
    payload["id"] = 99;
    EXPECT_EQ(fail("upsert_financial_transaction", args({{"payload", payload}})),
              "database error: Query returned no rows");
    EXPECT_EQ(count_rows("financial_transactions"), 1);
    EXPECT_EQ(ok("delete_financial_transaction", R"({"id":99})"), nullptr);
    EXPECT_EQ(ok("delete_financial_transaction", args({{"id", updated["id"]}})), nullptr);
    EXPECT_EQ(count_rows("financial_transactions"), 0);
}

// Every date a finance or equipment command accepts goes through the one strict reader.
TEST_F(TransactionTest, EveryDateIsReadStrictlyAndABadOneIsNamedAsSent) {
    // Covers days that do not exist, months and days without their leading zero, another field
    // order, stray spaces, a trailing time and missing dashes. The message must quote the text
    // unchanged, spaces included.
    const std::vector<std::string> bad = {
        "2025-02-30",  "2025-13-01",       "",        "2025-10-7", "13/01/2025", "2025-1-01", " 2025-01-01",
        "2025-01-01 ", "2025-01-01T00:00", "20250101"};
    const Json session = tractor_session_payload({{"hours_start", 1}, {"hours_end", 2}});
    const Json service = tractor_service_payload({{"hours_at_service", 1}});
    const Json barter = barter_exchange_payload({{"counterparty", "Ann"}});
    for (const auto& date : bad) {
        SCOPED_TRACE("'" + date + "'");
        const std::string message = "invalid date '" + date + "'";
        EXPECT_EQ(fail("upsert_financial_transaction", args({{"payload", tx(date, 1)}})), message);
        // The good item stands before the bad one, so the row count at the end would show it if a
        // failed batch kept its first part.
        EXPECT_EQ(fail("bulk_insert_financial_transactions", args({{"items", {tx("2025-01-01", 1), tx(date, 1)}}})),
                  message);
        EXPECT_EQ(fail("list_financial_transactions", args({{"start", date}, {"end", "2025-12-31"}})), message);
        EXPECT_EQ(fail("list_financial_transactions", args({{"start", "2025-01-01"}, {"end", date}})), message);
        for (auto [command, payload] :
             {std::pair{"upsert_tractor_session", session}, std::pair{"upsert_tractor_service", service},
              std::pair{"upsert_barter_exchange", barter}}) {
            // The loop variables are copies of the base payloads, so a bad date set here does not
            // leak into the next pass.
            payload["date"] = date;
            EXPECT_EQ(fail(command, args({{"payload", payload}})), message) << command;
        }
    }
    // Checked once after all the refusals: a row stored by one of them would still be there.
    for (const char* table : {"financial_transactions", "tractor_sessions", "tractor_service", "barter_exchanges"}) {
        EXPECT_EQ(count_rows(table), 0) << table;
    }
    // Both bounds bad: the start is named.
    EXPECT_EQ(fail("list_financial_transactions", R"({"start":"x","end":"y"})"), "invalid date 'x'");
    // A leap day is a real day.
    EXPECT_EQ(add(tx("2024-02-29", 1))["date"], "2024-02-29");
}

TEST_F(TransactionTest, AZeroAmountIsStoredAndANegativeOneIsRefusedAfterTheDate) {
    EXPECT_EQ(add(tx("2025-01-01", 0))["amount"], 0.0);
    // Zero is accepted just above, so the limit lies exactly there and a single cent below it is
    // refused.
    EXPECT_EQ(fail("upsert_financial_transaction", args({{"payload", tx("2025-01-01", -0.01)}})),
              "amount must be non-negative; use direction to flag in vs out");
    // Both the date and the amount are wrong here; the date is checked first, so only it is
    // reported.
    EXPECT_EQ(fail("upsert_financial_transaction", args({{"payload", tx("2025-02-30", -5)}})),
              "invalid date '2025-02-30'");
    EXPECT_EQ(count_rows("financial_transactions"), 1);
}

TEST_F(TransactionTest, ListsTheWindowWithBothBoundsNewestFirstAndEqualDatesByFallingId) {
    // "before" and "after" lie one day outside the window, while "first-a" and "last" lie on its
    // bounds. "first-b" shares its date with "first-a" but was added later and spells its category
    // with a capital.
    for (const auto& [date, name, category] :
         std::vector<std::tuple<std::string, std::string, std::string>>{{"2025-02-28", "before", "food"},
                                                                        {"2025-03-01", "first-a", "food"},
                                                                        {"2025-03-15", "mid", "fuel"},
                                                                        {"2025-03-01", "first-b", "Food"},
                                                                        {"2025-03-31", "last", ""},
                                                                        {"2025-04-01", "after", "food"}}) {
        add(tx(date, 1, category, "out", name));
    }
    struct Case {
        Json category;
        std::vector<std::string> expected;
    };
    // Without a filter the two rows of March 1 come as "first-b", then "first-a", since the higher
    // id goes first. Categories match exactly, case included. An empty string is a filter of its
    // own that finds only the row with an empty category, unlike null.
    const Case cases[] = {
        {nullptr, {"last", "mid", "first-b", "first-a"}},
        {"food", {"first-a"}},
        {"Food", {"first-b"}},
        {"", {"last"}},
        {"seed", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ipc::dump_json(c.category));
        EXPECT_EQ(descriptions(list("2025-03-01", "2025-03-31", c.category)), c.expected);
    }
    // An absent category is none, as null is.
    EXPECT_EQ(descriptions(ok("list_financial_transactions", R"({"start":"2025-03-01","end":"2025-03-31"})")),
              cases[0].expected);
    // A window whose start lies after its end is answered with an empty list, not an error.
    EXPECT_EQ(list("2025-03-31", "2025-03-01"), Json::array());
}

TEST_F(TransactionTest, ABulkInsertStoresEveryAcceptedItemWithOneTimestampAndAnswersTheCount) {
    fix_now(sys_days{2025y / 5 / 6}, 7h + 8ms);
    const auto existing = add(tx("2025-01-01", 1, "food", "out", "existing"));
    Json named = tx("2025-05-01", 3, "food", "out", "names an id");
    // A bulk insert does not act on the id: this item becomes a new row and the existing one stays
    // as it was.
    named["id"] = existing["id"];
    const Json items = {tx("2025-05-01", 1, "food", "out", "a"), tx("2025-05-02", -2, "food", "out", "negative"), named,
                        tx("2025-05-03", 0, "income", "in", "zero")};
    // Of the four items the negative one is skipped without an error, and the answer counts only
    // the rows stored: 3.
    EXPECT_EQ(ok("bulk_insert_financial_transactions", args({{"items", items}})), 3);
    EXPECT_EQ(descriptions(list("2025-01-01", "2025-12-31")),
              (std::vector<std::string>{"zero", "names an id", "a", "existing"}));
    // Row 1 is the transaction added beforehand. Joining both timestamps into one text makes a
    // single distinct value mean that the new rows agree on each of them.
    EXPECT_EQ(query_text("SELECT COUNT(DISTINCT created_at || updated_at) FROM financial_transactions WHERE id > 1"),
              "1");
    // Id 4 is the "zero" item: "existing" took 1, "a" took 2 and "names an id" took 3, so the
    // skipped item used up no id.
    EXPECT_EQ(query_text("SELECT created_at FROM financial_transactions WHERE id = 4"), "2025-05-06T07:00:00.008Z");
    // The same items again are stored again.
    EXPECT_EQ(ok("bulk_insert_financial_transactions", args({{"items", items}})), 3);
    // One row from before plus three from each of the two calls; nothing is matched against rows
    // already stored.
    EXPECT_EQ(count_rows("financial_transactions"), 7);
    EXPECT_EQ(ok("bulk_insert_financial_transactions", R"({"items":[]})"), 0);
    EXPECT_EQ(count_rows("financial_transactions"), 7);
}

// One bad item, wherever it stands and whatever is wrong with it, writes nothing of the batch.
TEST_F(TransactionTest, ABulkInsertWithOneBadItemLeavesTheTableAsItWas) {
    add(tx("2025-01-01", 1, "food", "out", "kept"));
    // A refusal that only the database knows: the trigger stands for any failing insert.
    exec_sql(
        "CREATE TRIGGER refuse_poison BEFORE INSERT ON financial_transactions "
        "WHEN NEW.description = 'poison' BEGIN SELECT RAISE(ABORT, 'poisoned row'); END");
    const Json good = tx("2025-06-01", 5);
    Json missing = tx("2025-06-01", 5);
    // A field has to be present in each item: without it the arguments cannot be read, and the
    // error names the whole `items` argument.
    missing.erase("notes");
    struct Case {
        Json items;
        std::string error;
    };
    // The -1 in the second case would only be skipped if its date were real; the date is read
    // first, so the batch fails. In the poison case two good items come before the refused row,
    // and they must vanish with it.
    const Case cases[] = {
        {{good, good, good, tx("13/01/2025", 5)}, "invalid date '13/01/2025'"},
        {{good, tx("2025-06-31", -1), good}, "invalid date '2025-06-31'"},
        {{good, good, tx("2025-06-01", 5, "food", "out", "poison"), good}, "database error: poisoned row"},
        {{good, good, missing},
         "invalid args `items` for command `bulk_insert_financial_transactions`: missing field `notes`"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(fail("bulk_insert_financial_transactions", args({{"items", c.items}})), c.error);
        // The row stored before the batches must remain as the only one, so undoing a batch may
        // not reach past its own inserts.
        EXPECT_EQ(descriptions(list("2025-01-01", "2025-12-31")), std::vector<std::string>{"kept"});
    }
    // The failed batches left no transaction open behind them.
    EXPECT_EQ(ok("bulk_insert_financial_transactions", args({{"items", {good}}})), 1);
}

}  // namespace
}  // namespace fennmoor::testing

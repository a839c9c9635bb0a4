/*
 * Drives the seed packet commands through the fixture's JSON call helpers and checks the replies,
 * the stored rows and the error texts. The fixture builds a payload from a few varying fields,
 * sends it and hands back the reply, which some tests also compare with a fresh listing. Ages,
 * staleness and timestamps depend on the current time, so the tests that check them pin the clock
 * with fix_now before they write.
 */
#include "dates.hpp"
#include "support/garden_test.hpp"
#include "support/payloads.hpp"

namespace fennmoor::testing {
namespace {

using ipc::Json;
using namespace std::chrono;
using namespace std::chrono_literals;

class SeedTest : public GardenTest {
protected:
    // The date is Json rather than a string so that null and malformed text can be sent as well as
    // real dates.
    Json packet(std::int64_t crop, const Json& purchase_date, double quantity = 1) {
        return seed_packet_payload({{"crop_id", crop},
                                    {"source", "Fedco"},
                                    {"purchase_date", purchase_date},
                                    {"quantity_remaining", quantity},
                                    {"quantity_unit", "packets"}});
    }
    // With no id in the payload the upsert inserts, so each call adds a row, and the reply carries
    // the new id.
    Json add_packet(std::int64_t crop, const Json& purchase_date, double quantity = 1) {
        return ok("upsert_seed_packet", args({{"payload", packet(crop, purchase_date, quantity)}}));
    }
};

TEST_F(SeedTest, NoPacketsGiveAnEmptyList) { EXPECT_EQ(ok("list_seed_inventory"), Json::array()); }

TEST_F(SeedTest, InsertReturnsThePacketWithItsCropTimestampsAndDerivedFields) {
    fix_now(sys_days{2024y / 1 / 1}, 9h + 15min + 1ms);
    const auto crop = add_crop("Bean", "Provider");
    auto stored =
        ok("upsert_seed_packet", payload_args(positional(seed_packet_payload({{"crop_id", 1},
                                                                              {"source", "saved"},
                                                                              {"purchase_date", "2021-01-01"},
                                                                              {"quantity_remaining", 2.5},
                                                                              {"quantity_unit", "grams"},
                                                                              {"viability_notes", "  dry  "}}))));
    // Comparing the dumped text also pins key order and number form. The age is the 1095 days from
    // 2021-01-01 to 2024-01-01 divided by 365.25.
    EXPECT_EQ(ipc::dump_json(stored),
              R"({"id":1,"crop_id":1,"crop_name":"Bean","crop_variety":"Provider","source":"saved",)"
              R"("purchase_date":"2021-01-01","quantity_remaining":2.5,"quantity_unit":"grams",)"
              R"("viability_notes":"  dry  ","created_at":"2024-01-01T09:15:00.001Z",)"
              R"("updated_at":"2024-01-01T09:15:00.001Z","age_years":2.9979466119096507,"is_low":false,)"
              R"("is_stale":false})");
    // The payload above names crop 1 as a literal, so this confirms that it was the crop just
    // added.
    EXPECT_EQ(crop, 1);
    EXPECT_EQ(ok("list_seed_inventory"), Json::array({stored}));
}

TEST_F(SeedTest, AgeAndStalenessFollowTheUtcDayAndTheStoredPurchaseDate) {
    const auto crop = add_crop("Bean");
    struct Case {
        year_month_day today;
        Json purchase_date;
        Json age;  // null: no age
        bool stale;
    };
    // Ages are whole days over 365.25, and the first two rows straddle three years: 1095 days give
    // 2.998 and are not stale, 1096 give 3.0007 and are. A purchase date in the future gives a
    // negative age. Text that is not a real YYYY-MM-DD date is stored unchanged with no age, and
    // is not stale even in 2030.
    const Case cases[] = {
        {2024y / 1 / 1, "2021-01-01", 1095 / 365.25, false},
        {2024y / 1 / 2, "2021-01-01", 1096 / 365.25, true},
        {2021y / 1 / 1, "2021-01-01", 0.0, false},
        {2020y / 12 / 31, "2021-01-01", -1 / 365.25, false},
        {2024y / 3 / 1, "2024-02-29", 1 / 365.25, false},
        {2030y / 1 / 1, "2021-02-30", nullptr, false},
        {2030y / 1 / 1, "soon", nullptr, false},
        {2030y / 1 / 1, "2021-1-1", nullptr, false},
        {2030y / 1 / 1, "", nullptr, false},
        {2030y / 1 / 1, nullptr, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ipc::dump_json(c.purchase_date) + " on " + dates::format_iso_date(c.today));
        // Leaves this case's packet as the only row, so index 0 of the listing is the one just
        // written.
        exec_sql("DELETE FROM seed_inventory");
        // One minute before midnight, so counting part of a day would change the age.
        fix_now(sys_days{c.today}, 23h + 59min);
        auto written = add_packet(crop, c.purchase_date);
        auto listed = ok("list_seed_inventory")[0];
        for (const auto& p : {written, listed}) {
            EXPECT_EQ(p["purchase_date"], c.purchase_date);
            EXPECT_EQ(p["age_years"], c.age);
            EXPECT_EQ(p["is_stale"], c.stale);
        }
    }
}

TEST_F(SeedTest, NothingLeftIsLowAndANegativeQuantityIsRefusedBeforeAnyWrite) {
    const auto crop = add_crop("Bean");
    // Low means nothing left: zero is low, while a quarter of a packet is not.
    EXPECT_EQ(add_packet(crop, nullptr, 0)["is_low"], true);
    EXPECT_EQ(add_packet(crop, nullptr, 0.25)["is_low"], false);
    EXPECT_EQ(fail("upsert_seed_packet", args({{"payload", packet(crop, nullptr, -0.5)}})),
              "quantity_remaining must be a non-negative number");
    // The quantity is checked before the crop is looked at.
    EXPECT_EQ(fail("upsert_seed_packet", args({{"payload", packet(999, nullptr, -1)}})),
              "quantity_remaining must be a non-negative number");
    EXPECT_EQ(count_rows("seed_inventory"), 2);
}

TEST_F(SeedTest, UpdateKeepsCreatedAtAndMayMoveThePacketToAnotherCrop) {
    fix_now(sys_days{2025y / 2 / 1});
    const auto bean = add_crop("Bean");
    const auto pea = add_crop("Pea", "Sugar Snap");
    const auto id = add_packet(bean, "2024-12-01")["id"];
    fix_now(sys_days{2025y / 2 / 2});
    Json payload = packet(pea, "2025-01-15", 3);
    // An id in the payload turns the upsert into an update of that row.
    payload["id"] = id;
    auto moved = ok("upsert_seed_packet", args({{"payload", payload}}));
    EXPECT_EQ(moved["crop_name"], "Pea");
    EXPECT_EQ(moved["crop_variety"], "Sugar Snap");
    EXPECT_EQ(moved["purchase_date"], "2025-01-15");
    EXPECT_EQ(moved["quantity_remaining"], 3.0);
    EXPECT_EQ(moved["created_at"], "2025-02-01T00:00:00.000Z");
    EXPECT_EQ(moved["updated_at"], "2025-02-02T00:00:00.000Z");
}

TEST_F(SeedTest, FailuresReachThePageWithTheirTextsAndStoreNothing) {
    const auto crop = add_crop("Bean");
    Json unknown = packet(crop, nullptr);
    // No row has this id. The upsert reports that instead of inserting a new packet.
    unknown["id"] = 55;
    struct Case {
        std::string payload;
        std::string error;
    };
    const Case cases[] = {
        {ipc::dump_json(unknown), "database error: Query returned no rows"},
        {ipc::dump_json(packet(999, nullptr)), "database error: FOREIGN KEY constraint failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        EXPECT_EQ(fail("upsert_seed_packet", R"({"payload":)" + c.payload + "}"), c.error);
        EXPECT_EQ(count_rows("seed_inventory"), 0);
    }
}

TEST_F(SeedTest, ListsByCropNameThenVarietyInByteOrder) {
    // Neither crop ids nor insertion order match the expected listing, so it can only come from
    // sorting. In byte order 'Z' (90) comes before 'b' (98), which puts Zucchini ahead of bean; an
    // order that ignored case would reverse them.
    const auto zucchini = add_crop("Zucchini");
    const auto bean_b = add_crop("bean", "b");
    const auto bean_a = add_crop("bean", "a");
    add_packet(bean_b, nullptr);
    add_packet(zucchini, nullptr);
    add_packet(bean_a, nullptr);
    add_packet(zucchini, nullptr);
    std::vector<std::string> listed;
    for (const auto& p : ok("list_seed_inventory")) {
        listed.push_back(p["crop_name"].get<std::string>() + "/" + p["crop_variety"].get<std::string>());
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"Zucchini/", "Zucchini/", "bean/a", "bean/b"}));
}

}  // namespace
}  // namespace fennmoor::testing

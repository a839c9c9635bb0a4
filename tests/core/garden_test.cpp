/*
 * Runs the bed, crop and planting commands against the fixture's database and checks the JSON
 * answers, the exact error texts and the rows left behind. The suites share one fixture, whose
 * add_ helpers return the ids that later commands refer to, so beds and crops must exist before
 * the plantings that name them. Bed and planting timestamps come from the core's clock and can be
 * fixed; a crop's created_at comes from the database and is checked by its form. The last suite
 * follows what a deletion removes and what it merely detaches.
 */
#include <regex>

#include "support/garden_test.hpp"
#include "support/payloads.hpp"

namespace fennmoor::testing {
namespace {

using ipc::Json;
using namespace std::chrono;
using namespace std::chrono_literals;

using BedTest = GardenTest;
using CropTest = GardenTest;
using PlantingTest = GardenTest;
using CascadeTest = GardenTest;

// The form of SQLite's strftime('%Y-%m-%dT%H:%M:%fZ', 'now') and of the core's own timestamps.
bool is_timestamp(const Json& value) {
    // Compiled once and kept for later calls. It checks the digits and separators but not their
    // ranges, so a month of 99 would pass.
    static const std::regex form(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)");
    // The type is tested first because get would throw on null or a number; such a value is simply
    // no timestamp.
    return value.is_string() && std::regex_match(value.get<std::string>(), form);
}

// Keeps the order of the list, since its callers check sorting. A null becomes "(null)", which
// shows up in a failed comparison where get would throw. Each item must have the field, as a
// string or null.
std::vector<std::string> names_of(const Json& list, const char* field) {
    std::vector<std::string> out;
    for (const auto& item : list) out.push_back(item[field].is_null() ? "(null)" : item[field].get<std::string>());
    return out;
}

TEST_F(GardenTest, RegistersEveryGardenCommand) {
    for (const char* name : {"list_beds",
                             "upsert_bed",
                             "delete_bed",
                             "list_crops",
                             "upsert_crop",
                             "delete_crop",
                             "list_plantings_by_year",
                             "upsert_planting",
                             "set_planting_bed",
                             "delete_planting",
                             "list_week_schedule",
                             "upsert_harvest_event",
                             "list_harvests_for_planting",
                             "delete_harvest_event",
                             "monthly_harvest_rollup",
                             "list_seed_inventory",
                             "upsert_seed_packet",
                             "delete_seed_packet",
                             "list_garlic_records",
                             "upsert_garlic_record",
                             "delete_garlic_record",
                             "garlic_variety_summaries"}) {
        // Checks presence alone, so a command registered beyond this list goes unnoticed. EXPECT
        // lets the loop go on and report every missing name.
        EXPECT_TRUE(table_.contains(name)) << name;
    }
}

TEST_F(BedTest, InsertReturnsTheStoredBedWithBothTimestampsTakenFromTheCoreClock) {
    // Each part of the time differs, and 89 ms must come out padded as .089, so a swapped or
    // unpadded part shows in the text.
    fix_now(sys_days{2025y / 3 / 4}, 5h + 6min + 7s + 89ms);
    auto bed = ok("upsert_bed", payload_args(bed_payload({{"name", "North"},
                                                          {"length_ft", 12.5},
                                                          {"width_ft", 4},
                                                          {"x", -1},
                                                          {"y", 2},
                                                          {"notes", "by the fence"}})));
    // Whole numbers sent for the measures come back as decimals, 4 as 4.0 and -1 as -1.0, which a
    // comparison of parsed values could miss.
    EXPECT_EQ(ipc::dump_json(bed),
              R"({"id":1,"name":"North","length_ft":12.5,"width_ft":4.0,"x":-1.0,"y":2.0,"notes":"by the fence",)"
              R"("created_at":"2025-03-04T05:06:07.089Z","updated_at":"2025-03-04T05:06:07.089Z"})");
    EXPECT_EQ(ok("list_beds"), Json::array({bed}));
}

TEST_F(BedTest, UpdateKeepsCreatedAtAndAdvancesUpdatedAt) {
    fix_now(sys_days{2025y / 3 / 4});
    const auto id = add_bed("North");
    // The clock must move between the two writes; otherwise a created_at that was overwritten
    // would look the same as one that was kept.
    fix_now(sys_days{2025y / 3 / 5}, 1h);
    auto bed = ok("upsert_bed", payload_args(positional(bed_payload({{"id", id},
                                                                     {"name", "South"},
                                                                     {"length_ft", 1},
                                                                     {"width_ft", 2},
                                                                     {"x", 3},
                                                                     {"y", 4},
                                                                     {"notes", "moved"}}))));
    EXPECT_EQ(bed["name"], "South");
    EXPECT_EQ(bed["notes"], "moved");
    EXPECT_EQ(bed["created_at"], "2025-03-04T00:00:00.000Z");
    EXPECT_EQ(bed["updated_at"], "2025-03-05T01:00:00.000Z");
}

TEST_F(BedTest, UpdatingABedThatDoesNotExistFailsAndCreatesNoRow) {
    // An id in the payload makes the command an update. No bed has id 41, and the failure must not
    // fall back to inserting one, which the row count would show.
    const auto ghost = bed_payload({{"id", 41}, {"name", "Ghost"}, {"length_ft", 1}, {"width_ft", 1}});
    EXPECT_EQ(fail("upsert_bed", payload_args(positional(ghost))), "bed missing after update");
    EXPECT_EQ(count_rows("beds"), 0);
}

TEST_F(BedTest, ListsBedsInByteOrderOfTheirNames) {
    for (const char* name : {"b", "B", "a", "A ", "A"}) add_bed(name);
    // Uppercase precedes lowercase, and a name precedes its own longer form, so "A" comes before
    // "A " and both before "B". A comparison without case would put "a" next to "A".
    EXPECT_EQ(names_of(ok("list_beds"), "name"), (std::vector<std::string>{"A", "A ", "B", "a", "b"}));
}

TEST_F(BedTest, StoresABedSentInEitherFormWithUnknownMembersIgnoredAndNoRulesOnItsValues) {
    const auto bed = bed_payload({{"name", "Bed"}, {"length_ft", 1}, {"width_ft", 2}, {"x", 3}, {"y", 4}});
    auto with_unknown = bed;
    with_unknown["colour"] = "red";
    // None of the three carries an id, so each is an insert. The last has a blank name and a
    // negative length, which are stored, not refused.
    const Json payloads[] = {
        positional(bed),
        with_unknown,
        bed_payload({{"name", "  "}, {"length_ft", -1}, {"width_ft", 0.5}}),
    };
    std::int64_t stored = 0;
    for (const auto& payload : payloads) {
        SCOPED_TRACE(ipc::dump_json(payload));
        ok("upsert_bed", payload_args(payload));
        // The expected count rises by one for each payload, so one that was quietly dropped fails
        // at its own step.
        EXPECT_EQ(count_rows("beds"), ++stored);
    }
}

TEST_F(BedTest, ADeleteWithATextIdIsRefusedAndDeletesNothing) {
    const auto id = add_bed("North");
    // The id is 1 in a fresh database, hence the quoted "1" in the message. SQLite would convert
    // such text when comparing it with an integer column, so the refusal has to come from reading
    // the arguments, before any SQL runs.
    EXPECT_EQ(fail("delete_bed", args({{"id", std::to_string(id)}})),
              "invalid args `id` for command `delete_bed`: invalid type: string \"1\", expected i64");
    EXPECT_EQ(count_rows("beds"), 1);
}

TEST_F(CropTest, InsertLeavesCreatedAtToTheDatabaseAndHasNoUpdatedAt) {
    auto crop = ok("upsert_crop", payload_args(crop_payload({{"name", "Tomato"},
                                                             {"variety", "Brandywine"},
                                                             {"days_to_maturity", 85},
                                                             {"frost_tolerance", "tender"},
                                                             {"spacing_inches", 24.5},
                                                             {"color", "#dc2626"},
                                                             {"notes", "n"}})));
    // This time comes from the database's clock, which fix_now does not set, so its form is
    // checked and the member removed before the rest is compared exactly.
    EXPECT_TRUE(is_timestamp(crop["created_at"])) << crop;
    crop.erase("created_at");
    EXPECT_EQ(ipc::dump_json(crop),
              R"({"id":1,"name":"Tomato","variety":"Brandywine","days_to_maturity":85,)"
              R"("frost_tolerance":"tender","spacing_inches":24.5,"color":"#dc2626","notes":"n"})");
    auto plain = ok("upsert_crop", payload_args(positional(crop_payload({{"name", "Kale"}}))));
    EXPECT_TRUE(plain["days_to_maturity"].is_null());
    EXPECT_TRUE(plain["frost_tolerance"].is_null());
    EXPECT_TRUE(plain["spacing_inches"].is_null());
    // typeof tells a real SQL NULL from a 0 or an empty text, which the JSON checks above see only
    // after the core has converted the row.
    EXPECT_EQ(query_text("SELECT typeof(days_to_maturity) FROM crops WHERE name = 'Kale'"), "null");
}

TEST_F(CropTest, UpdateKeepsCreatedAtAndStoresNullOptionalsAsNull) {
    const auto id = add_crop("Tomato", "Roma");
    // With no way to fix the database's clock, the row is given an old time by hand. If the update
    // wrote created_at again, it would differ from 2020.
    exec_sql("UPDATE crops SET created_at = '2020-01-01T00:00:00.000Z'");
    auto crop =
        ok("upsert_crop",
           payload_args(crop_payload(
               {{"id", id}, {"name", "Tomato"}, {"variety", "San Marzano"}, {"color", "#000000"}, {"notes", "x"}})));
    EXPECT_EQ(crop["variety"], "San Marzano");
    EXPECT_EQ(crop["created_at"], "2020-01-01T00:00:00.000Z");
    EXPECT_FALSE(crop.contains("updated_at"));
}

TEST_F(CropTest, FailuresReachThePageWithTheirTexts) {
    add_crop("Tomato", "Roma");
    // A second crop is needed for the update case below, where changing Cherry to Roma runs into
    // the first crop's name and variety.
    const auto other = add_crop("Tomato", "Cherry");
    struct Case {
        Json payload;
        std::string error;
    };
    // The first two cases break the same unique pair, one by inserting and one by updating. The
    // third updates an id that no crop has, and its text is the core's own, without the "database
    // error:" prefix.
    const Case cases[] = {
        {crop_payload({{"name", "Tomato"}, {"variety", "Roma"}, {"color", "#fff"}}),
         "database error: UNIQUE constraint failed: crops.name, crops.variety"},
        {crop_payload({{"id", other}, {"name", "Tomato"}, {"variety", "Roma"}, {"color", "#fff"}}),
         "database error: UNIQUE constraint failed: crops.name, crops.variety"},
        {crop_payload({{"id", 99}, {"name", "Tomato"}, {"variety", "Ghost"}, {"color", "#fff"}}), "crop missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ipc::dump_json(c.payload));
        EXPECT_EQ(fail("upsert_crop", payload_args(c.payload)), c.error);
    }
    // Both crops keep their varieties and no third one appears, so none of the failed writes left
    // a partial change.
    EXPECT_EQ(names_of(ok("list_crops"), "variety"), (std::vector<std::string>{"Cherry", "Roma"}));
}

TEST_F(CropTest, NamesDifferingInCaseOrSpacesAreDifferentCropsListedByNameThenVariety) {
    // The list type is spelled out because a range-for cannot deduce one from nested braces.
    for (auto [name, variety] : std::initializer_list<std::pair<const char*, const char*>>{
             {"tomato", ""}, {"Tomato", "b"}, {"Tomato", ""}, {"Tomato ", ""}, {"Tomato", "B"}}) {
        add_crop(name, variety);
    }
    std::vector<std::string> listed;
    for (const auto& crop : ok("list_crops")) {
        listed.push_back(crop["name"].get<std::string>() + "/" + crop["variety"].get<std::string>());
    }
    // Names are compared before varieties, so "Tomato" with each of its varieties precedes "Tomato
    // ". Sorting the joined texts would put "Tomato /" first, as a space sorts before a slash.
    EXPECT_EQ(listed, (std::vector<std::string>{"Tomato/", "Tomato/B", "Tomato/b", "Tomato /", "tomato/"}));
}

TEST_F(PlantingTest, InsertReturnsThePlantingWithItsJoinedFieldsAndTheCoreTimestamps) {
    fix_now(sys_days{2025y / 4 / 1}, 12h + 30min);
    const auto crop = add_crop("Carrot", "Nantes");
    const auto bed = add_bed("East");
    auto planting = ok("upsert_planting", payload_args(planting_payload({{"crop_id", crop},
                                                                         {"bed_id", bed},
                                                                         {"year", 2025},
                                                                         {"seed_start_date", "2025-03-01"},
                                                                         {"planting_date", "2025-04-15"},
                                                                         {"quantity_planted", 40},
                                                                         {"notes", "two rows"}})));
    // Dates that were not sent come back as null, not left out. The last four members are read
    // from the crop and the bed, and the color is the one add_crop gave.
    EXPECT_EQ(ipc::dump_json(planting),
              R"({"id":1,"crop_id":1,"bed_id":1,"year":2025,"seed_start_date":"2025-03-01","transplant_date":null,)"
              R"("planting_date":"2025-04-15","expected_harvest_start":null,"expected_harvest_end":null,)"
              R"("actual_harvest_date":null,"quantity_planted":40,"notes":"two rows",)"
              R"("created_at":"2025-04-01T12:30:00.000Z","updated_at":"2025-04-01T12:30:00.000Z",)"
              R"("crop_name":"Carrot","crop_variety":"Nantes","crop_color":"#16a34a","bed_name":"East"})");
    // The year list must give the very object the insert answered, so a page can use either in
    // place of the other.
    EXPECT_EQ(ok("list_plantings_by_year", R"({"year":2025})"), Json::array({planting}));
}

TEST_F(PlantingTest, UpdateKeepsCreatedAtAndChangesEveryPayloadColumn) {
    fix_now(sys_days{2025y / 4 / 1});
    const auto crop = add_crop("Carrot");
    const auto other = add_crop("Beet");
    // The seed start date is set here so that the update, which does not name it, can be seen to
    // clear it: an update replaces the row's values and does not merge them.
    const auto id = add_planting(crop, 2025, {{"seed_start_date", "2025-03-01"}});
    fix_now(sys_days{2025y / 4 / 2});
    auto planting =
        ok("upsert_planting", payload_args(positional(planting_payload({{"id", id},
                                                                        {"crop_id", other},
                                                                        {"year", 2026},
                                                                        {"transplant_date", "2026-05-01"},
                                                                        {"actual_harvest_date", "2026-08-01"},
                                                                        {"quantity_planted", 12},
                                                                        {"notes", "moved"}}))));
    // The name follows the new crop_id, so the answer is read again after the write and not
    // carried over from the old row.
    EXPECT_EQ(planting["crop_name"], "Beet");
    EXPECT_EQ(planting["year"], 2026);
    EXPECT_TRUE(planting["seed_start_date"].is_null());
    EXPECT_EQ(planting["transplant_date"], "2026-05-01");
    EXPECT_EQ(planting["actual_harvest_date"], "2026-08-01");
    EXPECT_EQ(planting["created_at"], "2025-04-01T00:00:00.000Z");
    EXPECT_EQ(planting["updated_at"], "2025-04-02T00:00:00.000Z");
}

TEST_F(PlantingTest, FailuresReachThePageWithTheirTextsAndChangeNothing) {
    const auto crop = add_crop("Carrot");
    add_planting(crop, 2025);
    struct Case {
        Json payload;
        std::string error;
    };
    // An unknown planting id, an unknown crop and an unknown bed each fail in the database. The
    // year is 2^63, one more than a signed 64-bit integer holds, so it is refused while the
    // arguments are read.
    const Case cases[] = {
        {planting_payload({{"id", 77}, {"crop_id", crop}}), "database error: Query returned no rows"},
        {planting_payload({{"crop_id", 99}}), "database error: FOREIGN KEY constraint failed"},
        {planting_payload({{"crop_id", crop}, {"bed_id", 5}}), "database error: FOREIGN KEY constraint failed"},
        {planting_payload({{"crop_id", crop}, {"year", 9223372036854775808u}}),
         "invalid args `payload` for command `upsert_planting`: invalid value: integer `9223372036854775808`, "
         "expected i64"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(ipc::dump_json(k.payload));
        EXPECT_EQ(fail("upsert_planting", payload_args(k.payload)), k.error);
        // Checked after each case, so a stray row is traced to the payload that made it.
        EXPECT_EQ(count_rows("plantings"), 1);
    }
}

TEST_F(PlantingTest, AYearListsBedlessPlantingsFirstThenByBedNameThenCropName) {
    // Bed B is created before bed A, and the plantings below are added out of order too, so
    // sorting by id would not give the expected list.
    const auto bed_b = add_bed("B");
    const auto bed_a = add_bed("A");
    const auto carrot = add_crop("carrot");
    const auto beet = add_crop("Beet");
    const auto onion = add_crop("Onion");
    add_planting(onion, 2025, {{"bed_id", bed_b}, {"notes", "B onion"}});
    add_planting(carrot, 2025, {{"bed_id", bed_a}, {"notes", "A carrot"}});
    add_planting(beet, 2025, {{"bed_id", bed_a}, {"notes", "A beet"}});
    add_planting(onion, 2025, {{"notes", "bedless"}});
    add_planting(beet, 2024, {{"bed_id", bed_a}, {"notes", "last year"}});
    // The bedless planting leads because SQLite sorts NULL before any text. Within bed A the crop
    // name decides, so Beet precedes carrot, and last year's planting is left out.
    EXPECT_EQ(names_of(ok("list_plantings_by_year", R"({"year":2025})"), "notes"),
              (std::vector<std::string>{"bedless", "A beet", "A carrot", "B onion"}));
    EXPECT_EQ(ok("list_plantings_by_year", R"({"year":2023})"), Json::array());
    // A whole number written with a decimal point is still refused: the argument must be a JSON
    // integer.
    EXPECT_EQ(fail("list_plantings_by_year", R"({"year":2025.0})"),
              "invalid args `year` for command `list_plantings_by_year`: invalid type: floating point `2025.0`, "
              "expected i64");
}

TEST_F(PlantingTest, MovingToNoBedClearsTheBedAndSortsThePlantingFirst) {
    const auto bed = add_bed("A");
    const auto crop = add_crop("Beet");
    add_planting(crop, 2025, {{"bed_id", bed}, {"notes", "stays"}});
    const auto moved = add_planting(crop, 2025, {{"bed_id", bed}, {"notes", "moved"}});
    // The first body sends bedId as null and the second leaves the key out; both mean no bed. The
    // leading comma is part of the piece, so the empty one gives {"plantingId":2}. By the second
    // pass the planting has no bed already, and the call still succeeds.
    for (const char* bed_arg : {R"(,"bedId":null)", ""}) {
        SCOPED_TRACE(bed_arg);
        auto planting = ok("set_planting_bed", R"({"plantingId":)" + std::to_string(moved) + bed_arg + "}");
        EXPECT_TRUE(planting["bed_id"].is_null());
        EXPECT_TRUE(planting["bed_name"].is_null());
        EXPECT_EQ(names_of(ok("list_plantings_by_year", R"({"year":2025})"), "notes"),
                  (std::vector<std::string>{"moved", "stays"}));
    }
}

TEST_F(PlantingTest, MovingToTheSameBedOnlyAdvancesUpdatedAt) {
    fix_now(sys_days{2025y / 5 / 1});
    const auto bed = add_bed("A");
    const auto id = add_planting(add_crop("Beet"), 2025, {{"bed_id", bed}});
    // The whole row is taken from the list, as add_planting returns the id alone.
    const auto before = ok("list_plantings_by_year", R"({"year":2025})")[0];
    fix_now(sys_days{2025y / 5 / 2});
    auto after = ok("set_planting_bed", args({{"plantingId", id}, {"bedId", bed}}));
    EXPECT_EQ(after["updated_at"], "2025-05-02T00:00:00.000Z");
    // Once the one expected difference is evened out, comparing the whole objects shows that no
    // other member changed.
    after["updated_at"] = before["updated_at"];
    EXPECT_EQ(after, before);
}

TEST_F(PlantingTest, MovingFailsWithTheTextsOfItsCases) {
    const auto id = add_planting(add_crop("Beet"), 2025);
    struct Case {
        std::string body;
        std::string error;
    };
    // The first two bodies reach the database, where planting 42 and bed 9 do not exist. The other
    // two are stopped while the arguments are read: plantingId is required, and a bed id sent as
    // text is not converted.
    const Case cases[] = {
        {R"({"plantingId":42,"bedId":null})", "database error: Query returned no rows"},
        {R"({"plantingId":)" + std::to_string(id) + R"(,"bedId":9})", "database error: FOREIGN KEY constraint failed"},
        {R"({"bedId":1})",
         "invalid args `plantingId` for command `set_planting_bed`: command set_planting_bed missing required key "
         "plantingId"},
        {R"({"plantingId":1,"bedId":"1"})",
         "invalid args `bedId` for command `set_planting_bed`: invalid type: string \"1\", expected i64"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(fail("set_planting_bed", c.body), c.error);
    }
    EXPECT_EQ(count_rows("plantings"), 1);
}

TEST_F(PlantingTest, RenamingACropShowsInItsPlantingsAndReordersTheYear) {
    const auto apple = add_crop("Apple");
    const auto beet = add_crop("Beet");
    add_planting(apple, 2025);
    add_planting(beet, 2025);
    // The update goes by id, so the plantings keep pointing at the same crop and no planting is
    // written.
    ok("upsert_crop",
       payload_args(crop_payload({{"id", apple}, {"name", "Zucchini"}, {"variety", "Black"}, {"color", "#111111"}})));
    auto list = ok("list_plantings_by_year", R"({"year":2025})");
    // Apple stood before Beet and Zucchini stands after it, so the order follows the current name.
    EXPECT_EQ(names_of(list, "crop_name"), (std::vector<std::string>{"Beet", "Zucchini"}));
    EXPECT_EQ(list[1]["crop_variety"], "Black");
    EXPECT_EQ(list[1]["crop_color"], "#111111");
}

TEST_F(CascadeTest, DeletingACropTakesItsPlantingsTheirHarvestsAndItsSeedPackets) {
    const auto crop = add_crop("Beet");
    // The second crop and its planting must survive, which shows that the deletion is limited to
    // the crop named.
    const auto kept = add_crop("Kale");
    const auto planting = add_planting(crop, 2025);
    add_planting(kept, 2025);
    add_harvest(planting, "2025-07-01", 2);
    ok("upsert_seed_packet", payload_args(seed_packet_payload({{"crop_id", crop}})));
    EXPECT_EQ(ok("delete_crop", args({{"id", crop}})), Json(nullptr));
    EXPECT_EQ(names_of(ok("list_plantings_by_year", R"({"year":2025})"), "crop_name"),
              (std::vector<std::string>{"Kale"}));
    // The harvest hangs on the planting and not on the crop, so an empty table shows the deletion
    // going down two levels.
    EXPECT_EQ(count_rows("harvest_events"), 0);
    EXPECT_EQ(ok("list_seed_inventory"), Json::array());
}

TEST_F(CascadeTest, DeletingABedLeavesItsPlantingsAndGarlicWithoutABed) {
    const auto bed = add_bed("A");
    add_planting(add_crop("Beet"), 2025, {{"bed_id", bed}});
    ok("upsert_garlic_record", payload_args(garlic_record_payload({{"bed_id", bed}})));
    // Unlike a crop, a bed does not take along what refers to it: the planting and the garlic
    // record stay, and their reference to it becomes null.
    EXPECT_EQ(ok("delete_bed", args({{"id", bed}})), Json(nullptr));
    auto planting = ok("list_plantings_by_year", R"({"year":2025})")[0];
    EXPECT_TRUE(planting["bed_id"].is_null());
    EXPECT_TRUE(planting["bed_name"].is_null());
    auto garlic = ok("list_garlic_records")[0];
    EXPECT_TRUE(garlic["bed_id"].is_null());
    EXPECT_TRUE(garlic["bed_name"].is_null());
}

TEST_F(CascadeTest, DeletingAPlantingTakesItsHarvests) {
    // Both plantings share one crop, so the surviving harvest shows that the deletion goes by
    // planting and not by crop.
    const auto crop = add_crop("Beet");
    const auto gone = add_planting(crop, 2025);
    const auto kept = add_planting(crop, 2025);
    add_harvest(gone, "2025-07-01", 2);
    add_harvest(kept, "2025-07-02", 3);
    EXPECT_EQ(ok("delete_planting", args({{"id", gone}})), Json(nullptr));
    // Asking for the harvests of a planting that is gone gives an empty list, not an error.
    EXPECT_EQ(ok("list_harvests_for_planting", args({{"plantingId", gone}})), Json::array());
    EXPECT_EQ(ok("list_harvests_for_planting", args({{"plantingId", kept}})).size(), 1u);
}

TEST_F(CascadeTest, DeletingAnIdThatNamesNoRowSucceeds) {
    for (const char* command : {"delete_bed", "delete_crop", "delete_planting", "delete_harvest_event",
                                "delete_seed_packet", "delete_garlic_record"}) {
        SCOPED_TRACE(command);
        // The tables are empty here, so 12345 matches nothing, and each command still answers null
        // as it does after a real deletion. The extra member shows that unknown arguments are
        // passed over.
        EXPECT_EQ(ok(command, R"({"id":12345,"other":"ignored"})"), Json(nullptr));
    }
}

}  // namespace
}  // namespace fennmoor::testing

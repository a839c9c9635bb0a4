/*
 * Sends garlic commands with JSON arguments and checks the replies, the stored rows and the
 * failure texts. Tests write through upsert_garlic_record, mostly by way of the fixture's helpers,
 * and read back through the list and the variety summaries. Where a test needs a stored text that
 * the command would not write, it changes the row with SQL between the write and the read. Many
 * replies are compared as dumped text, so member order and the spelling of numbers count as part
 * of the result.
 */
#include "support/garden_test.hpp"
#include "support/payloads.hpp"

namespace fennmoor::testing {
namespace {

using ipc::Json;
using namespace std::chrono;
using namespace std::chrono_literals;

class GarlicTest : public GardenTest {
protected:
    // Two records made here differ only in the year, variety, weights and grades passed in. A
    // weight left out is sent as 0, which the summary tests use for a year without a harvest.
    static Json record(std::int64_t year, const std::string& variety, double harvest = 0, double cured = 0,
                       const Json& grades = Json::object()) {
        return garlic_record_payload({{"year", year},
                                      {"variety", variety},
                                      {"cloves_planted", 50},
                                      {"harvest_weight_lbs", harvest},
                                      {"cured_weight_lbs", cured},
                                      {"replant_cloves", 10},
                                      {"size_grade_distribution", grades}});
    }
    // The arguments of a record whose size grades are the JSON text `grades`, sent as written.
    static std::string args_with_grades(const std::string& grades) {
        // The grades have to be spliced in as text, because a Json value would lose repeated names
        // and the original spacing and number spelling before the command saw them.
        Json payload = garlic_record_payload({{"year", 2024}, {"cloves_planted", 1}});
        // Without this the payload would carry the grades twice and be refused as a repeated
        // field, whatever the test sent.
        payload.erase("size_grade_distribution");
        std::string text = payload_args(payload);
        // Cuts the two closing braces, of the payload and of the arguments around it, so that one
        // more member can follow. The return line puts them back. The comma it adds needs a member
        // before it, which the year and the clove count provide.
        text.resize(text.size() - 2);
        return text + R"(,"size_grade_distribution":)" + grades + "}}";
    }
    // Returns the command's reply, so a test can take the new row's id from it.
    Json add_record(std::int64_t year, const std::string& variety, double harvest = 0, double cured = 0,
                    const Json& grades = Json::object()) {
        return ok("upsert_garlic_record", args({{"payload", record(year, variety, harvest, cured, grades)}}));
    }
    // Keeps the order of the reply and the exact variety text, so a trailing blank stays visible:
    // "2024 Music " is not "2024 Music".
    std::vector<std::string> listed() {
        std::vector<std::string> out;
        for (const auto& r : ok("list_garlic_records")) {
            out.push_back(std::to_string(r["year"].get<std::int64_t>()) + " " + r["variety"].get<std::string>());
        }
        return out;
    }
};

TEST_F(GarlicTest, NoRecordsGiveEmptyListsAndSummaries) {
    // With no rows both commands answer an empty array, not null or an error.
    EXPECT_EQ(ok("list_garlic_records"), Json::array());
    EXPECT_EQ(ok("garlic_variety_summaries"), Json::array());
}

TEST_F(GarlicTest, InsertReturnsTheRecordWithItsBedAndTheCoreTimestamps) {
    // The clock is fixed before the write because both timestamps in the expected text come from
    // it: 14h on this day gives 2024-10-12T14:00:00.000Z.
    fix_now(sys_days{2024y / 10 / 12}, 14h);
    const auto bed = add_bed("Garlic bed");
    auto stored = ok(
        "upsert_garlic_record",
        payload_args(positional(garlic_record_payload({{"year", 2024},
                                                       {"variety", "Music"},
                                                       {"cloves_planted", 120},
                                                       {"planting_date", "2023-10-15"},
                                                       {"bed_id", bed},
                                                       {"harvest_date", "2024-07-10"},
                                                       {"harvest_weight_lbs", 30.5},
                                                       {"cured_weight_lbs", 24},
                                                       {"replant_cloves", 25},
                                                       {"size_grade_distribution", {{"S", 4}, {"M", 12}, {"Jumbo", 1}}},
                                                       {"notes", "good year"}}))));
    // Comparing the text catches what a value comparison could miss. The cured weight is sent as
    // 24 and comes back as 24.0, and the grades sent as S, M, Jumbo come back as Jumbo, M, S. The
    // bed's name is added from its id.
    EXPECT_EQ(
        ipc::dump_json(stored),
        R"({"id":1,"year":2024,"variety":"Music","cloves_planted":120,"planting_date":"2023-10-15",)"
        R"("bed_id":1,"bed_name":"Garlic bed","harvest_date":"2024-07-10","harvest_weight_lbs":30.5,)"
        R"("cured_weight_lbs":24.0,"replant_cloves":25,"size_grade_distribution":{"Jumbo":1,"M":12,"S":4},)"
        R"("notes":"good year","created_at":"2024-10-12T14:00:00.000Z","updated_at":"2024-10-12T14:00:00.000Z"})");
    EXPECT_EQ(ok("list_garlic_records"), Json::array({stored}));
}

TEST_F(GarlicTest, StoresTheSizeGradeValueCompactWithSortedKeysAndReadsItBack) {
    struct Case {
        const char* sent;
        const char* stored;
    };
    // Keys are sorted by bytes at every depth, so "S" comes before "s", while array elements keep
    // their order. Blanks go and numbers take their shortest form: 2.50 becomes 2.5 and 2E+21
    // becomes 2e21, but 3.0 stays a decimal. A value that is not an object is kept too.
    const Case cases[] = {
        {R"({"S":4,"M":12})", R"({"M":12,"S":4})"},
        {R"({})", R"({})"},
        {R"(null)", R"(null)"},
        {R"({ "b" : { "y" : 1, "x" : 2.50 }, "a" : [3.0, {"d":1,"c":2}] })",
         R"({"a":[3.0,{"c":2,"d":1}],"b":{"x":2.5,"y":1}})"},
        {R"({"s":1,"S":2,"M":3,"Jumbo":0})", R"({"Jumbo":0,"M":3,"S":2,"s":1})"},
        {R"("large")", R"("large")"},
        {R"([1,2])", R"([1,2])"},
        {R"(-1e100)", R"(-1e100)"},
        {R"({"S":1.5e-7,"M":2E+21})", R"({"M":2e21,"S":1.5e-7})"},
        {R"({"\u00e9\"":"\n"})", "{\"\xc3\xa9\\\"\":\"\\n\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        // Each case needs the table to itself: the SELECT below names no row, and the list is read
        // at index 0.
        exec_sql("DELETE FROM garlic_records");
        auto written = ok("upsert_garlic_record", args_with_grades(c.sent));
        // The column, the reply to the write and the later list must all show the same text.
        EXPECT_EQ(query_text("SELECT size_grade_distribution FROM garlic_records"), c.stored);
        EXPECT_EQ(ipc::dump_json(written["size_grade_distribution"]), c.stored);
        EXPECT_EQ(ipc::dump_json(ok("list_garlic_records")[0]["size_grade_distribution"]), c.stored);
    }
}

// Of two members of one name a stored value could keep only one, so the write is refused as a
// repeated field of a payload is, at any depth of the value.
TEST_F(GarlicTest, ASizeGradeValueThatRepeatsANameAtAnyDepthIsRefusedAndStoresNothing) {
    struct Case {
        const char* sent;
        const char* name;
    };
    const Case cases[] = {
        {R"({"S":1,"S":2})", "S"},
        {R"({"large":1,"M":2,"large":1})", "large"},
        {R"({"S":1,"\u0053":2})", "S"},
        {R"({"a":{"x":1,"x":2}})", "x"},
        {R"({"a":[1,{"y":{"z":1,"z":null}}]})", "z"},
        {R"([{"k":1},{"k":2,"k":3}])", "k"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        EXPECT_EQ(
            fail("upsert_garlic_record", args_with_grades(c.sent)),
            std::string("invalid args `payload` for command `upsert_garlic_record`: duplicate field `") + c.name + "`");
        // Checked inside the loop, so a row left by one case fails there and not at the end.
        EXPECT_EQ(query_text("SELECT COUNT(*) FROM garlic_records"), "0");
    }
}

TEST_F(GarlicTest, AStoredSizeGradeTextThatIsNotJsonReadsAsAnEmptyObject) {
    add_record(2024, "Music");
    struct Case {
        const char* text;
        const char* read;
    };
    // Text after the value or a missing brace makes the whole text unreadable, and nothing of it
    // is kept. Blanks around a complete value are allowed, and its keys are sorted on reading
    // although they were stored as S, M.
    const Case cases[] = {
        {"not json", "{}"},
        {"", "{}"},
        {R"({"S":1} x)", "{}"},
        {R"({"S":1)", "{}"},
        {R"(  {"S":4,"M":12}  )", R"({"M":12,"S":4})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The UPDATE needs no WHERE because the table holds one row. The texts are joined into the
        // SQL unescaped, so a new case must not contain a single quote.
        exec_sql(std::string("UPDATE garlic_records SET size_grade_distribution = '") + c.text + "'");
        EXPECT_EQ(ipc::dump_json(ok("list_garlic_records")[0]["size_grade_distribution"]), c.read);
        // The summaries must still count the record when its grades cannot be read.
        EXPECT_EQ(ok("garlic_variety_summaries").size(), 1u);
    }
}

// The list writes each stored text straight into its reply without building the value; a text
// that another tool stored (members out of order or repeated, escapes, numbers of every kind)
// must come out byte for byte as the value read from it and written by the reply writer.
TEST_F(GarlicTest, AStoredSizeGradeTextIsListedAsTheValueReadFromIt) {
    add_record(2024, "Music");
    const char* cases[] = {
        R"({"S":1,"M":2})",
        R"({"S":1,"A":0,"S":2})",
        R"({"b":{"y":1,"x":[{"q":1,"p":2}]},"a":"\u00e9\n\ud83c\udf31\u0000 \/"})",
        R"([3, 2.50, -0.0, 1E2, 0.1, 1e-7, 12345678901234567890123])",
        R"({"big":18446744073709551615,"low":-9223372036854775808,"neg":-3})",
        R"({"":true,"\u0041":false,"a":null})",
        R"("large")",
        R"(7)",
        R"({"S":1e400})",
        "{\"caf\xc3\xa9\":1,\"cafe\":2}",
    };
    for (const char* stored : cases) {
        SCOPED_TRACE(stored);
        exec_sql(std::string("UPDATE garlic_records SET size_grade_distribution = '") + stored + "'");
        const auto parsed = ipc::parse_json(stored);
        // The expected text is computed by parsing, sorting and dumping the stored one, so the two
        // routes are held to each other. A text that the parser refuses is expected as an empty
        // object.
        const std::string expected = parsed ? ipc::dump_json(ipc::with_sorted_members(*parsed)) : "{}";
        // Uses call and not ok because the raw reply text is needed; a parsed reply would hide
        // differences in spelling.
        const auto listed = call("list_garlic_records");
        ASSERT_TRUE(listed.ok) << listed.json;
        // The member name before the value and the notes member after it pin both ends. Without
        // the second, an expected 7 would also be found in a value of 75.
        EXPECT_NE(listed.json.find("\"size_grade_distribution\":" + expected + ",\"notes\""), std::string::npos)
            << listed.json;
    }
}

TEST_F(GarlicTest, ListsNewestYearFirstThenVarietyInByteOrder) {
    add_record(2024, "Music");
    add_record(2023, "German Red");
    add_record(2024, "German Red");
    add_record(2024, "chesnok");
    add_record(2024, "Music ");
    // In byte order capitals come before small letters, so "chesnok" follows "Music", and "Music"
    // comes before the same name with a trailing blank. The records were added in another order,
    // so insertion order would fail.
    EXPECT_EQ(listed(), (std::vector<std::string>{"2024 German Red", "2024 Music", "2024 Music ", "2024 chesnok",
                                                  "2023 German Red"}));
}

TEST_F(GarlicTest, SummarisesEachVarietyWithTotalsAverageAndTheOldestOfTheBestYears) {
    add_record(2023, "Music", 10, 8);
    add_record(2022, "Music", 12, 9.5);
    add_record(2021, "Music", 12, 10);
    add_record(2024, "German Red", 0, 0);  // not yet harvested: counts as a year
    add_record(2023, "German Red", 20, 15);
    // Music: 10 + 12 + 12 is 34, and over 3 years that gives 11.33; 2021 and 2022 tie at 12, so
    // the older is best. German Red: 20 over 2 years is 10, because the year of weight 0 is in the
    // divisor. Music comes first as the larger total.
    EXPECT_EQ(ipc::dump_json(ok("garlic_variety_summaries")),
              R"([{"variety":"Music","total_harvest_lbs":34.0,"total_cured_lbs":27.5,"years_grown":3,)"
              R"("best_year":2021,"best_year_lbs":12.0,"avg_lbs_per_year":11.333333333333334},)"
              R"({"variety":"German Red","total_harvest_lbs":20.0,"total_cured_lbs":15.0,"years_grown":2,)"
              R"("best_year":2023,"best_year_lbs":20.0,"avg_lbs_per_year":10.0}])");
}

TEST_F(GarlicTest, EqualTotalsKeepTheByteOrderOfTheirVarieties) {
    add_record(2024, "music", 5);
    add_record(2024, "Music", 5);
    add_record(2024, "German Red", 5);
    add_record(2023, "Zemo", 7);
    add_record(2024, "Zemo", 0);  // best of all-zero weights is the oldest year
    add_record(2024, "Inchelium", 0);
    add_record(2022, "Inchelium", 0);
    std::vector<std::string> order;
    for (const auto& s : ok("garlic_variety_summaries")) {
        order.push_back(s["variety"].get<std::string>() + "@" + std::to_string(s["best_year"].get<std::int64_t>()));
    }
    // Totals go down: Zemo 7, then three varieties with 5, then Inchelium 0. Among the equal ones
    // "Music" precedes "music" by bytes. Zemo's best year is 2023, since 7 beats the later 0.
    EXPECT_EQ(order,
              (std::vector<std::string>{"Zemo@2023", "German Red@2024", "Music@2024", "music@2024", "Inchelium@2022"}));
}

TEST_F(GarlicTest, UpdateKeepsCreatedAtAndMovingOntoATakenYearChangesNothing) {
    fix_now(sys_days{2024y / 1 / 1});
    const auto id = add_record(2024, "Music", 3)["id"];
    add_record(2023, "Music", 4);
    fix_now(sys_days{2024y / 1 / 2});
    Json payload = record(2025, "Music", 5);
    // The id makes this an update of the first row, which may change its year; without it the row
    // for 2024 would stay as it was.
    payload["id"] = id;
    auto moved = ok("upsert_garlic_record", args({{"payload", payload}}));
    EXPECT_EQ(moved["year"], 2025);
    EXPECT_EQ(moved["created_at"], "2024-01-01T00:00:00.000Z");
    EXPECT_EQ(moved["updated_at"], "2024-01-02T00:00:00.000Z");

    payload["year"] = 2023;
    EXPECT_EQ(fail("upsert_garlic_record", args({{"payload", payload}})),
              "database error: UNIQUE constraint failed: garlic_records.year, garlic_records.variety");
    // The refused move leaves the row at 2025, where the earlier update put it.
    EXPECT_EQ(listed(), (std::vector<std::string>{"2025 Music", "2023 Music"}));
}

TEST_F(GarlicTest, FailuresReachThePageWithTheirTextsAndStoreNothing) {
    Json unknown = record(2024, "Music");
    unknown["id"] = 8;
    Json no_bed = record(2024, "Music");
    no_bed["bed_id"] = 3;
    struct Case {
        std::string payload;
        std::string error;
    };
    // An id that matches no row is an error and does not insert a new record. No bed exists here,
    // so bed 3 breaks the foreign key.
    const Case cases[] = {
        {ipc::dump_json(unknown), "database error: Query returned no rows"},
        {ipc::dump_json(no_bed), "database error: FOREIGN KEY constraint failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        EXPECT_EQ(fail("upsert_garlic_record", R"({"payload":)" + c.payload + "}"), c.error);
        EXPECT_EQ(count_rows("garlic_records"), 0);
    }
}

TEST_F(GarlicTest, AcceptsTheArrayFormAndIgnoresUnknownMembers) {
    ok("upsert_garlic_record", payload_args(positional(garlic_record_payload(
                                   {{"year", 2024}, {"cloves_planted", 1}, {"size_grade_distribution", {{"M", 1}}}}))));
    // A variety of blanks is stored untrimmed, and the negative clove count set below is stored as
    // sent.
    Json extra = record(2023, "  ");
    extra["colour"] = "purple";
    extra["cloves_planted"] = -4;
    auto stored = ok("upsert_garlic_record", args({{"payload", extra}}));
    EXPECT_EQ(stored["variety"], "  ");
    EXPECT_EQ(stored["cloves_planted"], -4);
    // The unknown member is dropped without an error and does not come back in the reply.
    EXPECT_FALSE(stored.contains("colour"));
    EXPECT_EQ(count_rows("garlic_records"), 2);
}

}  // namespace
}  // namespace fennmoor::testing

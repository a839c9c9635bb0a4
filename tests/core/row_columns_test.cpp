// Rows are read into records by position; in test builds each column's origin is compared with
// the field it fills, so a SELECT with two columns of one type swapped fails instead of handing
// the page a bed whose x is its y.
#include <gtest/gtest.h>

#include "db/query.hpp"
#include "models/garden.hpp"
#include "support/core_test.hpp"
#include "support/payloads.hpp"

namespace fennmoor::testing {
namespace {

// Rows are created through the commands and then read with SQL of the test's own, on the same
// database.
class RowColumnsTest : public CoreTest {
protected:
    // Goes through db::row_of, the reader whose column check is under test. A mismatch comes back
    // as the error of the Result, so a case can compare its message.
    template <class Record>
    Result<Record> read_first(const std::string& sql) {
        return app_.db->with_conn([&](db::Connection& conn) { return db::query_one(conn, sql, db::row_of<Record>); });
    }
};

TEST_F(RowColumnsTest, ASelectWithTwoColumnsOfOneTypeSwappedFailsToRead) {
    ok("upsert_bed", payload_args(bed_payload({{"name", "North"}, {"x", 1}, {"y", 2}})));
    auto crop =
        ok("upsert_crop", payload_args(crop_payload({{"name", "Tomato"}, {"variety", "Roma"}, {"color", "#f00"}})));
    // Links a crop and a bed, so the joins in the SELECTs below have a row to deliver.
    ok("upsert_planting", payload_args(planting_payload({{"crop_id", crop["id"]}, {"bed_id", 1}, {"year", 2025}})));

    // The outcome is held without its record, which lets reads of beds and of plantings stand in
    // one table.
    struct Case {
        const char* what;
        Result<void> read;
        const char* error;  // empty: the read succeeds
    };
    // Drops the record of a successful read and passes the error of a failed one on unchanged.
    auto outcome = [](auto read) { return read ? Result<void>{} : Result<void>(std::unexpected(read.error())); };
    // Shared by the two handwritten planting SELECTs, whose column lists depend on the aliases p,
    // c and b defined here.
    const std::string plantings_from =
        " FROM plantings p JOIN crops c ON c.id = p.crop_id LEFT JOIN beds b ON b.id = p.bed_id";
    // Columns are counted from 0: id, name, length_ft and width_ft take 0 to 3, so x belongs at 4.
    // A swap puts two columns out of place, but the message names just the first. Since x + 0 has
    // no column as its origin, it is refused even though its value would be right.
    const Case cases[] = {
        {"the declared bed columns", outcome(read_first<models::Bed>(db::select_sql<models::Bed>())), ""},
        {"x and y swapped",
         outcome(read_first<models::Bed>(
             "SELECT id, name, length_ft, width_ft, y, x, notes, created_at, updated_at FROM beds")),
         "database error: column 4 reads y, expected x"},
        {"an expression in a stored field's place",
         outcome(read_first<models::Bed>(
             "SELECT id, name, length_ft, width_ft, x + 0, y, notes, created_at, updated_at FROM beds")),
         "database error: column 4 reads an expression, expected x"},
        {"the declared planting columns", outcome(read_first<models::Planting>(db::select_sql<models::Planting>())),
         ""},
        {"the crop's name and variety swapped",
         outcome(read_first<models::Planting>(
             "SELECT p.id, p.crop_id, p.bed_id, p.year, p.seed_start_date, p.transplant_date, p.planting_date, "
             "p.expected_harvest_start, p.expected_harvest_end, p.actual_harvest_date, p.quantity_planted, p.notes, "
             "p.created_at, p.updated_at, c.variety, c.name, c.color, b.name" +
             plantings_from)),
         "database error: column 14 reads variety, expected name"},
        {"two dates swapped",
         outcome(read_first<models::Planting>(
             "SELECT p.id, p.crop_id, p.bed_id, p.year, p.transplant_date, p.seed_start_date, p.planting_date, "
             "p.expected_harvest_start, p.expected_harvest_end, p.actual_harvest_date, p.quantity_planted, p.notes, "
             "p.created_at, p.updated_at, c.name, c.variety, c.color, b.name" +
             plantings_from)),
         "database error: column 4 reads transplant_date, expected seed_start_date"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.error == '\0') {
            // The text after << is evaluated only when the expectation fails, so error() is not
            // called on a read that succeeded.
            EXPECT_TRUE(c.read.has_value()) << c.read.error().message();
        } else {
            // An assertion and not an expectation, because the next line may ask for the error
            // only if there is one.
            ASSERT_FALSE(c.read.has_value());
            EXPECT_EQ(c.read.error().message(), c.error);
        }
    }
}

TEST_F(RowColumnsTest, AReadInsideAReadOfTheSameTextGetsAStatementOfItsOwn) {
    for (const char* name : {"North", "South"}) {
        ok("upsert_bed", payload_args(bed_payload({{"name", name}, {"x", 1}, {"y", 2}})));
    }
    // The nested read has to use exactly this text, since it is the identical SQL that could lead
    // both reads to one kept statement.
    const std::string sql = db::select_sql<models::Bed>() + " ORDER BY name";
    auto names = app_.db->with_conn([&](db::Connection& conn) -> Result<std::vector<std::string>> {
        std::vector<std::string> seen;
        auto outer = db::query(conn, sql, [&](const db::Statement& row) -> Result<models::Bed> {
            auto bed = db::row_of<models::Bed>(row);
            // Runs while the outer read is still in the middle of its rows. On a shared statement
            // it would move the outer cursor, and South could be lost or North repeated. With two
            // statements each outer row sees both beds, giving North/2 and South/2.
            auto inner = db::query(conn, sql, db::row_of<models::Bed>);
            if (!inner) return std::unexpected(inner.error());
            seen.push_back(bed->name + "/" + std::to_string(inner->size()));
            return bed;
        });
        if (!outer) return std::unexpected(outer.error());
        return seen;
    });
    ASSERT_TRUE(names.has_value()) << names.error().message();
    EXPECT_EQ(*names, (std::vector<std::string>{"North/2", "South/2"}));
    // Both statements were released: the list runs again on the kept one.
    EXPECT_EQ(ok("list_beds").size(), 2u);
}

// A list is written straight from its rows, not through records; its text must be the one the
// records read from those rows would give, awkward texts and nulls included, and a column of the
// wrong kind must fail it as it fails a record's read.
TEST_F(RowColumnsTest, AListWrittenFromItsRowsIsTheTextOfTheRecordsItHolds) {
    ok("upsert_bed", payload_args(bed_payload({{"name", "North"}, {"x", 1}, {"y", 2}})));
    auto crop =
        ok("upsert_crop", payload_args(crop_payload({{"name", "Tomato"}, {"variety", "Roma"}, {"color", "#f00"}})));
    // The notes combine what JSON has to escape, namely quotes, a backslash, a newline and a
    // control character, with text outside ASCII that must come through as well.
    ok("upsert_planting", payload_args(planting_payload({{"crop_id", crop["id"]},
                                                         {"bed_id", 1},
                                                         {"year", 2025},
                                                         {"quantity_planted", 12},
                                                         {"planting_date", "2025-05-01"},
                                                         {"notes", "a \"quote\", a \\ and\na line\x01 · ½ 日本"}})));
    ok("upsert_planting", payload_args(planting_payload({{"crop_id", crop["id"]}, {"year", 2025}})));
    // The byte ff cannot occur in valid UTF-8, so such a text is put in by SQL. The cast keeps the
    // bytes as text and not as a blob.
    exec_sql("UPDATE plantings SET notes = CAST(x'66ff6f' AS TEXT) WHERE id = 2");

    // Must select and order the rows as the list command does, because the two results are
    // compared as whole texts.
    const std::string sql = db::select_sql<models::Planting>() + " WHERE p.year = ?1 ORDER BY b.name, c.name";
    // A lambda because it runs twice: once on good rows, and again after a column has been given
    // the wrong kind of value.
    auto records_text = [&]() -> Result<std::string> {
        auto records = app_.db->with_conn(
            [&](db::Connection& conn) { return db::query(conn, sql, db::row_of<models::Planting>, 2025); });
        if (!records) return std::unexpected(records.error());
        return ipc::to_json_text(*records);
    };
    const auto listed = call("list_plantings_by_year", R"({"year":2025})");
    const auto expected = records_text();
    ASSERT_TRUE(listed.ok) << listed.json;
    ASSERT_TRUE(expected.has_value()) << expected.error().message();
    EXPECT_EQ(listed.json, *expected);
    // Equal texts alone would not show what became of the bad byte; this requires the replacement
    // character in its place.
    EXPECT_NE(listed.json.find("f\uFFFDo"), std::string::npos) << listed.json;

    // "twelve" cannot be converted to a number, so SQLite keeps it as text in the column.
    exec_sql("UPDATE plantings SET quantity_planted = 'twelve' WHERE id = 1");
    const auto refused = records_text();
    ASSERT_FALSE(refused.has_value());
    // The list is held to the same message the record read gives, whatever its wording.
    EXPECT_EQ(fail("list_plantings_by_year", R"({"year":2025})"), refused.error().message());
}

}  // namespace
}  // namespace fennmoor::testing

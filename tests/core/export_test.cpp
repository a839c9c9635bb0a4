/*
 * Runs the CSV export through the command interface and then reads the written files back byte by
 * byte. The fixture fixes both the clock and the local time zone, because the local day is part of
 * each file's name: a dataset exported at the fixed time lands in "<dataset>-2026-03-05.csv". The
 * tests cover the cell format, the replacing of a file on the same day, and the order of the
 * checks: the folder's path is judged first, then the folder is created, then the dataset name is
 * looked up. Most refusals are followed by a look at the disk, since a correct message alone would
 * not show that nothing was written.
 */
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "clock.hpp"
#include "support/core_test.hpp"
#include "support/local_zone.hpp"
#include "support/payloads.hpp"

namespace fennmoor::testing {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The order matters: the list command must return exactly this sequence.
const std::vector<std::string> kNames = {"journal_entries",    "pantry_items",           "freezer_items",
                                         "plantings",          "harvest_events",         "garlic_records",
                                         "seed_inventory",     "financial_transactions", "financial_goals",
                                         "tractor_sessions",   "tractor_service",        "barter_exchanges",
                                         "maintenance_tasks",  "maintenance_projects",   "maintenance_materials",
                                         "annual_maintenance", "annual_goals",           "seasonal_tasks"};

// Binary mode keeps carriage returns and line feeds as they are on disk. A file that cannot be
// opened gives an empty string, not an error, so a caller must rule that out where it matters.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Directory order is unspecified, so the names are sorted before they are compared. Hidden names
// are included, which is how a leftover ".part" file would be noticed.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ExportTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // 05:00 UTC on 6 March is still 5 March ten hours west of Greenwich.
        clock::set_fixed_now(sys_days{2026y / 3 / 6} + 5h);
    }
    // The fixed time is set outside the fixture object, so it has to be cleared or it would carry
    // over into later tests.
    void TearDown() override { clock::set_fixed_now(std::nullopt); }

    fs::path target() const { return base() / "exports"; }
    // For exports that must succeed; returns the reply with its dataset, rows and path.
    ipc::Json export_to(const std::string& dataset, const fs::path& folder) {
        return ok("export_dataset_csv", ipc::Json{{"dataset", dataset}, {"targetDir", folder.string()}}.dump());
    }
    // Takes the folder as plain text, so an empty, relative or NUL-bearing value reaches the
    // command as written.
    std::string export_failure(const std::string& dataset, const std::string& folder) {
        return fail("export_dataset_csv", ipc::Json{{"dataset", dataset}, {"targetDir", folder}}.dump());
    }

    // In this POSIX notation a positive offset lies west of Greenwich, so the zone is UTC-10 and
    // 05:00 UTC is 19:00 on the day before. As a member it is in force before SetUp runs.
    LocalZone zone_{"<-10>10"};
};

TEST_F(ExportTest, TheEighteenDatasetsAreListedInTheirOrder) {
    EXPECT_EQ(ok("list_exportable_datasets"), ipc::Json(kNames));
}

TEST_F(ExportTest, EveryDatasetOfAnEmptyDatabaseIsItsHeaderLineAlone) {
    for (const auto& name : kNames) {
        const auto result = export_to(name, target());
        EXPECT_EQ(result["dataset"], name);
        EXPECT_EQ(result["rows"], 0) << name;
        const fs::path file = target() / (name + "-2026-03-05.csv");
        EXPECT_EQ(result["path"], file.string());
        const auto text = read_file(file);
        // Must stop the test here: for an empty text, find gives npos and size() - 1 wraps to the
        // same value, so the next check would pass.
        ASSERT_FALSE(text.empty()) << name;
        // The first line feed is also the last byte, so the file holds one complete line.
        EXPECT_EQ(text.find('\n'), text.size() - 1) << name;
        EXPECT_EQ(text.substr(0, 3), "id,") << name;
    }
    // One file per dataset and nothing else, so no temporary file stays behind.
    EXPECT_EQ(names_in(target()).size(), kNames.size());
}

TEST_F(ExportTest, CellsFollowTheirStorageClass) {
    // The rows hold text that starts with =, -, +, @ or a tab, which a spreadsheet could take for
    // a formula, along with commas, quotes and line breaks. The direction column is not given and
    // comes out as "out".
    exec_sql(
        "INSERT INTO financial_transactions (date, amount, category, description, payment_method, notes) VALUES "
        "('2024-01-01', 3, 'supplies', '=SUM(A1:A9)', '', 'plain'),"
        "('2024-01-02', 2.5, 'food', '-5 apples', '+1', 'a, b'),"
        "('2024-01-03', 1e21, 'other', '@home', '\tx', 'say \"hi\"'),"
        "('2024-01-04', 1e23, 'income', '=\"q\"', 'cash', 'two' || char(10) || 'lines'),"
        "('2024-01-05', 0.1, 'taxes', 'cr' || char(13), 'x', '')");
    // A number stored in a text column reads back as text, so it is guarded as one.
    exec_sql("UPDATE financial_transactions SET payment_method = -12 WHERE id = 4");
    // Bytes have no text form in a CSV cell, so a blob is expected as the marker <blob>.
    exec_sql("UPDATE financial_transactions SET direction = x'00ff' WHERE id = 3");
    const auto result = export_to("financial_transactions", target());
    EXPECT_EQ(result["rows"], 5);
    // The amounts are reals: 3 is written as 3.0, and 1e21 and 1e23 in full digits without an
    // exponent. A guarded text gets a leading apostrophe and is put in quotes, as '+1 shows, even
    // without a comma. Inner quotes are doubled, and a lone carriage return also forces quotes. An
    // empty text stays an empty cell.
    EXPECT_EQ(read_file(target() / "financial_transactions-2026-03-05.csv"),
              "id,date,amount,category,description,payment_method,direction,notes\n"
              "1,2024-01-01,3.0,supplies,\"'=SUM(A1:A9)\",,out,plain\n"
              "2,2024-01-02,2.5,food,\"'-5 apples\",\"'+1\",out,\"a, b\"\n"
              "3,2024-01-03,1000000000000000000000.0,other,\"'@home\",\"'\tx\",<blob>,\"say \"\"hi\"\"\"\n"
              "4,2024-01-04,100000000000000000000000.0,income,\"'=\"\"q\"\"\",\"'-12\",out,\"two\nlines\"\n"
              "5,2024-01-05,0.1,taxes,\"cr\r\",x,out,\n");
}

TEST_F(ExportTest, JoinedNamesFlagsAndMissingBedsAreWrittenAsStored) {
    exec_sql("INSERT INTO crops (name, variety) VALUES ('Tomato', 'Brandywine'), ('Bean', '')");
    exec_sql("INSERT INTO beds (name) VALUES ('North')");
    // The second planting has no bed and no dates. It must still be exported with empty cells,
    // which a join that required a bed would not do.
    exec_sql(
        "INSERT INTO plantings (crop_id, bed_id, year, planting_date, quantity_planted) VALUES "
        "(1, 1, 2025, '2025-05-01', 12), (2, NULL, 2024, NULL, NULL)");
    exec_sql(
        "INSERT INTO seasonal_tasks (year, season, title, completed) VALUES (2025, 'spring', 'Sow', 1), "
        "(2025, 'fall', 'Mulch', 0)");
    EXPECT_EQ(export_to("plantings", target())["rows"], 2);
    // The row with id 2 comes first, so the file is not in id order. The empty variety and the
    // NULL columns both end up as empty cells.
    EXPECT_EQ(read_file(target() / "plantings-2026-03-05.csv"),
              "id,crop_name,crop_variety,bed_name,year,seed_start_date,transplant_date,planting_date,"
              "expected_harvest_start,expected_harvest_end,actual_harvest_date,quantity_planted,notes\n"
              "2,Bean,,,2024,,,,,,,,\n"
              "1,Tomato,Brandywine,North,2025,,,2025-05-01,,,,12,\n");
    export_to("seasonal_tasks", target());
    const auto text = read_file(target() / "seasonal_tasks-2026-03-05.csv");
    // The flag is written as the stored 0 or 1, not as a word. Only the tail of each row is
    // searched for, which leaves the ids and the order of rows open.
    EXPECT_NE(text.find("2025,fall,Mulch,,0,\n"), std::string::npos) << text;
    EXPECT_NE(text.find("2025,spring,Sow,,1,\n"), std::string::npos) << text;
}

TEST_F(ExportTest, TheSameLocalDayReplacesItsFileAndTheNextDayWritesOneBesideIt) {
    export_to("journal_entries", target());
    ok("upsert_journal_entry", payload_args(journal_entry_payload({{"entry_date", "2026-03-04"}, {"text", "frost"}})));
    // The row count rises from 0 to 1 while the folder still holds one file, so the second export
    // replaced the first.
    EXPECT_EQ(export_to("journal_entries", target())["rows"], 1);
    EXPECT_EQ(names_in(target()), (std::vector<std::string>{"journal_entries-2026-03-05.csv"}));
    // Local midnight is 10:00 UTC.
    clock::set_fixed_now(sys_days{2026y / 3 / 6} + 10h + 1min);
    export_to("journal_entries", target());
    EXPECT_EQ(names_in(target()),
              (std::vector<std::string>{"journal_entries-2026-03-05.csv", "journal_entries-2026-03-06.csv"}));
    // No data changed between the last two exports, so equal contents also show that the first
    // day's file holds the entry and not the earlier empty export.
    EXPECT_EQ(read_file(target() / "journal_entries-2026-03-05.csv"),
              read_file(target() / "journal_entries-2026-03-06.csv"));
}

TEST_F(ExportTest, AMissingFolderIsCreatedWithItsParents) {
    // Neither "exports" nor "a" exists yet, so more than one level has to be made.
    const auto nested = target() / "a" / "b";
    export_to("pantry_items", nested);
    EXPECT_EQ(names_in(nested), (std::vector<std::string>{"pantry_items-2026-03-05.csv"}));
}

TEST_F(ExportTest, AnUnknownOrMiscasedNameLeavesTheFolderCreatedAndWritesNoFile) {
    // The name is matched exactly, including its case. "crops" is a table in the database but not
    // an exportable dataset, so a lookup by table name would wrongly accept it.
    for (const char* name : {"PANTRY_ITEMS", "pantry", "crops"}) {
        EXPECT_EQ(export_failure(name, target().string()), std::string("unknown dataset '") + name + "'");
    }
    // The folder is made before the name is looked up, so it exists even though the export failed.
    ASSERT_TRUE(fs::is_directory(target()));
    EXPECT_TRUE(names_in(target()).empty());
}

TEST_F(ExportTest, AnEmptyOrRelativeFolderIsRefusedAndNothingIsWritten) {
    // The working directory belongs to the whole process. It is moved to the test's own folder, so
    // a relative path that was wrongly accepted would write where the checks below look, and it is
    // put back at the end.
    const auto cwd = fs::current_path();
    fs::current_path(base());
    EXPECT_EQ(export_failure("pantry_items", ""), "no export folder given — pick a folder");
    EXPECT_EQ(export_failure("pantry_items", "exports"), "export folder is not an absolute path: exports");
    // Both the dataset and the folder are wrong here, and the folder is the one reported, so the
    // path is checked before the name.
    EXPECT_EQ(export_failure("nothing", "exports/x"), "export folder is not an absolute path: exports/x");
    EXPECT_FALSE(fs::exists(base() / "exports"));
    EXPECT_FALSE(fs::exists(base() / "pantry_items-2026-03-05.csv"));
    fs::current_path(cwd);
}

// A file written inside the data directory would be copied into every later backup of its
// attachments, as the backup's own copies would be; the export refuses what the backup refuses.
TEST_F(ExportTest, AFolderAtOrInsideTheDataDirectoryIsRefusedAndNothingIsWritten) {
    const auto inside = [&](const fs::path& folder) {
        return "export folder is inside the data directory: " + folder.string();
    };
    // The paths with ".." must be resolved before they are compared: attachments/../x is x in the
    // data directory, although the path is not written that way. Some of these folders do not
    // exist yet, so the check cannot depend on their presence. The message still quotes the folder
    // as it was given.
    const fs::path cases[] = {
        data_dir(),
        data_dir() / "attachments",
        data_dir() / "logs",
        data_dir() / "attachments" / "journal_entry",
        data_dir() / "exports" / "new",
        data_dir() / "attachments" / ".." / "x",
        base() / "elsewhere" / ".." / kIdentifier,
    };
    for (const auto& folder : cases) EXPECT_EQ(export_failure("pantry_items", folder.string()), inside(folder));
    for (const auto& entry : fs::recursive_directory_iterator(data_dir())) {
        EXPECT_NE(entry.path().extension(), ".csv") << entry.path();
    }
    // The refusal comes before the folder is created, unlike that of an unknown dataset name.
    EXPECT_FALSE(fs::exists(data_dir() / "exports"));
    EXPECT_FALSE(fs::exists(data_dir() / "x"));
    // A folder beside the data directory whose name begins with the data directory's is outside it.
    EXPECT_EQ(export_to("pantry_items", data_dir().string() + "-exports")["rows"], 0);
}

TEST_F(ExportTest, AFolderThatIsAFileFailsWithTheSystemsError) {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the export meets it.
    std::ofstream(base() / "plain-file") << "x";
    EXPECT_EQ(export_failure("pantry_items", (base() / "plain-file").string()),
              "io error: Not a directory (os error 20)");
}

TEST_F(ExportTest, ADeviceAFifoOrANulTruncatedNameIsRefusedAndNothingIsWritten) {
    // Opening a FIFO for writing normally waits for a reader, so an export that tried it could
    // hang instead of failing.
    const auto fifo = base() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(target());
    const std::string not_a_directory = "io error: Not a directory (os error 20)";
    // The last folder needs its length of 11, one NUL and the ten characters of "/elsewhere", or
    // the string would end at the NUL. Cut there, the path would be the existing target folder and
    // the export would succeed in the wrong place.
    const struct {
        const char* what;
        std::string folder;
        std::string message;
    } cases[] = {
        {"a device", "/dev/null", not_a_directory},
        {"a FIFO", fifo.string(), not_a_directory},
        {"a name that the NUL would cut to another folder", target().string() + std::string("\0/elsewhere", 11),
         "io error: No such file or directory (os error 2)"},
    };
    for (const auto& c : cases) EXPECT_EQ(export_failure("pantry_items", c.folder), c.message) << c.what;
    EXPECT_TRUE(names_in(target()).empty());
}

TEST_F(ExportTest, APartLeftByAnExportThatNeverFinishedDoesNotStopTheNextOne) {
    fs::create_directories(target());
    // The leftover has the name of the final file with a dot before it and ".part" after it. The
    // next export must get past it and leave only the finished file.
    std::ofstream(target() / ".pantry_items-2026-03-05.csv.part") << "id,na";
    EXPECT_EQ(export_to("pantry_items", target())["rows"], 0);
    EXPECT_EQ(names_in(target()), (std::vector<std::string>{"pantry_items-2026-03-05.csv"}));
}

TEST_F(ExportTest, AFailedWriteLeavesNoPartOfTheFileBehind) {
    // A folder where the file should go makes the final rename fail after the text is written.
    fs::create_directories(target() / "pantry_items-2026-03-05.csv");
    const auto message = export_failure("pantry_items", target().string());
    // Only the start of the message is checked, which leaves the system's own wording for the
    // failed rename open.
    EXPECT_EQ(message.rfind("io error: ", 0), 0u) << message;
    // Only the blocking folder is left, so the temporary file was removed after the rename failed.
    EXPECT_EQ(names_in(target()), (std::vector<std::string>{"pantry_items-2026-03-05.csv"}));
    EXPECT_TRUE(fs::is_directory(target() / "pantry_items-2026-03-05.csv"));
}

}  // namespace
}  // namespace fennmoor::testing

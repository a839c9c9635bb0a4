// The program killed with SIGKILL at random moments while it writes journal entries, plantings,
// bulk imports, annual jobs completed, meals cooked, attachment uploads and backups: after each kill a fresh
// start must come up on a sound database that holds every write answered before the kill, whole,
// no all-or-nothing write in part, and no attachment file that no row names. The number of kills
// is FENNMOOR_CRASH_KILLS (10 unless set; 1000 for the long run).
// And killed while it backs up hundreds of attachments and exports into the same folder, beside a
// second instance that keeps backing up there: every database copy under its final name has its
// whole attachments folder beside it and is sound, every backup of the second instance succeeds,
// and after one more backup no temporary is left. The number of kills is FENNMOOR_BACKUP_KILLS
// (20 unless set; 200 for the long run).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "ipc/json.hpp"
#include "support/free_port.hpp"
#include "support/payloads.hpp"
#include "support/server_process.hpp"
#include "support/temp_dir.hpp"

namespace fennmoor::testing {
namespace {

namespace fs = std::filesystem;
using ipc::Json;

constexpr int kBatch = 5;  // transactions in one bulk import

int kills_wanted(const char* variable, int otherwise) {
    const char* text = std::getenv(variable);
    return text ? std::max(1, std::atoi(text)) : otherwise;
}

// A connection of the test's own to the database file.
class Database {
public:
    explicit Database(const fs::path& file) { sqlite3_open_v2(file.c_str(), &conn_, SQLITE_OPEN_READWRITE, nullptr); }
    ~Database() { sqlite3_close(conn_); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    std::vector<std::vector<std::string>> rows(const std::string& sql) {
        std::vector<std::vector<std::string>> out;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(conn_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(conn_);
            return out;
        }
        for (int rc; (rc = sqlite3_step(stmt)) == SQLITE_ROW;) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const auto* text = sqlite3_column_text(stmt, i);
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
            out.push_back(std::move(row));
        }
        sqlite3_finalize(stmt);
        return out;
    }
    std::string exec(const std::string& sql) {
        char* error = nullptr;
        const int rc = sqlite3_exec(conn_, sql.c_str(), nullptr, nullptr, &error);
        std::string text = rc == SQLITE_OK ? "ok" : (error ? error : sqlite3_errstr(rc));
        sqlite3_free(error);
        return text;
    }

private:
    sqlite3* conn_ = nullptr;
};

// What the server answered before it was killed: each write is remembered only once its reply came.
struct Answered {
    std::mutex mutex;
    std::map<std::string, std::string> journal;  // date -> text
    std::set<std::string> batches;               // bulk import marks
    std::set<std::string> uploads;               // original file names
    std::set<std::string> backups;               // database copies
    std::set<std::string> plantings;             // notes
    std::set<std::string> completions;           // annual jobs completed
    std::set<std::string> cooked;                // meals set consumed
    std::atomic<int> next_day{0};                // each journal write has a date of its own
};

class Writer {
public:
    Writer(int port, const fs::path& sources, const fs::path& backups, Answered& answered, int round)
        : client_("127.0.0.1", port), sources_(sources), backups_(backups), answered_(answered), round_(round) {
        client_.set_connection_timeout(2);
        client_.set_read_timeout(10);
    }

    // Writes until a request gets no reply (the server is gone).
    void run() {
        for (int n = 0;; ++n) {
            const std::string tag = "r" + std::to_string(round_) + "n" + std::to_string(n);
            bool replied = false;
            switch (n % 7) {
                case 0: replied = journal(tag); break;
                case 1: replied = bulk(tag); break;
                case 2: replied = upload(tag); break;
                case 3: replied = n % 28 == 3 ? backup() : journal(tag); break;
                case 4: replied = planting(tag); break;
                case 5: replied = annual_job(tag); break;
                case 6: replied = meal(tag); break;
            }
            if (!replied) return;
        }
    }

private:
    // 200 remembered, 400 is a refusal that must not happen, no reply ends the run.
    std::optional<Json> post(const std::string& command, const Json& args) {
        auto reply = client_.Post("/ipc/" + command, args.dump(), "application/json");
        if (!reply) return std::nullopt;
        EXPECT_EQ(reply->status, 200) << command << ": " << reply->body;
        auto parsed = ipc::parse_json(reply->body);
        return parsed ? std::optional<Json>(*parsed) : std::optional<Json>(Json());
    }
    bool journal(const std::string& tag) {
        char date[24];
        const int day = answered_.next_day++;
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", 1900 + day / 336, 1 + day / 28 % 12, 1 + day % 28);
        const std::string text = "entry " + tag + " about the north field";
        auto reply = post(
            "upsert_journal_entry",
            {{"payload", journal_entry_payload({{"entry_date", date}, {"text", text}, {"tags", {"crash", tag}}})}});
        if (!reply) return false;
        std::lock_guard lock(answered_.mutex);
        answered_.journal[date] = text;
        return true;
    }
    bool bulk(const std::string& tag) {
        Json items = Json::array();
        for (int i = 0; i < kBatch; ++i) {
            items.push_back(financial_transaction_payload({{"date", "2025-03-01"},
                                                           {"amount", 1.25 + i},
                                                           {"category", "supplies"},
                                                           {"description", tag},
                                                           {"notes", std::to_string(i)}}));
        }
        if (!post("bulk_insert_financial_transactions", {{"items", items}})) return false;
        std::lock_guard lock(answered_.mutex);
        answered_.batches.insert(tag);
        return true;
    }
    bool upload(const std::string& tag) {
        const auto source = sources_ / (tag + ".txt");
        std::ofstream(source) << std::string(200000, 'x') << tag;
        if (!post("upload_attachment",
                  {{"entityType", "journal_entry"}, {"entityId", 1}, {"sourcePath", source.string()}}))
            return false;
        std::lock_guard lock(answered_.mutex);
        answered_.uploads.insert(tag + ".txt");
        return true;
    }
    bool planting(const std::string& tag) {
        if (!crop_) {
            auto crop = post("upsert_crop", {{"payload", crop_payload({{"name", "Carrot"}, {"variety", tag}})}});
            if (!crop) return false;
            crop_ = (*crop)["id"].get<std::int64_t>();
        }
        if (!post("upsert_planting", {{"payload", planting_payload({{"crop_id", *crop_},
                                                                    {"year", 2025},
                                                                    {"planting_date", "2025-04-15"},
                                                                    {"quantity_planted", 40},
                                                                    {"notes", tag}})}}))
            return false;
        std::lock_guard lock(answered_.mutex);
        answered_.plantings.insert(tag);
        return true;
    }
    // A job made and then completed: the completion stamps the job and logs a done task together.
    bool annual_job(const std::string& tag) {
        auto job =
            post("upsert_annual_maintenance", {{"payload", annual_maintenance_payload({{"name", "job " + tag}})}});
        if (!job) return false;
        if (!post("complete_annual_maintenance", {{"id", (*job)["id"]}, {"cost", 12.5}, {"notes", tag}})) return false;
        std::lock_guard lock(answered_.mutex);
        answered_.completions.insert("job " + tag);
        return true;
    }
    // A meal of one pantry and one freezer item of its own, cooked: the stock of both is lowered
    // together with the meal set consumed.
    bool meal(const std::string& tag) {
        auto jar = post("upsert_pantry_item",
                        {{"payload", pantry_item_payload({{"name", "stock " + tag}, {"quantity", 10}})}});
        if (!jar) return false;
        auto roast =
            post("upsert_freezer_item",
                 {{"payload", freezer_item_payload({{"cut", "cut " + tag}, {"weight_lbs", 8}, {"package_count", 4}})}});
        if (!roast) return false;
        char date[24];
        const int day = answered_.next_day++;
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", 1900 + day / 336, 1 + day / 28 % 12, 1 + day % 28);
        auto meal = post("upsert_meal",
                         {{"payload", meal_payload({{"date", date}, {"meal_type", "dinner"}, {"description", tag}})}});
        if (!meal) return false;
        for (const auto& [type, item, quantity] : {std::tuple{"pantry", &*jar, 2}, std::tuple{"freezer", &*roast, 3}}) {
            if (!post("add_meal_ingredient", {{"payload", meal_ingredient_payload({{"meal_id", (*meal)["id"]},
                                                                                   {"source_type", type},
                                                                                   {"source_id", (*item)["id"]},
                                                                                   {"quantity", quantity}})}})) {
                return false;
            }
        }
        if (!post("set_meal_consumed", {{"id", (*meal)["id"]}, {"consumed", true}})) return false;
        std::lock_guard lock(answered_.mutex);
        answered_.cooked.insert(tag);
        return true;
    }
    bool backup() {
        auto reply = post("run_backup", {{"folder", backups_.string()}});
        if (!reply) return false;
        std::lock_guard lock(answered_.mutex);
        answered_.backups.insert((*reply)["backup_path"].get<std::string>());
        return true;
    }

    httplib::Client client_;
    fs::path sources_;
    fs::path backups_;
    Answered& answered_;
    int round_;
    std::optional<std::int64_t> crop_;
};

// Every check of a start after a kill; the server must be up on `data_dir`.
void check_after_restart(const fs::path& data_dir, Answered& answered) {
    Database db(data_dir / "fennmoor.db");
    EXPECT_EQ(db.rows("PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
    for (const auto& row : db.rows("SELECT name FROM sqlite_master WHERE sql LIKE 'CREATE VIRTUAL TABLE%fts5%'")) {
        EXPECT_EQ(db.exec("INSERT INTO " + row[0] + "(" + row[0] + ") VALUES('integrity-check')"), "ok") << row[0];
    }

    std::lock_guard lock(answered.mutex);
    for (const auto& [date, text] : answered.journal) {
        EXPECT_EQ(db.rows("SELECT text FROM journal_entries WHERE entry_date = '" + date + "'"),
                  (std::vector<std::vector<std::string>>{{text}}))
            << date;
    }
    std::set<std::string> stored_batches;
    for (const auto& row : db.rows("SELECT description, COUNT(*) FROM financial_transactions GROUP BY description")) {
        EXPECT_EQ(row[1], std::to_string(kBatch)) << "bulk import " << row[0] << " is in part";
        stored_batches.insert(row[0]);
    }
    for (const auto& tag : answered.batches) EXPECT_TRUE(stored_batches.contains(tag)) << tag;

    std::set<std::string> named;
    std::set<std::string> originals;
    for (const auto& row :
         db.rows("SELECT entity_type || '/' || filename, original_filename, size_bytes FROM attachments")) {
        named.insert(row[0]);
        originals.insert(row[1]);
        std::error_code ec;
        EXPECT_EQ(std::to_string(fs::file_size(data_dir / "attachments" / row[0], ec)), row[2]) << row[0];
    }
    for (const auto& name : answered.uploads) EXPECT_TRUE(originals.contains(name)) << name;
    const auto folder = data_dir / "attachments";
    if (fs::exists(folder)) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            EXPECT_TRUE(named.contains(fs::relative(entry.path(), folder).string()))
                << "a file no row names: " << entry.path();
        }
    }

    std::set<std::string> planted;
    for (const auto& row : db.rows("SELECT notes FROM plantings")) planted.insert(row[0]);
    for (const auto& tag : answered.plantings) EXPECT_TRUE(planted.contains(tag)) << tag;

    // A job is stamped done exactly when its done task was logged.
    std::set<std::string> stamped;
    for (const auto& row : db.rows("SELECT name FROM annual_maintenance WHERE last_completed IS NOT NULL"))
        stamped.insert(row[0]);
    std::set<std::string> logged;
    for (const auto& row : db.rows("SELECT substr(title, 9) FROM maintenance_tasks WHERE title LIKE 'Annual: %'"))
        logged.insert(row[0]);
    EXPECT_EQ(stamped, logged);
    for (const auto& name : answered.completions) EXPECT_TRUE(stamped.contains(name)) << name;

    // A meal is cooked exactly when both of its items' stock was lowered; an item whose meal was
    // never cooked (or never made) is as it was stocked.
    std::set<std::string> cooked;
    for (const auto& row : db.rows("SELECT description FROM meals WHERE consumed = 1")) cooked.insert(row[0]);
    for (const auto& row : db.rows("SELECT substr(name, 7), quantity FROM pantry_items WHERE name LIKE 'stock %'")) {
        EXPECT_EQ(row[1], cooked.contains(row[0]) ? "8.0" : "10.0") << "the pantry stock of meal " << row[0];
    }
    std::set<std::string> stocked;
    for (const auto& row :
         db.rows("SELECT substr(cut, 5), weight_lbs, package_count FROM freezer_items WHERE cut LIKE 'cut %'")) {
        EXPECT_EQ(row[1] + " " + row[2], cooked.contains(row[0]) ? "5.0 3" : "8.0 4")
            << "the freezer stock of meal " << row[0];
        stocked.insert(row[0]);
    }
    for (const auto& tag : cooked) EXPECT_TRUE(stocked.contains(tag)) << "meal " << tag << " cooked without its items";
    for (const auto& tag : answered.cooked) EXPECT_TRUE(cooked.contains(tag)) << tag;

    for (const auto& copy : answered.backups) {
        Database backup(copy);
        EXPECT_EQ(backup.rows("PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}})) << copy;
    }
}

// The folders of a kill run: the data home the server starts on, and beside it, outside the
// data directory, the upload sources and the backup and export folder.
struct KillFolders {
    TempDir home;
    TempDir outside;
    fs::path sources = outside.path() / "sources";
    fs::path backups = outside.path() / "backups";
    fs::path data_dir = home.path() / "com.brackmerefarm.fennmoor";
    KillFolders() { fs::create_directories(sources); }
};

TEST(CrashSafety, EveryStartAfterAKillFindsASoundDatabaseWithEveryAnsweredWrite) {
    const KillFolders folders;
    const auto& [home, outside, sources, backups, data_dir] = folders;
    Answered answered;
    std::mt19937 random(20261216);
    const int kills = kills_wanted("FENNMOOR_CRASH_KILLS", 10);
    for (int round = 0; round <= kills; ++round) {
        SCOPED_TRACE("after kill " + std::to_string(round));
        const int port = free_port();
        ServerProcess server(FENNMOOR_TEST_SERVER, home.path(), {"--port", std::to_string(port)});
        ASSERT_FALSE(server.url().empty()) << "the start after a kill failed";
        if (round > 0) check_after_restart(data_dir, answered);
        if (::testing::Test::HasFailure() || round == kills) break;

        Writer writer(port, sources, backups, answered, round);
        std::thread writing([&] { writer.run(); });
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution(5, 400)(random)));
        server.kill_now();
        writing.join();
    }
    std::lock_guard lock(answered.mutex);
    RecordProperty("journal_entries", static_cast<int>(answered.journal.size()));
    RecordProperty("bulk_imports", static_cast<int>(answered.batches.size()));
    RecordProperty("uploads", static_cast<int>(answered.uploads.size()));
    RecordProperty("backups", static_cast<int>(answered.backups.size()));
    RecordProperty("plantings", static_cast<int>(answered.plantings.size()));
    RecordProperty("annual_completions", static_cast<int>(answered.completions.size()));
    RecordProperty("meals_cooked", static_cast<int>(answered.cooked.size()));
    std::printf(
        "%d kills: %zu journal entries, %zu bulk imports, %zu uploads, %zu backups, %zu plantings, "
        "%zu annual jobs completed, %zu meals cooked, answered\n",
        kills, answered.journal.size(), answered.batches.size(), answered.uploads.size(), answered.backups.size(),
        answered.plantings.size(), answered.completions.size(), answered.cooked.size());
}

using namespace std::chrono_literals;

constexpr int kAttachments = 400;

// The regular files under `folder`, by their path inside it, with their sizes.
std::map<std::string, std::uintmax_t> files_under(const fs::path& folder) {
    std::map<std::string, std::uintmax_t> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file()) files[fs::relative(it->path(), folder).string()] = it->file_size();
    }
    return files;
}

struct BackupFigures {
    int whole = 0;                // database copies under their final names, each checked
    int kills_leaving_parts = 0;  // kills that left a backup or an export unfinished
    int second_instance = 0;      // backups the other instance made meanwhile
};

// True when no process holds the lock file at `path`: its writer was killed.
bool is_abandoned(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const bool taken = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0) ::close(fd);
    return taken;
}

// Checks every database copy under its final name, then removes it with its folder so that the
// run's disk use stays bounded. Answers how many writers' temporaries are there whose writer is
// gone, and with `counting`, how many entries of any temporary name there are.
int check_backups(const fs::path& backups, const std::map<std::string, std::uintmax_t>& attachments,
                  BackupFigures& figures, bool counting = false) {
    int parts = 0;
    for (const auto& entry : fs::directory_iterator(backups)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with('.') && (counting || (name.ends_with(".lock") && is_abandoned(entry.path())))) ++parts;
        if (!name.starts_with("fennmoor-") || !name.ends_with(".db")) continue;
        SCOPED_TRACE(name);
        const auto folder = backups / ("attachments-" + name.substr(9, name.size() - 12));
        EXPECT_EQ(files_under(folder), attachments) << "a database copy under its name without its whole attachments";
        {
            Database copy(entry.path());
            EXPECT_EQ(copy.rows("PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
            EXPECT_EQ(copy.rows("SELECT count(*) FROM attachments"),
                      (std::vector<std::vector<std::string>>{{std::to_string(kAttachments)}}));
        }
        ++figures.whole;
        fs::remove(entry.path());
        fs::remove_all(folder);
    }
    return parts;
}

// Backs up into `backups` through the server on `port` until `stop` or no reply, `pause` after
// each, counting in `asked` the backups asked for; with `also_export`, an export into the same
// folder after each backup. Answers how many backups succeeded.
int keep_backing_up(int port, const fs::path& backups, bool also_export, std::chrono::milliseconds pause,
                    const std::atomic<bool>& stop, std::atomic<int>& asked) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(2);
    client.set_read_timeout(60);
    const std::string backup = Json{{"folder", backups.string()}}.dump();
    int made = 0;
    while (!stop) {
        ++asked;
        auto reply = client.Post("/ipc/run_backup", backup, "application/json");
        if (!reply) return made;
        EXPECT_EQ(reply->status, 200) << reply->body;
        const auto answer = ipc::parse_json(reply->body);
        EXPECT_TRUE(answer && answer->is_object() && answer->value("attachments_copied", 0) == kAttachments)
            << reply->body;
        ++made;
        if (also_export) {
            const std::string csv = Json{{"dataset", "journal_entries"}, {"targetDir", backups.string()}}.dump();
            auto exported = client.Post("/ipc/export_dataset_csv", csv, "application/json");
            if (!exported) return made;
            EXPECT_EQ(exported->status, 200) << exported->body;
        }
        std::this_thread::sleep_for(pause);
    }
    return made;
}

TEST(CrashSafety, ABackupKilledAtAnyMomentLeavesNoIncompleteBackupUnderItsNameAndTheNextLeavesNoTemporary) {
    const KillFolders folders;
    const auto& [home, outside, sources, backups, data_dir] = folders;
    std::mt19937 random(20261217);
    const int kills = kills_wanted("FENNMOOR_BACKUP_KILLS", 20);

    // Hundreds of attachments of a few kilobytes each, and entries for the export.
    std::chrono::steady_clock::duration one_backup{};
    {
        const int port = free_port();
        ServerProcess server(FENNMOOR_TEST_SERVER, home.path(), {"--port", std::to_string(port)});
        ASSERT_FALSE(server.url().empty());
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(60);
        for (int i = 0; i < kAttachments; ++i) {
            const auto source = sources / ("note" + std::to_string(i) + ".txt");
            std::ofstream(source) << std::string(std::uniform_int_distribution(1000, 4000)(random), 'a' + i % 26);
            auto reply = client.Post(
                "/ipc/upload_attachment",
                Json{{"entityType", "journal_entry"}, {"entityId", 1}, {"sourcePath", source.string()}}.dump(),
                "application/json");
            ASSERT_TRUE(reply && reply->status == 200) << (reply ? reply->body : "no reply");
        }
        // How long a backup takes here sets the range of the kill moments (never checked): the
        // quickest of three, as the first meets a cold cache.
        for (int i = 0; i < 3; ++i) {
            const auto started = std::chrono::steady_clock::now();
            const std::string first = Json{{"folder", (outside.path() / "first").string()}}.dump();
            auto reply = client.Post("/ipc/run_backup", first, "application/json");
            const auto took = std::chrono::steady_clock::now() - started;
            one_backup = i == 0 ? took : std::min(one_backup, took);
            ASSERT_TRUE(reply && reply->status == 200) << (reply ? reply->body : "no reply");
        }
    }
    const auto attachments = files_under(data_dir / "attachments");
    ASSERT_EQ(attachments.size(), static_cast<std::size_t>(kAttachments));
    // Kills from the moment the first backup is asked for to half a backup past its end, and
    // within a second whatever a loaded machine made of the measured backups.
    const auto latest = std::clamp<long>(
        3 * std::chrono::duration_cast<std::chrono::microseconds>(one_backup).count() / 2, 2, 1'000'000);

    // The other instance backs up into the same folder all along, and is never killed.
    const int steady_port = free_port();
    ServerProcess steady(FENNMOOR_TEST_SERVER, home.path(), {"--port", std::to_string(steady_port)});
    ASSERT_FALSE(steady.url().empty());
    std::atomic<bool> stop_steady{false};
    int steady_made = 0;
    std::atomic<int> steady_asked{0};
    std::thread steady_backups(
        [&] { steady_made = keep_backing_up(steady_port, backups, false, 300ms, stop_steady, steady_asked); });

    BackupFigures figures;
    for (int round = 0; round < kills && !::testing::Test::HasFailure(); ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        const int port = free_port();
        ServerProcess server(FENNMOOR_TEST_SERVER, home.path(), {"--port", std::to_string(port)});
        ASSERT_FALSE(server.url().empty()) << "the start after a kill failed";
        const std::atomic<bool> never{false};
        std::atomic<int> asked{0};
        std::thread backing_up([&] { keep_backing_up(port, backups, true, 0ms, never, asked); });
        while (asked == 0) std::this_thread::sleep_for(100us);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<long>(1, latest)(random)));
        server.kill_now();
        backing_up.join();
        figures.kills_leaving_parts += check_backups(backups, attachments, figures) > 0 ? 1 : 0;
    }
    stop_steady = true;
    steady_backups.join();
    figures.second_instance = steady_made;

    // One more backup, with no other writer: it leaves nothing of any backup or export before it.
    {
        const int port = free_port();
        ServerProcess server(FENNMOOR_TEST_SERVER, home.path(), {"--port", std::to_string(port)});
        ASSERT_FALSE(server.url().empty());
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(60);
        auto reply = client.Post("/ipc/run_backup", Json{{"folder", backups.string()}}.dump(), "application/json");
        ASSERT_TRUE(reply && reply->status == 200) << (reply ? reply->body : "no reply");
    }
    const int parts_after = check_backups(backups, attachments, figures, true);
    EXPECT_EQ(parts_after, 0) << "a temporary left after the next backup";
    // A kill between the folder's rename and the database copy's left a folder without its copy;
    // the next backup removed it, as its writer's lock file named it.
    int folders_alone = 0;
    for (const auto& entry : fs::directory_iterator(backups)) {
        const std::string name = entry.path().filename().string();
        folders_alone += name.starts_with("attachments-") ? 1 : 0;
        EXPECT_TRUE(name.ends_with(".csv")) << name;
    }

    RecordProperty("kills", kills);
    RecordProperty("whole_backups", figures.whole);
    std::printf(
        "%d kills with %d attachments: %d whole backups checked (%d by the other instance), %d kills left a "
        "backup or export unfinished, %d temporaries after the next backup; %d attachments folders without "
        "their database copy\n",
        kills, kAttachments, figures.whole, figures.second_instance, figures.kills_leaving_parts, parts_after,
        folders_alone);
}

}  // namespace
}  // namespace fennmoor::testing

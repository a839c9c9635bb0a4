// Every write of the command table, given extreme numbers: it is refused and stores nothing, or
// every read of the page still answers. A stored number that a read's total or derived figure
// cannot hold would make that read fail until the row was changed again.
//
// The commands, their keys and the kinds of their fields come from the command table itself, so
// a command added to it is covered here without a line of this file changing; one whose plain
// arguments it cannot build fails the test.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "shapes/plain_arguments.hpp"
#include "support/db_snapshot.hpp"
#include "support/household_test.hpp"

namespace fennmoor::testing {
namespace {

using ipc::Json;
using Tag = ipc::Kind::Tag;
using Pointer = Json::json_pointer;
using tools::kPlainDate;
using tools::kPlainYear;
using tools::with_free_texts;

// Each number a field is given, as the page's JSON text holds it: magnitudes that two of overflow
// a sum, an integer that two of carry past 64 bits, negative zero, the smallest subnormal.
constexpr std::string_view kExtremes[] = {"1e308", "-1e308", "4611686018427387904", "-0", "5e-324"};

// Commands that copy the database and its files elsewhere: not run, so that a case costs no
// copy. They take no number and change no row.
constexpr std::string_view kCopiers[] = {"run_backup", "export_dataset_csv"};

// `body` with the JSON text `number` at `at`, exactly as written (so "-0" stays "-0").
std::string with_number(const Json& body, const Pointer& at, std::string_view number) {
    static const std::string kMark = "\x01number";
    Json marked = body;
    marked[at] = kMark;
    std::string text = ipc::dump_json(marked);
    const std::string quoted = ipc::dump_json(Json(kMark));
    return text.replace(text.find(quoted), quoted.size(), number);
}

// Whether a command may change what other rows derive from: it takes no number and no record,
// only ids, flags and texts (cooking a meal, completing a task, seeding a season).
bool acts_on_stored_rows(const ipc::Command& command) {
    auto plain = [](const ipc::Kind* kind) {
        if (kind->tag == Tag::Optional) kind = kind->parts[0];
        return kind->tag == Tag::Integer || kind->tag == Tag::Boolean || kind->tag == Tag::Text;
    };
    return std::all_of(command.signature.keys.begin(), command.signature.keys.end(),
                       [&](const ipc::Key& key) { return plain(key.kind); });
}

class ExtremeNumbersTest : public HouseholdTest {
protected:
    struct Classified {
        const ipc::Command* command;
        tools::PlainBody body;
        bool removes_rows = false;
    };

    void SetUp() override {
        HouseholdTest::SetUp();
        using namespace std::chrono;
        fix_now(sys_days{2025y / 7 / 20}, 12h);
        std::ofstream(base() / "source.txt") << "seed potatoes, two rows\n";
        tables_ = table_names();
    }

    // Calls the command with the body text, each free text in it made one no call sent before.
    ipc::Reply send(std::string_view name, const std::string& body) {
        return call(name, with_free_texts(body, [&] { return "\"t" + std::to_string(++free_texts_) + '"'; }));
    }

    sqlite3* raw() {
        return app_.db->with_conn([](db::Connection& conn) { return conn.raw(); });
    }
    sqlite3_int64 total_changes() { return sqlite3_total_changes64(raw()); }
    void restore() {
        const auto failed = snapshot_.restore(raw());
        ASSERT_FALSE(failed) << *failed;
    }

    std::vector<std::string> table_names() {
        std::vector<std::string> names;
        const std::string sql =
            "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
            "AND sql NOT LIKE 'CREATE VIRTUAL%' ORDER BY name";
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(raw(), sql.c_str(), -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        return names;
    }

    std::vector<std::int64_t> row_counts() {
        std::vector<std::int64_t> counts;
        for (const auto& table : tables_)
            counts.push_back(std::stoll(query_text("SELECT count(*) FROM \"" + table + "\"")));
        return counts;
    }

    // Moves with every write transaction that commits, on this connection as on others; a
    // rolled back one leaves it.
    unsigned data_version() {
        unsigned version = 0;
        sqlite3_file_control(raw(), "main", SQLITE_FCNTL_DATA_VERSION, &version);
        return version;
    }

    tools::PlainBody plain_body(const ipc::Command& command) {
        auto body = tools::plain_body(command, {base() / "source.txt", base()});
        for (const auto& key : body.unbuilt) ADD_FAILURE() << "no plain value for the key " << key;
        return body;
    }

    // Rows in every table: the household's and the garden's from their builders, with the
    // relations a meal and a harvest need, then one more row from each command whose plain
    // arguments add rows and remove none (a second round for those that name a row of a table
    // filled later in the first).
    void fill_tables() {
        const auto bed = add_bed("North");
        const auto crop = add_crop("Beans");
        const auto planting = add_planting(
            crop, kPlainYear, {{"bed_id", bed}, {"planting_date", kPlainDate}, {"expected_harvest_end", "2025-09-01"}});
        add_harvest(planting, std::string(kPlainDate), 3);
        const auto pantry = add_pantry("Beans", 5)["id"].get<std::int64_t>();
        const auto freezer = add_freezer("roast", 4, 3, kPlainDate)["id"].get<std::int64_t>();
        const auto meal = add_meal(std::string(kPlainDate), "dinner")["id"].get<std::int64_t>();
        add_ingredient(meal, "pantry", pantry, 1);
        add_ingredient(meal, "freezer", freezer, 1.5);
        std::vector<const ipc::Command*> pending;
        for (const auto& command : table_.commands()) pending.push_back(&command);
        for (int round = 0; round < 2; ++round) {
            std::vector<const ipc::Command*> refused;
            for (const auto* command : pending) {
                if (std::ranges::find(kCopiers, command->name) != std::end(kCopiers)) continue;
                ASSERT_FALSE(snapshot_.take(raw()));
                const auto before = row_counts();
                const bool answered = send(command->name, ipc::dump_json(plain_body(*command).json)).ok;
                const auto after = row_counts();
                const bool adds = answered && after != before &&
                                  std::ranges::equal(before, after, [](auto a, auto b) { return a <= b; });
                if (!adds) {
                    restore();
                    if (!answered) refused.push_back(command);
                }
            }
            pending = std::move(refused);
        }
    }

    // Every command but the copiers, run once on the filled tables with its plain arguments,
    // each of which must answer: a write is one that changed a row.
    void classify() {
        for (const auto name : kCopiers) EXPECT_TRUE(table_.contains(name)) << name << " is no longer a command";
        for (const auto& command : table_.commands()) {
            if (std::ranges::find(kCopiers, command.name) != std::end(kCopiers)) continue;
            Classified entry{&command, plain_body(command)};
            restore();
            const auto changes = total_changes();
            const auto before = row_counts();
            const auto reply = send(command.name, ipc::dump_json(entry.body.json));
            EXPECT_TRUE(reply.ok) << command.name << " refused its plain arguments " << ipc::dump_json(entry.body.json)
                                  << ": " << reply.json;
            if (total_changes() == changes) {
                reads_.push_back(std::move(entry));
                continue;
            }
            const auto after = row_counts();
            entry.removes_rows = !std::ranges::equal(before, after, [](auto a, auto b) { return a <= b; });
            writes_.push_back(std::move(entry));
        }
        for (const auto& entry : writes_) {
            if (!entry.removes_rows && acts_on_stored_rows(*entry.command)) followers_.push_back(&entry);
        }
        restore();
    }

    // The reads that fail now, each as "<read>: <its answer>".
    std::vector<std::string> failing_reads() {
        std::vector<std::string> failing;
        for (const auto& read : reads_) {
            const auto reply = send(read.command->name, ipc::dump_json(read.body.json));
            if (!reply.ok) failing.push_back(read.command->name + ": " + reply.json);
        }
        return failing;
    }

    // Calls `write` with `body`; a refusal must store nothing: no transaction that changed a row
    // committed (an update of an id that names no row commits, and changes none). Whether it
    // answered.
    bool write(const Classified& write, const std::string& body, const std::string& what) {
        const auto version = data_version();
        const auto changes = total_changes();
        const auto reply = send(write.command->name, body);
        if (!reply.ok && data_version() != version && total_changes() != changes) {
            failures_.insert(what + ": refused with " + reply.json + " but stored");
        }
        return reply.ok;
    }

    // Reports the reads that fail now and did not before, after `what`; `failing` takes them in.
    void note_new_failures(const std::string& what, std::set<std::string>& failing) {
        for (auto& read : failing_reads()) {
            if (failing.insert(read).second) failures_.insert(what + " then " + read);
        }
    }

    // The write once or twice, then the writes that act on stored rows, with the reads once after
    // them all; only when a read then fails, all again with the reads after each call, to tell
    // which write made it fail.
    void run_case(const Classified& case_write, const std::string& body, const std::string& what, int times) {
        auto write_all = [&](bool read_after_each) {
            restore();
            std::set<std::string> failing;
            bool stored = false;
            for (int i = 0; i < times; ++i) {
                const std::string call_what = what + (i == 0 ? "" : " twice");
                if (!write(case_write, body, call_what)) continue;
                stored = true;
                if (read_after_each) note_new_failures(call_what, failing);
            }
            if (!stored) return false;
            const std::string then = what + (times == 2 ? " twice" : "") + ", then ";
            for (const auto* after : followers_) {
                const std::string after_what = then + after->command->name;
                if (write(*after, ipc::dump_json(after->body.json), after_what) && read_after_each) {
                    note_new_failures(after_what, failing);
                }
            }
            return true;
        };
        if (write_all(false) && !failing_reads().empty()) write_all(true);
    }

    DbSnapshot snapshot_;
    std::vector<std::string> tables_;
    std::vector<Classified> reads_;
    std::vector<Classified> writes_;
    // The writes that act on stored rows and remove none, run after each case.
    std::vector<const Classified*> followers_;
    std::set<std::string> failures_;
    int free_texts_ = 0;
};

TEST_F(ExtremeNumbersTest, EveryWriteOfAnExtremeNumberIsRefusedOrLeavesEveryReadAnswering) {
    fill_tables();
    ASSERT_FALSE(snapshot_.take(raw()));
    classify();
    ASSERT_FALSE(HasFailure());
    for (const auto& read : reads_) {
        const auto reply = send(read.command->name, ipc::dump_json(read.body.json));
        ASSERT_TRUE(reply.ok) << read.command->name << " fails on the filled tables: " << reply.json;
    }
    for (const auto& case_write : writes_) {
        std::vector<Json> variants = {case_write.body.json};
        for (const auto& [at, text] : case_write.body.other_texts) {
            variants.push_back(case_write.body.json);
            variants.back()[at] = text;
        }
        for (const auto& variant : variants) {
            for (const auto& at : case_write.body.numbers) {
                for (const auto number : kExtremes) {
                    const std::string body = with_number(variant, at, number);
                    const std::string what =
                        case_write.command->name + " " + with_free_texts(body, [] { return std::string("\"...\""); });
                    for (const int times : {1, 2}) {
                        run_case(case_write, body, what, times);
                    }
                }
            }
        }
    }
    for (const auto& failure : failures_) ADD_FAILURE() << failure;
}

}  // namespace
}  // namespace fennmoor::testing

#include "table_access.hpp"

#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <vector>

#include "app.hpp"
#include "clock.hpp"
#include "plain_arguments.hpp"

namespace fennmoor::tools {
namespace {

// A folder of the system's temporary directory, removed with what the tour wrote in it.
class TourFolder {
public:
    TourFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fennmoor-tour-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TourFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TourFolder(const TourFolder&) = delete;
    TourFolder& operator=(const TourFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Today is fixed while the tour runs, so that what a command runs for a date near today is the
// same on every day the file is written.
class FixedDay {
public:
    FixedDay() {
        using namespace std::chrono;
        clock::set_fixed_now(sys_days{2025y / 7 / 20} + 12h);
    }
    ~FixedDay() { clock::set_fixed_now(std::nullopt); }
};

class Recorder {
public:
    explicit Recorder(sqlite3* conn) : conn_(conn) {
        // A full-text table's own tables are named by the table itself in every statement that
        // reads or writes them.
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(conn_, "SELECT name FROM pragma_table_list WHERE type = 'shadow'", -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            shadow_.emplace(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        sqlite3_trace_v2(conn_, SQLITE_TRACE_STMT, &Recorder::on_statement, this);
    }
    ~Recorder() { sqlite3_trace_v2(conn_, 0, nullptr, nullptr); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // The texts started since the last call; a trigger's program is part of its statement.
    std::set<std::string> take_started() { return std::exchange(started_, {}); }

    // The tables of one statement text, as its preparation names them.
    std::expected<TableAccess, std::string> tables_of(const std::string& sql) {
        if (const auto known = statements_.find(sql); known != statements_.end()) return known->second;
        Access access{this, {}};
        sqlite3_set_authorizer(conn_, &Recorder::on_access, &access);
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v2(conn_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr);
        sqlite3_finalize(stmt);
        sqlite3_set_authorizer(conn_, nullptr, nullptr);
        if (rc != SQLITE_OK) return std::unexpected("cannot prepare again: " + sql + ": " + sqlite3_errmsg(conn_));
        return statements_.emplace(sql, std::move(access.tables)).first->second;
    }

private:
    static int on_statement(unsigned, void* self, void* stmt, void*) {
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
        if (sql) static_cast<Recorder*>(self)->started_.emplace(sql);
        return 0;
    }

    struct Access {
        const Recorder* recorder;
        TableAccess tables;
    };

    static int on_access(void* out, int action, const char* table, const char*, const char*, const char*) {
        auto& access = *static_cast<Access*>(out);
        if (!table || std::string_view(table).starts_with("sqlite_") || access.recorder->shadow_.contains(table))
            return SQLITE_OK;
        if (action == SQLITE_READ)
            access.tables.reads.emplace(table);
        else if (action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE)
            access.tables.writes.emplace(table);
        return SQLITE_OK;
    }

    sqlite3* conn_;
    std::set<std::string> started_;
    std::map<std::string, TableAccess> statements_;
    std::set<std::string, std::less<>> shadow_;
};

// The calls of the tour, in order: every command but the deletes twice (the second round finds
// the rows that commands later in the first one added), then as updates of the first rows and
// with the other values of their checked texts, then with their flags cleared and set again (on
// rows that all of these have filled), then the deletes.
std::vector<std::pair<const ipc::Command*, ipc::Json>> tour(const ipc::CommandTable& table, const PlainPlaces& places,
                                                            std::vector<std::string>& unbuilt) {
    using Calls = std::vector<std::pair<const ipc::Command*, ipc::Json>>;
    Calls round, variants, toggles, deletes;
    for (const auto& command : table.commands()) {
        auto body = plain_body(command, places);
        for (const auto& key : body.unbuilt) unbuilt.push_back(command.name + " " + key);
        if (command.name.starts_with("delete_")) {
            deletes.emplace_back(&command, body.json);
            continue;
        }
        round.emplace_back(&command, body.json);
        auto update = body.json;
        for (const auto& at : body.numbers) {
            if (update[at].is_null()) update[at] = 1;
        }
        if (update != body.json) variants.emplace_back(&command, std::move(update));
        for (const auto& [at, text] : body.other_texts) {
            auto other = body.json;
            other[at] = text;
            variants.emplace_back(&command, std::move(other));
        }
        // What a change of state does (cooking deducts stock) runs only when the state changes.
        if (!body.flags.empty()) {
            auto cleared = body.json;
            for (const auto& at : body.flags) cleared[at] = false;
            toggles.emplace_back(&command, std::move(cleared));
            toggles.emplace_back(&command, body.json);
        }
    }
    Calls calls = round;
    for (const Calls* part : {&round, &variants, &toggles, &deletes})
        calls.insert(calls.end(), part->begin(), part->end());
    return calls;
}

}  // namespace

std::expected<TableAccessMap, std::string> record_table_access(const ipc::CommandTable& table) {
    TourFolder folder;
    if (folder.path().empty()) return std::unexpected("cannot make a temporary folder");
    const FixedDay fixed_day;
    App app;
    const auto home = folder.path() / "home";
    std::filesystem::create_directories(home);
    app.app_data_folder = [home] { return std::optional<std::filesystem::path>(home); };
    if (auto started = setup(app); !started) return std::unexpected(started.error());
    const PlainPlaces places{folder.path() / "source.txt", folder.path() / "copies"};
    std::filesystem::create_directories(places.folder);
    std::ofstream(places.source_file) << "seed potatoes, two rows\n";

    std::vector<std::string> unbuilt;
    const auto calls = tour(table, places, unbuilt);
    if (!unbuilt.empty()) return std::unexpected("no plain value for the key " + unbuilt.front());

    sqlite3* conn = app.db->with_conn([](db::Connection& c) { return c.raw(); });
    Recorder recorder(conn);
    TableAccessMap access;
    std::set<std::string> answered;
    std::map<std::string, std::string> last_refusal;
    int free_texts = 0;
    for (const auto& [command, json] : calls) {
        const auto body =
            with_free_texts(ipc::dump_json(json), [&] { return "\"t" + std::to_string(++free_texts) + '"'; });
        const auto reply = ipc::answer(table, app, command->name, body);
        if (reply.ok)
            answered.insert(command->name);
        else
            last_refusal[command->name] = body + ": " + reply.json;
        auto& tables = access[command->name];
        for (const auto& sql : recorder.take_started()) {
            auto of = recorder.tables_of(sql);
            if (!of) return std::unexpected(command->name + ": " + of.error());
            tables.reads.insert(of->reads.begin(), of->reads.end());
            tables.writes.insert(of->writes.begin(), of->writes.end());
        }
    }
    std::string unanswered;
    for (const auto& command : table.commands()) {
        if (!answered.contains(command.name)) unanswered += "\n  " + command.name + " " + last_refusal[command.name];
    }
    if (!unanswered.empty()) return std::unexpected("no call of these commands was answered:" + unanswered);
    return access;
}

std::string table_access_file(const TableAccessMap& access) {
    auto list = [](const std::set<std::string>& names) {
        std::string out = "[";
        for (const auto& name : names) out += (out.size() > 1 ? ", '" : "'") + name + "'";
        return out + "]";
    };
    std::string out =
        "// Generated by fennmoor-shapes from the statements each command runs. Do not edit: after changing\n"
        "// a command's statements or the schema, run `cmake --build build --target shapes`.\n"
        "import type { CommandArgs } from './commands';\n\n"
        "/** The tables each command's statements read and write, their triggers and cascades included. */\n"
        "export const commandTables = {\n";
    for (const auto& [name, tables] : access) {
        out += "  " + name + ": { reads: " + list(tables.reads) + ", writes: " + list(tables.writes) + " },\n";
    }
    return out +
           "} as const satisfies { [C in keyof CommandArgs]: { reads: readonly string[]; writes: readonly string[] } "
           "};\n";
}

}  // namespace fennmoor::tools

/*
 * Brings a database's schema up to the list of migrations it is given, and refuses when the
 * recorded history and that list disagree. run_migrations reads the history into Applied rows,
 * compares each with the migration of the same version by name and checksum, and only then hands
 * what lies above the highest recorded version to apply_one. The comparison has to come first,
 * since a new script builds on the schema that the recorded ones left. The run is one transaction,
 * in which savepoints mark off the single steps.
 */
#include "db/migrations.hpp"

#include "db/siphash.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>

#include "clock.hpp"
#include "log/logging.hpp"

namespace fennmoor::db {
namespace {

constexpr std::string_view kTarget = "fennmoor::migrations";

void log_info(const std::string& message) { logging::emit(kTarget, logging::Level::Info, message); }

AppError step_failure(std::string_view step, const AppError& cause) {
    return AppError::migration("`" + std::string(step) + "`, `" + cause.detail() + "`");
}

// applied_on: RFC 3339, UTC, fraction of the second with trailing zeros dropped, "Z".
std::string applied_on_now() { return clock::format_rfc3339(clock::now(), 9, true); }

bool all_digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Checks the shape only, not the ranges, so a month of 13 passes. The shortest form, 19 characters
// up to the seconds and a Z, is 20 long, which keeps each fixed index inside the text.
bool is_rfc3339(std::string_view t) {
    // YYYY-MM-DDTHH:MM:SS[.frac](Z|+HH:MM|-HH:MM)
    if (t.size() < 20) return false;
    auto digits_at = [&](std::size_t at, std::size_t n) { return all_digits(t.substr(at, n)); };
    if (!digits_at(0, 4) || t[4] != '-' || !digits_at(5, 2) || t[7] != '-' || !digits_at(8, 2)) return false;
    if (t[10] != 'T' && t[10] != 't' && t[10] != ' ') return false;
    if (!digits_at(11, 2) || t[13] != ':' || !digits_at(14, 2) || t[16] != ':' || !digits_at(17, 2)) return false;
    std::size_t at = 19;
    if (t[at] == '.') {
        const std::size_t begin = ++at;
        while (at < t.size() && t[at] >= '0' && t[at] <= '9') ++at;
        // A dot needs at least one digit after it.
        if (at == begin) return false;
    }
    // When the text ends with the fraction, zone is empty and is refused below.
    const std::string_view zone = t.substr(at);
    if (zone == "Z" || zone == "z") return true;
    return zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && all_digits(zone.substr(1, 2)) && zone[3] == ':' &&
           all_digits(zone.substr(4, 2));
}

struct Applied {
    std::int32_t version;
    std::string name;
    std::uint64_t checksum;
    std::string full_name() const { return "V" + std::to_string(version) + "__" + name; }
};

Result<std::vector<Applied>> read_history(const Connection& conn) {
    auto stmt =
        conn.prepare("SELECT version, name, applied_on, checksum FROM refinery_schema_history ORDER BY version ASC");
    if (!stmt) return std::unexpected(step_failure("error getting applied migrations", stmt.error()));
    std::vector<Applied> rows;
    for (;;) {
        auto more = stmt->step();
        if (!more) return std::unexpected(step_failure("error getting applied migrations", more.error()));
        if (!*more) break;
        auto version = stmt->get<std::int32_t>(0);
        auto name = stmt->get_text(1);
        auto applied_on = stmt->get_text(2);
        auto checksum = stmt->get_text(3);
        // The version is checked before the time and the checksum because their messages
        // dereference it.
        if (!version) return std::unexpected(step_failure("error getting applied migrations", version.error()));
        if (!name) return std::unexpected(step_failure("error getting applied migrations", name.error()));
        if (!applied_on || !is_rfc3339(*applied_on)) {
            return std::unexpected(AppError::migration("applied migration V" + std::to_string(*version) +
                                                       " has an applied_on time that is not RFC 3339"));
        }
        std::uint64_t sum = 0;
        bool sum_ok = checksum && all_digits(*checksum);
        // from_chars reports a number above 18446744073709551615 as out of range, so a checksum
        // that is too large is refused instead of wrapping to another value.
        if (sum_ok) {
            const char* end = checksum->data() + checksum->size();
            const auto parsed = std::from_chars(checksum->data(), end, sum);
            sum_ok = parsed.ec == std::errc{} && parsed.ptr == end;
        }
        if (!sum_ok) {
            return std::unexpected(AppError::migration("applied migration V" + std::to_string(*version) +
                                                       " has a checksum that is not an unsigned 64-bit number"));
        }
        rows.push_back({*version, *name, sum});
    }
    return rows;
}

// Runs `work` as a unit of its own inside the runner's transaction: undone whole when it fails,
// kept when it succeeds.
template <class Work>
Result<void> as_savepoint(const Connection& conn, Work&& work) {
    if (auto r = conn.exec("SAVEPOINT migration_step"); !r) return r;
    // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE has to follow it.
    // Both results are dropped so that the caller gets the error of the work itself.
    if (auto r = work(); !r) {
        (void)conn.exec("ROLLBACK TO migration_step");
        (void)conn.exec("RELEASE migration_step");
        return r;
    }
    return conn.exec("RELEASE migration_step");
}

Result<void> apply_one(const Connection& conn, const Migration& m) {
    const std::string applied_on = applied_on_now();
    auto script = as_savepoint(conn, [&] { return conn.exec(m.sql); });
    if (!script) return std::unexpected(step_failure("error applying update", script.error()));
    auto history = as_savepoint(conn, [&]() -> Result<void> {
        auto stmt = conn.prepare(
            "INSERT INTO refinery_schema_history (version, name, applied_on, checksum) VALUES (?1, ?2, ?3, ?4)");
        if (!stmt) return forward_error(stmt);
        // The checksum is bound as decimal text because it may use all 64 bits, more than SQLite's
        // signed integer holds; read_history parses it back from text.
        if (auto bound = stmt->bind_all(std::int64_t{m.version}, m.name, applied_on, std::to_string(m.checksum()));
            !bound)
            return forward_error(bound);
        return stmt->run();
    });
    if (!history) return std::unexpected(step_failure("error applying update", history.error()));
    return {};
}

}  // namespace

// The result is compared with the one stored when the migration was applied. Changing the name,
// the version, a single byte of the script or this byte layout therefore makes run_migrations
// refuse databases that already recorded it.
std::uint64_t Migration::checksum() const {
    std::string bytes = name;
    bytes += '\xff';
    const auto v = static_cast<std::uint32_t>(version);
    // Lowest byte first, whatever the machine's own order: version 258 is 0x102 and gives the
    // bytes 02 01 00 00.
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xff);
    bytes += sql;
    bytes += '\xff';
    return siphash13(bytes);
}

Result<void> run_migrations(const Connection& conn, std::span<const Migration> migrations) {
    // The whole run holds the write lock, the history read included: a second instance starting
    // on the same fresh file waits here, then finds every script recorded, instead of reading an
    // empty history and running the scripts a second time.
    auto lock = Transaction::begin(conn);
    if (!lock) return std::unexpected(step_failure("error asserting migrations table", lock.error()));
    if (auto r = as_savepoint(
            conn,
            [&] {
                return conn.exec(
                    "CREATE TABLE IF NOT EXISTS refinery_schema_history("
                    "version INT4 PRIMARY KEY, name VARCHAR(255), applied_on VARCHAR(255), checksum VARCHAR(255));");
            });
        !r)
        return std::unexpected(step_failure("error asserting migrations table", r.error()));

    auto history = read_history(conn);
    // A return without a commit lets the destructor of `lock` roll back, so a refused history also
    // takes back a table created just above.
    if (!history) return forward_error(history);

    std::vector<const Migration*> ordered;
    for (const Migration& m : migrations) ordered.push_back(&m);
    // Pointers are sorted, not the migrations, so the caller's span keeps its order and no script
    // text is copied.
    std::sort(ordered.begin(), ordered.end(), [](auto* a, auto* b) { return a->version < b->version; });

    auto builtin_of = [&](std::int32_t version) -> const Migration* {
        for (const Migration* m : ordered)
            if (m->version == version) return m;
        return nullptr;
    };

    // Stays empty when no migration is recorded, which the code below takes as a fresh schema.
    std::optional<std::int32_t> highest;
    for (const Applied& row : *history) {
        const Migration* m = builtin_of(row.version);
        if (!m)
            return std::unexpected(
                AppError::migration("migration " + row.full_name() + " is missing from the filesystem"));
        // The name is compared as well as the checksum, and the message gives both full names.
        if (m->name != row.name || m->checksum() != row.checksum) {
            return std::unexpected(AppError::migration("applied migration " + row.full_name() +
                                                       " is different than filesystem one " + m->full_name()));
        }
        highest = std::max(highest.value_or(row.version), row.version);
    }
    for (const Migration* m : ordered) {
        // Looks for gaps below the highest recorded version. With 1 and 3 recorded and 1, 2 and 3
        // given, version 2 is an error: it is not applied late, after a script that was meant to
        // follow it.
        if (!highest || m->version >= *highest) continue;
        const bool recorded =
            std::any_of(history->begin(), history->end(), [&](const Applied& a) { return a.version == m->version; });
        if (!recorded)
            return std::unexpected(
                AppError::migration("migration " + m->full_name() + " is missing from the filesystem"));
    }

    if (!highest)
        log_info("schema history table is empty, going to apply all migrations");
    else
        log_info("current version: " + std::to_string(*highest));

    std::vector<const Migration*> pending;
    // `ordered` is ascending, so the pending ones are too: with 3 as the highest and 1 to 5 given,
    // 4 and then 5 run.
    for (const Migration* m : ordered)
        if (!highest || m->version > *highest) pending.push_back(m);
    if (pending.empty()) log_info("no migrations to apply");
    for (const Migration* m : pending) {
        log_info("applying migration: " + m->full_name());
        if (auto r = apply_one(conn, *m); !r) {
            // The scripts before the failing one stay applied, as their own transactions would.
            if (auto c = lock->commit(); !c) return std::unexpected(step_failure("error applying update", c.error()));
            // The failure is still reported after the commit, and the later migrations are not
            // tried.
            return r;
        }
    }
    // Reached with nothing pending as well; the commit then ends the transaction and releases the
    // write lock.
    if (auto c = lock->commit(); !c) return std::unexpected(step_failure("error applying update", c.error()));
    return {};
}

}  // namespace fennmoor::db

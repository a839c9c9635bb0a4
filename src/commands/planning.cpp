/*
 * Keeps annual goals and seasonal tasks, and fills a season with tasks from two sources: last
 * year's unfinished ones and a built-in set of titles. The built-in table also decides which
 * season names are valid, so the listing, upserting and seeding of tasks check against it before
 * they touch the database. Commands get a connection through with_conn and pass it to an _impl
 * function, apart from the deletes. Seeding writes many rows, so seed_season_impl wraps both
 * sources in one transaction, and the two helpers rely on it for that.
 */
#include "commands/planning.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <tuple>

#include "clock.hpp"
#include "db/query.hpp"

namespace fennmoor::commands::planning {
namespace {

// The views point at string literals, which live as long as the program, so nothing here owns or
// frees text.
struct SeasonTemplates {
    std::string_view season;
    std::vector<std::string_view> titles;
};

// Built on the first call and shared from then on, so references into it stay valid. A new season
// needs an entry here, a larger array size and a change to the error text in validate_season,
// which spells the names out.
const std::array<SeasonTemplates, 4>& all_templates() {
    static const std::array<SeasonTemplates, 4> table{{
        {"spring",
         {"Start warm-season seeds indoors", "Soil-test the main beds", "Mower tune-up", "Clean garden tools",
          "Inspect drip lines / irrigation", "Clear winter debris from beds"}},
        {"summer",
         {"Mulch all beds", "Tractor mid-season service check", "Clean gutters", "Deep-water fruit trees",
          "Summer pruning of fruit trees"}},
        {"fall",
         {"Plant garlic", "Cover crop the beds", "Buck firewood for next winter", "Pressure-can late tomatoes",
          "Winterize irrigation", "Chimney sweep"}},
        {"winter",
         {"Seed order + garden plan for next year", "Sharpen hand tools", "Prune fruit trees",
          "Tax prep / book reconciliation", "Service generator"}},
    }};
    return table;
}

// Last year's open tasks of the season, copied with a link to each; gives how many.
Result<std::int64_t> roll_over(const db::Connection& conn, std::int64_t year, const std::string& season,
                               const std::string& now) {
    // The first year that can be stored has no year before it.
    if (year == std::numeric_limits<std::int64_t>::min()) return 0;
    // Seeding fall 2025 reads the tasks of fall 2024 that are not completed. They are loaded in
    // full first, so the inserts below do not change the table under a running SELECT.
    auto open = db::query(
        conn, "SELECT id, title, description FROM seasonal_tasks WHERE year = ?1 AND season = ?2 AND completed = 0",
        db::read_columns<std::int64_t, std::string, std::string>, year - 1, season);
    if (!open) return forward_error(open);
    for (const auto& [id, title, description] : *open) {
        // The source task is left as it is; the copy points back to it through
        // rolled_over_from_id. The completed state is not copied, and ?6 gives both timestamps the
        // same value.
        auto copied = db::execute(conn,
                                  "INSERT INTO seasonal_tasks (year, season, title, description, rolled_over_from_id, "
                                  "created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?6)",
                                  year, season, title, description, id, now);
        if (!copied) return forward_error(copied);
    }
    // A failed insert returns earlier, so the number of tasks read is also the number of copies
    // made.
    return static_cast<std::int64_t>(open->size());
}

Result<std::int64_t> apply_templates(const db::Connection& conn, std::int64_t year, const std::string& season,
                                     const std::string& now) {
    // An unknown season would give an empty list and a count of 0, but seed_season_impl has
    // already refused it by then.
    const auto& titles = season_templates(season);
    for (auto title : titles) {
        auto added =
            db::execute(conn,
                        "INSERT INTO seasonal_tasks (year, season, title, description, created_at, updated_at) "
                        "VALUES (?1, ?2, ?3, '', ?4, ?4)",
                        year, season, title, now);
        // Titles added before a failure are still uncommitted, because the transaction belongs to
        // the caller.
        if (!added) return forward_error(added);
    }
    return static_cast<std::int64_t>(titles.size());
}

}  // namespace

Result<void> validate_season(std::string_view season) {
    for (const auto& entry : all_templates()) {
        // The match is exact, including case: "fall" passes, "Fall" and an empty name do not.
        if (entry.season == season) return {};
    }
    return std::unexpected(
        AppError::other("invalid season '" + shown_value(season) + "' (expected spring/summer/fall/winter)"));
}

const std::vector<std::string_view>& season_templates(std::string_view season) {
    // The function returns a reference, so the empty answer for an unknown season must outlive the
    // call; a plain local would leave the caller with a dangling reference.
    static const std::vector<std::string_view> none;
    for (const auto& entry : all_templates()) {
        if (entry.season == season) return entry.titles;
    }
    return none;
}

Result<ipc::Encoded<std::vector<models::AnnualGoal>>> list_goals_impl(const db::Connection& conn, std::int64_t year) {
    // Goals without a target date come last, and the id keeps goals with the same date in a steady
    // order.
    static const std::string sql =
        db::select_sql<models::AnnualGoal>() + " WHERE year = ?1 ORDER BY target_date IS NULL, target_date, id";
    return db::query_json(conn, sql, db::row_of<models::AnnualGoal>, year);
}

Result<ipc::Encoded<std::vector<models::AnnualGoal>>> list_annual_goals(db::Db& db, const ipc::YearArgs& args) {
    return db.with_conn([&](db::Connection& conn) { return list_goals_impl(conn, args.year); });
}

Result<models::AnnualGoal> upsert_goal_impl(const db::Connection& conn, models::AnnualGoalUpsert payload) {
    // A progress of 130 is stored as 100 and -5 as 0, while 40 stays 40. The payload is taken by
    // value, so the caller's copy keeps the number that was sent.
    payload.progress_percent = std::clamp<std::int64_t>(payload.progress_percent, 0, 100);
    return db::upsert_read_back(conn, payload, clock::now_iso());
}

Result<models::AnnualGoal> upsert_annual_goal(db::Db& db, const ipc::PayloadArgs<models::AnnualGoalUpsert>& args) {
    return db.with_conn([&](db::Connection& conn) { return upsert_goal_impl(conn, args.payload); });
}

Result<void> delete_annual_goal(db::Db& db, const ipc::IdArgs& args) {
    return db::delete_by_id<models::AnnualGoal>(db, args.id);
}

Result<ipc::Encoded<std::vector<models::SeasonalTask>>> list_tasks_impl(const db::Connection& conn, std::int64_t year,
                                                                        const std::string& season) {
    // Without this check a misspelled season would look like a season that has no tasks.
    if (auto valid = validate_season(season); !valid) return forward_error(valid);
    // Open tasks come before completed ones, and within each group the oldest comes first.
    static const std::string sql =
        db::select_sql<models::SeasonalTask>() + " WHERE year = ?1 AND season = ?2 ORDER BY completed, created_at";
    return db::query_json(conn, sql, db::row_of<models::SeasonalTask>, year, season);
}

Result<ipc::Encoded<std::vector<models::SeasonalTask>>> list_seasonal_tasks(db::Db& db,
                                                                            const ListSeasonalTasksArgs& args) {
    return db.with_conn([&](db::Connection& conn) { return list_tasks_impl(conn, args.year, args.season); });
}

Result<models::SeasonalTask> upsert_task_impl(const db::Connection& conn, const models::SeasonalTaskUpsert& payload) {
    // The season is checked before the write because a task stored under another name could not be
    // listed: list_tasks_impl refuses that name.
    if (auto valid = validate_season(payload.season); !valid) return forward_error(valid);
    return db::upsert_read_back(conn, payload, clock::now_iso());
}

Result<models::SeasonalTask> upsert_seasonal_task(db::Db& db,
                                                  const ipc::PayloadArgs<models::SeasonalTaskUpsert>& args) {
    return db.with_conn([&](db::Connection& conn) { return upsert_task_impl(conn, args.payload); });
}

Result<models::SeasonalTask> set_task_complete_impl(const db::Connection& conn, std::int64_t id, bool completed) {
    // Clearing a task also clears its completion time, since the null is bound into the same
    // UPDATE. Completing a task that is already complete stamps it with the new time.
    const std::optional<std::string> completed_at = completed ? std::optional(clock::now_iso()) : std::nullopt;
    const std::string now = clock::now_iso();
    auto set =
        db::execute(conn, "UPDATE seasonal_tasks SET completed = ?1, completed_at = ?2, updated_at = ?3 WHERE id = ?4",
                    completed, completed_at, now, id);
    if (!set) return forward_error(set);
    // An UPDATE that matches no row still succeeds in SQL, so an unknown id comes to light only at
    // this read.
    return db::query_one(conn, db::select_by_id_sql<models::SeasonalTask>(), db::row_of<models::SeasonalTask>, id);
}

Result<models::SeasonalTask> set_seasonal_task_complete(db::Db& db, const SetSeasonalTaskCompleteArgs& args) {
    return db.with_conn([&](db::Connection& conn) { return set_task_complete_impl(conn, args.id, args.completed); });
}

Result<void> delete_seasonal_task(db::Db& db, const ipc::IdArgs& args) {
    return db::delete_by_id<models::SeasonalTask>(db, args.id);
}

Result<models::SeedSeasonalResult> seed_season_impl(const db::Connection& conn, std::int64_t year,
                                                    const std::string& season, bool include_templates,
                                                    bool include_rollover) {
    // The name is checked before the transaction begins, so a bad one costs no database work.
    if (auto valid = validate_season(season); !valid) return forward_error(valid);
    // The rollover and the templates share this transaction, so a failure in the second also
    // leaves the first uncommitted.
    auto tx = db::Transaction::begin(conn);
    if (!tx) return forward_error(tx);
    // One timestamp is handed to both helpers, so the rows of one seeding carry the same creation
    // time.
    const std::string now = clock::now_iso();
    models::SeedSeasonalResult result;
    // The two sources are independent and either may be switched off. With 2 open tasks from last
    // fall and the 6 fall titles, the result reports 2 rolled over and 6 applied, for 8 new rows.
    if (include_rollover) {
        auto copied = roll_over(conn, year, season, now);
        if (!copied) return forward_error(copied);
        result.rolled_over = *copied;
    }
    if (include_templates) {
        auto added = apply_templates(conn, year, season, now);
        if (!added) return forward_error(added);
        result.templates_applied = *added;
    }
    // The counts are returned only after the commit has succeeded, so they never describe rows
    // that were not stored.
    if (auto committed = tx->commit(); !committed) return forward_error(committed);
    return result;
}

Result<models::SeedSeasonalResult> seed_seasonal(db::Db& db, const SeedSeasonalArgs& args) {
    return db.with_conn([&](db::Connection& conn) {
        return seed_season_impl(conn, args.year, args.season, args.include_templates, args.include_rollover);
    });
}

// Callers reach the commands by these strings, so they must stay as they are even if a function is
// renamed.
void register_commands(ipc::CommandTable& table) {
    table.add("list_annual_goals", &list_annual_goals);
    table.add("upsert_annual_goal", &upsert_annual_goal);
    table.add("delete_annual_goal", &delete_annual_goal);
    table.add("list_seasonal_tasks", &list_seasonal_tasks);
    table.add("upsert_seasonal_task", &upsert_seasonal_task);
    table.add("set_seasonal_task_complete", &set_seasonal_task_complete);
    table.add("delete_seasonal_task", &delete_seasonal_task);
    table.add("seed_seasonal", &seed_seasonal);
}

}  // namespace fennmoor::commands::planning

/*
 * Serves the maintenance commands: tasks, annual jobs, projects and materials, kept in SQL tables
 * and listed, upserted and deleted here. A command takes the database handle, gets a connection
 * from with_conn, and then runs its query there or hands over to an _impl function that works on
 * that connection. Lists are written as JSON from the rows, while single rows come back as typed
 * models. Annual jobs carry one extra value, the days until due, which annual_row works out from
 * next_due and today's UTC date whenever a job is read. Completing an annual job ties two of the
 * tables together, since it also logs a done task.
 */
#include "commands/maintenance.hpp"

#include "clock.hpp"
#include "dates.hpp"
#include "db/query.hpp"
#include "search/match_rows.hpp"

namespace fennmoor::commands::maintenance {
namespace {

using models::AnnualMaintenance;
using models::MaintenanceMaterial;
using models::MaintenanceProject;
using models::MaintenanceTask;

// Open tasks before done ones, then high, med and every other priority, newest opened first.
constexpr std::string_view kPriorityThenNewest =
    "CASE t.priority WHEN 'high' THEN 0 WHEN 'med' THEN 1 ELSE 2 END, t.opened_at DESC";

// `from` plus `days`, as stored text; an error when the sum leaves the years a date can hold.
Result<std::string> due_after(std::chrono::year_month_day from, std::int64_t days) {
    // The sum counts days, not months: 30 days after 2025-01-31 is 2025-03-02. One day after
    // 9999-12-31 leaves the range and takes the error path below.
    const auto due = dates::add_days(from, days);
    if (!due) {
        return std::unexpected(AppError::other("next due date " + std::to_string(days) + " days after " +
                                               dates::format_iso_date(from) + " is outside the years 1 to 9999"));
    }
    return dates::format_iso_date(*due);
}

// The days until due alone, from the row's next_due: the list writes the other fields from the row.
Result<void> derive_days_until_due(const db::Statement& row, AnnualMaintenance& job, std::chrono::sys_days today) {
    // The index is fixed at compile time from the model's column list, so this reader fits only
    // statements that select the model's own columns in that order. A hand-written SELECT with
    // other columns would have the wrong field read here.
    constexpr int kNextDue = db::column_of<AnnualMaintenance>("next_due");
    std::optional<std::string_view> next_due;
    if (!row.is_null(kNextDue)) {
        // The text is a view, not a copy. It is parsed before this function returns, so nothing
        // keeps it once the statement moves to the next row.
        auto text = row.get_text_view(kNextDue);
        if (!text) return forward_error(text);
        next_due = *text;
    }
    // A null next_due arrives as nullopt and sets the field to nothing, so the field is assigned
    // on every path that succeeds.
    job.days_until_due = days_until(next_due, today);
    return {};
}

// An annual job's row as the list reads it, today's days until due included.
auto annual_row() {
    // Today is read once, when the reader is built, so the rows of one list are counted from the
    // same day even if midnight passes meanwhile. Build a new reader for each query: one kept in a
    // static would go on counting from an old day.
    return db::derived_by<AnnualMaintenance>(
        [today = clock::utc_today()](const db::Statement& row, AnnualMaintenance& job) {
            return derive_days_until_due(row, job, today);
        });
}

}  // namespace

// A missing date and one that does not parse both give nullopt instead of an error, so one bad
// stored date leaves a job without a count and does not fail the whole list.
std::optional<std::int64_t> days_until(std::optional<std::string_view> next_due, std::chrono::sys_days today) {
    if (!next_due) return std::nullopt;
    const auto due = dates::parse_iso_date(*next_due);
    if (!due) return std::nullopt;
    // With today at 2025-03-08, a due date of 2025-03-10 gives 2, one of 2025-03-08 gives 0 and
    // one of 2025-03-05 gives -3.
    return (std::chrono::sys_days(*due) - today).count();
}

// Tasks.

Result<ipc::Encoded<std::vector<MaintenanceTask>>> list_maintenance_tasks(db::Db& db,
                                                                          const ListMaintenanceTasksArgs& args) {
    // The comparison t.status = 'done' yields 0 or 1, which puts open tasks ahead of done ones.
    // The text is static, so it is put together on the first call and reused afterwards.
    static const std::string all =
        db::select_sql<MaintenanceTask>() + " ORDER BY t.status = 'done', " + std::string(kPriorityThenNewest);
    // With a single status the done-last term would be equal for all rows, so it is left out and
    // priority leads the order.
    static const std::string with_status =
        db::select_sql<MaintenanceTask>() + " WHERE t.status = ?1 ORDER BY " + std::string(kPriorityThenNewest);
    return db.with_conn([&](db::Connection& conn) {
        // The status is bound as a parameter and not checked against a list of known values: one
        // that no task has gives an empty list, not an error.
        if (args.status) return db::query_json(conn, with_status, db::row_of<MaintenanceTask>, *args.status);
        return db::query_json(conn, all, db::row_of<MaintenanceTask>);
    });
}

Result<ipc::Encoded<std::vector<MaintenanceTask>>> list_maintenance_tasks_for_project(
    db::Db& db, const ListMaintenanceTasksForProjectArgs& args) {
    // Priority plays no part here: a project's tasks run from newest opened to oldest, whatever
    // their status.
    static const std::string sql =
        db::select_sql<MaintenanceTask>() + " WHERE t.project_id = ?1 ORDER BY t.opened_at DESC";
    return db.with_conn(
        [&](db::Connection& conn) { return db::query_json(conn, sql, db::row_of<MaintenanceTask>, args.project_id); });
}

Result<MaintenanceTask> upsert_task_impl(db::Connection& conn, const models::MaintenanceTaskUpsert& payload) {
    // Only a done task has a completion date: the one sent, or today's.
    auto stored = payload;
    // A payload with status "open" and a completed_at of 2025-01-05 is stored without the date, so
    // reopening a done task drops its completion day. The same payload with status "done" keeps
    // 2025-01-05.
    if (stored.status == "done") {
        if (!stored.completed_at) stored.completed_at = clock::today_iso();
    } else {
        // Without this reset, a date left over in the payload would be stored on a task that is
        // not done.
        stored.completed_at.reset();
    }
    // The changed copy is what gets written, never the payload itself, and the caller receives the
    // row as read back from the table.
    return db::upsert_read_back(conn, stored, clock::now_iso());
}

Result<MaintenanceTask> upsert_maintenance_task(db::Db& db,
                                                const ipc::PayloadArgs<models::MaintenanceTaskUpsert>& args) {
    return db.with_conn([&](db::Connection& conn) { return upsert_task_impl(conn, args.payload); });
}

Result<std::vector<models::MaintenanceTaskHit>> search_tasks_impl(db::Connection& conn, const std::string& query,
                                                                  std::int64_t limit) {
    // The full-text table supplies the match, the snippet and the rank, and the joined table
    // supplies the task's fields; the two meet where the full-text rowid equals the task id. The
    // selected columns must stay in the order of MaintenanceTaskHit, since row_of reads them by
    // that model.
    static const std::string sql = "SELECT t.id, t.title, t.status, t.category, t.location, " +
                                   search::snippet_sql("maintenance_tasks_fts", 1, 10) +
                                   " FROM maintenance_tasks_fts f JOIN maintenance_tasks t ON t.id = f.rowid "
                                   "WHERE maintenance_tasks_fts MATCH ?1 AND " +
                                   search::rank_sql("f") + " ORDER BY rank LIMIT ?2";
    return search::match_rows(conn, sql, db::row_of<models::MaintenanceTaskHit>, query, limit);
}

Result<std::vector<models::MaintenanceTaskHit>> search_maintenance_tasks(db::Db& db,
                                                                         const SearchMaintenanceTasksArgs& args) {
    return db.with_conn([&](db::Connection& conn) {
        // The default limit applies only when none is sent; a sent one is passed on as it is.
        return search_tasks_impl(conn, args.query, args.limit.value_or(search::kDefaultSearchLimit));
    });
}

Result<void> delete_maintenance_task(db::Db& db, const ipc::IdArgs& args) {
    return db::delete_by_id<MaintenanceTask>(db, args.id);
}

// Annual jobs.

Result<ipc::Encoded<std::vector<AnnualMaintenance>>> list_annual_maintenance(db::Db& db) {
    // next_due IS NULL is 0 for a dated job and 1 for an undated one, so jobs without a due date
    // come last instead of first. YYYY-MM-DD text sorts in calendar order, which puts the most
    // overdue job on top.
    static const std::string sql = db::select_sql<AnnualMaintenance>() + " ORDER BY next_due IS NULL, next_due";
    return db.with_conn([](db::Connection& conn) { return db::query_json(conn, sql, annual_row()); });
}

Result<AnnualMaintenance> upsert_annual_impl(db::Connection& conn, const models::AnnualMaintenanceUpsert& payload) {
    // A due date that is sent is kept as sent; otherwise it follows from a last completion that
    // is a real date, and there is none without one.
    auto stored = payload;
    // Updating a job without sending next_due works the date out anew from the payload's
    // last_completed, and does not look at the date stored before.
    if (!stored.next_due && stored.last_completed) {
        // A last_completed that does not parse is no error: it is stored as sent and next_due
        // stays empty.
        if (const auto last = dates::parse_iso_date(*stored.last_completed)) {
            // A last completion on 2025-01-01 with an interval of 365 days gives 2026-01-01.
            auto due = due_after(*last, stored.recurrence_interval_days);
            // A sum out of range ends the upsert here, before anything has been written.
            if (!due) return forward_error(due);
            stored.next_due = std::move(*due);
        }
    }
    // Reading back through annual_row gives the returned job the same days until due that the list
    // would show.
    return db::upsert_read_back(conn, stored, clock::now_iso(), annual_row());
}

Result<AnnualMaintenance> upsert_annual_maintenance(db::Db& db,
                                                    const ipc::PayloadArgs<models::AnnualMaintenanceUpsert>& args) {
    return db.with_conn([&](db::Connection& conn) { return upsert_annual_impl(conn, args.payload); });
}

// The job is stamped done today and moved on by its interval, and the work is logged as a done
// task, in one transaction: either both are written or neither.
Result<AnnualMaintenance> complete_annual_impl(db::Connection& conn, std::int64_t id, const std::string& notes,
                                               double cost) {
    {
        // The transaction lives in this inner block so that it is finished before the job is read
        // back below. Every early return in the block leaves before the commit.
        auto tx = db::Transaction::begin(conn);
        if (!tx) return forward_error(tx);
        // The job is read first because its interval sets the new due date, and its name and
        // category go into the logged task.
        auto job =
            db::query_one(conn, "SELECT name, category, recurrence_interval_days FROM annual_maintenance WHERE id = ?1",
                          db::read_columns<std::string, std::string, std::int64_t>, id);
        if (!job) return forward_error(job);
        // These names refer into job and are not copies, so job has to stay alive until the task
        // has been built.
        auto& [name, category, interval] = *job;

        // The day is taken once and used for last_completed, the due date and the logged task, so
        // the three agree even if midnight passes during the call.
        const std::chrono::year_month_day day{clock::utc_today()};
        const auto today = dates::format_iso_date(day);
        // The next date counts from today and not from the old due date, so finishing late moves
        // the schedule along. A job done on 2025-03-08 with an interval of 90 is next due on
        // 2025-06-06.
        auto due = due_after(day, interval);
        if (!due) return forward_error(due);
        if (auto r = db::execute(conn,
                                 "UPDATE annual_maintenance SET last_completed = ?1, next_due = ?2, updated_at = ?3 "
                                 "WHERE id = ?4",
                                 today, *due, clock::now_iso(), id);
            !r) {
            return forward_error(r);
        }
        // With no id the task is a new row, so each completion adds its own entry. The row is
        // written by upsert_row and not by upsert_task_impl, which is why completed_at has to be
        // set here. Notes and cost are kept on this task; the job's own update does not store
        // them.
        const models::MaintenanceTaskUpsert logged{.id = std::nullopt,
                                                   .title = "Annual: " + name,
                                                   .category = category,
                                                   .priority = "med",
                                                   .location = "",
                                                   .description = notes,
                                                   .status = "done",
                                                   .opened_at = today,
                                                   .completed_at = today,
                                                   .cost = cost,
                                                   .project_id = std::nullopt};
        if (auto r = db::upsert_row(conn, logged, clock::now_iso()); !r) return forward_error(r);
        if (auto r = tx->commit(); !r) return forward_error(r);
    }
    // This read follows the commit and uses a fresh annual_row, so a job with an interval of 90
    // normally comes back with 90 days until due.
    return db::query_one(conn, db::select_by_id_sql<AnnualMaintenance>(), annual_row(), id);
}

Result<AnnualMaintenance> complete_annual_maintenance(db::Db& db, const CompleteAnnualMaintenanceArgs& args) {
    // The impl takes notes before cost, while the args type lists cost before notes.
    return db.with_conn(
        [&](db::Connection& conn) { return complete_annual_impl(conn, args.id, args.notes, args.cost); });
}

Result<void> delete_annual_maintenance(db::Db& db, const ipc::IdArgs& args) {
    return db::delete_by_id<AnnualMaintenance>(db, args.id);
}

// Projects.

Result<ipc::Encoded<std::vector<MaintenanceProject>>> list_maintenance_projects(db::Db& db) {
    // Projects without a completion date come first, since IS NOT NULL is 0 for them. Within each
    // group the latest start date leads.
    static const std::string sql =
        db::select_sql<MaintenanceProject>() + " ORDER BY p.completion_date IS NOT NULL, p.start_date DESC";
    return db.with_conn([](db::Connection& conn) { return db::query_json(conn, sql, db::row_of<MaintenanceProject>); });
}

// An unknown id gives an empty optional inside a successful result, so callers must tell "no such
// project" apart from a failed query.
Result<std::optional<MaintenanceProject>> get_project_impl(db::Connection& conn, std::int64_t id) {
    return db::query_optional(conn, db::select_by_id_sql<MaintenanceProject>(), db::row_of<MaintenanceProject>, id);
}

Result<std::optional<MaintenanceProject>> get_maintenance_project(db::Db& db, const ipc::IdArgs& args) {
    return db.with_conn([&](db::Connection& conn) { return get_project_impl(conn, args.id); });
}

Result<MaintenanceProject> upsert_maintenance_project(db::Db& db,
                                                      const ipc::PayloadArgs<models::MaintenanceProjectUpsert>& args) {
    return db.with_conn([&](db::Connection& conn) {
        return db::upsert_read_back(conn, args.payload, clock::now_iso(), db::row_of<MaintenanceProject>,
                                    "project missing");
    });
}

Result<void> delete_maintenance_project(db::Db& db, const ipc::IdArgs& args) {
    return db::delete_by_id<MaintenanceProject>(db, args.id);
}

// Materials.

Result<ipc::Encoded<std::vector<MaintenanceMaterial>>> list_maintenance_materials(
    db::Db& db, const ListMaintenanceMaterialsArgs& args) {
    static const std::string all = db::select_sql<MaintenanceMaterial>() + " ORDER BY m.name";
    static const std::string of_project =
        db::select_sql<MaintenanceMaterial>() + " WHERE m.project_id = ?1 ORDER BY m.name";
    return db.with_conn([&](db::Connection& conn) {
        // Without a project id the list covers the materials of the whole table; the two
        // statements share the order by name.
        if (args.project_id) {
            return db::query_json(conn, of_project, db::row_of<MaintenanceMaterial>, *args.project_id);
        }
        return db::query_json(conn, all, db::row_of<MaintenanceMaterial>);
    });
}

Result<MaintenanceMaterial> upsert_maintenance_material(
    db::Db& db, const ipc::PayloadArgs<models::MaintenanceMaterialUpsert>& args) {
    return db.with_conn(
        [&](db::Connection& conn) { return db::upsert_read_back(conn, args.payload, clock::now_iso()); });
}

Result<void> delete_maintenance_material(db::Db& db, const ipc::IdArgs& args) {
    return db::delete_by_id<MaintenanceMaterial>(db, args.id);
}

// The strings are the names callers use, so renaming one breaks its callers even though the code
// still compiles. The _impl functions are not in the table and are reached through their wrappers.
void register_commands(ipc::CommandTable& table) {
    table.add("list_maintenance_tasks", &list_maintenance_tasks);
    table.add("list_maintenance_tasks_for_project", &list_maintenance_tasks_for_project);
    table.add("upsert_maintenance_task", &upsert_maintenance_task);
    table.add("delete_maintenance_task", &delete_maintenance_task);
    table.add("search_maintenance_tasks", &search_maintenance_tasks);
    table.add("list_maintenance_projects", &list_maintenance_projects);
    table.add("get_maintenance_project", &get_maintenance_project);
    table.add("upsert_maintenance_project", &upsert_maintenance_project);
    table.add("delete_maintenance_project", &delete_maintenance_project);
    table.add("list_maintenance_materials", &list_maintenance_materials);
    table.add("upsert_maintenance_material", &upsert_maintenance_material);
    table.add("delete_maintenance_material", &delete_maintenance_material);
    table.add("list_annual_maintenance", &list_annual_maintenance);
    table.add("upsert_annual_maintenance", &upsert_annual_maintenance);
    table.add("delete_annual_maintenance", &delete_annual_maintenance);
    table.add("complete_annual_maintenance", &complete_annual_maintenance);
}

}  // namespace fennmoor::commands::maintenance

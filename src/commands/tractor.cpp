// The tractor log: working sessions, service events and the status derived from both.
#include <algorithm>
#include <array>
#include <optional>

#include "clock.hpp"
#include "commands/finance.hpp"
#include "db/checked_write.hpp"
#include "db/query.hpp"

namespace fennmoor::commands::finance {
namespace {

// Meter readings at which the tractor is due for service, ascending.
constexpr std::array<double, 5> kServiceMilestones{250, 500, 1000, 1500, 2000};

constexpr const char* kSessionTotalsSql =
    "SELECT COALESCE(MAX(hours_end), 0), COUNT(*), COALESCE(SUM(fuel_added_gal), 0) FROM tractor_sessions";
constexpr const char* kServiceTotalsSql =
    "SELECT COALESCE(MAX(hours_at_service), 0), COALESCE(SUM(cost), 0) FROM tractor_service";
// The last service is the one at the highest reading, not the latest date.
constexpr const char* kLastServiceSql =
    "SELECT hours_at_service, service_type FROM tractor_service ORDER BY hours_at_service DESC LIMIT 1";

// A reading that equals a milestone has passed it.
std::optional<double> next_milestone(double current_hours) {
    for (double milestone : kServiceMilestones) {
        if (milestone > current_hours) return milestone;
    }
    return std::nullopt;
}

double hours_run(double hours_start, double hours_end) { return std::max(hours_end - hours_start, 0.0); }

// The hours run alone, from the row's meter readings: the list writes the other fields from the row.
Result<void> derive_hours_run(const db::Statement& row, models::TractorSession& session) {
    auto start = row.get_double(db::column_of<models::TractorSession>("hours_start"));
    if (!start) return forward_error(start);
    auto end = row.get_double(db::column_of<models::TractorSession>("hours_end"));
    if (!end) return forward_error(end);
    session.hours_run = hours_run(*start, *end);
    return {};
}

const auto kSessionRows = db::derived_by<models::TractorSession>(derive_hours_run);

// A session or service whose numbers would make its own hours run or the status's totals
// overflow is refused: the list or the status would fail until it was changed. A status that
// fails for another reason says so itself when it is read.
Result<void> check_status(const db::Connection& conn) {
    const auto status = tractor_status_impl(conn);
    return status ? ipc::check_finite(*status) : Result<void>{};
}

}  // namespace

Result<ipc::Encoded<std::vector<models::TractorSession>>> list_tractor_sessions(db::Db& db) {
    static const std::string sql = db::select_sql<models::TractorSession>() + " ORDER BY date DESC, id DESC";
    return db.with_conn([](db::Connection& conn) { return db::query_json(conn, sql, kSessionRows); });
}

Result<models::TractorSession> upsert_tractor_session(db::Db& db,
                                                      const ipc::PayloadArgs<models::TractorSessionUpsert>& args) {
    if (auto r = check_date(args.payload.date); !r) return forward_error(r);
    if (args.payload.hours_start > args.payload.hours_end) {
        return std::unexpected(AppError::other("hours_end must be >= hours_start"));
    }
    return db.with_conn([&](db::Connection& conn) {
        return db::write_checked(
            conn, [&] { return db::upsert_read_back(conn, args.payload, clock::now_iso(), kSessionRows); },
            [&](const models::TractorSession& session) -> Result<void> {
                if (auto own = ipc::check_finite(session); !own) return own;
                return check_status(conn);
            });
    });
}

Result<void> delete_tractor_session(db::Db& db, const ipc::IdArgs& args) {
    return db::delete_by_id<models::TractorSession>(db, args.id);
}

Result<ipc::Encoded<std::vector<models::TractorService>>> list_tractor_service(db::Db& db) {
    static const std::string sql =
        db::select_sql<models::TractorService>() + " ORDER BY hours_at_service DESC, date DESC";
    return db.with_conn(
        [](db::Connection& conn) { return db::query_json(conn, sql, db::row_of<models::TractorService>); });
}

Result<models::TractorService> upsert_tractor_service(db::Db& db,
                                                      const ipc::PayloadArgs<models::TractorServiceUpsert>& args) {
    if (auto r = check_date(args.payload.date); !r) return forward_error(r);
    return db.with_conn([&](db::Connection& conn) {
        return db::write_checked(
            conn, [&] { return db::upsert_read_back(conn, args.payload, clock::now_iso()); },
            [&](const auto&) { return check_status(conn); });
    });
}

Result<void> delete_tractor_service(db::Db& db, const ipc::IdArgs& args) {
    return db::delete_by_id<models::TractorService>(db, args.id);
}

// A statement that fails, or a column that is not a number (a text stored by another tool), is
// the command's error: a status of zero hours would report the tractor as never run.
Result<models::TractorStatus> tractor_status_impl(const db::Connection& conn) {
    auto sessions = db::query_one(conn, kSessionTotalsSql, db::read_columns<double, std::int64_t, double>);
    if (!sessions) return forward_error(sessions);
    auto services = db::query_one(conn, kServiceTotalsSql, db::read_columns<double, double>);
    if (!services) return forward_error(services);
    auto last = db::query_optional(conn, kLastServiceSql, db::read_columns<double, std::string>);
    if (!last) return forward_error(last);

    models::TractorStatus status{};
    const auto [highest_end, count, fuel] = *sessions;
    const auto [highest_service, cost] = *services;
    status.current_hours = std::max(highest_end, highest_service);
    status.total_sessions = count;
    status.total_fuel_gal = fuel;
    status.total_service_cost = cost;
    status.next_service_hours = next_milestone(status.current_hours);
    if (status.next_service_hours) status.hours_until_next_service = *status.next_service_hours - status.current_hours;
    if (*last) std::tie(status.last_service_hours, status.last_service_type) = std::move(**last);
    return status;
}

Result<models::TractorStatus> get_tractor_status(db::Db& db) {
    return db.with_conn([](db::Connection& conn) { return tractor_status_impl(conn); });
}

void register_tractor_commands(ipc::CommandTable& table) {
    table.add("list_tractor_sessions", &list_tractor_sessions);
    table.add("upsert_tractor_session", &upsert_tractor_session);
    table.add("delete_tractor_session", &delete_tractor_session);
    table.add("list_tractor_service", &list_tractor_service);
    table.add("upsert_tractor_service", &upsert_tractor_service);
    table.add("delete_tractor_service", &delete_tractor_service);
    table.add("get_tractor_status", &get_tractor_status);
}

}  // namespace fennmoor::commands::finance

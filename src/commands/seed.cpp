#include "commands/seed.hpp"

#include <string>

#include "clock.hpp"
#include "dates.hpp"
#include "db/query.hpp"
#include "db/row.hpp"

namespace fennmoor::commands::seed {
namespace {

constexpr const char* kPacketQuery =
    "SELECT s.id, s.crop_id, c.name, c.variety, s.source, s.purchase_date, s.quantity_remaining, s.quantity_unit, "
    "s.viability_notes, s.created_at, s.updated_at FROM seed_inventory s JOIN crops c ON c.id = s.crop_id";
// The stored part of a packet: every field before age_years.
constexpr std::size_t kStoredFields = 11;

constexpr double kDaysPerYear = 365.25;
// A packet older than this needs a germination test.
constexpr double kStaleAfterYears = 3.0;

std::chrono::sys_days utc_today() { return std::chrono::floor<std::chrono::days>(clock::now()); }

}  // namespace

Result<models::SeedPacket> packet_row(const db::Statement& row, std::chrono::sys_days today) {
    models::SeedPacket packet{};
    if (auto r = db::read_fields<models::SeedPacket, 0, kStoredFields>(row, packet); !r) {
        return std::unexpected(std::move(r.error()));
    }
    // A purchase date that is not a real YYYY-MM-DD day has no age and never turns stale.
    if (packet.purchase_date) {
        if (auto bought = dates::parse_iso_date(*packet.purchase_date)) {
            const auto days = (today - std::chrono::sys_days(*bought)).count();
            packet.age_years = static_cast<double>(days) / kDaysPerYear;
        }
    }
    packet.is_stale = packet.age_years && *packet.age_years > kStaleAfterYears;
    packet.is_low = packet.quantity_remaining <= 0;
    return packet;
}

Result<std::vector<models::SeedPacket>> list_seed_inventory(db::Db& db) {
    return db.with_conn([](db::Connection& conn) {
        const auto today = utc_today();
        return db::query_rows(conn, std::string(kPacketQuery) + " ORDER BY c.name, c.variety",
                              [today](const db::Statement& row) { return packet_row(row, today); });
    });
}

Result<models::SeedPacket> upsert_seed_packet(db::Db& db, const models::SeedPacketUpsert& p) {
    if (p.quantity_remaining < 0) return std::unexpected(AppError::other("quantity_remaining must be a non-negative number"));
    return db.with_conn([&](db::Connection& conn) -> Result<models::SeedPacket> {
        const std::string now = clock::now_iso();
        auto id = db::upsert_row(conn, p.id,
                                 "INSERT INTO seed_inventory (crop_id, source, purchase_date, quantity_remaining, "
                                 "quantity_unit, viability_notes, created_at, updated_at) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?7)",
                                 "UPDATE seed_inventory SET crop_id=?1, source=?2, purchase_date=?3, "
                                 "quantity_remaining=?4, quantity_unit=?5, viability_notes=?6, updated_at=?7 "
                                 "WHERE id=?8",
                                 p.crop_id, p.source, p.purchase_date, p.quantity_remaining, p.quantity_unit,
                                 p.viability_notes, now);
        if (!id) return std::unexpected(std::move(id.error()));
        const auto today = utc_today();
        return db::query_one(conn, std::string(kPacketQuery) + " WHERE s.id = ?1",
                             [today](const db::Statement& row) { return packet_row(row, today); }, *id);
    });
}

Result<void> delete_seed_packet(db::Db& db, std::int64_t id) {
    return db.with_conn(
        [&](db::Connection& conn) { return db::execute(conn, "DELETE FROM seed_inventory WHERE id = ?1", id); });
}

void register_commands(ipc::CommandTable& table) {
    table.add("list_seed_inventory", &list_seed_inventory);
    table.add("upsert_seed_packet", &upsert_seed_packet, {"payload"});
    table.add("delete_seed_packet", &delete_seed_packet, {"id"});
}

}  // namespace fennmoor::commands::seed

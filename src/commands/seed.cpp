#include "commands/seed.hpp"

#include <string>

#include "clock.hpp"
#include "dates.hpp"
#include "db/query.hpp"

namespace fennmoor::commands::seed {
namespace {

constexpr double kDaysPerYear = 365.25;
// A packet older than this needs a germination test.
constexpr double kStaleAfterYears = 3.0;

std::chrono::sys_days utc_today() { return std::chrono::floor<std::chrono::days>(clock::now()); }

void set_derived(models::SeedPacket& packet, std::optional<std::string_view> purchase_date, double quantity_remaining,
                 std::chrono::sys_days today) {
    // A purchase date that is not a real YYYY-MM-DD day has no age and never turns stale.
    packet.age_years.reset();
    if (purchase_date) {
        if (auto bought = dates::parse_iso_date(*purchase_date)) {
            const auto days = (today - std::chrono::sys_days(*bought)).count();
            packet.age_years = static_cast<double>(days) / kDaysPerYear;
        }
    }
    packet.is_stale = packet.age_years && *packet.age_years > kStaleAfterYears;
    packet.is_low = quantity_remaining <= 0;
}

// The derived fields alone, from the row's purchase date and quantity: the list writes the other
// fields from the row.
Result<void> derive_packet(const db::Statement& row, models::SeedPacket& packet, std::chrono::sys_days today) {
    constexpr int kPurchaseDate = db::column_of<models::SeedPacket>("purchase_date");
    std::optional<std::string_view> purchase_date;
    if (!row.is_null(kPurchaseDate)) {
        auto text = row.get_text_view(kPurchaseDate);
        if (!text) return std::unexpected(std::move(text.error()));
        purchase_date = *text;
    }
    auto remaining = row.get_double(db::column_of<models::SeedPacket>("quantity_remaining"));
    if (!remaining) return std::unexpected(std::move(remaining.error()));
    set_derived(packet, purchase_date, *remaining, today);
    return {};
}

}  // namespace

Result<void> fill_packet(const db::Statement& row, models::SeedPacket& packet, std::chrono::sys_days today) {
    if (auto r = db::read_record(row, packet); !r) return r;
    set_derived(packet, packet.purchase_date, packet.quantity_remaining, today);
    return {};
}

Result<ipc::Encoded<std::vector<models::SeedPacket>>> list_seed_inventory(db::Db& db) {
    static const std::string sql = db::select_sql<models::SeedPacket>() + " ORDER BY c.name, c.variety";
    return db.with_conn([](db::Connection& conn) {
        const auto today = utc_today();
        return db::query_json<models::SeedPacket>(
            conn, sql, db::derived_by([today](const db::Statement& row, models::SeedPacket& packet) {
                return derive_packet(row, packet, today);
            }));
    });
}

Result<models::SeedPacket> upsert_seed_packet(db::Db& db, const ipc::PayloadArgs<models::SeedPacketUpsert>& args) {
    if (args.payload.quantity_remaining < 0)
        return std::unexpected(AppError::other("quantity_remaining must be a non-negative number"));
    static const std::string read_back = db::select_sql<models::SeedPacket>() + " WHERE s.id = ?1";
    return db.with_conn([&](db::Connection& conn) {
        const auto today = utc_today();
        return db::upsert_read_back<models::SeedPacket>(
            conn, args.payload, clock::now_iso(), read_back,
            [today](const db::Statement& row, models::SeedPacket& packet) { return fill_packet(row, packet, today); });
    });
}

Result<void> delete_seed_packet(db::Db& db, const ipc::IdArgs& args) {
    return db.with_conn(
        [&](db::Connection& conn) { return db::execute(conn, "DELETE FROM seed_inventory WHERE id = ?1", args.id); });
}

void register_commands(ipc::CommandTable& table) {
    table.add("list_seed_inventory", &list_seed_inventory);
    table.add("upsert_seed_packet", &upsert_seed_packet);
    table.add("delete_seed_packet", &delete_seed_packet);
}

}  // namespace fennmoor::commands::seed

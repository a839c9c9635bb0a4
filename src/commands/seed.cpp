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
        if (!text) return forward_error(text);
        purchase_date = *text;
    }
    auto remaining = row.get_double(db::column_of<models::SeedPacket>("quantity_remaining"));
    if (!remaining) return forward_error(remaining);
    set_derived(packet, purchase_date, *remaining, today);
    return {};
}

// A packet's row as the list reads it, with its age and flags as of today.
auto packet_row() {
    return db::derived_by<models::SeedPacket>(
        [today = clock::utc_today()](const db::Statement& row, models::SeedPacket& packet) {
            return derive_packet(row, packet, today);
        });
}

}  // namespace

Result<ipc::Encoded<std::vector<models::SeedPacket>>> list_seed_inventory(db::Db& db) {
    static const std::string sql = db::select_sql<models::SeedPacket>() + " ORDER BY c.name, c.variety";
    return db.with_conn([](db::Connection& conn) { return db::query_json(conn, sql, packet_row()); });
}

Result<models::SeedPacket> upsert_seed_packet(db::Db& db, const ipc::PayloadArgs<models::SeedPacketUpsert>& args) {
    if (args.payload.quantity_remaining < 0) {
        return std::unexpected(AppError::other("quantity_remaining must be a non-negative number"));
    }
    return db.with_conn(
        [&](db::Connection& conn) { return db::upsert_read_back(conn, args.payload, clock::now_iso(), packet_row()); });
}

Result<void> delete_seed_packet(db::Db& db, const ipc::IdArgs& args) {
    return db::delete_by_id<models::SeedPacket>(db, args.id);
}

void register_commands(ipc::CommandTable& table) {
    table.add("list_seed_inventory", &list_seed_inventory);
    table.add("upsert_seed_packet", &upsert_seed_packet);
    table.add("delete_seed_packet", &delete_seed_packet);
}

}  // namespace fennmoor::commands::seed

#include "commands/pantry.hpp"

#include <string>

#include "clock.hpp"
#include "dates.hpp"
#include "db/query.hpp"

namespace fennmoor::commands::pantry {
namespace {

// Whole days from the stored date to `today`; none for a text that is not a real calendar day.
std::optional<std::int64_t> age_days(std::optional<std::string_view> date_added, std::chrono::sys_days today) {
    if (!date_added) return std::nullopt;
    const auto added = dates::parse_iso_date(*date_added);
    if (!added) return std::nullopt;
    return (today - std::chrono::sys_days(*added)).count();
}

// The age alone, from the row's date_added: the list writes the other fields from the row.
Result<void> derive_age(const db::Statement& row, models::PantryItem& item, std::chrono::sys_days today) {
    constexpr int kDateAdded = db::column_of<models::PantryItem>("date_added");
    if (row.is_null(kDateAdded)) {
        item.age_days.reset();
        return {};
    }
    auto date_added = row.get_text_view(kDateAdded);
    if (!date_added) return forward_error(date_added);
    item.age_days = age_days(*date_added, today);
    return {};
}

// A pantry item's row as the list reads it, today's age included.
auto item_row() {
    return db::derived_by<models::PantryItem>(
        [today = clock::utc_today()](const db::Statement& row, models::PantryItem& item) {
            return derive_age(row, item, today);
        });
}

}  // namespace

Result<ipc::Encoded<std::vector<models::PantryItem>>> list_pantry_items(db::Db& db) {
    static const std::string sql =
        db::select_sql<models::PantryItem>() + " ORDER BY date_added IS NULL, date_added, name";
    return db.with_conn([](db::Connection& conn) { return db::query_json(conn, sql, item_row()); });
}

Result<models::PantryItem> upsert_pantry_item(db::Db& db, const ipc::PayloadArgs<models::PantryItemUpsert>& args) {
    return db.with_conn(
        [&](db::Connection& conn) { return db::upsert_read_back(conn, args.payload, clock::now_iso(), item_row()); });
}

Result<void> delete_pantry_item(db::Db& db, const ipc::IdArgs& args) {
    return db::delete_by_id<models::PantryItem>(db, args.id);
}

Result<void> decrement_impl(const db::Connection& conn, std::int64_t id, double amount) {
    return db::execute(conn, "UPDATE pantry_items SET quantity = MAX(0, quantity - ?1), updated_at = ?2 WHERE id = ?3",
                       amount, clock::now_iso(), id);
}

void register_commands(ipc::CommandTable& table) {
    table.add("list_pantry_items", &list_pantry_items);
    table.add("upsert_pantry_item", &upsert_pantry_item);
    table.add("delete_pantry_item", &delete_pantry_item);
}

}  // namespace fennmoor::commands::pantry

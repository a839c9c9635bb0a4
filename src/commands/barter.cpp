// The barter log: swaps with neighbours, all quantities and values free text.
#include "clock.hpp"
#include "commands/finance.hpp"
#include "db/query.hpp"

namespace fennmoor::commands::finance {

Result<ipc::Encoded<std::vector<models::BarterExchange>>> list_barter_exchanges(db::Db& db) {
    static const std::string sql = db::select_sql<models::BarterExchange>() + " ORDER BY date DESC, id DESC";
    return db.with_conn(
        [](db::Connection& conn) { return db::query_json(conn, sql, db::row_of<models::BarterExchange>); });
}

// Every text, the counterparty included, is stored as sent: the page refuses a blank one.
Result<models::BarterExchange> upsert_barter_exchange(db::Db& db,
                                                      const ipc::PayloadArgs<models::BarterExchangeUpsert>& args) {
    if (auto r = check_date(args.payload.date); !r) return forward_error(r);
    return db.with_conn(
        [&](db::Connection& conn) { return db::upsert_read_back(conn, args.payload, clock::now_iso()); });
}

Result<void> delete_barter_exchange(db::Db& db, const ipc::IdArgs& args) {
    return db::delete_by_id<models::BarterExchange>(db, args.id);
}

void register_barter_commands(ipc::CommandTable& table) {
    table.add("list_barter_exchanges", &list_barter_exchanges);
    table.add("upsert_barter_exchange", &upsert_barter_exchange);
    table.add("delete_barter_exchange", &delete_barter_exchange);
}

}  // namespace fennmoor::commands::finance

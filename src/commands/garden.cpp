/*
 * Reads and writes beds, crops and plantings for the page's commands. Each handler runs its SQL on
 * the connection that Db lends to a lambda through with_conn, or leaves a delete to delete_by_id.
 * Lists go out as reply text built by query_json, while an upsert writes the payload and returns
 * the stored record. register_commands ties the handlers to the names they are called by.
 */
#include "commands/garden.hpp"

#include <string>

#include "clock.hpp"
#include "db/query.hpp"

namespace fennmoor::commands::garden {

Result<ipc::Encoded<std::vector<models::Bed>>> list_beds(db::Db& db) {
    // Built on the first call and kept for later ones; being static, it needs no capture in the
    // lambda below.
    static const std::string sql = db::select_sql<models::Bed>() + " ORDER BY name";
    return db.with_conn([](db::Connection& conn) { return db::query_json(conn, sql, db::row_of<models::Bed>); });
}

Result<models::Bed> upsert_bed(db::Db& db, const ipc::PayloadArgs<models::BedUpsert>& args) {
    return db.with_conn([&](db::Connection& conn) {
        // The error text follows the payload: with an id the write was meant as an update, without
        // one as an insert.
        return db::upsert_read_back(conn, args.payload, clock::now_iso(), db::row_of<models::Bed>,
                                    args.payload.id ? "bed missing after update" : "bed missing after insert");
    });
}

Result<void> delete_bed(db::Db& db, const ipc::IdArgs& args) { return db::delete_by_id<models::Bed>(db, args.id); }

Result<ipc::Encoded<std::vector<models::Crop>>> list_crops(db::Db& db) {
    static const std::string sql = db::select_sql<models::Crop>() + " ORDER BY name, variety";
    return db.with_conn([](db::Connection& conn) { return db::query_json(conn, sql, db::row_of<models::Crop>); });
}

Result<models::Crop> upsert_crop(db::Db& db, const ipc::PayloadArgs<models::CropUpsert>& args) {
    return db.with_conn([&](db::Connection& conn) {
        // Beds and plantings pass the current time here; a crop is written with an empty one.
        return db::upsert_read_back(conn, args.payload, {}, db::row_of<models::Crop>, "crop missing");
    });
}

Result<void> delete_crop(db::Db& db, const ipc::IdArgs& args) { return db::delete_by_id<models::Crop>(db, args.id); }

Result<ipc::Encoded<std::vector<models::Planting>>> list_plantings_by_year(db::Db& db, const ipc::YearArgs& args) {
    // A null bed name sorts before every name, so plantings without a bed come first.
    static const std::string sql = db::select_sql<models::Planting>() + " WHERE p.year = ?1 ORDER BY b.name, c.name";
    // The ORDER BY and WHERE rely on the aliases p, b and c from the statement select_sql builds,
    // so renaming one there breaks this list.
    return db.with_conn(
        [&](db::Connection& conn) { return db::query_json(conn, sql, db::row_of<models::Planting>, args.year); });
}

Result<models::Planting> upsert_planting(db::Db& db, const ipc::PayloadArgs<models::PlantingUpsert>& args) {
    return db.with_conn(
        [&](db::Connection& conn) { return db::upsert_read_back(conn, args.payload, clock::now_iso()); });
}

Result<models::Planting> set_planting_bed(db::Db& db, const SetPlantingBedArgs& args) {
    return db.with_conn([&](db::Connection& conn) -> Result<models::Planting> {
        const std::string now = clock::now_iso();
        // An UPDATE that matches no row is no error in SQLite, so an unknown planting_id gets past
        // the check below and is met only by the read-back.
        auto moved = db::execute(conn, "UPDATE plantings SET bed_id = ?1, updated_at = ?2 WHERE id = ?3", args.bed_id,
                                 now, args.planting_id);
        if (!moved) return forward_error(moved);
        // The reply is a whole Planting and the arguments hold two ids, so the record is read
        // again after the write.
        return db::query_one(conn, db::select_by_id_sql<models::Planting>(), db::row_of<models::Planting>,
                             args.planting_id);
    });
}

Result<void> delete_planting(db::Db& db, const ipc::IdArgs& args) {
    return db::delete_by_id<models::Planting>(db, args.id);
}

void register_commands(ipc::CommandTable& table) {
    // The text is what callers send: a handler can be renamed freely, but a changed text breaks
    // its callers.
    table.add("list_beds", &list_beds);
    table.add("upsert_bed", &upsert_bed);
    table.add("delete_bed", &delete_bed);
    table.add("list_crops", &list_crops);
    table.add("upsert_crop", &upsert_crop);
    table.add("delete_crop", &delete_crop);
    table.add("list_plantings_by_year", &list_plantings_by_year);
    table.add("upsert_planting", &upsert_planting);
    table.add("set_planting_bed", &set_planting_bed);
    table.add("delete_planting", &delete_planting);
}

}  // namespace fennmoor::commands::garden

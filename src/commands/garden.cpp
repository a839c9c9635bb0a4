#include "commands/garden.hpp"

#include <string>

#include "clock.hpp"
#include "db/query.hpp"
#include "db/row.hpp"

namespace fennmoor::commands::garden {
namespace {

constexpr const char* kBedColumns = "SELECT id, name, length_ft, width_ft, x, y, notes, created_at, updated_at FROM beds";
constexpr const char* kCropColumns =
    "SELECT id, name, variety, days_to_maturity, frost_tolerance, spacing_inches, color, notes, created_at FROM crops";

// Every read of plantings starts from this one text; the joined crop and bed fields come last.
const std::string kPlantingQuery =
    "SELECT p.id, p.crop_id, p.bed_id, p.year, p.seed_start_date, p.transplant_date, p.planting_date, "
    "p.expected_harvest_start, p.expected_harvest_end, p.actual_harvest_date, p.quantity_planted, p.notes, "
    "p.created_at, p.updated_at, c.name, c.variety, c.color, b.name "
    "FROM plantings p JOIN crops c ON c.id = p.crop_id LEFT JOIN beds b ON b.id = p.bed_id";
// A null bed name sorts before every name, so plantings without a bed come first.
const std::string kPlantingsOfYear = kPlantingQuery + " WHERE p.year = ?1 ORDER BY b.name, c.name";
const std::string kPlantingById = kPlantingQuery + " WHERE p.id = ?1";

Result<models::Bed> bed_row(const db::Statement& row) { return db::read_row<models::Bed>(row); }
Result<models::Crop> crop_row(const db::Statement& row) { return db::read_row<models::Crop>(row); }
Result<models::Planting> planting_row(const db::Statement& row) { return db::read_row<models::Planting>(row); }

template <class T>
Result<T> found_or(Result<std::optional<T>> found, const char* missing) {
    if (!found) return std::unexpected(std::move(found.error()));
    if (!*found) return std::unexpected(AppError::other(missing));
    return std::move(**found);
}

Result<models::Planting> read_planting(const db::Connection& conn, std::int64_t id) {
    return db::query_one(conn, kPlantingById, planting_row, id);
}

}  // namespace

Result<std::optional<models::Bed>> get_bed_impl(const db::Connection& conn, std::int64_t id) {
    return db::query_optional(conn, std::string(kBedColumns) + " WHERE id = ?1", bed_row, id);
}

Result<std::optional<models::Crop>> get_crop_impl(const db::Connection& conn, std::int64_t id) {
    return db::query_optional(conn, std::string(kCropColumns) + " WHERE id = ?1", crop_row, id);
}

Result<std::vector<models::Bed>> list_beds(db::Db& db) {
    return db.with_conn([](db::Connection& conn) {
        return db::query_rows(conn, std::string(kBedColumns) + " ORDER BY name", bed_row);
    });
}

Result<models::Bed> upsert_bed(db::Db& db, const models::BedUpsert& p) {
    return db.with_conn([&](db::Connection& conn) -> Result<models::Bed> {
        const std::string now = clock::now_iso();
        auto id = db::upsert_row(conn, p.id,
                                 "INSERT INTO beds (name, length_ft, width_ft, x, y, notes, created_at, updated_at) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?7)",
                                 "UPDATE beds SET name=?1, length_ft=?2, width_ft=?3, x=?4, y=?5, notes=?6, "
                                 "updated_at=?7 WHERE id=?8",
                                 p.name, p.length_ft, p.width_ft, p.x, p.y, p.notes, now);
        if (!id) return std::unexpected(std::move(id.error()));
        return found_or(get_bed_impl(conn, *id), p.id ? "bed missing after update" : "bed missing after insert");
    });
}

Result<void> delete_bed(db::Db& db, std::int64_t id) {
    return db.with_conn([&](db::Connection& conn) { return db::execute(conn, "DELETE FROM beds WHERE id = ?1", id); });
}

Result<std::vector<models::Crop>> list_crops(db::Db& db) {
    return db.with_conn([](db::Connection& conn) {
        return db::query_rows(conn, std::string(kCropColumns) + " ORDER BY name, variety", crop_row);
    });
}

// The crop table has no updated_at, and a new crop's created_at is the database's own default.
Result<models::Crop> upsert_crop(db::Db& db, const models::CropUpsert& p) {
    return db.with_conn([&](db::Connection& conn) -> Result<models::Crop> {
        auto id = db::upsert_row(conn, p.id,
                                 "INSERT INTO crops (name, variety, days_to_maturity, frost_tolerance, spacing_inches, "
                                 "color, notes) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                                 "UPDATE crops SET name=?1, variety=?2, days_to_maturity=?3, frost_tolerance=?4, "
                                 "spacing_inches=?5, color=?6, notes=?7 WHERE id=?8",
                                 p.name, p.variety, p.days_to_maturity, p.frost_tolerance, p.spacing_inches, p.color,
                                 p.notes);
        if (!id) return std::unexpected(std::move(id.error()));
        return found_or(get_crop_impl(conn, *id), "crop missing");
    });
}

Result<void> delete_crop(db::Db& db, std::int64_t id) {
    return db.with_conn([&](db::Connection& conn) { return db::execute(conn, "DELETE FROM crops WHERE id = ?1", id); });
}

Result<std::vector<models::Planting>> list_plantings_by_year(db::Db& db, std::int64_t year) {
    return db.with_conn([&](db::Connection& conn) { return db::query_rows(conn, kPlantingsOfYear, planting_row, year); });
}

Result<models::Planting> upsert_planting(db::Db& db, const models::PlantingUpsert& p) {
    return db.with_conn([&](db::Connection& conn) -> Result<models::Planting> {
        const std::string now = clock::now_iso();
        auto id = db::upsert_row(
            conn, p.id,
            "INSERT INTO plantings (crop_id, bed_id, year, seed_start_date, transplant_date, planting_date, "
            "expected_harvest_start, expected_harvest_end, actual_harvest_date, quantity_planted, notes, created_at, "
            "updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?12)",
            "UPDATE plantings SET crop_id=?1, bed_id=?2, year=?3, seed_start_date=?4, transplant_date=?5, "
            "planting_date=?6, expected_harvest_start=?7, expected_harvest_end=?8, actual_harvest_date=?9, "
            "quantity_planted=?10, notes=?11, updated_at=?12 WHERE id=?13",
            p.crop_id, p.bed_id, p.year, p.seed_start_date, p.transplant_date, p.planting_date, p.expected_harvest_start,
            p.expected_harvest_end, p.actual_harvest_date, p.quantity_planted, p.notes, now);
        if (!id) return std::unexpected(std::move(id.error()));
        return read_planting(conn, *id);
    });
}

Result<models::Planting> set_planting_bed(db::Db& db, std::int64_t planting_id, std::optional<std::int64_t> bed_id) {
    return db.with_conn([&](db::Connection& conn) -> Result<models::Planting> {
        const std::string now = clock::now_iso();
        auto moved = db::execute(conn, "UPDATE plantings SET bed_id = ?1, updated_at = ?2 WHERE id = ?3", bed_id, now,
                                 planting_id);
        if (!moved) return std::unexpected(std::move(moved.error()));
        return read_planting(conn, planting_id);
    });
}

Result<void> delete_planting(db::Db& db, std::int64_t id) {
    return db.with_conn(
        [&](db::Connection& conn) { return db::execute(conn, "DELETE FROM plantings WHERE id = ?1", id); });
}

void register_commands(ipc::CommandTable& table) {
    table.add("list_beds", &list_beds);
    table.add("upsert_bed", &upsert_bed, {"payload"});
    table.add("delete_bed", &delete_bed, {"id"});
    table.add("list_crops", &list_crops);
    table.add("upsert_crop", &upsert_crop, {"payload"});
    table.add("delete_crop", &delete_crop, {"id"});
    table.add("list_plantings_by_year", &list_plantings_by_year, {"year"});
    table.add("upsert_planting", &upsert_planting, {"payload"});
    table.add("set_planting_bed", &set_planting_bed, {"plantingId", "bedId"});
    table.add("delete_planting", &delete_planting, {"id"});
}

}  // namespace fennmoor::commands::garden

/*
 * Declares the commands for beds, crops and plantings, with the arguments for moving a planting to
 * another bed. Upserts and set_planting_bed answer the record as read back after the write, and
 * deletes answer only success or an error.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "db/handle.hpp"
#include "ipc/dispatch.hpp"
#include "models/garden.hpp"

namespace fennmoor::commands::garden {

// The lists answer their reply text, written while the rows are stepped.
Result<ipc::Encoded<std::vector<models::Bed>>> list_beds(db::Db& db);
Result<models::Bed> upsert_bed(db::Db& db, const ipc::PayloadArgs<models::BedUpsert>& args);
Result<void> delete_bed(db::Db& db, const ipc::IdArgs& args);

Result<ipc::Encoded<std::vector<models::Crop>>> list_crops(db::Db& db);
Result<models::Crop> upsert_crop(db::Db& db, const ipc::PayloadArgs<models::CropUpsert>& args);
Result<void> delete_crop(db::Db& db, const ipc::IdArgs& args);

// One year's plantings, by bed name and then crop name, those without a bed first.
Result<ipc::Encoded<std::vector<models::Planting>>> list_plantings_by_year(db::Db& db, const ipc::YearArgs& args);
Result<models::Planting> upsert_planting(db::Db& db, const ipc::PayloadArgs<models::PlantingUpsert>& args);
FENNMOOR_ARGS(SetPlantingBedArgs, (std::int64_t, planting_id), (std::optional<std::int64_t>, bed_id));
// bed_id none takes the planting out of its bed.
Result<models::Planting> set_planting_bed(db::Db& db, const SetPlantingBedArgs& args);
Result<void> delete_planting(db::Db& db, const ipc::IdArgs& args);

void register_commands(ipc::CommandTable& table);

}  // namespace fennmoor::commands::garden

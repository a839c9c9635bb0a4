// The farm's own name and place, as the settings page stores them.
#include "farm.hpp"
#include "models/settings.hpp"

namespace fennmoor::dataset {

Result<void> fill_profile(Farm& farm, Random&) {
    const models::FarmProfileUpdate profile{.farm_name = "Brackmere Farm",
                                            .description = "Mixed vegetables, laying hens, a few goats and an orchard.",
                                            .location = "Upper valley, zone 5b",
                                            .owner_name = "Ada Marsh"};
    if (auto stored = farm.commands.run("update_farm_profile", payload_body(profile)); !stored) return stored;
    farm.count("farm_profile");
    return {};
}

}  // namespace fennmoor::dataset

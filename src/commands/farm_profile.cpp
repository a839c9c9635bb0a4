/*
 * Keeps four text labels about the farm as separate entries in the meta store and serves them as
 * one record. Reading and writing each walk a small table that pairs a stored key with a field. An
 * update ends with a full read on the same connection, so its reply shows what is stored,
 * including labels it did not touch.
 */
#include "commands/farm_profile.hpp"

#include <array>
#include <utility>

#include "db/meta.hpp"
#include "text/white_space.hpp"

namespace fennmoor::commands::farm_profile {
namespace {

// These are the stored keys: changing one makes the value saved under the old key read as an empty
// label.
constexpr std::string_view kFarmName = "farm_name";
constexpr std::string_view kDescription = "farm_description";
constexpr std::string_view kLocation = "farm_location";
constexpr std::string_view kOwnerName = "owner_name";

}  // namespace

Result<models::FarmProfile> get_profile_impl(const db::Connection& conn) {
    models::FarmProfile profile;
    // The targets point into `profile`, so the loop fills the record in place.
    const std::array<std::pair<std::string_view, std::string*>, 4> labels{{
        {kFarmName, &profile.farm_name},
        {kDescription, &profile.description},
        {kLocation, &profile.location},
        {kOwnerName, &profile.owner_name},
    }};
    for (const auto& [key, target] : labels) {
        // A label that was never stored reads as an empty string; only a failed read is an error.
        auto value = db::get_meta(conn, key);
        if (!value) return forward_error(value);
        *target = value->value_or("");
    }
    return profile;
}

Result<models::FarmProfile> update_profile_impl(const db::Connection& conn, const models::FarmProfileUpdate& payload) {
    std::optional<std::string> farm_name;
    // Only the name is trimmed, into a local that the table below points to; the other labels are
    // stored as sent.
    if (payload.farm_name) farm_name = std::string(text::trim_white_space(*payload.farm_name));
    const std::array<std::pair<std::string_view, const std::optional<std::string>*>, 4> labels{{
        {kFarmName, &farm_name},
        {kDescription, &payload.description},
        {kLocation, &payload.location},
        {kOwnerName, &payload.owner_name},
    }};
    for (const auto& [key, value] : labels) {
        // An absent label keeps its stored value, while an empty one is written and so clears it.
        if (!*value) continue;
        if (auto written = db::set_meta(conn, key, **value); !written) return forward_error(written);
    }
    return get_profile_impl(conn);
}

Result<models::FarmProfile> get_farm_profile(db::Db& db) {
    return db.with_conn([](db::Connection& conn) { return get_profile_impl(conn); });
}

Result<models::FarmProfile> update_farm_profile(db::Db& db, const ipc::PayloadArgs<models::FarmProfileUpdate>& args) {
    return db.with_conn([&](db::Connection& conn) { return update_profile_impl(conn, args.payload); });
}

void register_commands(ipc::CommandTable& table) {
    table.add("get_farm_profile", &get_farm_profile);
    table.add("update_farm_profile", &update_farm_profile);
}

}  // namespace fennmoor::commands::farm_profile

/*
 * Checks the reply of get_app_info on a new data directory: versions, paths below data_dir() and a
 * database that already takes up space.
 */
#include "support/core_test.hpp"

namespace fennmoor::testing {
namespace {

using AppInfoTest = CoreTest;

TEST_F(AppInfoTest, FreshInstallationReportsVersionsPathsAndSize) {
    auto info = ok("get_app_info");
    EXPECT_EQ(info["app_version"], "0.1.0");
    EXPECT_EQ(info["schema_version"], 7);
    EXPECT_EQ(info["db_path"], (data_dir() / "fennmoor.db").string());
    EXPECT_EQ(info["attachments_dir"], (data_dir() / "attachments").string());
    EXPECT_GT(info["db_size_bytes"].get<std::uint64_t>(), 0u);
    // Comparing a vector pins the order of the keys as well as their names.
    std::vector<std::string> keys;
    for (auto& [k, v] : info.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"app_version", "schema_version", "db_path", "attachments_dir",
                                              "db_size_bytes"}));
}

}  // namespace
}  // namespace fennmoor::testing

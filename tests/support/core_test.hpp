#pragma once
// Drives the core the way the page does: a command name and JSON text in, JSON text out, on a
// fresh data directory and database per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "app.hpp"
#include "ipc/json.hpp"
#include "support/temp_dir.hpp"

namespace fennmoor::testing {

// The first column of the first row of `sql` as text ("NULL" for NULL, "no row" without one).
std::string first_text(const db::Connection& conn, const std::string& sql);

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override;

    // The folder that stands for the platform's per-user application-data folder.
    std::filesystem::path base() const { return tmp_.path(); }
    // The data directory: base() joined with the identifier.
    std::filesystem::path data_dir() const;

    ipc::Reply call(std::string_view name, std::string_view body = "{}");
    // The result of a command that must succeed.
    ipc::Json ok(std::string_view name, std::string_view body = "{}");
    // The error message of a command that must fail.
    std::string fail(std::string_view name, std::string_view body = "{}");

    // Runs SQL directly on the core's connection (fixtures and checks of stored state).
    void exec_sql(const std::string& sql);
    // The first column of the first row as text (NULL reads as "NULL").
    std::string query_text(const std::string& sql);

    TempDir tmp_;
    App app_;
    ipc::CommandTable table_ = build_command_table();
};

}  // namespace fennmoor::testing

#pragma once
// A test of the real window: a fresh data directory, the real core, and the main window showing
// the app's page.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app.hpp"
#include "shell/main_window.hpp"
#include "shell/window/window_support.hpp"
#include "support/temp_dir.hpp"

namespace fennmoor::testing {

class AppWindowTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Runs `body` in the page (after the helpers of kPageHelpers); a thrown error fails the test.
    std::string in_page(const std::string& body);
    // The shown windows besides the main one.
    std::vector<GtkWindow*> others() const { return shown_windows_besides(window_->window()); }

    TempDir tmp_;
    App app_;
    ipc::CommandTable table_ = build_command_table();
    std::unique_ptr<shell::MainWindow> window_;
};

}  // namespace fennmoor::testing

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

// Page helpers for test bodies: `waitFor(find)` polls until `find()` returns something and gives
// it back; `button(label)` is the button of that text.
inline constexpr const char* kPageHelpers = R"(
  const waitFor = async (find) => {
    for (let i = 0; i < 400; i++) {
      const found = find();
      if (found) return found;
      await new Promise((r) => setTimeout(r, 50));
    }
    throw new Error('not found: ' + find);
  };
  const button = (label) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === label);
)";

}  // namespace fennmoor::testing

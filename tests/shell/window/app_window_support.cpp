/*
 * Builds the core, then the window, and waits for the page that in_page needs.
 */
#include "shell/window/app_window_support.hpp"

namespace fennmoor::testing {

void AppWindowTest::SetUp() {
    const auto base = tmp_.path();
    app_.app_data_folder = [base] { return std::optional(base); };
    // Failure returns from this function only; overriding SetUps must check HasFailure().
    ASSERT_TRUE(setup(app_));
    window_ = shell::MainWindow::create(app_, table_, [](const std::string&) {});
    ASSERT_TRUE(wait_for_app_page(window_->view()));
}

std::string AppWindowTest::in_page(const std::string& body) {
    auto result = call_in_page(window_->view(), kPageHelpers + body);
    EXPECT_TRUE(result) << result.error();
    // EXPECT_TRUE doesn't stop the test, so failure yields "".
    return result.value_or("");
}

}  // namespace fennmoor::testing

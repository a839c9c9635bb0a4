// The garden planner's PNG export in the real window: the picture arrives in the download folder,
// and a second export of the same year replaces it instead of adding a numbered copy.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app.hpp"
#include "shell/main_window.hpp"
#include "shell/window/window_support.hpp"
#include "support/payloads.hpp"
#include "support/temp_dir.hpp"

namespace fennmoor::testing {
namespace {

// A file that is missing gives an empty string, which png_size turns into 0 × 0, so a poll simply
// goes on until the download arrives.
std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Width and height from a PNG's header, or 0 × 0 when the file is not (yet) a whole PNG.
std::pair<unsigned, unsigned> png_size(const std::string& bytes) {
    // The size check keeps the reads below in bounds: the width fills bytes 16 to 19 and the
    // height bytes 20 to 23. Asking for the closing IEND chunk as well turns away a picture that
    // is still being written, whose header would already give the right size.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        !bytes.ends_with("IEND\xae\x42\x60\x82")) {
        return {0, 0};
    }
    auto be32 = [&](std::size_t at) {
        unsigned v = 0;
        // Highest byte first: 00 00 02 1c gives 2 × 256 + 28 = 540. Without the cast, a byte above
        // 7f could be read as negative and set all the higher bits.
        for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

class GardenExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto base = tmp_.path();
        // The folder has to be set before setup() runs, so that the app works in the temporary
        // folder.
        app_.app_data_folder = [base] { return std::optional(base); };
        ASSERT_TRUE(setup(app_));
        window_ = shell::MainWindow::create(app_, table_, [](const std::string&) {});
        ASSERT_TRUE(wait_for_app_page(window_->view()));
    }

    std::string in_page(const std::string& body) {
        auto result = call_in_page(window_->view(), body);
        // A failed script is recorded but does not end the test; the caller goes on with an empty
        // string.
        EXPECT_TRUE(result) << result.error();
        return result.value_or("");
    }

    void click_export() {
        in_page(
            "[...document.querySelectorAll('button')].find((b) => b.textContent.includes('Export PNG')).click();"
            "return null;");
    }

    // Members are destroyed from the last to the first: the window goes before the app and the
    // command table it was created with, and the temporary folder goes last.
    TempDir tmp_;
    App app_;
    ipc::CommandTable table_ = build_command_table();
    std::unique_ptr<shell::MainWindow> window_;
};

TEST_F(GardenExportTest, TheExportedPlanArrivesInTheDownloadFolderAndASecondExportReplacesIt) {
    // The year comes from the page's own clock, as it must match both the planting and the file
    // name.
    const std::string year = in_page("return new Date().getFullYear();");
    // The bed and the crop are saved first because the planting needs their ids, which are written
    // after the spread payload and so override any it holds.
    in_page(
        "const ipc = (cmd, args) => window.webkit.messageHandlers.ipc.postMessage({cmd, args});"
        "const bed = JSON.parse(await ipc('upsert_bed', {payload: " +
        ipc::dump_json(bed_payload({{"name", "North"}, {"length_ft", 10}, {"x", 2}, {"y", 3}})) + "})).value;" +
        "const crop = JSON.parse(await ipc('upsert_crop', {payload: " +
        ipc::dump_json(crop_payload({{"name", "Garlic"}, {"variety", "Music"}, {"color", "#7c3aed"}})) +
        "})).value;"
        "await ipc('upsert_planting', {payload: {..." +
        ipc::dump_json(planting_payload({{"year", std::stoll(year)}})) +
        ", crop_id: crop.id, bed_id: bed.id}});"
        "location.hash = '#/garden'; return null;");
    ASSERT_TRUE(spin_until([&] {
        return in_page(
                   "return document.querySelector('[data-bed=\"North\"]')?.textContent.includes('Garlic') ?? false;") ==
               "true";
    }));

    const auto folder = std::filesystem::path(g_get_home_dir()) / "Downloads";
    const auto target = folder / ("garden-plan-" + year + ".png");
    // A picture left by an earlier run would satisfy the poll below at once.
    std::filesystem::remove(target);
    click_export();
    EXPECT_TRUE(spin_until([&] { return png_size(file_text(target)) == std::pair(540u, 340u); }))
        << "no 540 × 340 picture at " << target;

    // The text makes png_size give 0 × 0 again, so the next poll can succeed only when the second
    // export has replaced this very file.
    std::ofstream(target, std::ios::trunc) << "an older plan";
    click_export();
    EXPECT_TRUE(spin_until([&] { return png_size(file_text(target)) == std::pair(540u, 340u); }));
    spin_for(300ms);  // a numbered copy, were one made, would appear by now
    // Any other file whose name starts with "garden-plan-" fails the test, so the folder must hold
    // none beforehand.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const auto name = entry.path().filename().string();
        EXPECT_TRUE(!name.starts_with("garden-plan-") || entry.path() == target) << name;
    }

    EXPECT_TRUE(
        save_snapshot(window_->view(), std::filesystem::path(FENNMOOR_TEST_ARTIFACTS) / "garden-planner-window.png"));
}

}  // namespace
}  // namespace fennmoor::testing

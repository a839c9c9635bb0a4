// The window tests' entry: one GTK display for the whole run, and a home of its own so that
// WebKit's caches and the download folder never touch the real user's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "shell/display.hpp"
#include "support/temp_dir.hpp"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    static fennmoor::testing::TempDir home;
    ::setenv("HOME", home.path().c_str(), 1);
    std::filesystem::create_directories(home.path() / ".cache");
    ::setenv("XDG_CACHE_HOME", (home.path() / ".cache").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home.path() / ".config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home.path() / ".local/share").c_str(), 1);
    if (!fennmoor::shell::open_display(&argc, &argv)) {
        std::fprintf(stderr, "the window tests need a display (run them under xvfb-run)\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}

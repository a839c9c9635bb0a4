#include "shell/window_icon.hpp"

#include <gtk/gtk.h>

#include <filesystem>
#include <optional>
#include <vector>

namespace fennmoor::shell {
namespace {

// The files are read straight from the theme folder rather than through GTK's icon theme, whose
// loading (its index files and caches, Adwaita's among them) cost the start about 20 ms and 2.5 MB
// for this one icon of our own. The sizes are those that window lists ask for: GDK leaves out of
// the window's _NET_WM_ICON every icon from the first that passes 262,144 values (512 × 512 does).
constexpr const char* kSizes[] = {"16x16", "24x24", "32x32", "48x48", "64x64", "128x128"};

std::filesystem::path icon_file(const std::filesystem::path& theme, const char* size, const std::string& name) {
    return theme / size / "apps" / (name + ".png");
}

std::optional<std::filesystem::path> theme_holding(const std::string& name) {
    std::vector<std::filesystem::path> data_dirs{g_get_user_data_dir()};
    for (const gchar* const* dir = g_get_system_data_dirs(); *dir; ++dir) data_dirs.emplace_back(*dir);
    for (const auto& dir : data_dirs) {
        auto theme = dir / "icons" / "hicolor";
        std::error_code ec;
        if (std::filesystem::is_regular_file(icon_file(theme, "48x48", name), ec)) return theme;
    }
    return std::nullopt;
}

}  // namespace

void set_default_window_icon(const std::string& name) {
    const auto theme = theme_holding(name);
    if (!theme) return;
    g_autolist(GdkPixbuf) icons = nullptr;
    for (const char* size : kSizes) {
        if (GdkPixbuf* icon = gdk_pixbuf_new_from_file(icon_file(*theme, size, name).c_str(), nullptr)) {
            icons = g_list_append(icons, icon);
        }
    }
    if (icons) gtk_window_set_default_icon_list(icons);
}

}  // namespace fennmoor::shell

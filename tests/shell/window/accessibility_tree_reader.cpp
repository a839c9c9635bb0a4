// fennmoor-accessibility-tree PID: prints the accessibility tree of the application of process PID
// as a screen reader reads it over AT-SPI, with the web page's own tree that the web view embeds
// from its web process, as one JSON array of nodes: {"role", "name", "text", "inCombo"}. A window
// test reads it from its own process, which must keep its main loop turning meanwhile: AT-SPI asks
// every application over D-Bus and waits for the answer.
#include <atspi/atspi.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// The page's tree stays far below this; a loop of children would not.
constexpr int kMostNodes = 20000;

std::string owned(gchar* text) {
    std::string value = text ? text : "";
    g_free(text);
    return value;
}

std::string text_of(AtspiAccessible* node) {
    AtspiText* text = atspi_accessible_get_text_iface(node);
    if (!text) return "";
    std::string value = owned(atspi_text_get_text(text, 0, -1, nullptr));
    g_object_unref(text);
    return value;
}

void read_node(AtspiAccessible* node, bool in_combo, nlohmann::json& nodes) {
    if (nodes.size() >= kMostNodes) return;
    const AtspiRole role = atspi_accessible_get_role(node, nullptr);
    nodes.push_back({{"role", owned(atspi_accessible_get_role_name(node, nullptr))},
                     {"name", owned(atspi_accessible_get_name(node, nullptr))},
                     {"text", text_of(node)},
                     {"inCombo", in_combo}});
    const int count = atspi_accessible_get_child_count(node, nullptr);
    for (int i = 0; i < count; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(node, i, nullptr);
        if (!child) continue;
        read_node(child, in_combo || role == ATSPI_ROLE_COMBO_BOX, nodes);
        g_object_unref(child);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fennmoor-accessibility-tree PID\n");
        return 2;
    }
    const auto pid = static_cast<guint>(std::strtoul(argv[1], nullptr, 10));
    if (atspi_init() < 0) {
        std::fprintf(stderr, "no accessibility bus\n");
        return 1;
    }
    AtspiAccessible* desktop = atspi_get_desktop(0);
    nlohmann::json nodes = nlohmann::json::array();
    bool found = false;
    const int apps = atspi_accessible_get_child_count(desktop, nullptr);
    for (int i = 0; i < apps; ++i) {
        AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
        if (!app) continue;
        if (atspi_accessible_get_process_id(app, nullptr) == pid) {
            found = true;
            read_node(app, false, nodes);
        }
        g_object_unref(app);
    }
    g_object_unref(desktop);
    if (!found) {
        std::fprintf(stderr, "process %u has no application on the accessibility bus\n", pid);
        return 1;
    }
    std::printf("%s\n", nodes.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    return 0;
}

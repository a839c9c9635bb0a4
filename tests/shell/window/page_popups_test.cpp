// What the page opens over itself in the real window: its alert and confirm boxes, and the
// right-click menu, all driven by real input through the X server.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "shell/window/app_window_support.hpp"

namespace fennmoor::testing {
namespace {

using PagePopupsTest = AppWindowTest;

// Gives the first window that is of the type or derived from it, or null. T must be the C struct
// that belongs to the type passed, because the cast itself is not checked against it. The window
// stays GTK's.
template <typename T>
T* shown_of_type(const std::vector<GtkWindow*>& windows, GType type) {
    for (GtkWindow* window : windows) {
        if (G_TYPE_CHECK_INSTANCE_TYPE(window, type)) return reinterpret_cast<T*>(window);
    }
    return nullptr;
}

// GTK keeps its tooltip window's type to itself.
bool tooltip_shown(const std::vector<GtkWindow*>& windows) {
    // Compares the registered name of the exact type, as there is no public type macro to test
    // against.
    return std::ranges::any_of(
        windows, [](GtkWindow* w) { return std::string_view(G_OBJECT_TYPE_NAME(w)) == "GtkTooltipWindow"; });
}

// The labels of the shown right-click menu, without their mnemonic marks; none when no menu is shown.
std::optional<std::vector<std::string>> shown_menu(const std::vector<GtkWindow*>& windows) {
    for (GtkWindow* window : windows) {
        // GTK puts a popup menu inside a toplevel of its own, so the menu is found as the child of
        // a shown window. The first one found is used.
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(window));
        if (!child || !GTK_IS_MENU(child)) continue;
        std::vector<std::string> labels;
        GList* items = gtk_container_get_children(GTK_CONTAINER(child));
        for (GList* node = items; node; node = node->next) {
            // A separator is a menu item as well, so it has to be left out by its own check.
            if (!GTK_IS_MENU_ITEM(node->data) || GTK_IS_SEPARATOR_MENU_ITEM(node->data)) continue;
            std::string label = gtk_menu_item_get_label(GTK_MENU_ITEM(node->data));
            // GTK marks the access key with an underscore: "Select _All" becomes "Select All".
            std::erase(label, '_');
            labels.push_back(label);
        }
        // Frees the list's nodes only; the items belong to the menu.
        g_list_free(items);
        return labels;
    }
    return std::nullopt;
}

TEST_F(PagePopupsTest, ConfirmAndAlertAreTheAppsOwnModalBoxesWithNoTooltipOverThem) {
    // The answers hang on window because each in_page call is a function of its own, whose local
    // variables end with it.
    in_page(R"(
      window.answers = [];
      const chip = document.createElement('div');
      chip.style.cssText = 'position:fixed;left:100px;top:100px;width:200px;height:40px';
      chip.title = 'Garlic · right-click to remove';
      chip.textContent = 'Garlic';
      document.body.append(chip);
      return null;)");
    // The chip covers 100 to 300 across and 100 to 140 down, so this point rests on it. The
    // pointer stays there through all the cases.
    move_pointer(window_->view(), 150, 120);
    // A tooltip must have shown once, or its absence later would prove nothing.
    ASSERT_TRUE(spin_until([&] { return tooltip_shown(others()); }, 10s))
        << "the chip's tooltip shows while the pointer rests on it";

    // The answers pile up from case to case, so each expected list repeats the earlier ones. An
    // alert returns undefined, which the call turns into null.
    const struct {
        const char* call;
        gint response;
        const char* answers;
    } cases[] = {
        {"confirm('Remove Garlic from plan?')", GTK_RESPONSE_OK, "[true]"},
        {"confirm('Remove Garlic from plan?')", GTK_RESPONSE_CANCEL, "[true,false]"},
        {"alert('Remove Garlic from plan?')", GTK_RESPONSE_OK, "[true,false,null]"},
    };
    for (const auto& c : cases) {
        // The box is opened from a timer so that this call can return first. A confirm or alert
        // halts the page's script until it is answered, and calling it directly would leave
        // in_page waiting for a reply that cannot come.
        in_page(std::string("setTimeout(() => window.answers.push(") + c.call + " ?? null), 300); return null;");
        GtkMessageDialog* box = nullptr;
        ASSERT_TRUE(
            spin_until([&] { return (box = shown_of_type<GtkMessageDialog>(others(), GTK_TYPE_MESSAGE_DIALOG)); }, 10s))
            << c.call;
        spin_for(1s);  // long enough for a tooltip to come back
        EXPECT_FALSE(tooltip_shown(others())) << c.call;
        EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(box)), "Fennmoor");
        EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(box)), window_->window());
        EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(box)));
        // The property is handed out as a new string, which must be freed here.
        gchar* text = nullptr;
        g_object_get(box, "text", &text, nullptr);
        EXPECT_STREQ(text, "Remove Garlic from plan?");
        g_free(text);
        gtk_dialog_response(GTK_DIALOG(box), c.response);
        // The script resumes only after the box is answered, so its going is awaited before the
        // page is asked for its answers.
        EXPECT_TRUE(spin_until([&] { return !shown_of_type<GtkMessageDialog>(others(), GTK_TYPE_MESSAGE_DIALOG); }));
        EXPECT_EQ(in_page("return window.answers;"), c.answers) << c.call;
    }
}

TEST_F(PagePopupsTest, RightClickOffersNoNavigationAndKeepsEditingInTextFields) {
    in_page(R"(
      const text = document.createElement('textarea');
      text.style.cssText = 'position:fixed;left:100px;top:300px;width:300px;height:100px';
      text.value = 'Lambing started';
      document.body.append(text);
      return null;)");
    using Labels = std::vector<std::string>;
    // An empty menu field means that no menu may appear at all. The text area covers 100 to 400
    // across and 300 to 400 down, so the second point falls inside it and the first well outside.
    const struct {
        const char* place;
        int x, y;
        const char* before;  // what the page does first
        std::optional<Labels> menu;
    } cases[] = {
        {"the page's background", 700, 600, "", std::nullopt},
        {"a text field with text chosen", 150, 320, "document.querySelector('textarea').select();",
         Labels{"Cut", "Copy", "Paste", "Delete", "Select All"}},
    };
    for (const auto& c : cases) {
        in_page(std::string(c.before) + "return null;");
        click(window_->view(), c.x, c.y, 3);
        // A fixed pause, since in the first case there is no menu to wait for.
        spin_for(500ms);
        auto menu = shown_menu(others());
        if (c.menu && menu) {
            // Input-method and emoji entries come with the field; what matters is what edits and what navigates.
            for (const std::string& wanted : *c.menu)
                EXPECT_NE(std::ranges::find(*menu, wanted), menu->end()) << wanted;
            for (const char* refused : {"Back", "Forward", "Stop", "Reload"}) {
                EXPECT_EQ(std::ranges::find(*menu, refused), menu->end()) << c.place << ": " << refused;
            }
        } else {
            // Reached when at least one side has no menu: it passes if both have none and fails if
            // just one has.
            EXPECT_EQ(menu.has_value(), c.menu.has_value()) << c.place;
        }
        // Closes an open menu, which would otherwise take the next case's click.
        press_keys({"Escape"});
    }
}

}  // namespace
}  // namespace fennmoor::testing

#pragma once
// One soak session: the real main window over a data directory, driven by a person's input
// through the X server (clicks, keys, the wheel) and through its native file and folder choosers,
// one action after another as a seeded generator picks them. The page is only read, to find where
// things are; the same seed gives the same actions in the same order.
#include <webkit2/webkit2.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>

namespace fennmoor::soak {

// Where the choosers' picks and the core's copies go.
struct SoakFiles {
    std::filesystem::path statement;  // a bank statement in CSV
    std::filesystem::path photo;      // an image to attach
    std::filesystem::path backups;    // a folder for backups
    std::filesystem::path exports;    // a folder for exports
};

// How a native chooser is answered: cancelled, or given the path.
enum class Pick { Cancel, Choose };

class SoakDriver {
public:
    // `log` takes one line per action, as it starts, so that the last line names the action a
    // crash came in.
    SoakDriver(WebKitWebView* view, GtkWindow* window, SoakFiles files, std::uint64_t seed,
               std::function<void(const std::string&)> log);

    // Picks and runs the next action; false once the page no longer answers.
    bool step();
    long actions() const { return actions_; }
    // How many actions reached what they aim at: the link, box or button they look for on the
    // page, the chooser that button opens. Idling and the keyboard's Tabs aim at nothing, so a
    // session that found nothing to drive has none.
    long reached() const { return reached_; }
    const long* action_counter() const { return &actions_; }

private:
    struct Draw {
        std::uint32_t a, b, c;
    };

    void go_somewhere(Draw d);
    void scroll(Draw d);
    void search(Draw d);
    void theme(Draw d);
    void page_dialog(Draw d);
    void choose_backup_folder(Draw d);
    void backup_now(Draw d);
    void export_dataset(Draw d);
    void import_statement(Draw d);
    void attach_photo(Draw d);
    void keyboard(Draw d);
    void idle(Draw d);

    // Follows the sidebar's link to `route`; false when the page shows none.
    bool navigate(const std::string& route);
    void close_page_dialog();
    // Logs what the page's status lines say (a backup's or an export's outcome).
    void log_status();
    // Clicks the element that `find` (a page expression) names, brought into view; false when
    // there is none.
    bool click_element(const std::string& find);
    // Answers the native chooser that the last click opened after `dwell_ms`, once it opens.
    void answer_chooser(Pick pick, const std::filesystem::path& path, unsigned dwell_ms);
    std::optional<std::string> page(const std::string& body);
    void note(const std::string& what);
    // The running action has reached what it aims at.
    void on_target() { on_target_ = true; }

    WebKitWebView* view_;
    GtkWindow* window_;
    SoakFiles files_;
    std::mt19937_64 random_;
    std::function<void(const std::string&)> log_;
    long actions_ = 0;
    long reached_ = 0;
    bool on_target_ = false;  // of the running action
};

}  // namespace fennmoor::soak

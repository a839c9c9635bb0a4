/*
 * Works the running app like a restless user: a step draws numbers from a seeded generator, picks
 * one weighted action and performs it with mouse and key input. Actions find their targets by
 * running scripts in the page, which answer in JSON, and then click the point that comes back.
 * Some of them open a GTK file chooser, leave it open for a drawn time and then answer it. A
 * target that is not there ends or shortens the action without failing the step; a step fails when
 * the page gives no answer at its end.
 */
#include "soak_driver.hpp"

#include <array>
#include <utility>

#include "ipc/json.hpp"
#include "shell/window/window_support.hpp"

namespace fennmoor::soak {
namespace {

using namespace std::chrono_literals;
using testing::spin_for;
using testing::spin_until;

// Routes are picked by remainder, so length and order belong to what a seed means: of these 26, a
// draw of 30 takes index 4, "/garlic". Adding or moving an entry changes what an old seed does.
constexpr std::array kRoutes = {
    "/",
    "/journal",
    "/calendar/month",
    "/calendar/week",
    "/garlic",
    "/seeds",
    "/planting-schedule",
    "/garden",
    "/pantry",
    "/freezer",
    "/meal-plan",
    "/harvest",
    "/goals",
    "/seasonal",
    "/year",
    "/succession",
    "/maintenance",
    "/maintenance/annual",
    "/projects",
    "/materials",
    "/finance",
    "/finance/transactions",
    "/finance/goals",
    "/tractor",
    "/barter",
    "/settings",
};
// Used for the search box and for text fields in dialogs. Quotes, hyphens, an apostrophe and the
// word OR reach the app as typed characters.
constexpr std::array kWords = {"garlic", "tomato", "tractor", "fence", "seed",      "well-water", "no-till",
                               "don't",  "hay",    "bean",    "OR",    "\"music\"", "2024",       "zz"};
constexpr std::array kThemes = {"System", "Light", "Dark"};

// A button of the page whose trimmed text is one of `labels`, enabled.
std::string button_named(std::initializer_list<const char*> labels) {
    // Builds a script expression and not a statement, so a caller can pass it to click_element or
    // put "!" before it. It yields undefined when no button fits. The labels go through json_text,
    // which keeps quotes in them from ending the string early.
    std::string list;
    for (const char* label : labels) list += (list.empty() ? "[" : ",") + testing::json_text(label);
    list += "]";
    return "[...document.querySelectorAll('button')].find((b) => !b.disabled && " + list +
           ".includes(b.textContent.trim()))";
}

// The time a chooser stays open: a quarter of them longer than WebKit keeps its shared script
// context without use, the rest a moment.
unsigned dwell_of(std::uint32_t a, std::uint32_t b) { return a % 4 == 0 ? 10500 + b % 5000 : b % 2500; }

std::string chooser_plan(Pick pick, unsigned dwell_ms) {
    return std::string(pick == Pick::Cancel ? "cancel" : "pick") + " after " + std::to_string(dwell_ms) + " ms";
}

// The page's answer [x, y], a point of the view.
std::optional<std::pair<int, int>> point_of(const std::optional<std::string>& answer) {
    // No answer, a null and a list of another length all give no point, which callers take as
    // nothing to click.
    const auto json = answer ? ipc::parse_json(*answer) : std::nullopt;
    if (!json || !json->is_array() || json->size() != 2) return std::nullopt;
    return std::pair((*json)[0].get<int>(), (*json)[1].get<int>());
}

}  // namespace

SoakDriver::SoakDriver(WebKitWebView* view, GtkWindow* window, SoakFiles files, std::uint64_t seed,
                       std::function<void(const std::string&)> log)
    : view_(view), window_(window), files_(std::move(files)), random_(seed), log_(std::move(log)) {}

// The result tells whether the page still answers after the action, not whether the action did
// what it set out to do; that is counted in reached_.
bool SoakDriver::step() {
    // How often each action comes, out of 100.
    static constexpr struct {
        // The weights add up to 100, the range of `kind`, so a draw always lands on an action.
        // Raise one only by lowering another.
        unsigned weight;
        void (SoakDriver::*run)(Draw);
    } kActions[] = {
        {20, &SoakDriver::go_somewhere}, {14, &SoakDriver::scroll},        {8, &SoakDriver::search},
        {6, &SoakDriver::theme},         {12, &SoakDriver::page_dialog},   {6, &SoakDriver::choose_backup_folder},
        {5, &SoakDriver::backup_now},    {6, &SoakDriver::export_dataset}, {6, &SoakDriver::import_statement},
        {5, &SoakDriver::attach_photo},  {6, &SoakDriver::keyboard},       {6, &SoakDriver::idle},
    };
    // Every step draws the same four numbers, whatever the page shows, so that a seed names one
    // sequence of actions.
    auto kind = static_cast<unsigned>(random_() % 100);
    // A braced list is evaluated from left to right, so a, b and c get their numbers in a fixed
    // order. The actions take their choices from these and draw nothing themselves.
    const Draw d{static_cast<std::uint32_t>(random_()), static_cast<std::uint32_t>(random_()),
                 static_cast<std::uint32_t>(random_())};
    // Counted before the action runs, so that note() writes the number of the action under way.
    ++actions_;
    on_target_ = false;
    for (const auto& action : kActions) {
        // Walks the table by subtraction: a kind of 40 loses 20 and then 14, and the remaining 6
        // is below 8, which selects search.
        if (kind < action.weight) {
            (this->*action.run)(d);
            break;
        }
        kind -= action.weight;
    }
    if (on_target_) ++reached_;
    return page("return location.hash;").has_value();
}

void SoakDriver::note(const std::string& what) { log_("#" + std::to_string(actions_) + " " + what); }

// The body runs behind the shared helpers as the inside of a function, so it has to `return` its
// value and may use `await`. A script that returns null gives the text "null"; an empty optional
// means that the call itself failed.
std::optional<std::string> SoakDriver::page(const std::string& body) {
    auto result = testing::call_in_page(view_, testing::kPageHelpers + body);
    if (!result) {
        log_("   the page did not answer: " + result.error());
        return std::nullopt;
    }
    return *result;
}

// `find` is a script expression for the element. Its place is measured after scrolling, because
// scrolling moves it, and the centre is clicked: left 100 and width 50 give x 125. False means no
// element, no visible size or no answer; true means only that the click was sent.
bool SoakDriver::click_element(const std::string& find) {
    const auto at = page("const el = (" + find + R"();
      if (!el) return null;
      el.scrollIntoView({ block: 'center', inline: 'nearest' });
      const r = el.getBoundingClientRect();
      if (r.width === 0 || r.height === 0) return null;
      return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];)");
    const auto point = point_of(at);
    if (!point) return false;
    testing::click(view_, point->first, point->second);
    return true;
}

void SoakDriver::go_somewhere(Draw d) {
    const std::string route = kRoutes[d.a % kRoutes.size()];
    note("navigate " + route);
    if (navigate(route)) on_target();
}

// Moves by clicking the app's own link, as a user would, so a route without a link on the current
// page is not reached.
bool SoakDriver::navigate(const std::string& route) {
    if (!click_element("document.querySelector('a[href=\"#" + route + "\"]')")) {
        log_("   no link to " + route);
        return false;
    }
    // The part after "?" is cut off before comparing, so "#/journal?x=1" counts as arrived at
    // "/journal". The outcome of the wait is not used: true stands for a clicked link.
    page("await waitFor(() => location.hash.split('?')[0] === " + testing::json_text("#" + route) + "); return true;");
    return true;
}

void SoakDriver::scroll(Draw d) {
    // One to ten notches, and upwards for one draw in three.
    const int notches = 1 + static_cast<int>(d.a % 10);
    const bool down = d.b % 3 != 0;
    note("scroll " + std::to_string(notches) + (down ? " down" : " up"));
    const auto box = page(R"(const r = document.querySelector('main')?.getBoundingClientRect();
      return r ? [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)] : null;)");
    // Empty here means that the page did not answer. A page without a main part answers "null" and
    // goes on to the fallback point.
    if (!box) return;
    // Without a main part, the wheel turns over the middle of the window.
    const auto point = point_of(box);
    if (point) on_target();
    testing::scroll_wheel(view_, point ? point->first : 640, point ? point->second : 400, notches, down);
    spin_for(300ms);
}

void SoakDriver::search(Draw d) {
    const std::string word = kWords[d.a % kWords.size()];
    const unsigned then = d.b % 3;
    note("search " + word + (then == 0 ? " then Escape" : then == 1 ? " then open the first" : " then clear"));
    if (!click_element("document.querySelector('input[aria-label=\"Search\"]')")) return;
    on_target();
    // Selects what an earlier search left in the field, so that the word replaces it.
    testing::press_chord("Control_L", "a");
    testing::type_text(word);
    // Gives the results time to appear before Down and Return choose among them.
    spin_for(700ms);
    if (then == 1) {
        testing::press_keys({"Down", "Return"});
    } else if (then == 2) {
        testing::press_chord("Control_L", "a");
        testing::press_keys({"BackSpace"});
    }
    spin_for(300ms);
    // Sent for all three endings; for the first it is the whole ending.
    testing::press_keys({"Escape"});
}

void SoakDriver::theme(Draw d) {
    const char* mode = kThemes[d.a % kThemes.size()];
    note(std::string("theme ") + mode);
    // The result can be ignored: the click on the theme button decides whether the action was on
    // target.
    navigate("/settings");
    if (click_element("[...document.querySelectorAll('[role=\"group\"][aria-label=\"Theme\"] button')].find((b) => "
                      "b.textContent.trim() === " +
                      testing::json_text(mode) + ")")) {
        on_target();
    }
    spin_for(300ms);
}

void SoakDriver::page_dialog(Draw d) {
    // There are more choices than draws: d.a picks the button, d.b the ending, and d.c both the
    // page and what is typed.
    const unsigned close = d.b % 3;
    // On a page of its own choosing: most pages offer a dialog to add a record.
    const std::string route = kRoutes[d.c % kRoutes.size()];
    note("page dialog on " + route +
         (close == 0   ? " then Escape"
          : close == 1 ? " then Cancel"
                       : " then its last button"));
    navigate(route);
    // Looks up to 30 times, 50 ms apart, for a visible button whose text begins with one of the
    // words as a whole: "Add crop" fits, "Address" does not. "Add photos" is left out because it
    // opens a file chooser, which attach_photo handles. The chosen button is marked, so the click
    // finds that very button even if the list has changed. The answer is JSON text with its
    // quotes, so the bare word null cannot be a button's label.
    const std::string chosen = page(R"(
      const offered = () => [...document.querySelectorAll('main button')].filter((b) => !b.disabled &&
        /^(New|Add|Log|Record|Plan|Create)\b/.test(b.textContent.trim()) && b.textContent.trim() !== 'Add photos' &&
        b.getBoundingClientRect().width > 0);
      // The page's records may still be on their way; a page without such a button shows none.
      let list = offered();
      for (let i = 0; i < 30 && list.length === 0; i++) {
        await new Promise((r) => setTimeout(r, 50));
        list = offered();
      }
      if (list.length === 0) return null;
      const b = list[)" + std::to_string(d.a) +
                                    R"( % list.length];
      b.dataset.soak = 'open';
      return b.textContent.trim();)")
                                   .value_or("null");
    log_("   button " + chosen);
    if (chosen == "null" || !click_element("document.querySelector('[data-soak=\"open\"]')")) return;
    on_target();
    // The mark goes once it has served, or a later lookup could find this button again. The button
    // may have left the page by now, hence the "?.".
    page("delete document.querySelector('[data-soak=\"open\"]')?.dataset.soak; return null;");
    spin_for(500ms);
    // Marks at most three visible, enabled fields as field0 to field2. Without a dialog the count
    // is 0 and no typing follows.
    const std::string fields = page(R"(
      const dialog = document.querySelector('[role="dialog"]');
      if (!dialog) return 0;
      const fields = [...dialog.querySelectorAll('input[type="text"], input:not([type]), input[type="number"], textarea')]
        .filter((f) => !f.disabled && f.getBoundingClientRect().width > 0).slice(0, 3);
      fields.forEach((f, i) => { f.dataset.soak = 'field' + i; });
      return fields.length;)")
                                   .value_or("0");
    const int count = std::atoi(fields.c_str());
    for (int i = 0; i < count; ++i) {
        const std::string field = "document.querySelector('[data-soak=\"field" + std::to_string(i) + "\"]')";
        if (!click_element(field)) continue;
        testing::press_chord("Control_L", "a");
        // A number field does not take words, so it gets 0 to 499 instead. With d.c at 1234 that
        // is 234, while a text field at index 0 gets kWords[2], "tractor", and the next one
        // "fence".
        const bool number = page("return " + field + "?.type === 'number';").value_or("false") == "true";
        testing::type_text(number ? std::to_string(d.c % 500) : kWords[(d.c + i) % kWords.size()]);
    }
    page("document.querySelectorAll('[data-soak]').forEach((e) => delete e.dataset.soak); return null;");
    if (close == 0) {
        testing::press_keys({"Escape"});
    } else if (close == 1) {
        click_element(
            "[...document.querySelectorAll('[role=\"dialog\"] button')].find((b) => b.textContent.trim() === "
            "'Cancel')");
    } else {
        // With no enabled button, at(-1) gives undefined, which click_element treats as nothing to
        // click.
        click_element("[...document.querySelectorAll('[role=\"dialog\"] button')].filter((b) => !b.disabled).at(-1)");
    }
    spin_for(600ms);
    close_page_dialog();
}

// Asks before each Escape, so no key is sent when no dialog is open. A page that does not answer
// counts as having none.
void SoakDriver::close_page_dialog() {
    // Whatever the dialog made of its answer (a refusal keeps it open), it goes before the next action.
    for (int tries = 0;
         tries < 3 && page("return !!document.querySelector('[role=\"dialog\"]');").value_or("false") == "true";
         ++tries) {
        testing::press_keys({"Escape"});
        spin_for(300ms);
    }
}

// Expects that the click which opens the chooser has just been made. It answers with keys first,
// then with the button's shortcut, and through GTK calls last; a later way is tried only while the
// chooser is still shown.
void SoakDriver::answer_chooser(Pick pick, const std::filesystem::path& path, unsigned dwell_ms) {
    GtkWindow* chooser = nullptr;
    // The condition assigns and tests at once, so `chooser` is set whenever the wait succeeds.
    if (!spin_until([&] { return (chooser = testing::shown_file_chooser(window_)); }, 8s)) {
        log_("   no chooser opened");
        return;
    }
    on_target();
    // Nothing is asked of the page while the chooser is open, as when a person looks for a file.
    spin_for(std::chrono::milliseconds(dwell_ms));
    // Typed keys go to the window with the focus, which may have moved during the wait.
    gtk_window_present(chooser);
    testing::focus_window(chooser);
    spin_for(150ms);
    if (pick == Pick::Cancel) {
        testing::press_keys({"Escape"});
    } else {
        // The chooser's location field, emptied, takes the whole path.
        testing::press_chord("Control_L", "l");
        testing::press_chord("Control_L", "a");
        testing::type_text(path.string());
        spin_for(300ms);
        // The field completes a folder's name with a chosen "/", which would open the folder
        // rather than take it.
        testing::press_keys({"Delete", "Return"});
    }
    // The wait stands first in the condition, so a cancelled chooser gets its three seconds too,
    // but Alt+O is pressed only for a choice.
    if (!spin_until([&] { return !testing::shown_file_chooser(window_); }, 3s) && pick == Pick::Choose) {
        // Then the chooser's own button ("_Open") takes what it shows.
        testing::press_chord("Alt_L", "o");
    }
    if (!spin_until([&] { return !testing::shown_file_chooser(window_); }, 3s)) {
        log_("   the chooser stayed open; answered through GTK");
        // Asked for again, because the chooser may have closed since the last look.
        if (GtkWindow* still = testing::shown_file_chooser(window_)) {
            if (pick == Pick::Choose) {
                // A folder chooser takes the folder it shows; a file chooser the file it selects.
                auto* files = GTK_FILE_CHOOSER(still);
                if (gtk_file_chooser_get_action(files) == GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER) {
                    gtk_file_chooser_set_current_folder(files, path.c_str());
                } else {
                    gtk_file_chooser_set_filename(files, path.c_str());
                }
                // GTK loads the folder and makes the selection while the main loop runs; accepting
                // at once could return the old state.
                spin_for(500ms);
                gtk_dialog_response(GTK_DIALOG(still), GTK_RESPONSE_ACCEPT);
            } else {
                gtk_dialog_response(GTK_DIALOG(still), GTK_RESPONSE_CANCEL);
            }
        }
        spin_until([&] { return !testing::shown_file_chooser(window_); }, 5s);
    }
}

void SoakDriver::choose_backup_folder(Draw d) {
    const Pick pick = d.a % 3 == 0 ? Pick::Cancel : Pick::Choose;
    // With d.b at 8 and d.c at 7000 the chooser stays open for 10500 + 2000 = 12500 ms; with d.b
    // at 9 it is 7000 % 2500 = 2000 ms.
    const unsigned dwell = dwell_of(d.b, d.c);
    note("backup folder " + chooser_plan(pick, dwell));
    navigate("/settings");
    if (!click_element(button_named({"Choose folder", "Change folder"}))) return;
    answer_chooser(pick, files_.backups, dwell);
    spin_for(300ms);
}

void SoakDriver::backup_now(Draw) {
    note("backup now");
    navigate("/settings");
    // A disabled button is not found, and the action then ends off target.
    if (!click_element(button_named({"Backup now"}))) return;
    on_target();
    log_status();
}

void SoakDriver::log_status() {
    // Waits up to two seconds for a status to appear. If none does, the page still answers with an
    // empty JSON string; "none" is logged only when the page gave no answer.
    const auto status = page(R"(
      for (let i = 0; i < 40 && !document.querySelector('[role="status"]'); i++) await new Promise((r) => setTimeout(r, 50));
      return [...document.querySelectorAll('[role="status"]')].map((s) => s.textContent.slice(0, 160)).join(' | ');)");
    log_("   status: " + status.value_or("none"));
}

void SoakDriver::export_dataset(Draw d) {
    const Pick pick = d.b % 4 == 0 ? Pick::Cancel : Pick::Choose;
    const unsigned dwell = dwell_of(d.c, d.a);
    note("export " + chooser_plan(pick, dwell));
    navigate("/settings");
    // The card is recognised by how its text begins, and the chosen button is marked for the click
    // as in page_dialog. A missing card and a card without enabled buttons both give null.
    const std::string dataset = page(R"(
      const card = [...document.querySelectorAll('div.rounded-xl')].find((c) => c.textContent.startsWith('Data export'));
      const list = card ? [...card.querySelectorAll('button')].filter((b) => !b.disabled) : [];
      if (list.length === 0) return null;
      const b = list[)" + std::to_string(d.a) +
                                     R"( % list.length];
      b.dataset.soak = 'export';
      return b.textContent.trim();)")
                                    .value_or("null");
    log_("   dataset " + dataset);
    if (dataset == "null" || !click_element("document.querySelector('[data-soak=\"export\"]')")) return;
    page("delete document.querySelector('[data-soak=\"export\"]')?.dataset.soak; return null;");
    answer_chooser(pick, files_.exports, dwell);
    log_status();
}

void SoakDriver::import_statement(Draw d) {
    const Pick pick = d.a % 4 == 0 ? Pick::Cancel : Pick::Choose;
    const bool store = d.b % 2 == 0;
    const unsigned dwell = dwell_of(d.c, d.b);
    note("csv import " + chooser_plan(pick, dwell) + ", then " + (store ? "import" : "cancel"));
    navigate("/finance/transactions");
    // Two clicks are needed: this one opens the app's own dialog, and the button inside it opens
    // the file chooser.
    if (!click_element(button_named({"Import CSV"}))) return;
    spin_for(400ms);
    if (!click_element(button_named({"Choose CSV", "Choose different file"}))) return;
    answer_chooser(pick, files_.statement, dwell);
    spin_for(500ms);
    if (store) {
        // The label holds the row count: "Import 1 row" and "Import 12 rows" fit, "Import CSV"
        // does not. If no statement was taken there is no such button and nothing is clicked.
        click_element(
            "[...document.querySelectorAll('[role=\"dialog\"] button')].find((b) => !b.disabled && "
            "/^Import \\d+ rows?$/.test(b.textContent.trim()))");
        spin_for(800ms);
    }
    // When nothing is to be stored this is the cancelling itself; after an import it removes a
    // dialog that stayed open.
    close_page_dialog();
}

void SoakDriver::attach_photo(Draw d) {
    const Pick pick = d.a % 4 == 0 ? Pick::Cancel : Pick::Choose;
    const unsigned dwell = dwell_of(d.b, d.c);
    note("attach photo " + chooser_plan(pick, dwell));
    navigate("/journal");
    // The script asks for absence, so "true" means that no enabled button was found. A page that
    // does not answer is treated the same way.
    if (page("return !" + button_named({"Add photos"}) + ";").value_or("true") == "true") {
        // Photos belong to an entry: the shown day gets one first.
        log_("   writing an entry to attach to");
        if (click_element("document.querySelector('textarea[aria-label=\"Entry\"]')")) {
            testing::type_text("Soak note " + std::to_string(d.c % 1000));
            click_element(button_named({"Save"}));
            spin_for(800ms);
        }
    }
    // Looked up anew, since saving the entry may have changed the page.
    if (!click_element(button_named({"Add photos"}))) {
        log_("   no enabled Add photos");
        return;
    }
    answer_chooser(pick, files_.photo, dwell);
    spin_for(800ms);
}

void SoakDriver::keyboard(Draw d) {
    const int tabs = 1 + static_cast<int>(d.a % 8);
    note("keyboard " + std::to_string(tabs) + " Tab then Escape");
    // Tab starts from the widget with the focus, so the view has to hold it first.
    testing::focus_view(view_);
    for (int i = 0; i < tabs; ++i) testing::press_keys({"Tab"});
    testing::press_keys({"Escape"});
}

void SoakDriver::idle(Draw d) {
    // Between 1000 and 14999 ms: a draw of 30000 leaves 2000 and gives 3000.
    const unsigned ms = 1000 + d.a % 14000;
    note("idle " + std::to_string(ms) + " ms");
    spin_for(std::chrono::milliseconds(ms));
}

}  // namespace fennmoor::soak

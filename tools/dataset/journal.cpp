// The journal: an entry a day in Markdown, with tags, written in the evening of its day, and the
// photos of some days.
#include <array>
#include <map>

#include "farm.hpp"
#include "models/journal.hpp"

namespace fennmoor::dataset {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

// Per season, winter first (December to February).
constexpr std::array<std::array<const char*, 6>, 4> kWeather{{
    {"Hard frost overnight, the pond skinned with ice.", "Snow, about four inches by noon.",
     "Grey and raw all day, wind out of the north.", "Clear and bitter cold, 12 degrees at dawn.",
     "Thaw in the afternoon, mud everywhere.", "Freezing rain; the lane was glass."},
    {"Warm and breezy, the soil finally dry enough to work.", "Rain most of the day, half an inch in the gauge.",
     "Late frost warning, covered the early beds.", "Sunny and mild, the peepers loud at dusk.",
     "Cold wind but bright sun.", "Showers on and off, good for the new seedlings."},
    {"Hot and humid, thunder in the evening.", "Dry spell continues, watered everything by hand.",
     "Perfect day, low eighties and a breeze.", "Storm knocked over the pole beans.",
     "Heavy dew in the morning, hot by ten.", "Hazy and still, the bees busy in the clover."},
    {"Crisp morning, first light frost in the low field.", "Steady rain all day, the barrels full.",
     "Golden afternoon, the maples turning.", "Windy; leaves down all over the beds.",
     "Cold and clear, geese going over.", "Fog until noon, then bright."},
}};
// Indexed by the same season number as the weather, so the rows of both tables must keep the order
// winter, spring, summer, autumn.
constexpr std::array<std::array<const char*, 8>, 4> kChores{{
    {"Split and stacked a cord of firewood.", "Went through the seed catalogues and made the order.",
     "Sharpened the pruners and oiled the hand tools.", "Pruned the apple trees in the orchard.",
     "Checked the stored potatoes and onions, pulled a few soft ones.", "Fixed the latch on the henhouse door.",
     "Started onions and leeks under the lights.", "Spread wood ash on the garden beds."},
    {"Turned the compost and forked it onto the north beds.", "Transplanted the tomato starts into bigger pots.",
     "Direct sowed peas and spinach.", "Set up the drip lines in the kitchen garden.",
     "Weeded the garlic; it looks strong this year.", "Hardened off the brassicas on the porch.",
     "Tilled the east plot with the tractor.", "Mended the fence along the pasture."},
    {"Picked beans and zucchini before the heat.", "Canned a batch of tomatoes, fourteen quarts.",
     "Cut and baled hay in the back field.", "Mulched the squash with straw.",
     "Pulled and braided the garlic to cure in the barn.", "Hand-watered the greenhouse twice.",
     "Froze sweet corn, twenty bags.", "Sold at the Saturday market, good day."},
    {"Dug the potatoes, about three bushels.", "Planted garlic in the south beds.",
     "Pressure-canned the last of the beans.", "Put the cover crop in on the empty beds.",
     "Cleaned and stored the tomato cages.", "Drained and rolled up the irrigation lines.",
     "Brought in the winter squash to cure.", "Cleaned the chimney before the first fire."},
}};
// Unlike weather and chores, these lines and the thoughts below are drawn without regard to
// season, so they should suit any month.
constexpr const char* kAnimals[] = {"The hens laid a dozen eggs.",
                                    "Moved the goats to the east paddock.",
                                    "One of the ewes is limping; will watch her.",
                                    "Bees were calm when I checked the hives.",
                                    "The barn cat brought a mouse to the door.",
                                    "Collected eighteen eggs, the new pullets are laying.",
                                    "Trimmed the goats' hooves."};
constexpr const char* kThoughts[] = {"Need to order more straw before it runs out.",
                                     "Remember to call about the tractor part.",
                                     "Next year plant the beans a week later.",
                                     "The new bed by the shed drains much better.",
                                     "Should try a different tomato in the greenhouse.",
                                     "Prices at the feed store are up again.",
                                     "Neighbor stopped by with rhubarb.",
                                     "Tired but a good day."};
constexpr const char* kTags[] = {"garden",  "harvest",    "weather",  "chores",  "livestock",  "repairs", "market",
                                 "canning", "tractor",    "orchard",  "seeds",   "garlic",     "family",  "firewood",
                                 "bees",    "irrigation", "planning", "compost", "greenhouse", "eggs"};

// Maps a month to its row in the season tables. December is tested together with January and
// February because winter wraps round the year's end: 12, 1 and 2 give 0, 3 to 5 give 1, 6 to 8
// give 2, and 9 to 11 give 3.
int season_of(std::chrono::month month) {
    const unsigned m = static_cast<unsigned>(month);
    return m == 12 || m <= 2 ? 0 : m <= 5 ? 1 : m <= 8 ? 2 : 3;
}

// Builds the Markdown text: a weather sentence, then chores either as a list or as running
// sentences, then perhaps a line on the animals and a note. Weather and chores come from the row
// of the given season, which must be 0 to 3, since it is used as an index unchecked.
std::string entry_text(Random& random, int season) {
    std::string text = random.pick(std::span<const char* const>(kWeather[static_cast<std::size_t>(season)]));
    text += ' ';
    const auto chores = std::span<const char* const>(kChores[static_cast<std::size_t>(season)]);
    if (random.chance(0.3)) {
        // A list of the day's jobs, as the editor's preview shows Markdown.
        text += "\n\nDone today:\n";
        // The parentheses make both appends act on text: first the list marker on a new line, then
        // the chore. Chores are drawn independently, so one may appear twice in an entry.
        for (int n = random.between(2, 4); n > 0; --n) (text += "\n- ") += random.pick(chores);
    } else {
        // Each sentence brings its own trailing space, which separates it from the next; the space
        // after the weather line separates the first.
        for (int n = random.between(1, 3); n > 0; --n) (text += random.pick(chores)) += ' ';
    }
    // The blank line starts a new Markdown paragraph. Without it the sentence would run on from
    // the chores or become part of the last list item.
    if (random.chance(0.5)) (text += "\n\n") += random.pick(all(kAnimals));
    if (random.chance(0.4)) (text += "\n\n**Note:** ") += random.pick(all(kThoughts));
    return text;
}

// Returns one to four tags: up to three drawn from the whole table, and in summer often "harvest"
// ahead of them. As that tag is also in the table, and draws are independent, the list can hold a
// tag more than once.
std::vector<std::string> entry_tags(Random& random, int season) {
    std::vector<std::string> tags;
    if (season == 2 && random.chance(0.6)) tags.emplace_back("harvest");
    for (int n = random.between(1, 3); n > 0; --n) tags.emplace_back(random.pick(all(kTags)));
    return tags;
}

}  // namespace

// For each year, first deals the photos out to days, then writes the entries in date order,
// uploading an entry's photos as soon as its id is known. Any failure stops the fill at once.
Result<void> fill_journal(Farm& farm, Random& random) {
    for (int year = farm.first_year; year <= farm.last_year; ++year) {
        // The days that get a photo, some of them more than one.
        std::map<int, int> photos_on_day;
        // A missing key starts at zero, so each draw adds one to its day. The counts always sum to
        // kJournalPhotos; drawing day 12 twice gives that entry two photos and leaves another day
        // without.
        for (int p = 0; p < per_year::kJournalPhotos; ++p) ++photos_on_day[random.below(per_year::kJournalEntries)];
        // d is both the offset from the year's first day and the key into photos_on_day, so the
        // photo draw above must use the same upper limit as this loop.
        for (int d = 0; d < per_year::kJournalEntries; ++d) {
            const sys_days day = first_day(year) + days(d);
            // The season follows the calendar date, so a year's entries begin and end with winter
            // text.
            const int season = season_of(std::chrono::year_month_day(day).month());
            // The text is drawn before the tags, and neither looks at the other, so an entry
            // tagged "bees" need not mention them.
            const models::JournalEntryUpsert entry{
                .entry_date = iso(day), .text = entry_text(random, season), .tags = entry_tags(random, season)};
            // Evening times make the entry look written after the day's work. The photos below are
            // uploaded under the same clock setting.
            set_clock(day, random.between(19 * 60, 22 * 60));
            auto id = farm.commands.call_for_id("upsert_journal_entry", payload_body(entry));
            if (!id) return std::unexpected(std::move(id.error()));
            farm.count("journal_entries");
            const auto photos = photos_on_day.find(d);
            // Uses find, not the subscript operator, so days without photos are not added to the
            // map; for them the loop starts at zero and does nothing.
            for (int p = photos == photos_on_day.end() ? 0 : photos->second; p > 0; --p) {
                if (auto r = upload_photo(farm, "journal_entry", *id, "journal_photos"); !r) return r;
            }
        }
    }
    return {};
}

}  // namespace fennmoor::dataset

// The garden: beds and the crop catalogue once, then each year its plantings (series of sowings
// through the succession templates, the rest one by one), their harvests, the seed packets bought
// and the garlic grown.
#include <algorithm>
#include <array>

#include "dates.hpp"
#include "farm.hpp"
#include "ipc/json.hpp"
#include "models/garden.hpp"
#include "models/planning.hpp"

namespace fennmoor::dataset {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

// What the generator knows of a crop. The row supplies the catalogue entry for each of its five
// varieties, and also sets the timing of plantings and the size and unit of harvests. The five
// varieties are assumed by the index arithmetic, which multiplies and divides by 5.
struct CropKind {
    const char* name;
    std::array<const char*, 5> varieties;
    const char* color;
    int days_to_maturity;
    const char* frost_tolerance;
    double spacing_inches;
    const char* unit;    // what a harvest of it is counted in
    double per_harvest;  // a usual harvest, in that unit
    bool transplanted;   // started indoors and planted out
    bool succession;     // sown again every few weeks
};

// One crop a row, as a table reads.
// clang-format off
constexpr CropKind kCrops[] = {
    {"Tomato", {"Brandywine", "Sungold", "San Marzano", "Cherokee Purple", "Early Girl"}, "#dc2626", 75, "tender", 24, "lbs", 6, true, false},
    {"Pepper", {"California Wonder", "Jalapeno", "Shishito", "Ancho", "Corno di Toro"}, "#ea580c", 80, "tender", 18, "lbs", 2, true, false},
    {"Eggplant", {"Black Beauty", "Ichiban", "Rosa Bianca", "Fairy Tale", "Listada"}, "#7c3aed", 80, "tender", 24, "each", 4, true, false},
    {"Lettuce", {"Buttercrunch", "Black Seeded Simpson", "Red Sails", "Romaine Parris", "Little Gem"}, "#65a30d", 50, "half-hardy", 10, "each", 6, false, true},
    {"Spinach", {"Bloomsdale", "Space", "Giant Winter", "Tyee", "Corvair"}, "#15803d", 40, "hardy", 6, "lbs", 1.5, false, true},
    {"Kale", {"Lacinato", "Red Russian", "Winterbor", "Dwarf Blue", "Redbor"}, "#166534", 55, "hardy", 18, "bunches", 5, true, false},
    {"Carrot", {"Danvers", "Nantes", "Chantenay", "Cosmic Purple", "Bolero"}, "#f97316", 70, "half-hardy", 3, "lbs", 4, false, true},
    {"Beet", {"Detroit Dark Red", "Chioggia", "Golden", "Cylindra", "Bull's Blood"}, "#be123c", 55, "half-hardy", 4, "bunches", 4, false, true},
    {"Radish", {"Cherry Belle", "French Breakfast", "Watermelon", "Daikon", "Easter Egg"}, "#e11d48", 28, "hardy", 2, "bunches", 5, false, true},
    {"Bean", {"Provider", "Blue Lake", "Dragon Tongue", "Kentucky Wonder", "Rattlesnake"}, "#16a34a", 55, "tender", 4, "lbs", 3, false, true},
    {"Pea", {"Sugar Snap", "Green Arrow", "Oregon Sugar Pod", "Tom Thumb", "Lincoln"}, "#4ade80", 60, "hardy", 2, "lbs", 2, false, false},
    {"Cucumber", {"Marketmore", "Straight Eight", "Lemon", "Boston Pickling", "Suyo Long"}, "#22c55e", 55, "tender", 12, "each", 8, false, true},
    {"Zucchini", {"Black Beauty", "Costata Romanesco", "Cocozelle", "Golden", "Eight Ball"}, "#84cc16", 50, "tender", 36, "each", 5, false, false},
    {"Winter squash", {"Butternut", "Delicata", "Acorn", "Hubbard", "Red Kuri"}, "#d97706", 100, "tender", 36, "each", 3, true, false},
    {"Pumpkin", {"Connecticut Field", "Sugar Pie", "Jack Be Little", "Cinderella", "Jarrahdale"}, "#f59e0b", 110, "tender", 48, "each", 2, true, false},
    {"Sweet corn", {"Golden Bantam", "Silver Queen", "Peaches and Cream", "Stowell's Evergreen", "Bodacious"}, "#facc15", 80, "tender", 10, "each", 12, false, true},
    {"Onion", {"Walla Walla", "Copra", "Red Wethersfield", "Ailsa Craig", "Patterson"}, "#a16207", 100, "hardy", 4, "lbs", 5, true, false},
    {"Leek", {"King Richard", "American Flag", "Bandit", "Giant Musselburgh", "Tadorna"}, "#4d7c0f", 110, "hardy", 6, "each", 6, true, false},
    {"Potato", {"Yukon Gold", "Kennebec", "Red Pontiac", "German Butterball", "Russian Banana"}, "#92400e", 90, "half-hardy", 12, "lbs", 10, false, false},
    {"Sweet potato", {"Beauregard", "Covington", "Georgia Jet", "Murasaki", "O'Henry"}, "#c2410c", 100, "tender", 12, "lbs", 8, true, false},
    {"Cabbage", {"Golden Acre", "Red Express", "Savoy Perfection", "Late Flat Dutch", "Caraflex"}, "#0d9488", 70, "hardy", 18, "each", 3, true, false},
    {"Broccoli", {"Calabrese", "Di Cicco", "Waltham 29", "Belstar", "Purple Sprouting"}, "#047857", 65, "hardy", 18, "lbs", 2, true, false},
    {"Cauliflower", {"Snowball", "Cheddar", "Graffiti", "Romanesco", "Amazing"}, "#fde68a", 75, "half-hardy", 18, "each", 2, true, false},
    {"Chard", {"Bright Lights", "Fordhook Giant", "Ruby Red", "Lucullus", "Peppermint"}, "#db2777", 55, "half-hardy", 10, "bunches", 4, false, false},
    {"Basil", {"Genovese", "Thai", "Lemon", "Purple Ruffles", "Cinnamon"}, "#10b981", 60, "tender", 10, "bunches", 3, true, true},
    {"Cilantro", {"Santo", "Calypso", "Slow Bolt", "Leisure", "Confetti"}, "#34d399", 45, "half-hardy", 4, "bunches", 3, false, true},
    {"Dill", {"Bouquet", "Mammoth", "Fernleaf", "Hera", "Dukat"}, "#a3e635", 50, "half-hardy", 8, "bunches", 2, false, true},
    {"Melon", {"Hale's Best", "Charentais", "Honeydew Orange", "Minnesota Midget", "Ambrosia"}, "#fb923c", 85, "tender", 36, "each", 3, true, false},
    {"Watermelon", {"Sugar Baby", "Crimson Sweet", "Moon and Stars", "Blacktail Mountain", "Yellow Doll"}, "#f43f5e", 85, "tender", 48, "each", 2, true, false},
    {"Strawberry", {"Albion", "Seascape", "Jewel", "Honeoye", "Mara des Bois"}, "#ef4444", 90, "hardy", 12, "lbs", 2, false, false},
};
// clang-format on
constexpr int kCropKinds = static_cast<int>(std::size(kCrops));

constexpr const char* kBedRows[] = {"North", "South", "East", "Kitchen", "Greenhouse"};
constexpr int kBedsPerRow = 8;

// "fresh" fills four of the eight places, so a random pick lands on it about half the time. The
// blank entries in the two note lists below work the same way and leave many records without a
// note.
constexpr const char* kDispositions[] = {"fresh", "fresh", "fresh", "fresh", "frozen", "canned", "gifted", "bartered"};
constexpr const char* kPlantingNotes[] = {"",
                                          "",
                                          "",
                                          "Row cover for the first two weeks.",
                                          "Drip line under straw mulch.",
                                          "Saved seed from last year.",
                                          "Interplanted with marigolds.",
                                          "Direct sown after the last frost.",
                                          "Thinned to one plant per spacing."};
constexpr const char* kHarvestNotes[] = {"",
                                         "",
                                         "",
                                         "",
                                         "First picking.",
                                         "Some split after the rain.",
                                         "Best of the season.",
                                         "Slug damage on a few.",
                                         "Picked in the morning cool."};
constexpr const char* kSeedSources[] = {"Johnny's",    "Baker Creek", "Fedco", "High Mowing", "Seed Savers Exchange",
                                        "Territorial", "saved"};
constexpr const char* kGarlicVarieties[] = {"Music",         "German Extra Hardy", "Chesnok Red", "Spanish Roja",
                                            "Inchelium Red", "Purple Glazer",      "Silver Rose", "Georgian Crystal"};

// What the harvest step needs to remember of a planting once it is stored: its id, the crop for
// the unit and usual yield, and the window in which it can be picked.
struct Planted {
    std::int64_t id;
    int crop;  // index into the catalogue's crops, flattened: kind * 5 + variety
    sys_days harvest_start;
    sys_days harvest_end;
};

// Undoes the flattening: crop 17 is kind 3, Lettuce, and 17 % 5 = 2 is its third variety, Red
// Sails.
int kind_of(int crop) { return crop / 5; }

// Lays out five rows of eight beds and returns their 40 ids, from which later steps pick.
Result<std::vector<std::int64_t>> add_beds(Farm& farm, Random& random) {
    std::vector<std::int64_t> ids;
    for (int row = 0; row < static_cast<int>(std::size(kBedRows)); ++row) {
        for (int n = 0; n < kBedsPerRow; ++n) {
            const bool house = std::string_view(kBedRows[row]) == "Greenhouse";
            // Beds stand 6 apart along a row and rows 45 apart, which leaves room for a width of 4
            // and the longest outdoor bed of about 40. Greenhouse beds have a fixed length and
            // take no random draw for it, so turning a row into greenhouse beds changes the draws
            // that follow.
            const models::BedUpsert bed{.id = std::nullopt,
                                        .name = std::string(kBedRows[row]) + " " + std::to_string(n + 1),
                                        .length_ft = house ? 12.0 : static_cast<double>(random.between(16, 40)),
                                        .width_ft = house ? 3.0 : 4.0,
                                        .x = 6.0 * n,
                                        .y = 45.0 * row,
                                        .notes = random.chance(0.3) ? "Amended with compost each fall." : ""};
            auto id = farm.commands.call_for_id("upsert_bed", payload_body(bed));
            if (!id) return std::unexpected(std::move(id.error()));
            ids.push_back(*id);
            farm.count("beds");
        }
    }
    return ids;
}

// Stores 30 kinds with five varieties each. The ids come back in exactly that order, which is what
// lets kind * 5 + variety serve as an index into them. Skipping or reordering an entry here would
// attach plantings to the wrong crop.
Result<std::vector<std::int64_t>> add_crops(Farm& farm) {
    std::vector<std::int64_t> ids;
    for (const auto& kind : kCrops) {
        for (const char* variety : kind.varieties) {
            const models::CropUpsert crop{.id = std::nullopt,
                                          .name = kind.name,
                                          .variety = variety,
                                          .days_to_maturity = kind.days_to_maturity,
                                          .frost_tolerance = std::string(kind.frost_tolerance),
                                          .spacing_inches = kind.spacing_inches,
                                          .color = kind.color,
                                          .notes = ""};
            auto id = farm.commands.call_for_id("upsert_crop", payload_body(crop));
            if (!id) return std::unexpected(std::move(id.error()));
            ids.push_back(*id);
            farm.count("crops");
        }
    }
    return ids;
}

// A series of sowings a fortnight apart from spring into late summer.
Result<void> add_series(Farm& farm, Random& random, int year, int crop, std::int64_t crop_id, std::int64_t bed_id,
                        std::vector<Planted>& planted, int sowings) {
    const auto& kind = kCrops[kind_of(crop)];
    const int first_week = random.between(10, 14);
    constexpr int kInterval = 2;
    const int window = random.between(10, 21);
    // The offsets sent here must agree with the dates worked out after the call, because the reply
    // gives only ids. With a first week of 12 and 15 sowings, the last week is 12 + 2 * 14 = 40.
    const models::SuccessionTemplate series{
        .crop_id = crop_id,
        .year = year,
        .bed_id = bed_id,
        .first_week = first_week,
        .last_week = first_week + kInterval * (sowings - 1),
        .interval_weeks = kInterval,
        .transplant_offset_days = kind.transplanted ? std::optional<std::int64_t>(28) : std::nullopt,
        .harvest_offset_days = kind.days_to_maturity,
        .harvest_window_days = window,
        .quantity_per_planting = random.between(20, 120),
        .notes = "Succession sowing every two weeks."};
    // Monday of ISO week w falls between 7w - 10 and 7w - 4 days after 1 January. Taking the
    // earliest of these puts the writing on the day of the first sowing or up to six days before
    // it, whatever the year.
    set_clock(first_day(year) + days(7 * first_week - 10), 9 * 60);
    auto ids = farm.commands.call_for_ids("apply_succession_template", payload_body(series));
    if (!ids) return std::unexpected(std::move(ids.error()));
    // The template sows on the Monday of each ISO week: the harvest window follows from it.
    for (std::size_t n = 0; n < ids->size(); ++n) {
        // The n-th id is taken to be the n-th sowing. For radishes from week 12 of 2025, the first
        // is sown on 17 March and ready 28 days later, on 14 April; the second is sown in week 14,
        // on 31 March. If no Monday is found for the week, 1 January stands in.
        const auto monday = dates::iso_week_monday(year, first_week + kInterval * static_cast<int>(n));
        const sys_days sown = monday ? sys_days(*monday) : first_day(year);
        const sys_days start = sown + days(kind.days_to_maturity);
        planted.push_back({(*ids)[n], crop, start, start + days(window)});
    }
    // Counts the ids returned, not the sowings asked for.
    farm.count("plantings", static_cast<std::int64_t>(ids->size()));
    return {};
}

// Writes one planting with its dates chained from the day the seed is started, and adds it to
// `planted` for the harvests. A missing bed id is passed on as none.
Result<void> add_planting(Farm& farm, Random& random, int year, int crop, std::int64_t crop_id,
                          std::optional<std::int64_t> bed_id, std::vector<Planted>& planted) {
    const auto& kind = kCrops[kind_of(crop)];
    // Seed is started from about 10 February to about 20 June.
    const sys_days seed_start = first_day(year) + days(random.between(40, 170));
    const std::optional<sys_days> transplant =
        kind.transplanted ? std::optional(seed_start + days(random.between(28, 49))) : std::nullopt;
    // Maturity counts from the day the plant goes into the ground. A tomato started on day 60 and
    // planted out 35 days later is in the ground on day 95, and with its 75 days it is ready
    // around day 170, give or take the random shift.
    const sys_days in_ground = transplant.value_or(seed_start);
    const sys_days harvest_start = in_ground + days(kind.days_to_maturity + random.between(-5, 10));
    const sys_days harvest_end = harvest_start + days(random.between(10, 45));
    const auto opt_iso = [](std::optional<sys_days> day) { return day ? std::optional(iso(*day)) : std::nullopt; };
    const models::PlantingUpsert planting{
        .id = std::nullopt,
        .crop_id = crop_id,
        .bed_id = bed_id,
        .year = year,
        .seed_start_date = iso(seed_start),
        .transplant_date = opt_iso(transplant),
        .planting_date = iso(in_ground),
        .expected_harvest_start = iso(harvest_start),
        .expected_harvest_end = iso(harvest_end),
        .actual_harvest_date = iso(harvest_start + days(random.between(0, 6))),
        .quantity_planted = random.between(4, 60),
        .notes = random.pick(all(kPlantingNotes)),
    };
    // The record is stamped on the day the seed is started, between about 7:00 and 19:00.
    set_clock(seed_start, random.between(7 * 60, 19 * 60));
    auto id = farm.commands.call_for_id("upsert_planting", payload_body(planting));
    if (!id) return std::unexpected(std::move(id.error()));
    planted.push_back({*id, crop, harvest_start, harvest_end});
    farm.count("plantings");
    return {};
}

// Spreads the year's 5000 harvests over its plantings, about ten each with 500 plantings. Some may
// get none and are then passed over. `planted` must not be empty, since a planting is drawn from
// it for each harvest.
Result<void> add_harvests(Farm& farm, Random& random, int year, const std::vector<Planted>& planted) {
    // Every harvest falls to a planting at random, and each planting's come in date order.
    std::vector<int> per_planting(planted.size(), 0);
    // Only counts are drawn in this first pass. The dates wait until a planting's full count is
    // known, so that they can be sorted before writing.
    for (int h = 0; h < per_year::kHarvests; ++h)
        ++per_planting[static_cast<std::size_t>(random.below(static_cast<int>(planted.size())))];
    for (std::size_t p = 0; p < planted.size(); ++p) {
        const auto& planting = planted[p];
        const auto& kind = kCrops[kind_of(planting.crop)];
        // Within the planting's window and its own year, so the year's roll-up counts it.
        const sys_days from = std::min(planting.harvest_start, last_day(year));
        // The minimum taken above guarantees that the lower bound is not past the upper one, which
        // std::clamp requires. Sweet corn sown on 13 October 2025 would be ready on 1 January
        // 2026, so both ends become 31 December and its harvests fall on that day.
        const sys_days to = std::clamp(planting.harvest_end, from, last_day(year));
        std::vector<sys_days> picked;
        for (int h = 0; h < per_planting[p]; ++h)
            picked.push_back(from + days(random.between(0, static_cast<int>((to - from).count()))));
        std::sort(picked.begin(), picked.end());
        for (const auto day : picked) {
            // Quantities run from half to 1.8 times the usual harvest, so tomatoes with a usual 6
            // lbs give between 3 and 10.8. Pounds are passed a 4 where counted units such as
            // "each" and "bunches" are passed a 1.
            const models::HarvestEventUpsert harvest{
                .id = std::nullopt,
                .planting_id = planting.id,
                .date = iso(day),
                .quantity = random.amount(kind.per_harvest * 0.5, kind.per_harvest * 1.8,
                                          std::string_view(kind.unit) == "lbs" ? 4 : 1),
                .unit = kind.unit,
                .disposition = random.pick(all(kDispositions)),
                .notes = random.pick(all(kHarvestNotes))};
            // Dates rise within a planting, but the next planting may begin earlier in the year,
            // so the clock can step back between them.
            set_clock(day, random.between(6 * 60, 11 * 60));
            if (auto stored = farm.commands.run("upsert_harvest_event", payload_body(harvest)); !stored) return stored;
        }
    }
    // The counts per planting add up to kHarvests, so the total is tallied once, after the last
    // write has succeeded.
    farm.count("harvest_events", per_year::kHarvests);
    return {};
}

// Fills one year: first the series, then single plantings up to the year's number, and last the
// harvests, which need the full list of both.
Result<void> add_plantings_and_harvests(Farm& farm, Random& random, int year, const std::vector<std::int64_t>& beds,
                                        const std::vector<std::int64_t>& crops) {
    std::vector<Planted> planted;
    // Sixteen series of fifteen sowings of the quick crops, each in a bed of its own.
    constexpr int kSeries = 16;
    constexpr int kSowings = 15;
    // Holds the kinds marked for succession, eleven in the present table. At least one is needed,
    // since the series below take a remainder by the list's size.
    std::vector<int> quick;
    for (int k = 0; k < kCropKinds; ++k) {
        if (kCrops[k].succession) quick.push_back(k);
    }
    for (int s = 0; s < kSeries; ++s) {
        // Series go round the quick kinds in turn, so with sixteen series the first five kinds get
        // a second one. The variety is drawn at random, and the result indexes both the catalogue
        // and the stored crop ids.
        const int crop = quick[static_cast<std::size_t>(s) % quick.size()] * 5 + random.below(5);
        const auto bed = beds[static_cast<std::size_t>(random.below(static_cast<int>(beds.size())))];
        if (auto r =
                add_series(farm, random, year, crop, crops[static_cast<std::size_t>(crop)], bed, planted, kSowings);
            !r)
            return r;
    }
    // Tops up to 500 whatever the series gave: sixteen series of fifteen make 240, which leaves
    // 260 to add. Each pass adds one planting or returns an error, so the loop ends.
    while (static_cast<int>(planted.size()) < per_year::kPlantings) {
        const int crop = random.below(kCropKinds * 5);
        // About one planting in ten has no bed. No bed is drawn for those, so changing this chance
        // shifts the random sequence for what follows.
        const std::optional<std::int64_t> bed =
            random.chance(0.1)
                ? std::nullopt
                : std::optional(beds[static_cast<std::size_t>(random.below(static_cast<int>(beds.size())))]);
        if (auto r = add_planting(farm, random, year, crop, crops[static_cast<std::size_t>(crop)], bed, planted); !r)
            return r;
    }
    return add_harvests(farm, random, year, planted);
}

Result<void> add_seed_packets(Farm& farm, Random& random, int year, const std::vector<std::int64_t>& crops) {
    constexpr int kPackets = 30;
    for (int n = 0; n < kPackets; ++n) {
        // Bought between early January and about 22 March, ahead of most of the season's sowing.
        const sys_days bought = first_day(year) + days(random.between(5, 80));
        // Packets of the last few years still hold seed; older ones are used up.
        const double remaining = year >= farm.last_year - 2 ? random.between(0, 4) : 0;
        const char* source = random.pick(all(kSeedSources));
        // Saved seed is measured in grams and bought seed in packets. The comparison goes through
        // string_view because comparing two plain C strings would compare their addresses.
        const models::SeedPacketUpsert packet{
            .id = std::nullopt,
            .crop_id = crops[static_cast<std::size_t>(random.below(static_cast<int>(crops.size())))],
            .source = source,
            .purchase_date = iso(bought),
            .quantity_remaining = remaining,
            .quantity_unit = std::string_view(source) == "saved" ? "grams" : "packets",
            .viability_notes = random.chance(0.2) ? "Germination test: 8 of 10." : ""};
        set_clock(bought, random.between(8 * 60, 20 * 60));
        if (auto stored = farm.commands.run("upsert_seed_packet", payload_body(packet)); !stored) return stored;
        farm.count("seed_packets");
    }
    return {};
}

// Four varieties a year, planted the October before and lifted in July.
Result<void> add_garlic(Farm& farm, Random& random, int year, const std::vector<std::int64_t>& beds) {
    constexpr int kVarieties = 4;
    // The first variety is random and the rest follow in steps of two through the eight names.
    // Starting at 5 gives 5, 7, 1 and 3, so the four differ; a fifth would come back to the first.
    const int first = random.below(static_cast<int>(std::size(kGarlicVarieties)));
    for (int v = 0; v < kVarieties; ++v) {
        const char* variety = kGarlicVarieties[(first + v * 2) % std::size(kGarlicVarieties)];
        const int cloves = random.between(40, 200);
        // Weight follows the number of cloves: 100 of them yield between 8 and 16 lbs.
        const double weight = random.amount(cloves * 0.08, cloves * 0.16, 10);
        ipc::Json grades = ipc::Json::object();
        // Each grade is drawn from what the one before has left, so the three add up to the cloves
        // planted and none is negative. With 100 cloves, 20 jumbo leave up to 40 large; if 30 are
        // large, 50 are medium.
        const int jumbo = random.between(0, cloves / 4);
        const int large = random.between(0, (cloves - jumbo) / 2);
        grades["jumbo"] = jumbo;
        grades["large"] = large;
        grades["medium"] = cloves - jumbo - large;
        const sys_days lifted = first_day(year) + days(random.between(185, 205));
        // Planting falls 60 to 80 days before 1 January, from mid-October to early November of the
        // year before. Curing keeps 85 percent of the weight, cut to a tenth: 12.3 lbs gives
        // 104.55, then 104, then 10.4. A fifth of the cloves is set aside for replanting.
        const models::GarlicRecordUpsert record{
            .id = std::nullopt,
            .year = year,
            .variety = variety,
            .cloves_planted = cloves,
            .planting_date = iso(first_day(year) - days(random.between(60, 80))),
            .bed_id = beds[static_cast<std::size_t>(random.below(static_cast<int>(beds.size())))],
            .harvest_date = iso(lifted),
            .harvest_weight_lbs = weight,
            .cured_weight_lbs = static_cast<double>(static_cast<std::int64_t>(weight * 8.5)) / 10,
            .replant_cloves = cloves / 5,
            .size_grade_distribution = {ipc::dump_json(ipc::with_sorted_members(grades))},
            .notes = random.chance(0.3) ? "Scapes cut in June." : ""};
        // The whole record, planting date included, is written on the evening the garlic is
        // lifted.
        set_clock(lifted, 18 * 60);
        if (auto stored = farm.commands.run("upsert_garlic_record", payload_body(record)); !stored) return stored;
        farm.count("garlic_records");
    }
    return {};
}

}  // namespace

Result<void> fill_garden(Farm& farm, Random& random) {
    // Neither the beds nor the crops set the clock themselves, so this one setting dates them at
    // 8:00 on the farm's first day.
    set_clock(first_day(farm.first_year), 8 * 60);
    // Beds and crops are stored before any year is filled, because packets, garlic and plantings
    // refer to them by id. They are made once and shared by the years that follow.
    auto beds = add_beds(farm, random);
    if (!beds) return std::unexpected(std::move(beds.error()));
    auto crops = add_crops(farm);
    if (!crops) return std::unexpected(std::move(crops.error()));
    // The steps share one random sequence, so their order is part of what makes a run repeatable.
    // The list of plantings is built anew for each year, which keeps a year's harvests on its own
    // plantings.
    for (int year = farm.first_year; year <= farm.last_year; ++year) {
        if (auto r = add_seed_packets(farm, random, year, *crops); !r) return r;
        if (auto r = add_garlic(farm, random, year, *beds); !r) return r;
        if (auto r = add_plantings_and_harvests(farm, random, year, *beds, *crops); !r) return r;
    }
    return {};
}

}  // namespace fennmoor::dataset

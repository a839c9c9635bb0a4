// The household: what goes into the pantry and the freezer each year, and the planned meals whose
// cooking takes their ingredients off that stock.
#include <algorithm>

#include "farm.hpp"
#include "models/household.hpp"

namespace fennmoor::dataset {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

constexpr int kPantryPerYear = 60;
constexpr int kFreezerPerYear = 30;
constexpr int kMealsPerYear = 150;

// home_canned steers most of a pantry row in add_pantry: the time of year it is added, how long it
// keeps, and whether the canning date, batch and headspace are filled in or left empty.
struct Stock {
    const char* name;
    const char* category;
    const char* unit;
    bool home_canned;
    // Null for bought goods. add_pantry tests the pointer before building a std::string from it,
    // because constructing a string from a null pointer is undefined.
    const char* method;
};
constexpr Stock kPantry[] = {
    {"Crushed tomatoes", "preserve", "quart", true, "water-bath"},
    {"Dilly beans", "preserve", "pint", true, "water-bath"},
    {"Strawberry jam", "preserve", "half-pint", true, "water-bath"},
    {"Green beans", "canned", "quart", true, "pressure"},
    {"Sauerkraut", "preserve", "quart", true, "fermented"},
    {"Apple butter", "preserve", "pint", true, "water-bath"},
    {"Bread-and-butter pickles", "preserve", "pint", true, "water-bath"},
    {"Chicken stock", "canned", "quart", true, "pressure"},
    {"Rolled oats", "dry", "lbs", false, nullptr},
    {"Dried beans", "dry", "lbs", false, nullptr},
    {"Flour", "dry", "lbs", false, nullptr},
    {"Rice", "dry", "lbs", false, nullptr},
    {"Dried oregano", "spice", "jar", false, nullptr},
    {"Maple syrup", "other", "quart", false, nullptr},
    {"Apple cider", "beverage", "gallon", false, nullptr},
};
constexpr const char* kShelves[] = {"Cellar shelf A", "Cellar shelf B", "Kitchen pantry", "Basement"};

// Where a package came from. source_name is empty for store-bought meat, which has no farm, hunter
// or creek to name.
struct Cut {
    const char* cut;
    const char* source;
    const char* source_name;
};
constexpr Cut kCuts[] = {
    {"Ground beef", "farmer", "Maple Hill Farm"}, {"Pork shoulder", "farmer", "Maple Hill Farm"},
    {"Venison steaks", "hunter", "Cousin Dale"},  {"Whole chicken", "farmer", "Our flock"},
    {"Bacon", "farmer", "Maple Hill Farm"},       {"Trout fillets", "wild", "Mill creek"},
    {"Beef roast", "farmer", "Maple Hill Farm"},  {"Sausage links", "store", ""},
};
// The dinner's name is drawn separately from its ingredients, so a chili need not use venison. The
// text is only a description and nothing looks it up.
constexpr const char* kDinners[] = {
    "Pot roast with root vegetables", "Chicken and dumplings",       "Venison chili",
    "Pork shoulder and sauerkraut",   "Spaghetti with our tomatoes", "Bean soup and cornbread",
    "Trout with green beans",         "Breakfast for dinner"};

// What add_meals needs to draw on a stored item: the id the command returned and the amount put
// up. The quantity is a snapshot; it is not lowered here when meals use the item.
struct Item {
    std::int64_t id;
    double quantity;
};

// Writes one year's pantry and returns the ids and amounts for add_meals. The same stock may be
// picked many times, and each pick becomes an item of its own.
Result<std::vector<Item>> add_pantry(Farm& farm, Random& random, int year) {
    std::vector<Item> items;
    for (int n = 0; n < kPantryPerYear; ++n) {
        const auto& stock = random.pick(all(kPantry));
        // Preserves are put up in late summer; bought goods come in all year.
        const sys_days added =
            first_day(year) + days(stock.home_canned ? random.between(200, 290) : random.between(0, 364));
        // Held in a variable because the same figure goes into the payload and into the Item
        // returned to the caller.
        const double quantity = static_cast<double>(random.between(2, 14));
        // Fields in a braced list are evaluated from top to bottom, so shelf, headspace and notes
        // are drawn in that order, and headspace only for home-canned goods. Moving or adding a
        // draw changes which values later items get. The batch joins year and loop number: the
        // first pass of 2020 gives B2020-1 if the item is home-canned. Canned goods last 540 days,
        // so a jar put up on day 290 expires about 100 days into the second year after.
        const models::PantryItemUpsert item{
            .id = std::nullopt,
            .name = stock.name,
            .category = stock.category,
            .quantity = quantity,
            .unit = stock.unit,
            .location = random.pick(all(kShelves)),
            .date_added = iso(added),
            .expiration = iso(added + days(stock.home_canned ? 540 : 365)),
            .is_home_canned = stock.home_canned,
            .canning_date = stock.home_canned ? std::optional(iso(added)) : std::nullopt,
            .canning_batch = stock.home_canned ? std::optional("B" + std::to_string(year) + "-" + std::to_string(n + 1))
                                               : std::nullopt,
            .headspace_inches = stock.home_canned ? std::optional(random.chance(0.5) ? 0.5 : 1.0) : std::nullopt,
            .processing_method = stock.method ? std::optional(std::string(stock.method)) : std::nullopt,
            .notes = random.chance(0.2) ? "All lids sealed." : ""};
        // The clock must be set before the command, or the item would be written under the
        // previous item's time. Dates are drawn at random, so the clock jumps back and forth
        // within the year.
        set_clock(added, random.between(10 * 60, 21 * 60));
        auto id = farm.commands.call_for_id("upsert_pantry_item", payload_body(item));
        if (!id) return std::unexpected(std::move(id.error()));
        items.push_back({*id, quantity});
        farm.count("pantry_items");
    }
    return items;
}

// Works like add_pantry, but an Item's quantity is here the weight in pounds, which add_meals
// compares with the portion it wants to take.
Result<std::vector<Item>> add_freezer(Farm& farm, Random& random, int year) {
    std::vector<Item> items;
    for (int n = 0; n < kFreezerPerYear; ++n) {
        const auto& cut = random.pick(all(kCuts));
        const sys_days frozen = first_day(year) + days(random.between(0, 364));
        const double weight = random.amount(1, 12, 4);
        // The id stays empty because the package is new; call_for_id hands back the one it was
        // given.
        const models::FreezerItemUpsert item{.id = std::nullopt,
                                             .cut = cut.cut,
                                             .source = cut.source,
                                             .source_name = cut.source_name,
                                             .date_frozen = iso(frozen),
                                             .weight_lbs = weight,
                                             .package_count = random.between(1, 6),
                                             .notes = random.chance(0.2) ? "Vacuum sealed." : ""};
        set_clock(frozen, random.between(10 * 60, 21 * 60));
        auto id = farm.commands.call_for_id("upsert_freezer_item", payload_body(item));
        if (!id) return std::unexpected(std::move(id.error()));
        items.push_back({*id, weight});
        farm.count("freezer_items");
    }
    return items;
}

// Dinners every two or three days, each with one to three ingredients from this year's stock;
// nine in ten were cooked, which takes the ingredients off the stock.
Result<void> add_meals(Farm& farm, Random& random, int year, const std::vector<Item>& pantry,
                       const std::vector<Item>& freezer) {
    for (int n = 0; n < kMealsPerYear; ++n) {
        // Integer division spreads the meals evenly over the year: meals 0, 1, 2 and 3 fall on
        // days 0, 2, 4 and 7, and the last, 149, on day 362. No two meals share a day.
        const sys_days day = first_day(year) + days(n * 365 / kMealsPerYear);
        // The meal is planned in the morning and, if cooked, marked so in the evening of the same
        // day, so the two commands run at different times.
        set_clock(day, random.between(7 * 60, 9 * 60));
        const models::MealUpsert meal{.id = std::nullopt,
                                      .date = iso(day),
                                      .meal_type = "dinner",
                                      .description = random.pick(all(kDinners)),
                                      .notes = ""};
        auto id = farm.commands.call_for_id("upsert_meal", payload_body(meal));
        if (!id) return std::unexpected(std::move(id.error()));
        farm.count("meals");
        // The number of ingredients is drawn once, when the loop starts. Items are drawn
        // independently, so one meal can name the same item twice.
        for (int i = random.between(1, 3); i > 0; --i) {
            const bool from_freezer = random.chance(0.5);
            const auto& stock = from_freezer ? freezer : pantry;
            // Needs a list that is not empty. The two functions that fill the lists return either
            // a full year's items or an error, and on an error fill_household never gets here.
            const auto& item = stock[static_cast<std::size_t>(random.below(static_cast<int>(stock.size())))];
            // A freezer portion is 1.5 pounds, or the whole package if it weighed less: 1.2 pounds
            // gives 1.2, 5 pounds gives 1.5. From the pantry it is one unit, whatever the unit is.
            // source_type says which of the two lists source_id belongs to.
            const models::MealIngredientAdd ingredient{.meal_id = *id,
                                                       .source_type = from_freezer ? "freezer" : "pantry",
                                                       .source_id = item.id,
                                                       .quantity = from_freezer ? std::min(item.quantity, 1.5) : 1.0,
                                                       .notes = ""};
            if (auto added = farm.commands.run("add_meal_ingredient", payload_body(ingredient)); !added) return added;
            farm.count("meal_ingredients");
        }
        // Marking comes after all ingredients are added, so the command finds the complete meal.
        // The remaining meals stay planned and unmarked.
        if (random.chance(0.9)) {
            set_clock(day, random.between(18 * 60, 20 * 60));
            // Written by hand, as it holds only an integer and fixed text and so needs no
            // escaping.
            const std::string body = "{\"id\":" + std::to_string(*id) + ",\"consumed\":true}";
            if (auto cooked = farm.commands.run("set_meal_consumed", body); !cooked) return cooked;
        }
    }
    return {};
}

}  // namespace

// Runs the years in order. Within a year the pantry and freezer come first, because the meals
// refer to their ids. The first failing command ends the fill, and its error goes up to the
// caller.
Result<void> fill_household(Farm& farm, Random& random) {
    // Set once, before the first package goes in; it holds for all years.
    if (auto capacity = farm.commands.run("set_freezer_capacity", R"({"capacityLbs":400})"); !capacity) return capacity;
    for (int year = farm.first_year; year <= farm.last_year; ++year) {
        auto pantry = add_pantry(farm, random, year);
        if (!pantry) return std::unexpected(std::move(pantry.error()));
        auto freezer = add_freezer(farm, random, year);
        if (!freezer) return std::unexpected(std::move(freezer.error()));
        if (auto r = add_meals(farm, random, year, *pantry, *freezer); !r) return r;
    }
    return {};
}

}  // namespace fennmoor::dataset

// Money and equipment: each month's transactions as one bulk import (as a bank statement comes
// in), the year's financial goals, the tractor's working sessions and services, and swaps with
// neighbours.
#include <algorithm>
#include <array>
#include <cmath>

#include "farm.hpp"
#include "models/finance.hpp"

namespace fennmoor::dataset {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

// A spending category with its price range. Descriptions are drawn apart from the amount, so the
// range has to suit all four of them. A text that appears twice in a row's list simply comes up
// more often.
struct Spend {
    const char* category;
    std::array<const char*, 4> descriptions;
    double low;
    double high;
};
constexpr Spend kSpending[] = {
    {"supplies", {"Feed store: layer pellets", "Straw bales", "Seed order", "Potting mix and trays"}, 8, 260},
    {"equipment", {"Tractor parts", "Chainsaw chain", "Hand tools", "Irrigation fittings"}, 15, 900},
    {"maintenance", {"Lumber yard", "Hardware store", "Roofing supplies", "Plumbing parts"}, 5, 450},
    {"food", {"Grocery run", "Bulk flour and oats", "Co-op order", "Canning lids and jars"}, 12, 220},
    {"utilities", {"Electric bill", "Propane delivery", "Internet", "Phone"}, 40, 320},
    {"taxes",
     {"Property tax installment", "Property tax installment", "County fees", "Property tax installment"},
     400,
     1800},
    {"insurance", {"Farm policy", "Vehicle insurance", "Farm policy", "Equipment rider"}, 90, 700},
    {"other", {"Vet visit", "Post office", "Library fundraiser", "Fuel"}, 5, 180},
};
constexpr const char* kIncome[] = {"Farmers market sales", "Egg sales",   "CSA share payment",
                                   "Hay sold to neighbor", "Honey sales", "Garlic seed sales"};
constexpr const char* kMethods[] = {"cash", "credit", "debit", "check", "transfer", "import"};

constexpr int kGoalsPerYear = 3;
constexpr int kSessionsPerYear = 80;
constexpr int kServicesPerYear = 3;
constexpr int kBartersPerYear = 15;

constexpr const char* kActivities[] = {"Mowing",        "Tilling",      "Hauling firewood", "Moving hay bales",
                                       "Brush hogging", "Plowing snow", "Spreading manure", "Grading the lane"};
// Runs parallel to kActivities: one index picks from both, so "Tilling" at 1 goes with "Tiller" at
// 1. Both lists must keep the same length and order.
constexpr const char* kImplements[] = {"Mower deck", "Tiller",     "Trailer",         "Bale spear",
                                       "Brush hog",  "Snow blade", "Manure spreader", "Box blade"};
constexpr const char* kServiceTypes[] = {"oil-change", "250-hr", "500-hr", "custom"};
constexpr const char* kNeighbours[] = {"The Hendersons",  "Ruth at the mill", "Old Tom",
                                       "Maple Hill Farm", "The Okafors",      "Cousin Dale"};
constexpr const char* kGiven[] = {"Two dozen eggs",      "Bushel of tomatoes", "Garlic braid",
                                  "Firewood, half cord", "Quart of honey",     "Winter squash"};
constexpr const char* kReceived[] = {"Goat milk", "Help with haying",   "Beef, 10 lbs", "Apple cider",
                                     "Wool",      "Tractor tire repair"};

// Makes one transaction dated `day`. The amount stays positive for income and spending alike, and
// `direction` tells them apart. Braced initialisers are evaluated in order, so moving a field that
// draws a random value changes the records that a seed gives.
models::FinancialTransactionUpsert transaction(Random& random, sys_days day) {
    // About 300 of a year's 2000 transactions come out as income.
    const bool income = random.chance(0.15);
    if (income) {
        return {.id = std::nullopt,
                .date = iso(day),
                .amount = random.amount(20, 900),
                .category = "income",
                .description = random.pick(all(kIncome)),
                .payment_method = random.pick(all(kMethods)),
                .direction = "in",
                .notes = ""};
    }
    // The category is chosen first because both the amount's range and the description come from
    // its row.
    const auto& spend = random.pick(all(kSpending));
    return {.id = std::nullopt,
            .date = iso(day),
            .amount = random.amount(spend.low, spend.high),
            .category = spend.category,
            .description = random.pick(std::span<const char* const>(spend.descriptions)),
            .payment_method = random.pick(all(kMethods)),
            .direction = "out",
            .notes = random.chance(0.1) ? "Receipt in the blue folder." : ""};
}

// One import per month, the month's share of the year's transactions.
Result<void> add_transactions(Farm& farm, Random& random, int year) {
    int written = 0;
    for (unsigned m = 1; m <= 12; ++m) {
        const sys_days start = std::chrono::year(year) / std::chrono::month(m) / 1;
        const sys_days end = std::chrono::year(year) / std::chrono::month(m) / std::chrono::last;
        // Works from the running total, so rounding never loses a transaction: January gets 2000 /
        // 12 = 166, February 333 - 166 = 167, and December brings the sum to exactly 2000.
        const int count = per_year::kTransactions * static_cast<int>(m) / 12 - written;
        std::vector<models::FinancialTransactionUpsert> items;
        for (int n = 0; n < count; ++n)
            items.push_back(
                transaction(random, start + days(random.between(0, static_cast<int>((end - start).count())))));
        // ISO dates compare as text in calendar order, so the import reads like a statement from
        // the first of the month to the last.
        std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.date < b.date; });
        std::string body = "{\"items\":";
        ipc::append_json(body, items);
        body += '}';
        // The import is stamped at 21:00 on the month's last day, so no transaction in it is dated
        // after the day it was written.
        set_clock(end, 21 * 60);
        if (auto stored = farm.commands.run("bulk_insert_financial_transactions", body); !stored) return stored;
        written += count;
    }
    farm.count("financial_transactions", written);
    return {};
}

// Writes the year's goals in January, with the progress they have reached already filled in.
Result<void> add_goals(Farm& farm, Random& random, int year) {
    static constexpr const char* kGoals[][2] = {{"New roof fund", "maintenance"},
                                                {"Keep feed under budget", "supplies"},
                                                {"Save for a used baler", "equipment"},
                                                {"Emergency fund", "other"},
                                                {"Grocery spending cap", "food"}};
    for (int n = 0; n < kGoalsPerYear; ++n) {
        // The start moves on by one goal a year, so neighbouring years share two of their three:
        // 2024 takes entries 4, 0 and 1, and 2025 takes 0, 1 and 2. Three consecutive entries out
        // of five cannot repeat within a year.
        const auto& goal = kGoals[(year + n) % std::size(kGoals)];
        // The kind is read from the goal's wording: "cap" or "under" in the name makes it a spend
        // cap, anything else savings. Rewording a goal can therefore change its kind.
        const bool cap = std::string_view(goal[0]).find("cap") != std::string_view::npos ||
                         std::string_view(goal[0]).find("under") != std::string_view::npos;
        const double target = random.amount(500, 8000, 1);
        // Goals of past years end near their target or a little over it, while those of the last
        // year are still under way. The cast below drops the cents, so 1234.9 is stored as 1234.
        const double reached =
            year < farm.last_year ? target * random.uniform(0.6, 1.1) : target * random.uniform(0.1, 0.7);
        const models::FinancialGoalUpsert upsert{
            .id = std::nullopt,
            .name = std::string(goal[0]) + " " + std::to_string(year),
            .category = goal[1],
            .kind = cap ? "spend-cap" : "savings",
            .target_amount = target,
            .target_date = iso(last_day(year)),
            .progress_amount = static_cast<double>(static_cast<std::int64_t>(reached)),
            .notes = ""};
        set_clock(first_day(year) + days(random.between(0, 20)), 20 * 60);
        if (auto stored = farm.commands.run("upsert_financial_goal", payload_body(upsert)); !stored) return stored;
        farm.count("financial_goals");
    }
    return {};
}

// The meter reads on from session to session; a service falls every few dozen hours.
Result<void> add_tractor(Farm& farm, Random& random, int year, double& hours) {
    std::vector<int> session_days;
    for (int n = 0; n < kSessionsPerYear; ++n) session_days.push_back(random.between(0, 364));
    // Sorted before any session is written, because the meter reading must rise with the date. Two
    // sessions may share a day.
    std::sort(session_days.begin(), session_days.end());
    int services = 0;
    for (std::size_t n = 0; n < session_days.size(); ++n) {
        const sys_days day = first_day(year) + days(session_days[n]);
        const int a = random.below(static_cast<int>(std::size(kActivities)));
        const double ran = random.amount(0.5, 6, 10);
        // Starts where the previous session ended. Rounding the end to a tenth keeps binary
        // fractions from building up over hundreds of sessions: 0.1 + 0.2 is stored as 0.3.
        const models::TractorSessionUpsert session{.id = std::nullopt,
                                                   .date = iso(day),
                                                   .hours_start = hours,
                                                   .hours_end = std::round((hours + ran) * 10) / 10,
                                                   .activity = kActivities[a],
                                                   .fuel_added_gal = random.chance(0.3) ? random.amount(2, 8, 10) : 0.0,
                                                   .implements_used = kImplements[a],
                                                   .notes = random.chance(0.1) ? "Greased the fittings after." : ""};
        // `hours` belongs to the caller, so the first session of the next year continues from this
        // reading.
        hours = session.hours_end;
        set_clock(day, random.between(8 * 60, 18 * 60));
        if (auto stored = farm.commands.run("upsert_tractor_session", payload_body(session)); !stored) return stored;
        farm.count("tractor_sessions");
        // 80 / 3 is 26 in whole numbers, so services follow the sessions at n = 25, 51 and 77. The
        // check on `services` keeps the count at three if the constants are changed to leave a
        // longer remainder.
        if (services < kServicesPerYear &&
            n % (kSessionsPerYear / kServicesPerYear) == kSessionsPerYear / kServicesPerYear - 1) {
            // Written after its session and under the same clock setting, with the meter as that
            // session left it. The service types are taken in list order, starting again at the
            // oil change each year.
            const models::TractorServiceUpsert service{
                .id = std::nullopt,
                .date = iso(day),
                .hours_at_service = hours,
                .service_type = kServiceTypes[services % std::size(kServiceTypes)],
                .parts = "Oil, filter",
                .cost = random.amount(40, 400),
                .notes = ""};
            if (auto stored = farm.commands.run("upsert_tractor_service", payload_body(service)); !stored)
                return stored;
            ++services;
            farm.count("tractor_service");
        }
    }
    return {};
}

// Days are drawn one by one and not sorted, so the exchanges are written out of date order and the
// clock moves back and forth within the year.
Result<void> add_barter(Farm& farm, Random& random, int year) {
    for (int n = 0; n < kBartersPerYear; ++n) {
        const sys_days day = first_day(year) + days(random.between(0, 364));
        const models::BarterExchangeUpsert exchange{
            .id = std::nullopt,
            .date = iso(day),
            .counterparty = random.pick(all(kNeighbours)),
            .given_item = random.pick(all(kGiven)),
            .given_quantity = "1",
            .received_item = random.pick(all(kReceived)),
            .received_value = "about $" + std::to_string(random.between(10, 80)),
            .notes = random.chance(0.3) ? "Fair trade, both happy." : ""};
        set_clock(day, random.between(9 * 60, 19 * 60));
        if (auto stored = farm.commands.run("upsert_barter_exchange", payload_body(exchange)); !stored) return stored;
        farm.count("barter_exchanges");
    }
    return {};
}

}  // namespace

// The four steps draw from one random sequence, so a change in the number of draws in one step
// alters the records of the steps and years after it.
Result<void> fill_finance(Farm& farm, Random& random) {
    // Lives outside the loop so that the tractor's meter runs on through the years instead of
    // starting again at zero.
    double hours = 0;
    for (int year = farm.first_year; year <= farm.last_year; ++year) {
        if (auto r = add_transactions(farm, random, year); !r) return r;
        if (auto r = add_goals(farm, random, year); !r) return r;
        if (auto r = add_tractor(farm, random, year, hours); !r) return r;
        if (auto r = add_barter(farm, random, year); !r) return r;
    }
    return {};
}

}  // namespace fennmoor::dataset

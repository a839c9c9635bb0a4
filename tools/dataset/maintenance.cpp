// Home maintenance: a dozen annual jobs done once a year, projects with their materials, and the
// year's tasks (opened, mostly done, a few put off), some with photos.
#include <algorithm>

#include "farm.hpp"
#include "models/maintenance.hpp"

namespace fennmoor::dataset {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

// A job is registered once by add_annual_jobs and then completed each year by complete_jobs, which
// reads the month from this table.
struct Job {
    const char* name;
    const char* category;
    int interval_days;
    int month;  // when it is usually done
};
// Row order matters: ids returned by add_annual_jobs are matched to these rows by position. The
// number of rows also reduces the tasks that add_tasks writes each year.
constexpr Job kAnnualJobs[] = {
    {"Chimney sweep", "hvac", 365, 9},
    {"Furnace service", "hvac", 365, 10},
    {"Septic pump-out", "plumbing", 365, 6},
    {"Gutter cleaning", "grounds", 365, 11},
    {"Smoke detector batteries", "electrical", 365, 3},
    {"Well water test", "plumbing", 365, 5},
    {"Generator service", "appliances", 365, 10},
    {"Winterize outdoor spigots", "seasonal", 365, 11},
    {"Roof inspection", "carpentry", 365, 4},
    {"Dryer vent cleaning", "appliances", 365, 2},
    {"Fire extinguisher check", "other", 365, 1},
    {"Reseal the deck", "painting", 365, 7},
};

// Verb and object are joined with a space into the task's title, as in "Fix leaking faucet".
struct TaskKind {
    const char* verb;
    const char* object;
    const char* category;
};
constexpr TaskKind kTaskKinds[] = {
    {"Fix", "leaking faucet", "plumbing"},
    {"Replace", "furnace filter", "hvac"},
    {"Repaint", "window trim", "painting"},
    {"Repair", "fence post", "grounds"},
    {"Replace", "porch light fixture", "electrical"},
    {"Clear", "clogged drain", "plumbing"},
    {"Re-hang", "barn door", "carpentry"},
    {"Caulk", "bathroom tub", "plumbing"},
    {"Replace", "worn door hinge", "carpentry"},
    {"Service", "water pump", "appliances"},
    {"Patch", "roof shingles", "carpentry"},
    {"Sharpen", "mower blade", "grounds"},
    {"Test", "GFCI outlets", "electrical"},
    {"Clean", "dryer vent", "appliances"},
    {"Stain", "deck boards", "painting"},
    {"Insulate", "attic hatch", "other"},
    {"Repair", "gate latch", "grounds"},
    {"Replace", "sump pump float", "plumbing"},
    {"Rebuild", "garden steps", "carpentry"},
    {"Mend", "chicken wire run", "grounds"},
};
// The empty last entry leaves some tasks and materials without a location.
constexpr const char* kLocations[] = {"Kitchen", "Barn",     "Basement", "Porch",   "Bathroom",   "Attic",
                                      "Garage",  "Henhouse", "Workshop", "Pasture", "Well house", ""};
constexpr const char* kDetails[] = {
    "Noticed it after the last storm.", "Parts are in the workshop.",
    "Needs a second pair of hands.",    "Check the hardware store for the right size first.",
    "Getting worse each week.",         "Quick job, maybe an hour.",
    "Wait for a dry weekend.",          "Took photos of the damage.",
    "The old one was rusted through.",  "Same trouble as two winters ago."};
// "med" is listed twice so that it comes up twice as often as either of the others.
constexpr const char* kPriorities[] = {"low", "med", "med", "high"};

// diy decides more than a flag: in add_projects it sets the upper limit of the cost and whether a
// contractor is named.
struct ProjectKind {
    const char* title;
    const char* category;
    bool diy;
};
constexpr ProjectKind kProjects[] = {
    {"Re-roof the woodshed", "carpentry", true},
    {"Paint the farmhouse", "painting", false},
    {"New fence on the west pasture", "grounds", true},
    {"Kitchen plumbing update", "plumbing", false},
    {"Rewire the barn", "electrical", false},
    {"Build a new henhouse", "carpentry", true},
    {"Replace the furnace", "hvac", false},
    {"Drainage ditch by the lane", "grounds", true},
    {"Insulate the attic", "other", true},
    {"Rebuild the porch steps", "carpentry", true},
};
constexpr const char* kContractors[] = {"Hollis & Sons", "Tri-County Electric", "Marsh Plumbing", "Ridge Roofing"};
constexpr const char* kMaterials[] = {
    "Exterior latex, barn red", "Galvanized deck screws",     "Furnace filter 16x25x1",
    "Outdoor light fixture",    "Pressure-treated 4x4 posts", "Roofing nails",
    "Silicone caulk, clear",    "Woven wire fencing",         "PEX fittings 1/2 in"};
// Parallel to kMaterials: entry m here is the type of material m there. Both need the same length
// and order, because add_materials draws m from the size of kMaterials and uses it in both.
constexpr const char* kMaterialTypes[] = {"paint",    "hardware", "filter",   "fixture", "hardware",
                                          "hardware", "other",    "hardware", "hardware"};
constexpr const char* kVendors[] = {"Tractor Supply", "Hardware store in town", "Lumber yard", "Online"};

// Equal to the number of rows in kProjects, so a year gets each kind of project exactly once.
constexpr int kProjectsPerYear = 10;
constexpr int kMaterialsPerYear = 30;

// Registers the jobs before any year is filled and returns their ids in table order.
// Last-completed and next-due dates are left empty, as no work has been done yet.
Result<std::vector<std::int64_t>> add_annual_jobs(Farm& farm) {
    std::vector<std::int64_t> ids;
    set_clock(first_day(farm.first_year), 10 * 60);
    for (const auto& job : kAnnualJobs) {
        const models::AnnualMaintenanceUpsert upsert{.id = std::nullopt,
                                                     .name = job.name,
                                                     .category = job.category,
                                                     .recurrence_interval_days = job.interval_days,
                                                     .last_completed = std::nullopt,
                                                     .next_due = std::nullopt,
                                                     .notes = ""};
        auto id = farm.commands.call_for_id("upsert_annual_maintenance", payload_body(upsert));
        if (!id) return std::unexpected(std::move(id.error()));
        ids.push_back(*id);
        farm.count("annual_maintenance");
    }
    return ids;
}

// Each job done in its usual month; the command logs the work as a done task.
Result<void> complete_jobs(Farm& farm, Random& random, int year, const std::vector<std::int64_t>& jobs) {
    // jobs[j] and kAnnualJobs[j] must mean the same job, so the id list has to arrive in the order
    // add_annual_jobs built it.
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        // The first of the month plus at most 27 days stays inside any month, even February: the
        // dryer vent cleaning falls between 1 and 28 February.
        const sys_days done = sys_days(std::chrono::year(year) / std::chrono::month(kAnnualJobs[j].month) / 1) +
                              days(random.between(0, 27));
        set_clock(done, random.between(9 * 60, 17 * 60));
        // Only the cost needs formatting as a JSON number; the id is an integer and the note is
        // fixed text without characters to escape.
        const std::string body = "{\"id\":" + std::to_string(jobs[j]) +
                                 ",\"cost\":" + ipc::to_json_text(random.amount(0, 350)) +
                                 ",\"notes\":\"Done as every year.\"}";
        if (auto stored = farm.commands.run("complete_annual_maintenance", body); !stored) return stored;
        // Counted as a task, not as annual maintenance, because completing the job adds a row
        // among the tasks.
        farm.count("maintenance_tasks");
    }
    return {};
}

// Writes a year's projects and returns their ids, from which materials and tasks of the same year
// pick the project they belong to.
Result<std::vector<std::int64_t>> add_projects(Farm& farm, Random& random, int year) {
    std::vector<std::int64_t> ids;
    for (int n = 0; n < kProjectsPerYear; ++n) {
        // Adding the year shifts the starting row: 2020 begins with row 0, 2021 with row 1. Each
        // year thus has all the kinds, in a rotated order.
        const auto& kind = kProjects[(n + year) % std::size(kProjects)];
        // The latest start, day 250, plus the longest duration of 60 days gives day 310, so a
        // finished project ends in the year it began.
        const sys_days start = first_day(year) + days(random.between(60, 250));
        // Projects of the last year may still be under way.
        const std::optional<sys_days> done = year == farm.last_year && random.chance(0.5)
                                                 ? std::nullopt
                                                 : std::optional(start + days(random.between(3, 60)));
        // Work done at home costs at most 1500 and leaves both contractor fields empty; hired work
        // can reach 12000 and gets a name and a number. The numbers run from 555-0100 to 555-0199,
        // a range set aside for fictional use in North America.
        const models::MaintenanceProjectUpsert project{
            .id = std::nullopt,
            .title = kind.title,
            .category = kind.category,
            .start_date = iso(start),
            .completion_date = done ? std::optional(iso(*done)) : std::nullopt,
            .is_diy = kind.diy,
            .total_cost = random.amount(80, kind.diy ? 1500 : 12000),
            .hours_spent = random.amount(2, 80, 2),
            .contractor_name = kind.diy ? "" : random.pick(all(kContractors)),
            .contractor_contact = kind.diy ? "" : "555-0" + std::to_string(random.between(100, 199)),
            .notes = random.chance(0.4) ? "Permit not needed." : ""};
        // The project is written in a single call at its start date, already carrying its
        // completion date if it has one.
        set_clock(start, random.between(8 * 60, 18 * 60));
        auto id = farm.commands.call_for_id("upsert_maintenance_project", payload_body(project));
        if (!id) return std::unexpected(std::move(id.error()));
        ids.push_back(*id);
        farm.count("maintenance_projects");
    }
    return ids;
}

// Writes the year's purchases, about six in ten tied to one of its projects. The project list must
// not be empty, since an index is drawn from its size.
Result<void> add_materials(Farm& farm, Random& random, int year, const std::vector<std::int64_t>& projects) {
    for (int n = 0; n < kMaterialsPerYear; ++n) {
        const int m = random.below(static_cast<int>(std::size(kMaterials)));
        const sys_days bought = first_day(year) + days(random.between(0, 360));
        const models::MaintenanceMaterialUpsert material{
            .id = std::nullopt,
            .name = kMaterials[m],
            .type = kMaterialTypes[m],
            .brand = random.chance(0.5) ? "Valley Brand" : "Homestead",
            .sku = "SKU-" + std::to_string(random.between(10000, 99999)),
            .color_or_spec = random.chance(0.3) ? "Satin" : "",
            .location_used = random.pick(all(kLocations)),
            .purchase_date = iso(bought),
            .vendor = random.pick(all(kVendors)),
            .project_id =
                random.chance(0.6)
                    ? std::optional(projects[static_cast<std::size_t>(random.below(static_cast<int>(projects.size())))])
                    : std::nullopt,
            .notes = ""};
        set_clock(bought, random.between(8 * 60, 18 * 60));
        // Uses run, not call_for_id, because nothing later refers to a material by id.
        if (auto stored = farm.commands.run("upsert_maintenance_material", payload_body(material)); !stored)
            return stored;
        farm.count("maintenance_materials");
    }
    return {};
}

// Writes the given number of ordinary tasks for one year; the annual jobs are added separately by
// complete_jobs. tasks must be above zero, as photo positions are drawn below it, and projects
// must not be empty.
Result<void> add_tasks(Farm& farm, Random& random, int year, const std::vector<std::int64_t>& projects, int tasks) {
    // The tasks that get a photo, by their number in the year.
    std::vector<int> photos(static_cast<std::size_t>(tasks), 0);
    // Each draw gives one photo to a task, so the counts sum to kTaskPhotos and some tasks may get
    // several.
    for (int p = 0; p < per_year::kTaskPhotos; ++p) ++photos[static_cast<std::size_t>(random.below(tasks))];
    for (int n = 0; n < tasks; ++n) {
        const auto& kind = random.pick(all(kTaskKinds));
        const sys_days opened = first_day(year) + days(random.between(0, 364));
        // True only for tasks opened in the last 60 days of the final year, from 2 November on.
        // These are the ones that can plausibly still be unfinished when the records end.
        const bool recent = year == farm.last_year && opened > last_day(year) - days(60);
        const int roll = random.below(100);
        // One roll serves both scales. Recent tasks are 40% open, 20% in progress and 40% done;
        // older ones 90% done, 5% deferred and 5% open. A roll of 50 means in progress for a
        // recent task but done for an older one.
        const char* status = recent ? (roll < 40   ? "open"
                                       : roll < 60 ? "in-progress"
                                                   : "done")
                                    : (roll < 90   ? "done"
                                       : roll < 95 ? "deferred"
                                                   : "open");
        // Only done tasks get a completion date, up to 30 days after opening. It may run into the
        // following year, but is capped at the last day of the whole data set: opened on 20
        // December of the final year plus 30 days becomes 31 December. The string_view makes the
        // comparison go by text, not by pointer.
        const std::optional<sys_days> completed =
            std::string_view(status) == "done"
                ? std::optional(std::min(opened + days(random.between(0, 30)), last_day(farm.last_year)))
                : std::nullopt;
        // The description has one or two details, drawn independently, so both can be the same.
        // Four tasks in ten cost nothing, and about a quarter belong to a project of the same
        // year.
        const models::MaintenanceTaskUpsert task{
            .id = std::nullopt,
            .title = std::string(kind.verb) + " " + kind.object,
            .category = kind.category,
            .priority = random.pick(all(kPriorities)),
            .location = random.pick(all(kLocations)),
            .description = std::string(random.pick(all(kDetails))) +
                           (random.chance(0.5) ? std::string(" ") + random.pick(all(kDetails)) : ""),
            .status = status,
            .opened_at = iso(opened),
            .completed_at = completed ? std::optional(iso(*completed)) : std::nullopt,
            .cost = random.chance(0.6) ? random.amount(2, 400) : 0.0,
            .project_id =
                random.chance(0.25)
                    ? std::optional(projects[static_cast<std::size_t>(random.below(static_cast<int>(projects.size())))])
                    : std::nullopt};
        // The clock stands at the opening time for the task and its photos, even when the task is
        // written as already done.
        set_clock(opened, random.between(7 * 60, 20 * 60));
        auto id = farm.commands.call_for_id("upsert_maintenance_task", payload_body(task));
        if (!id) return std::unexpected(std::move(id.error()));
        farm.count("maintenance_tasks");
        // Runs after the task is stored, because a photo is attached by the task's id.
        for (int p = photos[static_cast<std::size_t>(n)]; p > 0; --p) {
            if (auto r = upload_photo(farm, "maintenance_task", *id, "task_photos"); !r) return r;
        }
    }
    return {};
}

}  // namespace

// Registers the annual jobs once, then fills each year: projects first, since materials and tasks
// refer to their ids, then the tasks, and last the year's completion of the annual jobs.
Result<void> fill_maintenance(Farm& farm, Random& random) {
    auto jobs = add_annual_jobs(farm);
    if (!jobs) return std::unexpected(std::move(jobs.error()));
    for (int year = farm.first_year; year <= farm.last_year; ++year) {
        auto projects = add_projects(farm, random, year);
        if (!projects) return std::unexpected(std::move(projects.error()));
        if (auto r = add_materials(farm, random, year, *projects); !r) return r;
        // Completed annual jobs show up as tasks too, so their number is taken off here. With
        // twelve jobs, add_tasks writes kMaintenanceTasks minus 12 and complete_jobs the other 12,
        // which keeps the year's total at kMaintenanceTasks. That constant must stay above the
        // number of jobs, or add_tasks would get a count it can't use.
        const int tasks = per_year::kMaintenanceTasks - static_cast<int>(jobs->size());
        if (auto r = add_tasks(farm, random, year, *projects, tasks); !r) return r;
        if (auto r = complete_jobs(farm, random, year, *jobs); !r) return r;
    }
    return {};
}

}  // namespace fennmoor::dataset

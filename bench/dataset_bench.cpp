// Every read of the page (each list, get, search and summary, the year at a glance, the roll-ups
// and the week schedule), each CSV export and the backup, over the generator's ten- and
// hundred-year farms: through the command interface, and as the statements the command ran
// (captured from the connection with their bound values written in) stepped raw, every column
// read and nothing built (an export's then followed by its bytes written plainly to a file, the
// backup's raw is cp). A table at the end sets each command beside its goals: at most 1.5 times
// its raw, at most 50 ms over ten years, and no more than ten times the cost over ten times the
// records.
//
//   build/bench/dataset_bench                              both farms (written once, under build/datasets)
//   build/bench/dataset_bench --benchmark_filter='^10y/'   the ten-year farm alone
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_app.hpp"
#include "cached_dataset.hpp"
#include "clock.hpp"
#include "commands/export.hpp"
#include "db/query.hpp"
#include "ipc/json.hpp"
#include "support/statement_trace.hpp"

namespace {

using namespace fennmoor;

constexpr int kFarmYears[] = {10, 100};
constexpr double kRatioGoal = 1.5;
constexpr double kTenYearGoalMs = 50;
// Ten times the records may cost ten times as much; a tenth more is taken for the machine's noise.
constexpr double kGrowthGoal = 11;

// Ids the bodies name, chosen from the farm as the page would meet them.
struct Facts {
    std::int64_t planting = 0;       // the last year's planting with the most harvests
    std::int64_t journal_entry = 0;  // the latest entry with photos
    std::int64_t project = 0;        // the project with the most tasks
    std::int64_t meal = 0;           // the latest meal with ingredients
    std::string out;                 // a folder outside the data directory, for exports and the backup
};

enum class Raw {
    Statements,  // the statements the command ran
    // An export's statements, then the bytes it wrote written to a file as plainly as any CSV
    // writer must (a new file under a temporary name, one write, the rename over the file of the
    // same name): an export is its SQL and a file, and the file's cost on this disk (the rename
    // over the last export starts the new file's write-back and drops the old one's pages) is no
    // cost of ours to beat. The statements alone stay in the table beside it.
    StatementsAndFile,
    // cp of the database file and the attachments folder. Every timed copy of either side starts
    // as a real one does, untimed: with no copy of the same names to replace (a backup names its
    // files by the minute, and replacing thousands of files costs the system their old pages) and
    // with the disk done with what earlier runs wrote (cp leaves its write-back running, and would
    // otherwise be timed against that of the run before).
    FileCopy,
};

// Where the backup and its cp write their copies, under Facts::out.
constexpr const char* kBackups = "backups";
constexpr const char* kCpDb = "cp.db";
constexpr const char* kCpAttachments = "cp-attachments";

struct Case {
    std::string name;
    std::string command;
    std::function<std::string(const Facts&)> body;
    Raw raw = Raw::Statements;
};

std::vector<Case> cases() {
    auto id_body = [](const char* key, std::int64_t Facts::*member) {
        return [key, member](const Facts& f) {
            return std::string("{\"") + key + "\":" + std::to_string(f.*member) + "}";
        };
    };
    auto constant = [](const char* body) { return [text = std::string(body)](const Facts&) { return text; }; };
    std::vector<Case> list = {
        {"get_app_info", "get_app_info", constant("{}")},
        {"get_farm_profile", "get_farm_profile", constant("{}")},
        {"list_beds", "list_beds", constant("{}")},
        {"list_crops", "list_crops", constant("{}")},
        {"list_plantings_by_year", "list_plantings_by_year", constant(R"({"year":2025})")},
        {"list_week_schedule", "list_week_schedule", constant(R"({"weekStart":"2025-06-01","weekEnd":"2025-06-07"})")},
        {"list_harvests_for_planting", "list_harvests_for_planting", id_body("plantingId", &Facts::planting)},
        {"monthly_harvest_rollup", "monthly_harvest_rollup", constant(R"({"year":2025})")},
        {"list_seed_inventory", "list_seed_inventory", constant("{}")},
        {"list_garlic_records", "list_garlic_records", constant("{}")},
        {"garlic_variety_summaries", "garlic_variety_summaries", constant("{}")},
        {"get_journal_entry_by_date", "get_journal_entry_by_date", constant(R"({"date":"2025-06-15"})")},
        {"list_journal_entries_in_range (week)", "list_journal_entries_in_range",
         constant(R"({"start":"2025-06-15","end":"2025-06-21"})")},
        {"list_journal_day_indicators (61 days)", "list_journal_day_indicators",
         constant(R"({"start":"2025-05-16","end":"2025-07-15"})")},
        {"search_journal", "search_journal", constant(R"({"query":"garlic braid"})")},
        {"list_attachments", "list_attachments",
         [](const Facts& f) {
             return R"({"entityType":"journal_entry","entityId":)" + std::to_string(f.journal_entry) + "}";
         }},
        {"list_maintenance_tasks (all)", "list_maintenance_tasks", constant("{}")},
        {"list_maintenance_tasks (open)", "list_maintenance_tasks", constant(R"({"status":"open"})")},
        {"list_maintenance_tasks_for_project", "list_maintenance_tasks_for_project",
         id_body("projectId", &Facts::project)},
        {"search_maintenance_tasks", "search_maintenance_tasks", constant(R"({"query":"furnace filter"})")},
        {"list_maintenance_projects", "list_maintenance_projects", constant("{}")},
        {"get_maintenance_project", "get_maintenance_project", id_body("id", &Facts::project)},
        {"list_maintenance_materials (all)", "list_maintenance_materials", constant("{}")},
        {"list_maintenance_materials (project)", "list_maintenance_materials", id_body("projectId", &Facts::project)},
        {"list_annual_maintenance", "list_annual_maintenance", constant("{}")},
        {"list_financial_transactions (month)", "list_financial_transactions",
         constant(R"({"start":"2025-12-01","end":"2025-12-31","category":null})")},
        {"list_financial_transactions (month, category)", "list_financial_transactions",
         constant(R"({"start":"2025-12-01","end":"2025-12-31","category":"supplies"})")},
        {"get_ytd_overview", "get_ytd_overview", constant(R"({"year":2025})")},
        {"list_financial_goals", "list_financial_goals", constant("{}")},
        {"list_tractor_sessions", "list_tractor_sessions", constant("{}")},
        {"list_tractor_service", "list_tractor_service", constant("{}")},
        {"get_tractor_status", "get_tractor_status", constant("{}")},
        {"list_barter_exchanges", "list_barter_exchanges", constant("{}")},
        {"list_pantry_items", "list_pantry_items", constant("{}")},
        {"list_freezer_items", "list_freezer_items", constant("{}")},
        {"get_freezer_summary", "get_freezer_summary", constant("{}")},
        {"list_meals_for_week", "list_meals_for_week",
         constant(R"({"weekStart":"2025-06-01","weekEnd":"2025-06-07"})")},
        {"list_meal_ingredients", "list_meal_ingredients", id_body("mealId", &Facts::meal)},
        {"list_annual_goals", "list_annual_goals", constant(R"({"year":2025})")},
        {"list_seasonal_tasks", "list_seasonal_tasks", constant(R"({"year":2025,"season":"summer"})")},
        {"get_year_at_a_glance", "get_year_at_a_glance", constant(R"({"year":2025})")},
        {"global_search", "global_search", constant(R"({"query":"garlic","perKindLimit":5})")},
        {"get_backup_folder", "get_backup_folder", constant("{}")},
    };
    auto names = commands::export_csv::list_exportable_datasets();
    for (const auto& dataset : names ? *names : std::vector<std::string>{}) {
        list.push_back({"export_dataset_csv " + dataset, "export_dataset_csv",
                        [dataset](const Facts& f) {
                            return R"({"dataset":")" + dataset + R"(","targetDir":)" +
                                   ipc::to_json_text(f.out + "/exports") + "}";
                        },
                        Raw::StatementsAndFile});
    }
    list.push_back({"run_backup", "run_backup",
                    [](const Facts& f) { return R"({"folder":)" + ipc::to_json_text(f.out + "/" + kBackups) + "}"; },
                    Raw::FileCopy});
    return list;
}

const std::vector<Case>& all_cases() {
    static const std::vector<Case> list = cases();
    return list;
}

struct Farm {
    bench::CachedDataset data;
    testing::TempDir out;
    Facts facts;
    std::map<std::string, std::vector<std::string>> statements;  // by case

    explicit Farm(int years) : data(FENNMOOR_DATASETS, years) {
        // Today is the farm's last day, so that ages and "this month" read as on that day.
        clock::set_fixed_now(std::chrono::sys_days(std::chrono::year(dataset::kLastYear) / std::chrono::December / 31) +
                             std::chrono::hours(12));
        auto id = [&](const char* sql) {
            return data.app.db->with_conn([&](db::Connection& conn) {
                auto found = db::query_one(conn, sql, [](const db::Statement& row) { return row.get_int(0); });
                if (!found) std::abort();
                return *found;
            });
        };
        facts.planting =
            id("SELECT planting_id FROM harvest_events WHERE date >= '2025-01-01' "
               "GROUP BY planting_id ORDER BY COUNT(*) DESC, planting_id LIMIT 1");
        facts.journal_entry = id("SELECT MAX(entity_id) FROM attachments WHERE entity_type = 'journal_entry'");
        facts.project =
            id("SELECT project_id FROM maintenance_tasks WHERE project_id IS NOT NULL "
               "GROUP BY project_id ORDER BY COUNT(*) DESC, project_id LIMIT 1");
        facts.meal = id("SELECT MAX(meal_id) FROM meal_ingredients");
        facts.out = out.path().string();
    }

    // Not inlined, so that a profile tells these calls from the timed ones.
    [[gnu::noinline]] ipc::Reply call(const Case& c) {
        return ipc::answer(data.table, data.app, c.command, c.body(facts));
    }

    // What one call runs, as the texts alone would run it.
    const std::vector<std::string>& statements_of(const Case& c) {
        auto [at, fresh] = statements.try_emplace(c.name);
        if (fresh) {
            at->second = testing::statements_started(
                data.app, [&] { call(c); }, testing::StatementText::WithValues);
        }
        return at->second;
    }
};

Farm& farm(int years) {
    static std::map<int, std::unique_ptr<Farm>> farms;
    auto& f = farms[years];
    if (!f) f = std::make_unique<Farm>(years);
    return *f;
}

void start_afresh(benchmark::State& state, const Farm& f) {
    state.PauseTiming();
    for (const char* copy : {kBackups, kCpDb, kCpAttachments})
        std::filesystem::remove_all(std::filesystem::path(f.facts.out) / copy);
    ::sync();
    state.ResumeTiming();
}

void run_dispatcher(benchmark::State& state, int years, const Case& c) {
    auto& f = farm(years);
    const auto body = c.body(f.facts);
    // The first call prepares the command's statements; the timed ones find them prepared.
    f.call(c);
    for (auto _ : state) {
        if (c.raw == Raw::FileCopy) start_afresh(state, f);
        auto reply = ipc::answer(f.data.table, f.data.app, c.command, body);
        if (!reply.ok) {
            state.SkipWithError(reply.json.c_str());
            break;
        }
        benchmark::DoNotOptimize(reply);
    }
}

// One pass over a command's statements under one lock, as the command holds it. A function of
// its own, so that a profile (callgrind) counts the passes apart from the rest.
[[gnu::noinline]] void step_statements(Farm& f, const std::vector<std::string>& statements) {
    f.data.app.db->with_conn([&](db::Connection& conn) {
        for (const auto& sql : statements) benchmark::DoNotOptimize(bench::step_raw(conn, sql));
    });
}

// The bytes written plainly to `file`, as the export would write them were the SQL all it did.
[[gnu::noinline]] void write_plainly(const std::string& bytes, const std::filesystem::path& file) {
    const auto part = file.string() + ".part";
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) std::abort();
    for (std::size_t at = 0; at < bytes.size();) {
        const auto n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n <= 0) std::abort();
        at += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 || ::rename(part.c_str(), file.c_str()) != 0) std::abort();
}

// What the export wrote, read back from the file its reply names.
std::string written_by(Farm& f, const Case& c) {
    const auto reply = ipc::parse_json(f.call(c).json);
    if (!reply || !reply->contains("path")) std::abort();
    std::ifstream in((*reply)["path"].get<std::string>(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void run_raw(benchmark::State& state, int years, const Case& c) {
    auto& f = farm(years);
    if (c.raw == Raw::FileCopy) {
        const auto dir = f.data.data_dir();
        const std::string command = "cp '" + (dir / "fennmoor.db").string() + "' '" + f.facts.out + "/" + kCpDb +
                                    "' && cp -r '" + (dir / "attachments").string() + "' '" + f.facts.out + "/" +
                                    kCpAttachments + "'";
        for (auto _ : state) {
            start_afresh(state, f);
            if (std::system(command.c_str()) != 0) std::abort();
        }
        return;
    }
    const auto& statements = f.statements_of(c);
    if (statements.empty()) {
        state.SkipWithError("runs no SQL");
        return;
    }
    step_statements(f, statements);  // prepares them
    if (c.raw == Raw::StatementsAndFile) {
        const auto bytes = written_by(f, c);
        const auto folder = std::filesystem::path(f.facts.out) / "plain-exports";
        std::filesystem::create_directories(folder);
        const auto file = folder / (c.name + ".csv");
        for (auto _ : state) {
            step_statements(f, statements);
            write_plainly(bytes, file);
        }
        return;
    }
    for (auto _ : state) step_statements(f, statements);
}

// The statements alone, for the rows whose raw figure is more than them.
void run_sql(benchmark::State& state, int years, const Case& c) {
    auto& f = farm(years);
    const auto& statements = f.statements_of(c);
    step_statements(f, statements);
    for (auto _ : state) step_statements(f, statements);
}

std::string key(int years, const Case& c, const char* kind) {
    return std::to_string(years) + "y/" + c.name + "/" + kind;
}

// Shows and keeps each benchmark's median (or its one figure, run without repetitions), in
// milliseconds; errors are shown too.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms;

    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const auto& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!run.error_occurred && !median && !single) continue;
            shown.push_back(run);
            if (!run.error_occurred)
                ms[run.run_name.function_name] = run.real_accumulated_time * 1e3 / static_cast<double>(run.iterations);
        }
        if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    }
};

void print_table(const MedianReporter& reporter) {
    auto figure = [&](const std::string& name) -> std::optional<double> {
        const auto at = reporter.ms.find(name);
        if (at == reporter.ms.end()) return std::nullopt;
        return at->second;
    };
    auto cell = [](std::optional<double> value, const char* format) {
        char text[32];
        if (!value) return std::string("-");
        std::snprintf(text, sizeof text, format, *value);
        return std::string(text);
    };
    std::printf("\n%-46s %10s %10s %8s %6s %10s %10s %8s %6s %7s  %s\n", "command", "10y ms", "raw ms", "sql ms",
                "ratio", "100y ms", "raw ms", "sql ms", "ratio", "growth", "misses");
    for (const auto& c : all_cases()) {
        std::string misses;
        std::optional<double> dispatcher[2], raw[2], sql[2], ratio[2];
        for (int i = 0; i < 2; ++i) {
            dispatcher[i] = figure(key(kFarmYears[i], c, "dispatcher"));
            raw[i] = figure(key(kFarmYears[i], c, "raw"));
            sql[i] = figure(key(kFarmYears[i], c, "sql"));
            if (dispatcher[i] && raw[i] && *raw[i] > 0) ratio[i] = *dispatcher[i] / *raw[i];
            if (ratio[i] && *ratio[i] > kRatioGoal && misses.find("ratio") == std::string::npos) misses += " ratio";
        }
        if (!dispatcher[0] && !dispatcher[1]) continue;
        if (dispatcher[0] && *dispatcher[0] > kTenYearGoalMs) misses += " >50ms";
        std::optional<double> growth;
        if (dispatcher[0] && dispatcher[1]) growth = *dispatcher[1] / *dispatcher[0];
        if (growth && *growth > kGrowthGoal) misses += " growth";
        std::printf("%-46s %10s %10s %8s %6s %10s %10s %8s %6s %7s %s\n", c.name.c_str(),
                    cell(dispatcher[0], "%.3f").c_str(), cell(raw[0], "%.3f").c_str(), cell(sql[0], "%.3f").c_str(),
                    cell(ratio[0], "%.2f").c_str(), cell(dispatcher[1], "%.3f").c_str(), cell(raw[1], "%.3f").c_str(),
                    cell(sql[1], "%.3f").c_str(), cell(ratio[1], "%.2f").c_str(), cell(growth, "%.1f").c_str(),
                    misses.c_str());
    }
    std::printf(
        "\nratio: command / its raw (goal <= %.1f); growth: 100y / 10y (goal <= 10, %.0f with the noise); raw is the "
        "command's SQL stepped, for an export with the same bytes then written plainly to a file (sql: the SQL alone), "
        "for run_backup cp of the database and the attachments\n",
        kRatioGoal, kGrowthGoal);
}

}  // namespace

int main(int argc, char** argv) {
    // Five runs of each, reported as their median, unless the command line says otherwise.
    std::vector<char*> args(argv, argv + argc);
    const auto given = [&](std::string_view flag) {
        return std::any_of(args.begin() + 1, args.end(),
                           [&](const char* arg) { return std::string_view(arg).starts_with(flag); });
    };
    static char repetitions[] = "--benchmark_repetitions=5";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    static char min_time[] = "--benchmark_min_time=0.1";
    if (!given("--benchmark_repetitions")) args.push_back(repetitions);
    if (!given("--benchmark_report_aggregates_only") && !given("--benchmark_display_aggregates_only"))
        args.push_back(aggregates);
    if (!given("--benchmark_min_time")) args.push_back(min_time);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

    for (const int years : kFarmYears) {
        for (const auto& c : all_cases()) {
            benchmark::RegisterBenchmark(key(years, c, "dispatcher").c_str(), run_dispatcher, years, c)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(key(years, c, "raw").c_str(), run_raw, years, c)
                ->Unit(benchmark::kMillisecond);
            if (c.raw == Raw::StatementsAndFile) {
                benchmark::RegisterBenchmark(key(years, c, "sql").c_str(), run_sql, years, c)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    print_table(reporter);
    return 0;
}

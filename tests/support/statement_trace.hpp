#pragma once
// Counts the statements that the core's connection starts while a piece of work runs.
#include <sqlite3.h>

#include <string>
#include <string_view>

#include "app.hpp"

namespace fennmoor::testing {

// The statements whose SQL text holds `part` (every statement for an empty `part`).
template <class Work>
int statements_run(App& app, std::string_view part, Work&& work) {
    struct Context {
        std::string part;
        int count = 0;
    } context{std::string(part), 0};
    auto trace = [](unsigned, void* ctx, void* stmt, void*) -> int {
        auto* c = static_cast<Context*>(ctx);
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
        if (sql && std::string_view(sql).find(c->part) != std::string_view::npos) ++c->count;
        return 0;
    };
    app.db->with_conn([&](db::Connection& conn) { sqlite3_trace_v2(conn.raw(), SQLITE_TRACE_STMT, trace, &context); });
    work();
    app.db->with_conn([&](db::Connection& conn) { sqlite3_trace_v2(conn.raw(), 0, nullptr, nullptr); });
    return context.count;
}

// The full-text queries (statements with MATCH) run while `work` runs.
template <class Work>
int full_text_statements(App& app, Work&& work) {
    return statements_run(app, " MATCH ", std::forward<Work>(work));
}

}  // namespace fennmoor::testing

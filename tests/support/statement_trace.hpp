#pragma once
// The statements that the core's connection starts while a piece of work runs.
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app.hpp"

namespace fennmoor::testing {

enum class StatementText {
    AsPrepared,  // the SQL text with its parameters
    WithValues,  // the text with the bound values written in: what the text alone would run
};

// Every statement started while `work` runs, in order; the programs of triggers that a write
// fires are part of their statement, not statements of their own.
template <class Work>
std::vector<std::string> statements_started(App& app, Work&& work, StatementText form = StatementText::AsPrepared) {
    struct Context {
        StatementText form;
        std::vector<std::string> texts;
    } context{form, {}};
    auto trace = [](unsigned, void* ctx, void* stmt, void* text) -> int {
        auto* c = static_cast<Context*>(ctx);
        if (std::string_view(static_cast<const char*>(text)).starts_with("--")) return 0;
        auto* started = static_cast<sqlite3_stmt*>(stmt);
        if (c->form == StatementText::AsPrepared) {
            if (const char* sql = sqlite3_sql(started)) c->texts.emplace_back(sql);
        } else if (char* expanded = sqlite3_expanded_sql(started)) {
            c->texts.emplace_back(expanded);
            sqlite3_free(expanded);
        }
        return 0;
    };
    app.db->with_conn([&](db::Connection& conn) { sqlite3_trace_v2(conn.raw(), SQLITE_TRACE_STMT, trace, &context); });
    work();
    app.db->with_conn([&](db::Connection& conn) { sqlite3_trace_v2(conn.raw(), 0, nullptr, nullptr); });
    return std::move(context.texts);
}

// The statements whose SQL text holds `part` (every statement for an empty `part`).
template <class Work>
int statements_run(App& app, std::string_view part, Work&& work) {
    const auto texts = statements_started(app, std::forward<Work>(work));
    return static_cast<int>(std::count_if(texts.begin(), texts.end(),
                                          [&](const std::string& sql) { return sql.find(part) != std::string::npos; }));
}

// The full-text queries (statements with MATCH) run while `work` runs.
template <class Work>
int full_text_statements(App& app, Work&& work) {
    return statements_run(app, " MATCH ", std::forward<Work>(work));
}

}  // namespace fennmoor::testing

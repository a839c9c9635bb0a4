/*
 * Runs each test against a real core kept in a temporary folder. SetUp() prepares app_ first,
 * since every other helper works on it. ok() and fail() both go through call(), which records the
 * command before the table answers it, while exec_sql() and query_text() bypass the commands and
 * use the app's own connection.
 */
#include "support/core_test.hpp"

#include "support/recorded_calls.hpp"

namespace fennmoor::testing {

void CoreTest::SetUp() {
    const auto folder = tmp_.path();
    app_.app_data_folder = [folder] { return std::optional<std::filesystem::path>(folder); };
    auto r = setup(app_);
    ASSERT_TRUE(r.has_value()) << r.error();
}

std::filesystem::path CoreTest::data_dir() const { return tmp_.path() / kIdentifier; }

ipc::Reply CoreTest::call(std::string_view name, std::string_view body) {
    record_call(name, body);
    return ipc::answer(table_, app_, name, body);
}

ipc::Json CoreTest::ok(std::string_view name, std::string_view body) {
    auto reply = call(name, body);
    EXPECT_TRUE(reply.ok) << name << " " << body << " failed: " << reply.json;
    auto parsed = ipc::parse_json(reply.json);
    EXPECT_TRUE(parsed.has_value()) << reply.json;
    return parsed ? *parsed : ipc::Json();
}

std::string CoreTest::fail(std::string_view name, std::string_view body) {
    auto reply = call(name, body);
    EXPECT_FALSE(reply.ok) << name << " " << body << " succeeded: " << reply.json;
    // A refusal must be a JSON string; any other shape fails the test and comes back raw.
    auto parsed = ipc::parse_json(reply.json);
    if (!parsed || !parsed->is_string()) {
        ADD_FAILURE() << "error reply is not a bare JSON string: " << reply.json;
        return reply.json;
    }
    return parsed->get<std::string>();
}

void CoreTest::exec_sql(const std::string& sql) {
    auto r = app_.db->with_conn([&](db::Connection& conn) { return conn.exec(sql); });
    ASSERT_TRUE(r.has_value()) << r.error().message();
}

std::string first_text(const db::Connection& conn, const std::string& sql) {
    auto stmt = conn.prepare(sql);
    if (!stmt) return "error: " + stmt.error().message();
    auto row = stmt->step();
    if (!row || !*row) return "no row";
    // NULL is sorted out first because sqlite3_column_text() gives a null pointer for it, which
    // std::string cannot be built from. The text is copied before the statement, which owns it,
    // goes away.
    if (stmt->is_null(0)) return "NULL";
    return reinterpret_cast<const char*>(sqlite3_column_text(stmt->raw(), 0));
}

std::string CoreTest::query_text(const std::string& sql) {
    return app_.db->with_conn([&](db::Connection& conn) { return first_text(conn, sql); });
}

}  // namespace fennmoor::testing

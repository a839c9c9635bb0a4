// Bodies that do not fit a command never crash the process and never write anything: each gets
// its argument error. Runs under AddressSanitizer and UndefinedBehaviorSanitizer in the test command.
#include <gtest/gtest.h>

#include "ipc/dispatch.hpp"
#include "support/core_test.hpp"

namespace fennmoor::testing {
namespace {

FENNMOOR_RECORD(MetaUpsert,
    (std::optional<std::int64_t>, id),
    (std::string, key),
    (double, amount),
    (bool, flag),
    (std::vector<std::string>, tags));

FENNMOOR_ARGS(WriteMetaArgs, (MetaUpsert, payload), (std::int64_t, count));

// Writes one app_meta row: the probe that shows whether a hostile body reached a command.
Result<void> write_meta(db::Db& db, const WriteMetaArgs& args) {
    return db.with_conn([&](db::Connection& conn) -> Result<void> {
        auto stmt = conn.prepare("INSERT INTO app_meta (key, value) VALUES (?1, ?2)");
        if (!stmt) return std::unexpected(stmt.error());
        if (auto b = stmt->bind_all(args.payload.key, std::to_string(args.count)); !b) return b;
        return stmt->run();
    });
}

std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

class HostileBodyTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        table_.add("write_meta", &write_meta);
    }
};

TEST_F(HostileBodyTest, BodiesThatDoNotFitGetTheirArgumentErrorAndWriteNothing) {
    const std::string before = query_text("SELECT COUNT(*) FROM app_meta");
    const std::string good = R"({"id":null,"key":"k","amount":1,"flag":true,"tags":[]})";
    const std::vector<std::string> bodies = {
        "",
        "\xff\xfe\x00\x01",
        "{",
        "{\"payload\":",
        repeated("[", 100000),
        repeated("[", 100000) + repeated("]", 100000),
        repeated("{\"a\":", 50000) + "1" + repeated("}", 50000),
        "{\"payload\":" + repeated("[", 5000) + repeated("]", 5000) + ",\"count\":1}",
        R"({"payload":)" + good + R"(,"count":1e999999})",
        R"({"payload":)" + good + R"(,"count":-1e999999})",
        R"({"payload":)" + good + R"(,"count":123456789012345678901234567890})",
        R"({"payload":)" + good + R"(,"count":18446744073709551615})",
        R"({"payload":)" + good + R"(,"count":-9223372036854775809})",
        R"({"payload":)" + good + R"(,"count":NaN})",
        R"({"payload":)" + good + R"(,"count":"1"})",
        R"({"payload":)" + good + R"(,"count":[1]})",
        R"({"payload":{"id":"1","key":"k","amount":1,"flag":true,"tags":[]},"count":1})",
        R"({"payload":{"id":null,"key":7,"amount":1,"flag":true,"tags":[]},"count":1})",
        R"({"payload":{"id":null,"key":"k","amount":"1","flag":true,"tags":[]},"count":1})",
        R"({"payload":{"id":null,"key":"k","amount":1,"flag":1,"tags":[]},"count":1})",
        R"({"payload":{"id":null,"key":"k","amount":1,"flag":true,"tags":[1]},"count":1})",
        R"({"payload":{"id":null,"key":"k","amount":1,"flag":true,"tags":"a"},"count":1})",
        R"({"payload":{"id":null,"key":"k","key":"j","amount":1,"flag":true,"tags":[]},"count":1})",
        R"({"payload":[null,"k",1,true],"count":1})",
        R"({"payload":[null,"k",1,true,[],null],"count":1})",
        R"({"payload":true,"count":1})",
        "{\"payload\":{\"id\":null,\"key\":\"\xc3\x28\",\"amount\":1,\"flag\":true,\"tags\":[]},\"count\":1}",
        R"({"payload":{"id":null,"key":"\ud800","amount":1,"flag":true,"tags":[]},"count":1})",
        R"({"payload":)" + good + R"(,"count":1} trailing)",
        R"({"payload":)" + good + "}",
        "{\"payload\":{\"key\":\"" + repeated("x", 1 << 20) + "\"},\"count\":1}",
        "{\"payload\":{\"tags\":[" + repeated("\"t\",", 100000) + "\"t\"]},\"count\":1}",
    };
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body.substr(0, 80));
        const auto reply = call("write_meta", body);
        ASSERT_FALSE(reply.ok);
        auto message = ipc::parse_json(reply.json);
        ASSERT_TRUE(message && message->is_string()) << reply.json;
        EXPECT_TRUE(message->get<std::string>().starts_with("invalid args `")) << message->get<std::string>();
    }
    EXPECT_EQ(query_text("SELECT COUNT(*) FROM app_meta"), before);

    // A NUL inside a string is text like any other, and the command then runs.
    ASSERT_TRUE(call("write_meta", R"({"payload":{"id":null,"key":"a\u0000b","amount":1,"flag":true,"tags":[]},"count":1})").ok);
    EXPECT_EQ(query_text("SELECT length(CAST(key AS BLOB)) FROM app_meta WHERE key LIKE 'a%'"), "3");
}

}  // namespace
}  // namespace fennmoor::testing

// The argument-reading and result-writing rules of the command interface, over a small command
// set of the test's own that echoes what it received.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "ipc/dispatch.hpp"
#include "support/core_test.hpp"
#include "support/payloads.hpp"

namespace fennmoor::testing {
namespace {

// The order of the fields is part of the format: the array form of a payload is read by position
// and the reply is written in this order. The two optional fields may be left out, while a missing
// plain field such as weight is an error.
FENNMOOR_RECORD(Sample,
    (std::optional<std::int64_t>, id),
    (std::string, name),
    (double, weight),
    (bool, active),
    (std::optional<std::string>, notes));

// Has one field of each kind the writer must handle, among them an unsigned 64-bit size that can
// exceed the int64 range.
FENNMOOR_RECORD(Output,
    (std::int64_t, count),
    (double, ratio),
    (std::optional<std::string>, label),
    (std::vector<std::string>, tags),
    (std::uint64_t, size));

// The one-key arguments of the echo commands.
template <class T>
struct ValueArgs {
    // The braces give a number or flag a defined zero value before the argument is read.
    T value{};
    static constexpr bool command_args = true;
    // Ties the JSON key to the member. The same key text appears in the error messages, so
    // renaming it changes the expected replies below.
    static constexpr auto fields() { return std::tuple{ipc::field("value", &ValueArgs::value)}; }
};
FENNMOOR_ARGS(ItemsArgs, (std::vector<Sample>, items));
FENNMOOR_ARGS(TwoKeysArgs, (std::int64_t, first), (std::string, second));
// The flag picks which result a handler returns, because JSON has no way to write NaN or infinity
// as an argument.
FENNMOOR_ARGS(NanArgs, (bool, nan));
FENNMOOR_ARGS(RatioArgs, (double, ratio));

// The echo handlers hand back what they were given, so a reply shows how the argument was read and
// how the result was written. The member's type alone decides which JSON values are accepted and
// the wording after "expected", such as i64 for std::int64_t. The database reference is part of
// the handler's shape and is not used.
Result<std::string> echo_text(db::Db&, const ValueArgs<std::string>& args) { return args.value; }
Result<std::int64_t> echo_int(db::Db&, const ValueArgs<std::int64_t>& args) { return args.value; }
Result<double> echo_number(db::Db&, const ValueArgs<double>& args) { return args.value; }
Result<bool> echo_bool(db::Db&, const ValueArgs<bool>& args) { return args.value; }
// An absent key and an explicit null both arrive here as nullopt and both leave as null.
Result<std::optional<std::int64_t>> echo_opt_int(db::Db&, const ValueArgs<std::optional<std::int64_t>>& args) {
    return args.value;
}
Result<std::optional<std::string>> echo_opt_text(db::Db&, const ValueArgs<std::optional<std::string>>& args) {
    return args.value;
}
// The record sits under the single key "payload", so errors inside it name `payload` as the
// argument and the inner field as the cause.
Result<Sample> echo_sample(db::Db&, const ipc::PayloadArgs<Sample>& args) { return args.payload; }
Result<std::int64_t> count_samples(db::Db&, const ItemsArgs& args) { return std::int64_t(args.items.size()); }
// Joins both values in one text, so a swap of the two arguments would show in the reply.
Result<std::string> two_keys(db::Db&, const TwoKeysArgs& args) {
    return std::to_string(args.first) + ":" + args.second;
}
// The members have two-word names to show the change from week_start to the key weekStart.
FENNMOOR_ARGS(WeekWindowArgs, (std::string, week_start), (std::string, week_end));
Result<std::string> week_window(db::Db&, const WeekWindowArgs& args) { return args.week_start + ".." + args.week_end; }
Result<void> nothing(db::Db&) { return {}; }
// The quotation marks and the line break must be escaped when the message becomes a JSON string.
Result<void> failing(db::Db&) { return std::unexpected(AppError::other("she said \"no\"\nand left")); }
// Covers both kinds of value that JSON cannot hold: NaN when the flag is true, negative infinity
// when it is false. The bare number has no field name, so the error speaks of "the result".
Result<double> non_finite(db::Db&, const NanArgs& args) {
    return args.nan ? std::numeric_limits<double>::quiet_NaN() : -std::numeric_limits<double>::infinity();
}
// Only ratio can be NaN here, which lets the test require that the error names that field.
Result<Output> non_finite_in_record(db::Db&, const NanArgs& args) {
    return Output{.count = 1, .ratio = args.nan ? std::numeric_limits<double>::quiet_NaN() : 1.0};
}
// The first element is finite and the second is not, so a check that stopped at the first element
// would miss it. The flag is ignored.
Result<std::vector<Sample>> non_finite_in_list(db::Db&, const NanArgs&) {
    return std::vector<Sample>{{.weight = 1}, {.weight = std::numeric_limits<double>::infinity()}};
}
// The size is the largest unsigned 64-bit value; a writer that went through int64 would print it
// as -1.
Result<Output> output(db::Db&, const RatioArgs& args) {
    return Output{
        .count = 3, .ratio = args.ratio, .label = std::nullopt, .tags = {"a", "b"}, .size = 18446744073709551615ull};
}

// One request and its exact answer. For a failure, reply is still JSON, so the message carries its
// own quotation marks and escapes.
struct Case {
    const char* command;
    const char* body;
    bool ok;
    const char* reply;  // the JSON text of the result, or of the error string
};

// Two command sets are in reach: run() answers from the small table built here, while the ok, fail
// and call helpers used further down reach the application's own commands, such as
// upsert_seasonal_task.
class DispatchTest : public CoreTest {
protected:
    // The base SetUp has to be called by hand, since an override replaces it. The names registered
    // here are the ones quoted in the expected errors, so they must match the tables letter for
    // letter.
    void SetUp() override {
        CoreTest::SetUp();
        test_table_.add("echo_text", &echo_text);
        test_table_.add("echo_int", &echo_int);
        test_table_.add("echo_number", &echo_number);
        test_table_.add("echo_bool", &echo_bool);
        test_table_.add("echo_opt_int", &echo_opt_int);
        test_table_.add("echo_opt_text", &echo_opt_text);
        test_table_.add("echo_sample", &echo_sample);
        test_table_.add("count_samples", &count_samples);
        test_table_.add("two_keys", &two_keys);
        test_table_.add("week_window", &week_window);
        test_table_.add("nothing", &nothing);
        test_table_.add("failing", &failing);
        test_table_.add("output", &output);
        test_table_.add("non_finite", &non_finite);
        test_table_.add("non_finite_in_record", &non_finite_in_record);
        test_table_.add("non_finite_in_list", &non_finite_in_list);
    }
    ipc::Reply run(std::string_view name, std::string_view body) { return ipc::answer(test_table_, app_, name, body); }
    // Compares the reply as text and not as parsed JSON, so key order and the difference between 2
    // and 2.0 count. The checks do not stop the loop, and the trace says which command and body a
    // failure belongs to.
    void expect_replies(std::span<const Case> cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.command) + " " + c.body);
            const auto reply = run(c.command, c.body);
            EXPECT_EQ(reply.ok, c.ok);
            EXPECT_EQ(reply.json, c.reply);
        }
    }
    ipc::CommandTable test_table_;
};

TEST_F(DispatchTest, ReadsEveryArgumentKindWithTheExactReasons) {
    // Keys are checked in declared order and the first fault wins: {"second":5} reports the
    // missing first, not the wrong type of second. A body that is valid JSON but no object acts
    // like one without keys, so an optional argument becomes null and a required one is missing.
    // An integer widens to a double, as 250 gives 250.0, but 2.0 is not taken as an i64.
    // 9223372036854775807 is the largest i64; one more is reported as an invalid value, not an
    // invalid type.
    const Case cases[] = {
        {"echo_text", R"({"value":"hi"})", true, R"("hi")"},
        {"echo_text", R"({"value":3})", false,
         R"("invalid args `value` for command `echo_text`: invalid type: integer `3`, expected a string")"},
        {"echo_text", R"({})", false,
         R"("invalid args `value` for command `echo_text`: command echo_text missing required key value")"},
        {"echo_text", R"({"value":null})", false,
         R"("invalid args `value` for command `echo_text`: invalid type: null, expected a string")"},
        {"echo_text", R"({"Value":"x"})", false,
         R"("invalid args `value` for command `echo_text`: command echo_text missing required key value")"},
        {"echo_int", R"({"value":"3"})", false,
         R"("invalid args `value` for command `echo_int`: invalid type: string \"3\", expected i64")"},
        {"echo_int", R"({"value":2.0})", false,
         R"("invalid args `value` for command `echo_int`: invalid type: floating point `2.0`, expected i64")"},
        {"echo_int", R"({"value":2.5})", false,
         R"("invalid args `value` for command `echo_int`: invalid type: floating point `2.5`, expected i64")"},
        {"echo_int", R"({"value":1e2})", false,
         R"("invalid args `value` for command `echo_int`: invalid type: floating point `100.0`, expected i64")"},
        {"echo_int", R"({"value":-9223372036854775808})", true, "-9223372036854775808"},
        {"echo_int", R"({"value":9223372036854775807})", true, "9223372036854775807"},
        {"echo_int", R"({"value":9223372036854775808})", false,
         R"("invalid args `value` for command `echo_int`: invalid value: integer `9223372036854775808`, expected i64")"},
        {"echo_int", R"({"value":true})", false,
         R"("invalid args `value` for command `echo_int`: invalid type: boolean `true`, expected i64")"},
        {"echo_int", R"({"value":[1]})", false,
         R"("invalid args `value` for command `echo_int`: invalid type: sequence, expected i64")"},
        {"echo_int", R"({"value":{"a":1}})", false,
         R"("invalid args `value` for command `echo_int`: invalid type: map, expected i64")"},
        {"echo_number", R"({"value":250})", true, "250.0"},
        {"echo_number", R"({"value":250.5})", true, "250.5"},
        {"echo_number", R"({"value":0.1})", true, "0.1"},
        {"echo_number", R"({"value":"1"})", false,
         R"("invalid args `value` for command `echo_number`: invalid type: string \"1\", expected f64")"},
        {"echo_bool", R"({"value":false})", true, "false"},
        {"echo_bool", R"({"value":1})", false,
         R"("invalid args `value` for command `echo_bool`: invalid type: integer `1`, expected a boolean")"},
        {"echo_opt_int", R"({})", true, "null"},
        {"echo_opt_int", R"({"value":null})", true, "null"},
        {"echo_opt_int", R"({"value":7})", true, "7"},
        {"echo_opt_int", R"({"value":"7"})", false,
         R"("invalid args `value` for command `echo_opt_int`: invalid type: string \"7\", expected i64")"},
        {"echo_opt_text", R"([])", true, "null"},
        {"echo_opt_text", R"("x")", true, "null"},
        {"two_keys", R"({"second":5})", false,
         R"("invalid args `first` for command `two_keys`: command two_keys missing required key first")"},
        {"two_keys", R"({"first":1,"second":5})", false,
         R"("invalid args `second` for command `two_keys`: invalid type: integer `5`, expected a string")"},
        {"two_keys", R"({"first":1,"second":"b","extra":[1,2]})", true, R"("1:b")"},
        {"two_keys", R"([1,"b"])", false,
         R"("invalid args `first` for command `two_keys`: command two_keys missing required key first")"},
        {"two_keys", R"(null)", false,
         R"("invalid args `first` for command `two_keys`: command two_keys missing required key first")"},
        // A text that is not JSON names where it stops being JSON and no key, for every command.
        {"two_keys", "not json", false, R"("invalid JSON at byte 0: expected a value")"},
        {"echo_opt_int", "\xff\xfe", false, R"("invalid JSON at byte 0: expected a value")"},
        {"nothing", "garbage", false, R"("invalid JSON at byte 0: expected a value")"},
        {"failing", "{}", false, R"("she said \"no\"\nand left")"},
    };
    expect_replies(cases);
}

TEST_F(DispatchTest, KeysAreTheMembersNamesInCamelCaseReadByNameInTheirDeclaredOrder) {
    // The second row swaps the keys and gets the same answer, so reading goes by name. The
    // snake_case spelling counts as an unknown key, which leaves weekStart missing. In the last
    // row weekEnd has the wrong type, but weekStart is declared first and is reported.
    const Case cases[] = {
        {"week_window", R"({"weekStart":"a","weekEnd":"b"})", true, R"("a..b")"},
        {"week_window", R"({"weekEnd":"b","weekStart":"a"})", true, R"("a..b")"},
        {"week_window", R"({"week_start":"a","week_end":"b"})", false,
         R"("invalid args `weekStart` for command `week_window`: command week_window missing required key weekStart")"},
        {"week_window", R"({"weekEnd":1})", false,
         R"("invalid args `weekStart` for command `week_window`: command week_window missing required key weekStart")"},
    };
    expect_replies(cases);
    // The signature published by the table must carry the same camelCase names in the same order
    // as the reader uses.
    const auto& commands = test_table_.commands();
    const auto command =
        std::find_if(commands.begin(), commands.end(), [](const auto& c) { return c.name == "week_window"; });
    // These two checks stop the test, because the lines after them dereference the iterator and
    // index the keys.
    ASSERT_NE(command, commands.end());
    ASSERT_EQ(command->signature.keys.size(), 2u);
    EXPECT_EQ(command->signature.keys[0].name, "weekStart");
    EXPECT_EQ(command->signature.keys[1].name, "weekEnd");
}

TEST_F(DispatchTest, ReadsPayloadRecordsInObjectAndArrayForm) {
    static const std::string full = R"({"id":null,"name":"Bed A","weight":2,"active":true,"notes":"n"})";
    // A Case stores only a pointer to the text, so this string must live at least as long as the
    // table that points into it.
    static const std::string two_items = "{\"items\":[" + full + "," + full + "]}";
    // In object form an unknown field such as colour is skipped and absent optional fields become
    // null. In array form the values are matched by position, so 5 is the id and the final null is
    // notes. A fault inside a list element names the argument items and the missing field, without
    // the element's index.
    const Case cases[] = {
        {"echo_sample", R"({"payload":{"name":"Bed A","weight":2,"active":true,"colour":"red"}})", true,
         R"({"id":null,"name":"Bed A","weight":2.0,"active":true,"notes":null})"},
        {"echo_sample", R"({"payload":[5,"Bed A",2.5,false,null]})", true,
         R"({"id":5,"name":"Bed A","weight":2.5,"active":false,"notes":null})"},
        {"count_samples", two_items.c_str(), true, "2"},
        {"count_samples", R"({"items":{}})", false,
         R"("invalid args `items` for command `count_samples`: invalid type: map, expected a sequence")"},
        {"count_samples", R"({"items":[{"name":"x"}]})", false,
         R"("invalid args `items` for command `count_samples`: missing field `weight`")"},
    };
    expect_replies(cases);
}

TEST_F(DispatchTest, WritesResultsInDeclarationOrderWithNullsAndShortestFloats) {
    // 0.30000000000000004 is a different double from 0.3, so all its digits must be written for it
    // to read back unchanged. The empty label keeps its key with null.
    EXPECT_EQ(run("output", R"({"ratio":0.30000000000000004})").json,
              R"({"count":3,"ratio":0.30000000000000004,"label":null,"tags":["a","b"],"size":18446744073709551615})");
    // A command without a result still replies with valid JSON.
    EXPECT_EQ(run("nothing", "{}").json, "null");
}

TEST_F(DispatchTest, AResultHoldingANumberThatIsNotFiniteIsAnErrorNamingItsFieldNotANull) {
    // A null in place of the number would look like a value that was never set, so the whole reply
    // becomes an error. 1e308 is large but still below the double maximum of about 1.8e308 and
    // must pass. In a list the error names the element's field, weight, not its position.
    const Case cases[] = {
        {"non_finite", R"({"nan":true})", false, R"("JSON error: the result is not a finite number")"},
        {"non_finite", R"({"nan":false})", false, R"("JSON error: the result is not a finite number")"},
        {"output", R"({"ratio":1e308})", true,
         R"({"count":3,"ratio":1e308,"label":null,"tags":["a","b"],"size":18446744073709551615})"},
        {"non_finite_in_record", R"({"nan":true})", false, R"("JSON error: ratio is not a finite number")"},
        {"non_finite_in_list", R"({"nan":false})", false, R"("JSON error: weight is not a finite number")"},
    };
    expect_replies(cases);
}

// A key given twice could be read as either value (the core read the first, a reader of the page's
// text may take the last): it is refused as a payload's repeated field is, before anything runs.
TEST_F(DispatchTest, ARepeatedArgumentKeyIsRefusedAsARepeatedPayloadFieldIs) {
    // The repeat is refused even when the first value is null or both values are equal, so the
    // check is on the key and not on the values. The two payload rows differ in level: a repeat
    // inside the record names the inner field, a repeat of the argument itself names `payload`.
    const Case cases[] = {
        {"echo_int", R"({"value":1,"value":2})", false,
         R"("invalid args `value` for command `echo_int`: duplicate field `value`")"},
        {"echo_opt_int", R"({"value":null,"value":3})", false,
         R"("invalid args `value` for command `echo_opt_int`: duplicate field `value`")"},
        {"two_keys", R"({"first":1,"second":"a","first":1})", false,
         R"("invalid args `first` for command `two_keys`: duplicate field `first`")"},
        {"two_keys", R"({"second":"a","first":1,"second":"a"})", false,
         R"("invalid args `second` for command `two_keys`: duplicate field `second`")"},
        {"echo_sample", R"({"payload":{"name":"a","weight":1,"active":true,"name":"b"}})", false,
         R"("invalid args `payload` for command `echo_sample`: duplicate field `name`")"},
        {"echo_sample",
         R"({"payload":{"name":"a","weight":1,"active":true},"payload":{"name":"a","weight":1,"active":true}})", false,
         R"("invalid args `payload` for command `echo_sample`: duplicate field `payload`")"},
        // Keys that the command does not read stay ignored, repeated or not.
        {"echo_int", R"({"value":1,"other":2,"other":3})", true, "1"},
    };
    expect_replies(cases);
}

// Runs against the application's commands and its database, to show that the refusal comes before
// a handler has changed a row.
TEST_F(DispatchTest, AWriteWithARepeatedKeyWritesNothing) {
    const auto task = ok("upsert_seasonal_task", payload_args(seasonal_task_payload({{"title", "Sow peas"}})));
    const std::string id = std::to_string(task["id"].get<std::int64_t>());
    // The body is joined as text so that the key really stands in it twice. Taking the first value
    // would complete the task and taking the last would not, yet neither may happen.
    EXPECT_EQ(fail("set_seasonal_task_complete", R"({"id":)" + id + R"(,"completed":true,"completed":false})"),
              "invalid args `completed` for command `set_seasonal_task_complete`: duplicate field `completed`");
    EXPECT_EQ(fail("delete_seasonal_task", R"({"id":)" + id + R"(,"id":)" + id + "}"),
              "invalid args `id` for command `delete_seasonal_task`: duplicate field `id`");
    // "1 0" means that one task is left and its completed flag is still 0, so neither the update
    // nor the delete ran.
    EXPECT_EQ(query_text("SELECT count(*) || ' ' || completed FROM seasonal_tasks"), "1 0");
}

TEST_F(DispatchTest, SelectsCommandsByTheirExactNameOnly) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the full length of each name. As a plain C string the last one would end
    // at its NUL and become get_app_info, which exists.
    for (std::string_view name :
         {"get_app_inf"sv, "get_app_info "sv, "GET_APP_INFO"sv, "Get_app_info"sv, ""sv, "get_app_info\0x"sv}) {
        const auto reply = call(name, "{}");
        EXPECT_FALSE(reply.ok);
        // The expected text goes through the same JSON writer, so the NUL in the last name is
        // escaped alike on both sides.
        EXPECT_EQ(reply.json, ipc::dump_json(ipc::Json("Command " + std::string(name) + " not found")));
    }
    // The exact name works, so the refusals above are due to the spelling alone.
    EXPECT_TRUE(call("get_app_info", "{}").ok);
}

}  // namespace
}  // namespace fennmoor::testing

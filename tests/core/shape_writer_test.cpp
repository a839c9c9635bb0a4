/*
 * Checks the text ShapeFiles generates from a table of commands: zod record shapes, the command
 * catalogue, the argument key lists and the names of conflicting records. Records and argument
 * structs are declared with macros that name each field's type, and stub handlers carry them in
 * their signatures. A test registers handlers in a table, builds ShapeFiles from it and compares
 * the text; the values the stubs return play no part.
 */
#include <gtest/gtest.h>

#include <utility>

#include "ipc/json.hpp"
#include "shapes/shape_writer.hpp"

namespace fennmoor::tools {
namespace {

FENNMOOR_RECORD(Grade,
    (std::string, label),
    (double, share));

// A type with a comma goes through an alias: the record macro splits its arguments at commas.
using Total = std::pair<std::string, double>;

// Covers the field kinds the writer has to tell apart. The two signed widths both come out as
// integer, while the unsigned one becomes count, which also refuses negatives.
FENNMOOR_RECORD(Everything,
    (std::int64_t, id),
    (std::int32_t, year),
    (std::uint64_t, size_bytes),
    (double, weight),
    (bool, done),
    (std::string, name),
    (std::optional<std::string>, notes),
    (std::optional<std::int64_t>, bed_id),
    (std::vector<std::string>, tags),
    (std::vector<Grade>, grades),
    (std::optional<Grade>, best),
    (Total, total),
    (ipc::Json, anything));

// Serves as a payload and, through echo_thing, also as a reply, which is the clash the last test
// looks for.
FENNMOOR_RECORD(ThingUpsert,
    (std::optional<std::int64_t>, id),
    (std::string, name));

Result<Everything> get_everything(db::Db&) { return Everything{}; }
// The fields are not in alphabetical order, so the key-order test can tell declaration order from
// name order.
FENNMOOR_ARGS(FindThingArgs,
    (std::string, query),
    (std::optional<std::int64_t>, limit),
    (bool, exact),
    (double, weight));
FENNMOOR_ARGS(InsertThingsArgs, (std::vector<ThingUpsert>, items));

// The stubs differ in the parameters they take: none, the database, the database with arguments,
// or the app as well. The table has to accept each form.
Result<Grade> upsert_thing(db::Db&, const ipc::PayloadArgs<ThingUpsert>&) { return Grade{}; }
Result<void> delete_thing(db::Db&, const ipc::IdArgs&) { return {}; }
Result<std::optional<std::string>> find_thing(App&, db::Db&, const FindThingArgs&) { return std::nullopt; }
Result<std::int64_t> insert_things(db::Db&, const InsertThingsArgs&) { return 0; }
Result<std::vector<std::string>> list_names() { return std::vector<std::string>{}; }
Result<ThingUpsert> echo_thing(db::Db&, const ipc::PayloadArgs<ThingUpsert>& args) { return args.payload; }

// Drops everything before the first export, so the shared declarations stay out of these
// comparisons. The newline is kept, which is why the expected texts start with one. Without an
// export, find gives npos and substr throws.
std::string body_of(const std::string& text) { return text.substr(text.find("\nexport")); }

TEST(ShapeWriter, WritesEachMemberKindAsItsZodShapeWithNestedRecordsFirst) {
    ipc::CommandTable table;
    // The command names only Everything. Grade comes in through its fields, is written once
    // although two fields use it, and must stand first because a JavaScript const cannot be read
    // before its declaration runs.
    table.add("get_everything", &get_everything);
    const ShapeFiles files(table);
    EXPECT_EQ(body_of(files.records()), R"(
export const Grade = z.object({
  label: text,
  share: real,
});
export type Grade = z.output<typeof Grade>;

export const Everything = z.object({
  id: integer,
  year: integer,
  size_bytes: count,
  weight: real,
  done: flag,
  name: text,
  notes: textOrNull,
  bed_id: integerOrNull,
  tags: z.array(text),
  grades: z.array(Grade),
  best: Grade.nullable(),
  total: z.tuple([text, real]),
  anything: anything,
});
export type Everything = z.output<typeof Everything>;
)");
}

// Every field of one kind shares one shape, made once before the first record.
TEST(ShapeWriter, DeclaresEachKindOfFieldOnceBeforeTheRecords) {
    ipc::CommandTable table;
    table.add("get_everything", &get_everything);
    // Needed for integerOrNothing, which comes from a payload's optional id; get_everything yields
    // the other eight kinds.
    table.add("upsert_thing", &upsert_thing);
    const ShapeFiles files(table);
    const auto text = files.records();
    const auto first_record = text.find("\nexport");
    for (const char* declaration :
         {"const text = z.string();\n", "const real = z.number();\n", "const integer = z.number().int();\n",
          "const count = z.number().int().nonnegative();\n", "const flag = z.boolean();\n",
          "const anything = z.unknown();\n", "const textOrNull = text.nullable();\n",
          "const integerOrNull = integer.nullable();\n", "const integerOrNothing = integer.nullish();\n"}) {
        // A missing declaration fails too: find then gives npos, the largest size, which is not
        // below first_record.
        const auto at = text.find(declaration);
        EXPECT_LT(at, first_record) << declaration << text;
        EXPECT_EQ(text.find(declaration, at + 1), std::string::npos) << declaration << text;
    }
}

TEST(ShapeWriter, LetsAPayloadLeaveOutItsOptionalFields) {
    ipc::CommandTable table;
    table.add("upsert_thing", &upsert_thing);
    const ShapeFiles files(table);
    const auto text = files.records();
    // In a payload an optional field may be absent or null, hence nullish; in a reply the key must
    // be there and only its value may be null.
    EXPECT_NE(text.find("  id: integerOrNothing,\n  name: text,\n"), std::string::npos) << text;
    EXPECT_NE(text.find("export type ThingUpsert = z.input<typeof ThingUpsert>;"), std::string::npos) << text;
}

TEST(ShapeWriter, WritesEveryCommandWithItsKeysAndItsReplyInNameOrder) {
    ipc::CommandTable table;
    // Registered out of name order, so the sorted output cannot simply repeat the order of
    // registration.
    table.add("upsert_thing", &upsert_thing);
    table.add("delete_thing", &delete_thing);
    table.add("find_thing", &find_thing);
    table.add("insert_things", &insert_things);
    table.add("list_names", &list_names);
    const ShapeFiles files(table);
    EXPECT_EQ(body_of(files.catalogue()), R"(
export interface CommandArgs {
  delete_thing: { id: number };
  find_thing: { query: string; limit?: number | null; exact: boolean; weight: number };
  insert_things: { items: s.ThingUpsert[] };
  list_names: Record<string, never>;
  upsert_thing: { payload: s.ThingUpsert };
}

/** Each command's reply shape. */
export const replies = {
  delete_thing: s.nothing,
  find_thing: z.string().nullable(),
  insert_things: z.number().int(),
  list_names: z.array(z.string()),
  upsert_thing: s.Grade,
} satisfies Record<keyof CommandArgs, z.ZodType>;
)");
}

// A read's cache key holds its arguments in this order: keys written in any other (by name, say)
// would change the key of every read with two arguments.
TEST(ShapeWriter, WritesEveryCommandsKeysInTheOrderTheCoreReadsThem) {
    ipc::CommandTable table;
    table.add("find_thing", &find_thing);
    table.add("delete_thing", &delete_thing);
    table.add("list_names", &list_names);
    const ShapeFiles files(table);
    // Commands are sorted by name, but the keys inside each keep declaration order: limit comes
    // before exact.
    EXPECT_EQ(body_of(files.argument_keys()), R"(
export const argumentKeys = {
  delete_thing: ['id'],
  find_thing: ['query', 'limit', 'exact', 'weight'],
  list_names: [],
} as const satisfies { [C in keyof CommandArgs]: readonly (keyof CommandArgs[C])[] };
)");
}

TEST(ShapeWriter, ReportsARecordThatIsBothSentAndAnswered) {
    ipc::CommandTable table;
    table.add("echo_thing", &echo_thing);
    const ShapeFiles files(table);
    EXPECT_EQ(files.conflicts(), std::vector<std::string>{"ThingUpsert"});
}

}  // namespace
}  // namespace fennmoor::tools

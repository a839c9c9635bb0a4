#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "shapes/shape_writer.hpp"

namespace fennmoor::tools {
namespace {

FENNMOOR_RECORD(Grade,
    (std::string, label),
    (double, share));

// A type with a comma goes through an alias: the record macro splits its arguments at commas.
using Total = std::pair<std::string, double>;
using ByGrade = std::map<std::string, double>;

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
    (ByGrade, by_grade),
    (ipc::Json, anything));

FENNMOOR_RECORD(ThingUpsert,
    (std::optional<std::int64_t>, id),
    (std::string, name));

TEST(ShapeWriter, WritesEachMemberKindAsItsZodShapeWithNestedRecordsFirst) {
    ShapeFile file;
    file.reply<Everything>();
    file.reply<Grade>();  // already written as a part of Everything
    const auto text = file.text();
    const auto body = text.substr(text.find("\nexport const"));
    EXPECT_EQ(body, R"(
export const Grade = z.object({
  label: z.string(),
  share: z.number(),
});
export type Grade = z.output<typeof Grade>;

export const Everything = z.object({
  id: z.number().int(),
  year: z.number().int(),
  size_bytes: z.number().int().nonnegative(),
  weight: z.number(),
  done: z.boolean(),
  name: z.string(),
  notes: z.string().nullable(),
  bed_id: z.number().int().nullable(),
  tags: z.array(z.string()),
  grades: z.array(Grade),
  best: Grade.nullable(),
  total: z.tuple([z.string(), z.number()]),
  by_grade: z.record(z.string(), z.number()),
  anything: z.unknown(),
});
export type Everything = z.output<typeof Everything>;
)");
}

TEST(ShapeWriter, LetsAPayloadLeaveOutItsOptionalFields) {
    ShapeFile file;
    file.payload<ThingUpsert>();
    const auto text = file.text();
    EXPECT_NE(text.find("  id: z.number().int().nullish(),\n  name: z.string(),\n"), std::string::npos) << text;
    EXPECT_NE(text.find("export type ThingUpsert = z.input<typeof ThingUpsert>;"), std::string::npos) << text;
}

}  // namespace
}  // namespace fennmoor::tools

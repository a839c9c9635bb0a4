/*
 * Runs the upload, list and delete commands for attachments through their JSON interface and
 * compares three things: the reply, the rows of the attachments table and the files below
 * data_dir(). The fixture writes source files to a folder of their own, and its helpers build the
 * arguments and look up what was stored. Tests of failures check the error text and, in many
 * cases, that no row or file stays behind. Triggers, a file size limit and rows edited by SQL
 * bring about states that plain uploads do not reach.
 */
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "commands/attachment.hpp"
#include "support/core_test.hpp"
#include "support/image_fixtures.hpp"
#include "support/payloads.hpp"
#include "text/utf8.hpp"

namespace fennmoor::testing {
namespace {

namespace fs = std::filesystem;

// The start-of-image marker and the first byte of the marker after it, so the comparison holds
// whichever segment comes first.
const std::string kJpegSignature = "\xFF\xD8\xFF";
const std::string kPngSignature = "\x89PNG\r\n\x1A\n";

class AttachmentTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Sources lie outside the attachments folder, so writing one never shows up in
        // stored_files().
        sources_ = base() / "sources";
        fs::create_directories(sources_);
    }

    fs::path source(const std::string& name) const { return sources_ / name; }

    ipc::Json upload_args(const std::string& entity_type, std::int64_t entity_id, const fs::path& path) {
        return {{"entityType", entity_type}, {"entityId", entity_id}, {"sourcePath", path.string()}};
    }
    // The default owner is journal entry 1, which is not created first: an upload does not need
    // its owner to exist.
    ipc::Json upload(const fs::path& path, const std::string& entity_type = "journal_entry", std::int64_t id = 1) {
        return ok("upload_attachment", upload_args(entity_type, id, path).dump());
    }
    // Expects the command to fail and returns its message, which the tests compare as text. The
    // entity id is fixed at 1.
    std::string upload_error(const fs::path& path, const std::string& entity_type = "journal_entry") {
        return fail("upload_attachment", upload_args(entity_type, 1, path).dump());
    }
    // Owners of one type share a folder. The entity id is kept in the row only and is no part of
    // the path.
    fs::path owner(const std::string& entity_type = "journal_entry") const {
        return data_dir() / "attachments" / entity_type;
    }
    // Every file under the attachments folder, temporary ones included.
    std::set<std::string> stored_files() const {
        std::set<std::string> names;
        std::error_code ec;
        // With an error_code, a missing folder gives an end iterator instead of an exception, so
        // the result is then an empty set. An empty set therefore does not show that the folder
        // exists; tests that care about the folder check it separately.
        for (auto it = fs::recursive_directory_iterator(data_dir() / "attachments", ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file()) names.insert(fs::relative(it->path(), data_dir() / "attachments").string());
        }
        return names;
    }
    // The count comes back as text, hence the comparisons with "0" and "1".
    std::string rows() { return query_text("SELECT count(*) FROM attachments"); }

    fs::path sources_;
};

// One source image and what must come of it. The MIME type and the stored signature are separate
// fields because they can disagree: a .gif keeps image/gif although its stored bytes are PNG.
struct ImageUpload {
    std::string name;  // the source file's name
    ImageLayout layout;
    std::string format;  // the content's format when it differs from the name
    std::string mime_type;
    std::string stored_signature;
    int stored_bands;
    bool stored_sixteen_bit;
    // The thumbnail box is 200 × 200. The longer side becomes 200 and the other follows in
    // proportion, rounded and at least 1: 333 × 777 gives 333 · 200 / 777 = 85.7, so 86 × 200, and
    // 3000 × 1 gives 200 × 1. Smaller images are enlarged, so 100 × 50 gives 200 × 100.
    int thumb_width;
    int thumb_height;
};

TEST_F(AttachmentTest, ImagesAreStoredReEncodedWithAThumbnailThatFitsTheBox) {
    const ImageUpload cases[] = {
        {"IMG_0001.JPG", {4000, 3000}, "", "image/jpeg", kJpegSignature, 3, false, 200, 150},
        {"wide.png", {100, 50}, "", "image/png", kPngSignature, 3, false, 200, 100},
        {"line.png", {3000, 1}, "", "image/png", kPngSignature, 3, false, 200, 1},
        {"tall.jpeg", {1, 3000}, "", "image/jpeg", kJpegSignature, 3, false, 1, 200},
        {"square.jpg", {200, 200}, "", "image/jpeg", kJpegSignature, 3, false, 200, 200},
        {"odd.jpg", {333, 777}, "", "image/jpeg", kJpegSignature, 3, false, 86, 200},
        // Large enough for the thumbnail's decode to scale down by 4 (and the photo to stream in
        // many bands of rows).
        {"large.jpg", {2400, 1600}, "", "image/jpeg", kJpegSignature, 3, false, 200, 133},
        // PNG keeps the decoded colour type: alpha, grey, sixteen bits.
        {"alpha.png", {64, 32, 4}, "", "image/png", kPngSignature, 4, false, 200, 100},
        {"large-alpha.png", {1000, 500, 4}, "", "image/png", kPngSignature, 4, false, 200, 100},
        {"grey-alpha.png", {50, 50, 2}, "", "image/png", kPngSignature, 2, false, 200, 200},
        {"deep.png", {40, 20, 3, true}, "", "image/png", kPngSignature, 3, true, 200, 100},
        {"grey.jpg", {30, 60, 1}, "", "image/jpeg", kJpegSignature, 3, false, 100, 200},
        // gif and webp are stored as PNG data under their own extension (an opaque GIF decodes as RGB).
        {"anim.gif", {40, 40}, "", "image/gif", kPngSignature, 3, false, 200, 200},
        {"photo.webp", {80, 40}, "", "image/webp", kPngSignature, 3, false, 200, 100},
        // The content decides the decoder, the extension the stored format.
        {"really-png.jpg", {80, 40, 4}, ".png", "image/jpeg", kJpegSignature, 3, false, 200, 100},
        {"really-jpeg.png", {80, 40}, ".jpg", "image/png", kPngSignature, 3, false, 200, 100},
    };
    // A version 4 UUID has a 4 at the start of its third group and 8, 9, a or b at the start of
    // the fourth. The last group of the pattern captures the extension.
    const std::regex stored_name("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\.(.*)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_image(source(c.name), c.layout, c.format);
        const auto a = upload(source(c.name));
        const auto filename = a["filename"].get<std::string>();
        std::smatch parts;
        // Fatal, because the lines below read the captured extension and take the first 36
        // characters as the UUID.
        ASSERT_TRUE(std::regex_match(filename, parts, stored_name)) << filename;
        const auto extension = fs::path(c.name).extension().string().substr(1);
        // Stored extensions are in lower case. JPG is the one upper-case extension in the table,
        // so mapping it alone is enough.
        EXPECT_EQ(parts[1], std::string(extension == "JPG" ? "jpg" : extension));
        // Photo and thumbnail share one UUID, and the thumbnail is a JPEG whatever the photo's
        // format is.
        EXPECT_EQ(a["thumbnail_filename"], filename.substr(0, 36) + "-thumb.jpg");
        EXPECT_EQ(a["original_filename"], c.name);
        EXPECT_EQ(a["mime_type"], c.mime_type);
        EXPECT_EQ(a["width"], c.layout.width);
        EXPECT_EQ(a["height"], c.layout.height);
        EXPECT_EQ(a["entity_type"], "journal_entry");
        EXPECT_EQ(a["file_path"], (owner() / filename).string());
        EXPECT_EQ(a["thumbnail_path"], (owner() / a["thumbnail_filename"].get<std::string>()).string());

        const auto stored = read_bytes(owner() / filename);
        EXPECT_EQ(stored.substr(0, c.stored_signature.size()), c.stored_signature);
        // The size reported is that of the re-encoded file on disk, not of the source.
        EXPECT_EQ(a["size_bytes"], stored.size());
        const auto facts = read_image_facts(owner() / filename);
        EXPECT_EQ(facts.width, c.layout.width);
        EXPECT_EQ(facts.height, c.layout.height);
        // Read back from the stored file, since the format can change the bands: a grey source of
        // one band is stored as a JPEG of three, and a source with alpha loses it when its name
        // ends in .jpg.
        EXPECT_EQ(facts.bands, c.stored_bands);
        EXPECT_EQ(facts.sixteen_bit, c.stored_sixteen_bit);

        const auto thumb = owner() / a["thumbnail_filename"].get<std::string>();
        EXPECT_EQ(read_bytes(thumb).substr(0, 3), kJpegSignature);
        const auto thumb_facts = read_image_facts(thumb);
        EXPECT_EQ(thumb_facts.width, c.thumb_width);
        EXPECT_EQ(thumb_facts.height, c.thumb_height);
        EXPECT_EQ(thumb_facts.bands, 3);
    }
}

// The first value of the first quantisation table: 16 in the standard luminance table, scaled to
// 50 % at quality 75.
int first_luminance_quantiser(const std::string& jpeg) {
    // The marker takes two bytes, the segment's length two and the table's precision and number
    // one, so the first value stands at offset 5. A missing or cut table gives -1, which cannot
    // pass for the expected 8.
    const auto dqt = jpeg.find("\xFF\xDB");
    if (dqt == std::string::npos || dqt + 5 >= jpeg.size()) return -1;
    return static_cast<unsigned char>(jpeg[dqt + 5]);
}

TEST_F(AttachmentTest, JpegsAreWrittenAtQuality75WithoutTheSourcesMetadata) {
    // Orientation 6 means a quarter turn, so 120 × 80 must come out as 80 × 120. Quality 95 in the
    // source keeps its tables apart from those of quality 75, so a file merely copied would fail.
    write_image(source("rotated.jpg"), {120, 80, 3, false, 6}, ".jpg[Q=95]");
    // Without Exif data in the source, its absence from the stored files would prove nothing.
    ASSERT_NE(read_bytes(source("rotated.jpg")).find("Exif"), std::string::npos);
    const auto a = upload(source("rotated.jpg"));
    // The tag is applied to the pixels, not carried over.
    EXPECT_EQ(a["width"], 80);
    EXPECT_EQ(a["height"], 120);
    // Photo and thumbnail are written separately, so both are checked for quality and metadata.
    for (const auto& name : {a["filename"].get<std::string>(), a["thumbnail_filename"].get<std::string>()}) {
        const auto stored = read_bytes(owner() / name);
        EXPECT_EQ(first_luminance_quantiser(stored), 8) << name;
        EXPECT_EQ(stored.find("Exif"), std::string::npos) << name;
    }
}

// Searches the raw bytes. Within compressed scan data a 0xFF is followed by 0x00 or a restart
// marker, so pixel data does not produce a frame marker by chance.
bool has_marker(const std::string& jpeg, std::string_view marker) { return jpeg.find(marker) != std::string::npos; }
const std::string_view kBaselineFrame("\xFF\xC0", 2);
const std::string_view kProgressiveFrame("\xFF\xC2", 2);

// The frame marker tells the two kinds of JPEG apart: 0xFFC0 starts a baseline frame and 0xFFC2 a
// progressive one. The source is checked first, because a baseline source would make the test pass
// without any conversion.
TEST_F(AttachmentTest, AProgressiveJpegIsStoredAsABaselineJpegWithTheSamePicture) {
    write_image(source("progressive.jpg"), {1200, 800}, ".jpg[Q=95,interlace=true]");
    ASSERT_TRUE(has_marker(read_bytes(source("progressive.jpg")), kProgressiveFrame));
    const auto a = upload(source("progressive.jpg"));
    EXPECT_EQ(a["width"], 1200);
    EXPECT_EQ(a["height"], 800);
    const auto stored = owner() / a["filename"].get<std::string>();
    const auto bytes = read_bytes(stored);
    EXPECT_TRUE(has_marker(bytes, kBaselineFrame));
    EXPECT_FALSE(has_marker(bytes, kProgressiveFrame));
    // Decoded pixels, not the grey that a decoder gives for data it could not read.
    for (auto [x, y] : {std::pair{10, 10}, std::pair{700, 300}, std::pair{1190, 790}}) {
        // The samples lie near the first corner, inside the picture and near the last corner, so
        // rows lost at the end would show. A difference of up to 12 is allowed per band because
        // the stored picture went through lossy compression a second time.
        const auto want = read_pixel(source("progressive.jpg"), x, y);
        const auto got = read_pixel(stored, x, y);
        // Fatal, because the loop below indexes got by the size of want.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t band = 0; band < want.size(); ++band) EXPECT_NEAR(got[band], want[band], 12) << x << "," << y;
    }
    const auto thumb = read_image_facts(owner() / a["thumbnail_filename"].get<std::string>());
    EXPECT_EQ(thumb.width, 200);
    EXPECT_EQ(thumb.height, 133);
}

TEST_F(AttachmentTest, AnImageThatCannotBeWrittenWholeIsAnIoErrorAndLeavesNothing) {
    // Written before the limit is lowered, since the limit holds for the whole process and would
    // hit the fixture's own writing too.
    write_image(source("photo.jpg"), {4000, 3000}, ".jpg[Q=95]");
    // Files may grow to 64 KiB only, so the re-encoded photo fails part-way through its writing.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    // Only the soft limit is lowered. A process may raise that again up to the hard limit, which
    // is what makes restoring it possible without privileges.
    small.rlim_cur = 64 << 10;
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with EFBIG instead, the error expected below. It has to be ignored
    // before the limit takes effect.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto message = upload_error(source("photo.jpg"));
    // Restored before any check runs, as the limit and the signal handling would otherwise carry
    // over into later tests. The limit goes first, so the signal is not armed again while files
    // are still limited.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(message, "io error: " + os_error_text(std::error_code(EFBIG, std::system_category())));
    EXPECT_EQ(rows(), "0");
    EXPECT_EQ(stored_files(), std::set<std::string>{});
}

// Clockwise from the top left. The values serve as indices into the result of white_corners, so
// both must keep the same order.
enum class Corner { TopLeft, TopRight, BottomRight, BottomLeft };

struct OrientedUpload {
    int orientation;  // the EXIF tag of the source
    bool turned;      // the upright picture is the grid turned a quarter: width and height swap
    Corner mark;      // where the grid's top-left corner stands in the upright picture
};

// Which of the image's four corners are white, in Corner's order.
std::vector<bool> white_corners(const fs::path& path, int width, int height) {
    // Two pixels in from the edges avoids the outermost row and column yet stays inside the white
    // square, which is 20 pixels wide at its smallest.
    const int inset = 2;
    const std::pair<int, int> corners[] = {{inset, inset},
                                           {width - 1 - inset, inset},
                                           {width - 1 - inset, height - 1 - inset},
                                           {inset, height - 1 - inset}};
    std::vector<bool> white;
    for (auto [x, y] : corners) {
        const auto pixel = read_pixel(path, x, y);
        // std::all_of is true for an empty range, so without the first test a pixel that could not
        // be read would count as white. The threshold of 220 instead of 255 leaves room for JPEG
        // losses.
        white.push_back(!pixel.empty() && std::all_of(pixel.begin(), pixel.end(), [](double v) { return v > 220; }));
    }
    return white;
}

// No two orientations in the table share both turned and mark, so the size and the white corner
// together identify each of the eight. A wrong mirroring or a turn the wrong way moves the square
// to another corner.
TEST_F(AttachmentTest, PhotosAreTurnedUprightAsTheirOrientationTagSays) {
    // A 3 × 2 grid with a white square in its top-left corner; the others are dark.
    const OrientedUpload cases[] = {
        {1, false, Corner::TopLeft},    {2, false, Corner::TopRight},  {3, false, Corner::BottomRight},
        {4, false, Corner::BottomLeft}, {5, true, Corner::TopLeft},    {6, true, Corner::TopRight},
        {7, true, Corner::BottomRight}, {8, true, Corner::BottomLeft},
    };
    // Small, and large enough that the photo streams through in bands and its thumbnail is
    // decoded at a quarter of its size.
    const ImageLayout grids[] = {{.width = 90, .height = 60, .mark = 20}, {.width = 2400, .height = 1600, .mark = 400}};
    for (const auto& grid : grids)
        for (const auto& c : cases) {
            // The trace and the file name carry both orientation and width, so each of the sixteen
            // uploads has its own source and a failure names its case.
            SCOPED_TRACE("orientation " + std::to_string(c.orientation) + " of " + std::to_string(grid.width));
            const auto name = "photo-" + std::to_string(c.orientation) + "-" + std::to_string(grid.width) + ".jpg";
            auto layout = grid;
            layout.orientation = c.orientation;
            write_image(source(name), layout, ".jpg[Q=95]");
            const auto a = upload(source(name));
            // For the 90 × 60 grid, orientation 6 gives 60 × 90, while orientation 3 keeps 90 ×
            // 60.
            const int width = c.turned ? grid.height : grid.width;
            const int height = c.turned ? grid.width : grid.height;
            EXPECT_EQ(a["width"], width);
            EXPECT_EQ(a["height"], height);

            std::vector<bool> expected(4, false);
            // One corner is white and three are dark. Comparing the whole vector also catches a
            // square that shows up in a second corner.
            expected[static_cast<std::size_t>(c.mark)] = true;
            const auto stored = owner() / a["filename"].get<std::string>();
            const auto facts = read_image_facts(stored);
            EXPECT_EQ(facts.width, width);
            EXPECT_EQ(facts.height, height);
            EXPECT_EQ(white_corners(stored, width, height), expected);

            const auto thumb = owner() / a["thumbnail_filename"].get<std::string>();
            // Both grids have the ratio 3 : 2, so one thumbnail size serves both: 200 · 2 / 3 =
            // 133.3, rounded to 133.
            const int thumb_width = c.turned ? 133 : 200;
            const int thumb_height = c.turned ? 200 : 133;
            const auto thumb_facts = read_image_facts(thumb);
            EXPECT_EQ(thumb_facts.width, thumb_width);
            EXPECT_EQ(thumb_facts.height, thumb_height);
            EXPECT_EQ(white_corners(thumb, thumb_width, thumb_height), expected);
        }
}

// The stored extension is given without its dot. An empty one means that the stored name ends in
// the dot.
struct PlainUpload {
    std::string name;
    std::string stored_extension;
    std::string mime_type;
};

// The extension is what follows the last dot, in lower case. A name without a dot, or with only a
// leading one, is stored as bin, which is why ".jpg" is copied and not decoded. "trailing." has an
// extension that is empty, so it does not become bin.
TEST_F(AttachmentTest, FilesThatAreNotImagesAreCopiedByteForByte) {
    const PlainUpload cases[] = {
        {"notes", "bin", "application/octet-stream"},
        {".jpg", "bin", "application/octet-stream"},
        {"list.txt", "txt", "text/plain"},
        {"Receipt.PDF", "pdf", "application/pdf"},
        {"archive.tar.GZ", "gz", "application/gzip"},
        {"unknown.xyz", "xyz", "application/octet-stream"},
        {"trailing.", "", "application/octet-stream"},
        {"Ünïcode.TXT", "txt", "text/plain"},
    };
    // The explicit length of 15 keeps the NUL after "binary" and takes in the literal's closing
    // NUL. Together with bytes that are not valid UTF-8, this shows up any handling of the content
    // as text.
    std::string content("binary\0data\xFF\xFE\n", 15);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_bytes(source(c.name), content);
        const auto a = upload(source(c.name));
        const auto filename = a["filename"].get<std::string>();
        // A UUID of 36 characters and the dot make 37.
        EXPECT_EQ(filename.size(), 37 + c.stored_extension.size());
        EXPECT_EQ(filename.substr(36), "." + c.stored_extension);
        EXPECT_EQ(a["mime_type"], c.mime_type);
        EXPECT_EQ(a["original_filename"], c.name);
        // The four image fields are present but null for a plain file, not left out.
        EXPECT_TRUE(a["thumbnail_filename"].is_null());
        EXPECT_TRUE(a["thumbnail_path"].is_null());
        EXPECT_TRUE(a["width"].is_null());
        EXPECT_TRUE(a["height"].is_null());
        EXPECT_EQ(read_bytes(owner() / filename), content);
        EXPECT_EQ(a["size_bytes"], content.size());
        content += c.name;  // each file differs from the last
    }
}

TEST_F(AttachmentTest, ImagesWithoutADecoderOrWithBrokenDataFailAndLeaveNothing) {
    write_bytes(source("drawing.svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>");
    write_image(source("picture.bmp"), {10, 10}, ".png");
    // Gives a PNG the first two bytes of a BMP, so the content no longer has a PNG signature to be
    // recognised by.
    write_bytes(source("picture.bmp"), "BM" + read_bytes(source("picture.bmp")).substr(2));
    // A cut that shows only once the first bands of rows were decoded and written.
    struct Cut {
        const char* name;
        ImageLayout layout;
        const char* format;
    };
    // The cuts cover small and large pictures, a progressive JPEG and a PNG, because a decoder can
    // notice missing data at different moments: at once, or after part of the output was written.
    const Cut cuts[] = {{"truncated.jpg", {300, 200}, ".jpg"},
                        {"truncated-large.jpg", {2400, 1600}, ".jpg"},
                        {"truncated-progressive.jpg", {1200, 800}, ".jpg[interlace=true]"},
                        {"truncated.png", {2400, 1600}, ".png"}};
    for (const auto& cut : cuts) {
        write_image(source(cut.name), cut.layout, cut.format);
        const auto whole = read_bytes(source(cut.name));
        // Half of the file still holds the header, so the picture's size can be read and the
        // failure comes from the missing pixel data.
        write_bytes(source(cut.name), whole.substr(0, whole.size() / 2));
    }
    // The name makes this an image, so an empty file must fail to decode instead of being copied
    // as a plain file.
    write_bytes(source("empty.png"), "");
    for (auto name : {"drawing.svg", "picture.bmp", "truncated.jpg", "truncated-large.jpg", "truncated-progressive.jpg",
                      "truncated.png", "empty.png"}) {
        const auto message = upload_error(source(name));
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The text after the prefix may vary, but the next check requires that there is
        // some.
        EXPECT_EQ(message.rfind("image decode: ", 0), 0u) << name << ": " << message;
        EXPECT_GT(message.size(), std::string("image decode: ").size()) << name;
    }
    EXPECT_EQ(rows(), "0");
    EXPECT_EQ(stored_files(), std::set<std::string>{});
}

// One such pixel takes 8 bytes, so 8200 · 8200 · 8 = 537,920,000 bytes, just above the limit of
// 536,870,912.
TEST_F(AttachmentTest, AnImageAboveTheDecodeLimitIsRefusedFromItsHeaderWithoutDecoding) {
    // 8200 × 8200 pixels of 16-bit RGBA decode to 538 MB, past the 512 MiB limit; the file is small.
    write_image(source("huge.png"), {8200, 8200, 4, true}, ".png[compression=1]");
    // ru_maxrss is a peak that never falls, counted in kB on Linux. The difference between the two
    // readings is how far the refusal raised it, and a full decode would need over 500 MB.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const auto message = upload_error(source("huge.png"));
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_EQ(message.rfind("image decode: Memory limit exceeded", 0), 0u) << message;
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 100 * 1024) << "kB of peak memory grew while refusing";
    EXPECT_EQ(stored_files(), std::set<std::string>{});
}

// The explicit lengths 5 and 16 keep the NUL inside the paths. The parts before it name files that
// exist, so a path cut at the NUL would be found and uploaded instead of refused.
TEST_F(AttachmentTest, AMissingSourceIsNotFoundAndWritesOnlyTheAttachmentsFolder) {
    write_bytes(source("present.txt"), "x");
    // The system would read a path only up to its NUL, the file before it, under the name after it.
    const fs::path missing[] = {source("gone.jpg"), source("present.txt").string() + std::string("\0.bin", 5),
                                std::string("/etc/passwd\0.bin", 16)};
    for (const auto& path : missing) EXPECT_EQ(upload_error(path), "source file not found: " + path.string());
    // The attachments folder is made before the source is looked at and the owner's folder only
    // afterwards, so a refused source leaves the first without the second.
    EXPECT_TRUE(fs::is_directory(data_dir() / "attachments"));
    EXPECT_FALSE(fs::exists(owner()));
    EXPECT_EQ(rows(), "0");
}

TEST_F(AttachmentTest, ASourceThatIsNotARegularFileIsRefusedAtOnceWithoutBeingRead) {
    const auto fifo = source("pipe.jpg");
    // Fatal, because without the FIFO the upload would report a missing file and never meet the
    // case under test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading would wait for a writer, and /dev/zero never ends: both must be
    // refused from their metadata alone.
    for (const fs::path& path : {fifo, fs::path("/dev/zero"), sources_}) {
        EXPECT_EQ(upload_error(path), "source is not a regular file: " + path.string());
    }
    EXPECT_FALSE(fs::exists(owner()));
    EXPECT_EQ(rows(), "0");
}

TEST_F(AttachmentTest, TheDatabasesOwnFilesAreRefusedAsTheSourceUnderAnySpellingAndNothingIsWritten) {
    // Writing a row opens the database and brings its -wal file into being, which the next check
    // and two of the refused paths rely on.
    ok("upsert_bed", payload_args(bed_payload({{"name", "A"}})));
    const auto database = data_dir() / "fennmoor.db";
    ASSERT_TRUE(fs::exists(database.string() + "-wal"));
    // A hard link has a path of its own and nothing to resolve, so comparing names cannot
    // recognise it; the file's identity has to be compared. The symbolic links cover the file
    // itself and the folder above it.
    fs::create_hard_link(database, source("copy.bin"));
    fs::create_symlink(database, source("link.txt"));
    fs::create_symlink(data_dir(), source("data"));
    const fs::path refused[] = {
        database,
        database.string() + "-wal",
        database.string() + "-shm",
        source("copy.bin"),
        source("link.txt"),
        source("data") / "fennmoor.db-wal",
        data_dir() / "." / "attachments" / ".." / "fennmoor.db",
    };
    for (const auto& path : refused) {
        EXPECT_EQ(upload_error(path), "source is one of the database's own files: " + path.string());
    }
    EXPECT_FALSE(fs::exists(owner()));
    EXPECT_EQ(rows(), "0");
    // The database still answers and still holds its one bed after all the refusals.
    EXPECT_EQ(ok("list_beds").size(), 1u);
}

TEST_F(AttachmentTest, AFileThatIsNotAnImageAboveTheLimitIsRefusedBeforeAnythingIsWritten) {
    // Sparse: its length is all that is looked at, so the test writes nothing of it.
    const auto big = source("backup.tar");
    write_bytes(big, "");
    // One byte above the limit, 256 · 1024 · 1024 + 1 = 268,435,457. The message below spells the
    // number out, so changing the constant alone fails the test.
    fs::resize_file(big, commands::attachment::kFileLimitBytes + 1);
    EXPECT_EQ(upload_error(big),
              "file too large: 268435457 bytes, the limit for a file that is not an image is 256 MiB");
    EXPECT_FALSE(fs::exists(owner()));
    EXPECT_EQ(rows(), "0");
}

// The type becomes a folder name below attachments, so separators, dots, NUL and non-ASCII letters
// are refused. The check comes before any folder is made, unlike the checks of the source, which
// leave the attachments folder behind.
TEST_F(AttachmentTest, AnEntityTypeThatIsNotAPlainNameIsRefusedBeforeAnythingIsWritten) {
    write_bytes(source("a.txt"), "x");
    const std::string refused[] = {
        "",  ".",  "..",     "a/b", "../escape", "a\\b", std::string("nul\0x", 5), "two words", "journal_entry/",
        "é", "jé", ".hidden"};
    for (const auto& entity_type : refused) {
        const auto message = upload_error(source("a.txt"), entity_type);
        // The message repeats the type unchanged, an embedded NUL included.
        EXPECT_EQ(message, "invalid entity type '" + entity_type +
                               "' (expected ASCII letters a-z and A-Z, digits, '_' and '-' only)");
    }
    EXPECT_FALSE(fs::exists(data_dir() / "attachments"));
    // "../escape", joined to the attachments folder, would land here.
    EXPECT_FALSE(fs::exists(data_dir() / "escape"));
    EXPECT_EQ(rows(), "0");
    // The kinds that the pages use are plain names.
    for (auto kind : {"journal_entry", "maintenance_task", "maintenance-project", "Kind2"})
        upload(source("a.txt"), kind);
}

// The trigger lets everything up to the insert succeed, so the files are already written when the
// row is refused. The image leaves two files to remove and the text file one.
TEST_F(AttachmentTest, AnUploadWhoseRowCannotBeInsertedRemovesTheFilesItWrote) {
    write_image(source("photo.jpg"), {300, 200});
    write_bytes(source("notes.txt"), "x");
    exec_sql("CREATE TRIGGER refuse_attachment BEFORE INSERT ON attachments BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_EQ(upload_error(source("photo.jpg")), "database error: refused");
    EXPECT_EQ(upload_error(source("notes.txt")), "database error: refused");
    EXPECT_TRUE(fs::is_directory(owner()));  // the owner folder stays
    EXPECT_EQ(stored_files(), std::set<std::string>{});
}

// The owner is not looked up: the id is stored and returned as given, even when no such task
// exists.
TEST_F(AttachmentTest, AnUnknownOwnerIdIsAccepted) {
    write_bytes(source("a.txt"), "x");
    EXPECT_EQ(upload(source("a.txt"), "maintenance_task", 987654)["entity_id"], 987654);
}

// The last two uploads share either the type or the id with owner 7 of journal_entry, but not
// both, so a filter on one column alone would list too many.
TEST_F(AttachmentTest, ListingReturnsOneOwnersRowsOldestFirstEvenWhenTheirFilesAreGone) {
    write_bytes(source("a.txt"), "a");
    const auto first = upload(source("a.txt"), "journal_entry", 7);
    const auto second = upload(source("a.txt"), "journal_entry", 7);
    upload(source("a.txt"), "journal_entry", 8);
    upload(source("a.txt"), "maintenance_task", 7);
    // The row uploaded first gets the later date, so sorting by id would give the opposite order
    // to sorting by created_at.
    exec_sql("UPDATE attachments SET created_at = '2024-05-02T00:00:00.000Z' WHERE id = " + first["id"].dump());
    exec_sql("UPDATE attachments SET created_at = '2024-05-01T00:00:00.000Z' WHERE id = " + second["id"].dump());
    // Its row must still be listed with the same path, so listing may not depend on the file being
    // there.
    fs::remove(owner() / first["filename"].get<std::string>());

    const auto list = ok("list_attachments", R"({"entityType":"journal_entry","entityId":7})");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["id"], second["id"]);
    EXPECT_EQ(list[1]["id"], first["id"]);
    EXPECT_EQ(list[1]["file_path"], first["file_path"]);
    EXPECT_EQ(list[1]["created_at"], "2024-05-02T00:00:00.000Z");
    EXPECT_EQ(ok("list_attachments", R"({"entityType":"journal_entry","entityId":9})"), ipc::Json::array());
}

// The list joins the folder and a row's names as text; a row edited by hand must still list the
// paths the file system's own join gives, an absolute or empty name and doubled separators too.
TEST_F(AttachmentTest, ARowEditedByHandListsThePathsTheFileSystemJoins) {
    write_bytes(source("a.txt"), "a");
    struct Case {
        std::string entity_type;
        std::string filename;
        std::optional<std::string> thumbnail;
    };
    // The file system's join lets an absolute right side replace the left: "/elsewhere/abs.txt"
    // stands alone, and "/rooted" drops the attachments folder. An empty name leaves a trailing
    // separator, and ".." and doubled separators stay as they are.
    const Case cases[] = {
        {"journal_entry", "plain.txt", "plain-thumb.jpg"},
        {"journal_entry", "/elsewhere/abs.txt", "/thumbs/abs.jpg"},
        {"journal_entry", "", ""},
        {"journal_entry", "sub//doubled/", std::nullopt},
        {"owner/", "x.txt", "./y.jpg"},
        {"/rooted", "../up.txt", "bad \xff.jpg"},
        {"", "empty-owner.txt", std::nullopt},
    };
    std::int64_t entity_id = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entity_type + " / " + c.filename);
        // Each case has an entity id of its own, so the list holds exactly one row although
        // several cases share a type.
        const auto a = upload(source("a.txt"), "journal_entry", ++entity_id);
        auto quoted = [](const std::string& text) { return "'" + text + "'"; };  // no case holds a quote
        exec_sql("UPDATE attachments SET entity_type = " + quoted(c.entity_type) +
                 ", filename = " + quoted(c.filename) + ", thumbnail_filename = " +
                 (c.thumbnail ? quoted(*c.thumbnail) : std::string("NULL")) + " WHERE id = " + a["id"].dump());
        // Asks with the edited type, which includes values that an upload would refuse, such as
        // "/rooted" and the empty string.
        const auto list =
            ok("list_attachments", ipc::Json{{"entityType", c.entity_type}, {"entityId", entity_id}}.dump());
        ASSERT_EQ(list.size(), 1u);
        const auto folder = data_dir() / "attachments" / c.entity_type;
        // The file system's path may hold bytes that are not UTF-8, like the 0xFF in one thumbnail
        // name, so the expected value goes through the same lossy conversion before it is
        // compared.
        EXPECT_EQ(list[0]["file_path"], text::lossy_utf8((folder / c.filename).native()));
        if (c.thumbnail)
            EXPECT_EQ(list[0]["thumbnail_path"], text::lossy_utf8((folder / *c.thumbnail).native()));
        else
            EXPECT_TRUE(list[0]["thumbnail_path"].is_null());
    }
}

TEST_F(AttachmentTest, DeletingRemovesTheRowAndBothFiles) {
    write_image(source("photo.png"), {30, 20});
    const auto a = upload(source("photo.png"));
    // The photo and its thumbnail.
    EXPECT_EQ(stored_files().size(), 2u);
    EXPECT_EQ(call("delete_attachment", R"({"id":)" + a["id"].dump() + "}").json, "null");
    EXPECT_EQ(rows(), "0");
    EXPECT_EQ(stored_files(), std::set<std::string>{});
}

// Deleting aims at an end state: a missing file or a missing row is already what the caller wants,
// so neither is an error and the reply is null as usual.
TEST_F(AttachmentTest, DeletingAnUnknownIdOrOneWhoseFilesAreGoneSucceeds) {
    write_image(source("photo.png"), {30, 20});
    const auto a = upload(source("photo.png"));
    fs::remove(owner() / a["filename"].get<std::string>());
    fs::remove(owner() / a["thumbnail_filename"].get<std::string>());
    EXPECT_EQ(call("delete_attachment", R"({"id":)" + a["id"].dump() + "}").json, "null");
    EXPECT_EQ(rows(), "0");
    EXPECT_EQ(call("delete_attachment", R"({"id":424242})").json, "null");
}

// The row goes first and the files only once that has succeeded. In the other order, a refused
// delete would leave a row whose files are gone.
TEST_F(AttachmentTest, ADeleteWhoseRowCannotBeRemovedKeepsTheFiles) {
    write_image(source("photo.png"), {30, 20});
    const auto a = upload(source("photo.png"));
    exec_sql("CREATE TRIGGER keep_attachment BEFORE DELETE ON attachments BEGIN SELECT RAISE(ABORT, 'kept'); END");
    EXPECT_EQ(fail("delete_attachment", R"({"id":)" + a["id"].dump() + "}"), "database error: kept");
    EXPECT_EQ(rows(), "1");
    EXPECT_EQ(stored_files().size(), 2u);
}

TEST_F(AttachmentTest, ARowEditedToPointOutsideTheFolderNeverRemovesFilesThere) {
    write_bytes(source("a.txt"), "a");
    const auto a = upload(source("a.txt"));
    write_bytes(data_dir() / "keep.txt", "precious");
    // Joined without a check, attachments/../keep.txt is the file just written to data_dir(). The
    // row must go while that file stays.
    exec_sql("UPDATE attachments SET entity_type = '..', filename = 'keep.txt' WHERE id = " + a["id"].dump());
    ok("delete_attachment", R"({"id":)" + a["id"].dump() + "}");
    EXPECT_EQ(read_bytes(data_dir() / "keep.txt"), "precious");
    EXPECT_EQ(rows(), "0");
}

TEST_F(AttachmentTest, JournalDayIndicatorsCountUploadedPhotos) {
    const auto entry =
        ok("upsert_journal_entry", payload_args(journal_entry_payload({{"entry_date", "2024-05-01"}, {"text", "x"}})));
    write_image(source("p.jpg"), {20, 20});
    upload(source("p.jpg"), "journal_entry", entry["id"]);
    // The same source uploaded twice counts as two attachments. Thumbnails do not count, or the
    // result would be 4.
    upload(source("p.jpg"), "journal_entry", entry["id"]);
    const auto indicators = ok("list_journal_day_indicators", R"({"start":"2024-05-01","end":"2024-05-01"})");
    EXPECT_EQ(indicators[0]["attachment_count"], 2);
}

TEST_F(AttachmentTest, WithoutADataDirectoryEveryCommandFailsBeforeTouchingTheDatabase) {
    write_bytes(source("a.txt"), "a");
    // Replaces the lookup of the data folder with one that finds none, so all three commands must
    // report the same error.
    app_.app_data_folder = [] { return std::optional<fs::path>(); };
    for (auto [name, body] :
         {std::pair{"upload_attachment", upload_args("journal_entry", 1, source("a.txt")).dump()},
          std::pair{"list_attachments", std::string(R"({"entityType":"journal_entry","entityId":1})")},
          std::pair{"delete_attachment", std::string(R"({"id":1})")}}) {
        EXPECT_EQ(fail(name, body), "could not locate app data directory") << name;
    }
}

TEST_F(AttachmentTest, AnOwnerFolderThatCannotBeCreatedIsAnIoError) {
    fs::create_directories(data_dir());
    // A regular file under the folder's name makes creating the folder fail, whatever permissions
    // the test runs with.
    write_bytes(data_dir() / "attachments", "a file where the folder should be");
    write_bytes(source("a.txt"), "a");
    const auto message = upload_error(source("a.txt"));
    // The system's wording may vary, so only the prefix and the presence of an error number are
    // pinned.
    EXPECT_EQ(message.rfind("io error: ", 0), 0u) << message;
    EXPECT_NE(message.find(" (os error "), std::string::npos) << message;
    EXPECT_EQ(rows(), "0");
}

}  // namespace
}  // namespace fennmoor::testing

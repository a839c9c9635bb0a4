/*
 * Calls the shell's services by name with JSON text, as the page does, and compares the JSON that
 * comes back. A recording platform takes the place of real windows and keeps a dialog's callback
 * until the test runs it, so the time between opening and answering can be observed. Running that
 * callback with a path is also what lets read_text_file accept the path later, so tests about a
 * file's content or kind pick it first. Files live in the fixture's temporary folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "app_handle.hpp"
#include "ipc/json.hpp"
#include "shell/dialog_filter.hpp"
#include "shell/services.hpp"
#include "support/temp_dir.hpp"

namespace fennmoor::shell {
namespace {

// Records what the services asked of the platform and answers dialogs with prepared paths.
class RecordingPlatform final : public ShellPlatform {
public:
    // Leaves `done` uncalled: the test decides when the dialog closes by running `pending`. A
    // second dialog overwrites the callback of the first, so one has to be answered before the
    // next is opened.
    void open_dialog(const DialogOpenArgs& args, std::function<void(std::vector<std::string>)> done) override {
        requests.push_back(args);
        pending = std::move(done);
    }
    void set_title(const std::string& title) override { titles.push_back(title); }

    std::vector<DialogOpenArgs> requests;
    std::function<void(std::vector<std::string>)> pending;
    std::vector<std::string> titles;
};

class ShellServicesTest : public ::testing::Test {
protected:
    // An empty result means that the service had not answered when the call returned. The callback
    // writes to a local by reference, so a service that answers later has to go through pick(),
    // whose local is still alive at that moment.
    std::optional<ipc::Reply> call(std::string_view service, std::string_view args) {
        std::optional<ipc::Reply> out;
        services_.call(service, args, [&](const ipc::Reply& reply) { out = reply; });
        return out;
    }
    // Opens a dialog, answers it with `paths`, and returns the page's reply.
    ipc::Reply pick(std::vector<std::string> paths, bool multiple = false) {
        std::optional<ipc::Reply> out;
        services_.call("dialog_open",
                       multiple ? R"({"directory":false,"multiple":true})" : R"({"directory":false,"multiple":false})",
                       [&](const ipc::Reply& reply) { out = reply; });
        EXPECT_FALSE(out) << "a dialog answers only when it closes";
        // Plays the closing of the dialog. An empty list is the answer of a dialog closed without
        // a choice.
        platform_.pending(std::move(paths));
        // If no reply came even now, the caller gets a failed one with a readable text instead of
        // reading an empty optional.
        return out.value_or(ipc::Reply{false, "no reply"});
    }

    // Members are built in the order they are declared: app_ takes its folder from tmp_, and
    // services_ is given platform_ and app_, so these have to come before it.
    testing::TempDir tmp_;
    App app_{.app_data_folder = [base = tmp_.path()] { return std::optional(base); }, .db = {}};
    RecordingPlatform platform_;
    ShellServices services_{platform_, app_};
};

TEST_F(ShellServicesTest, AServiceThatIsNotGrantedIsRefusedByName) {
    // Names are compared exactly: the granted "dialog_open" written in capitals is refused like an
    // unknown name, and so is the empty one.
    for (const char* name : {"open_url", "dialog_save", "read_file", "set_size", "DIALOG_OPEN", ""}) {
        auto reply = call(name, "{}");
        ASSERT_TRUE(reply);
        EXPECT_FALSE(reply->ok);
        // The error is itself a JSON string, so the expected text goes through dump_json to gain
        // its quotes and escapes.
        EXPECT_EQ(reply->json, ipc::dump_json(ipc::Json("Command " + std::string(name) + " not allowed by ACL")));
    }
}

// A page's error line shows these texts: a name or path of megabytes must not become one.
TEST_F(ShellServicesTest, RefusalsQuoteAtMostTheFirst200CharactersOfTheNameOrPath) {
    const std::string long_name(1'000'000, 'x');
    auto refused_service = call(long_name, "{}");
    ASSERT_TRUE(refused_service);
    EXPECT_EQ(refused_service->json,
              ipc::dump_json(ipc::Json("Command " + std::string(200, 'x') + "\u2026 not allowed by ACL")));

    // The leading slash counts towards the limit: the quoted part is "/" and 199 letters, then the
    // ellipsis.
    const std::string long_path = "/" + std::string(100'000, 'p');
    auto refused_path = call("read_text_file", R"({"path":")" + long_path + R"("})");
    ASSERT_TRUE(refused_path);
    EXPECT_EQ(refused_path->json, ipc::dump_json(ipc::Json("forbidden path: " + long_path.substr(0, 200) +
                                                           "\u2026 was not picked in an open dialog")));
}

TEST_F(ShellServicesTest, TheDialogAnswersNullAPathOrAListByTheMultipleFlag) {
    // The shape of the answer follows the flag and not the number of paths: one path is a string
    // without `multiple` and a list of one with it. No path is null in both modes.
    EXPECT_EQ(pick({}).json, "null");
    EXPECT_EQ(pick({}, true).json, "null");
    EXPECT_EQ(pick({"/home/u/a.csv"}).json, R"("/home/u/a.csv")");
    EXPECT_EQ(pick({"/home/u/a.jpg"}, true).json, R"(["/home/u/a.jpg"])");
    EXPECT_EQ(pick({"/home/u/a.jpg", "/home/u/b.png"}, true).json, R"(["/home/u/a.jpg","/home/u/b.png"])");
}

TEST_F(ShellServicesTest, TheDialogReceivesTitleFolderModeAndFilters) {
    // The dialog is never answered here, so the callback may ignore its reply; only what reached
    // the platform is examined.
    services_.call("dialog_open",
                   R"({"directory":false,"multiple":true,"title":"Attach photos",)"
                   R"("filters":[{"name":"Images","extensions":["jpg","PNG"]}]})",
                   [](const ipc::Reply&) {});
    // Stops the test when nothing was recorded, since the next line takes the first element.
    ASSERT_EQ(platform_.requests.size(), 1u);
    const DialogOpenArgs& args = platform_.requests[0];
    EXPECT_TRUE(args.multiple);
    EXPECT_EQ(args.title, "Attach photos");
    ASSERT_TRUE(args.filters);
    // "PNG" arrives in capitals: matching in any case is left to case_insensitive_glob.
    EXPECT_EQ(args.filters->at(0).extensions, (std::vector<std::string>{"jpg", "PNG"}));
}

TEST_F(ShellServicesTest, MalformedDialogArgumentsAreRefusedBeforeAnyDialogOpens) {
    auto reply = call("dialog_open", R"({"multiple":false})");
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->ok);
    EXPECT_EQ(reply->json, R"("invalid args `args` for command `dialog_open`: missing field `directory`")");
    EXPECT_TRUE(platform_.requests.empty());
}

TEST_F(ShellServicesTest, ReadsTheTextOfAFileOnlyWhenADialogReturnedIt) {
    const auto picked = (tmp_.path() / "statement.csv").string();
    const auto other = (tmp_.path() / "other.csv").string();
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the service reads it.
    std::ofstream(picked) << "date,amount\n2024-01-02,3.5\n";
    std::ofstream(other) << "secret";

    // The file exists and can be read by now, so the refusal comes from the missing pick alone.
    auto before = call("read_text_file", R"({"path":")" + picked + R"("})");
    ASSERT_TRUE(before);
    EXPECT_FALSE(before->ok) << "not picked yet";

    pick({picked});
    auto after = call("read_text_file", R"({"path":")" + picked + R"("})");
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->ok);
    EXPECT_EQ(after->json, R"({"text":"date,amount\n2024-01-02,3.5\n","encoding":"utf-8","unreadable_line":null})");

    // This file lies beside the picked one, which shows that a pick grants one path and not its
    // folder.
    auto refused = call("read_text_file", R"({"path":")" + other + R"("})");
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->ok);
    EXPECT_NE(refused->json.find("forbidden path"), std::string::npos);
}

// A statement in another code page must not reach the page with its accented letters replaced
// by U+FFFD; bytes that are text in neither encoding come back as no text and their line.
TEST_F(ShellServicesTest, ReadsAFileAsUtf8ElseAsWindows1252AndNamesTheLineOfBytesThatAreNeither) {
    struct Case {
        const char* what;
        // A std::string and not a pointer, because rows with NUL bytes are built with an explicit
        // length; a plain literal would end at the first NUL.
        std::string bytes;
        ipc::Json reply;
    };
    // The two builders give the two shapes of a reply: text with its encoding and a null line, or
    // a line with both others null.
    const auto text = [](std::string t, const char* encoding) {
        return ipc::Json{{"text", std::move(t)}, {"encoding", encoding}, {"unreadable_line", nullptr}};
    };
    const auto unreadable = [](int line) {
        return ipc::Json{{"text", nullptr}, {"encoding", nullptr}, {"unreadable_line", line}};
    };
    // Valid UTF-8 is kept as it is, byte-order mark included. A lone E9 is not UTF-8, so such rows
    // fall back to Windows-1252, where 0x80 becomes the euro sign, E2 82 AC. Bytes undefined
    // there, or a NUL in either encoding, leave no text. Lines count from 1: in "a\nb\n\xE9\x81\n"
    // two line feeds come before 0x81, which gives 3.
    const Case cases[] = {
        {"UTF-8 with a byte-order mark",
         "\xEF\xBB\xBF"
         "Date,Payee\r\n2025-05-01,Caf\xC3\xA9\r\n",
         text("\xEF\xBB\xBF"
              "Date,Payee\r\n2025-05-01,Caf\xC3\xA9\r\n",
              "utf-8")},
        {"an empty file", "", text("", "utf-8")},
        {"Windows-1252 letters of Latin-1", "Caf\xE9 M\xFCller;\xA3",
         text("Caf\xC3\xA9 M\xC3\xBCller;\xC2\xA3", "windows-1252")},
        {"Windows-1252 signs between 0x80 and 0x9F", "\x80\x92\x96\x9F",
         text("\xE2\x82\xAC\xE2\x80\x99\xE2\x80\x93\xC5\xB8", "windows-1252")},
        {"the undefined byte 0x81, on line 3", "a\nb\n\xE9\x81\n", unreadable(3)},
        {"the undefined byte 0x8D", "\xE9\n\x8D", unreadable(2)},
        {"the undefined byte 0x8F", "\xE9\n\x8F", unreadable(2)},
        {"the undefined byte 0x90", "\xE9\n\x90", unreadable(2)},
        {"the undefined byte 0x9D", "\xE9\n\x9D", unreadable(2)},
        {"a NUL in UTF-8 text", std::string("a\nb\0c", 5), unreadable(2)},
        {"a NUL in Windows-1252 text", std::string("\xE9\n\n\0", 4), unreadable(3)},
        {"UTF-16 with its byte-order mark",
         std::string("\xFF\xFE"
                     "D\0a\0",
                     6),
         unreadable(1)},
    };
    const auto path = (tmp_.path() / "statement.csv").string();
    // The path is picked once, before the file exists. The grant belongs to the path, so the rows
    // can rewrite the file and read it again.
    pick({path});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Binary mode keeps the bytes as given, and opening truncates what the row before wrote.
        std::ofstream(path, std::ios::binary) << c.bytes;
        auto reply = call("read_text_file", ipc::dump_json(ipc::Json{{"path", path}}));
        ASSERT_TRUE(reply);
        EXPECT_TRUE(reply->ok);
        EXPECT_EQ(reply->json, ipc::dump_json(c.reply));
    }
}

TEST_F(ShellServicesTest, APickedFifoIsRefusedWithoutBeingRead) {
    const auto fifo = (tmp_.path() / "statement.csv").string();
    // Opening a FIFO for reading normally waits for a writer, and none comes here: a service that
    // opened it before checking its kind would hang this test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    pick({fifo});
    auto reply = call("read_text_file", R"({"path":")" + fifo + R"("})");
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->ok);
    EXPECT_EQ(reply->json, ipc::dump_json(ipc::Json("source is not a regular file: " + fifo)));
}

TEST_F(ShellServicesTest, APickedFileThatIsOneOfTheDatabasesOwnFilesIsRefusedWithoutBeingOpened) {
    const auto data_dir = tmp_.path() / "com.brackmerefarm.fennmoor";
    std::filesystem::create_directories(data_dir);
    // The contents need not be a real database, as the refusal has to come before anything is
    // read.
    std::ofstream(data_dir / "fennmoor.db") << "SQLite format 3";
    std::ofstream(data_dir / "fennmoor.db-journal") << "journal";
    const auto link = (tmp_.path() / "statement.csv").string();
    // A hard link has its own name and folder but the same inode, so comparing paths would not
    // find it; the file's identity has to be compared.
    std::filesystem::create_hard_link(data_dir / "fennmoor.db", link);
    for (const auto& path : {(data_dir / "fennmoor.db").string(), (data_dir / "fennmoor.db-journal").string(), link}) {
        pick({path});
        auto reply = call("read_text_file", ipc::dump_json(ipc::Json{{"path", path}}));
        ASSERT_TRUE(reply);
        EXPECT_FALSE(reply->ok);
        EXPECT_EQ(reply->json, ipc::dump_json(ipc::Json("source is one of the database's own files: " + path)));
    }
}

TEST_F(ShellServicesTest, APickedPathHoldingANulIsNotFound) {
    const auto real = (tmp_.path() / "statement.csv").string();
    std::ofstream(real) << "secret";
    // The system would read the path only up to the NUL, a file other than the one picked.
    const auto path = real + std::string("\0.txt", 5);
    pick({path});
    // Built through dump_json because a raw NUL may not stand inside a JSON string.
    auto reply = call("read_text_file", ipc::dump_json(ipc::Json{{"path", path}}));
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->ok);
    EXPECT_EQ(reply->json, ipc::dump_json(ipc::Json("source file not found: " + path)));
}

TEST_F(ShellServicesTest, SetsTheTitleAndAnswersNull) {
    auto reply = call("set_title", R"({"title":"Fennmoor · Brackmere Farm"})");
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->ok);
    EXPECT_EQ(reply->json, "null");
    EXPECT_EQ(platform_.titles, (std::vector<std::string>{"Fennmoor · Brackmere Farm"}));
}

TEST(DialogFilter, ExtensionsMatchInAnyCase) {
    // A letter becomes a bracket pair and a digit stays. A leading dot is not doubled, and "*"
    // alone stays a pattern for every name instead of becoming "*.*". An opening bracket would
    // start a set, so it is wrapped in one: "a[b" gives "*.[aA][[][bB]".
    const std::pair<const char*, const char*> cases[] = {
        {"jpg", "*.[jJ][pP][gG]"},
        {"PNG", "*.[pP][nN][gG]"},
        {".csv", "*.[cC][sS][vV]"},
        {"mp4", "*.[mM][pP]4"},
        {"*", "*"},
        {"a[b", "*.[aA][[][bB]"},
    };
    for (const auto& [extension, pattern] : cases) EXPECT_EQ(case_insensitive_glob(extension), pattern) << extension;
}

}  // namespace
}  // namespace fennmoor::shell

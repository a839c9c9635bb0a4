// The shell's records and arguments are declared in its own headers, which the command registry
// does not read, so their declarations are checked here (ipc/record.hpp), once.
#define FENNMOOR_CHECK_DECLARATIONS
#include "shell/services.hpp"

#include "app_dir.hpp"
#include "error.hpp"
#include "ipc/json.hpp"
#include "ipc/json_text.hpp"
#include "shell/file_bytes.hpp"
#include "shell/text_file.hpp"

namespace fennmoor::shell {
namespace {

// Turns a call's JSON into the argument record of one service. Text that does not parse and values
// that do not fit the record both come back as an error text, so the service never runs on
// half-read arguments.
template <class Args>
std::expected<Args, std::string> read_args(std::string_view service, std::string_view args_json) {
    const auto parsed = ipc::JsonDocument::parse(args_json);
    if (!parsed) return std::unexpected(ipc::arg_error("args", service, "the arguments are not JSON"));
    auto args = ipc::read<Args>(parsed->root());
    if (!args) return std::unexpected(ipc::arg_error("args", service, args.error()));
    return std::move(*args);
}

template <class T>
ipc::Reply value_reply(const T& value) {
    return ipc::Reply{true, ipc::to_json_text(value)};
}

}  // namespace

std::string not_allowed_message(std::string_view service) {
    return "Command " + shown_value(service) + " not allowed by ACL";
}

// Each branch returns once it has answered or handed `done` on, so the last line is reached only
// by a name that matched none.
void ShellServices::call(std::string_view service, std::string_view args_json, std::function<void(ipc::Reply)> done) {
    if (service == "dialog_open") {
        auto args = read_args<DialogOpenArgs>(service, args_json);
        if (!args) return done(ipc::error_reply(args.error()));
        return open_dialog(*args, std::move(done));
    }
    if (service == "read_text_file") {
        auto args = read_args<ReadTextFileArgs>(service, args_json);
        if (!args) return done(ipc::error_reply(args.error()));
        return done(read_text_file(*args));
    }
    if (service == "set_title") {
        auto args = read_args<SetTitleArgs>(service, args_json);
        if (!args) return done(ipc::error_reply(args.error()));
        platform_.set_title(args->title);
        return done(ipc::Reply{true, "null"});
    }
    done(ipc::error_reply(not_allowed_message(service)));
}

void ShellServices::open_dialog(const DialogOpenArgs& args, std::function<void(ipc::Reply)> done) {
    // Copied because `args` lives in the caller's frame, which may be gone when the dialog
    // answers. The callback also holds `this`, so this object must outlive an open dialog.
    const bool multiple = args.multiple;
    platform_.open_dialog(args, [this, multiple, done = std::move(done)](std::vector<std::string> paths) {
        // Recorded before the reply goes out, so the page can read a file as soon as it learns the
        // path.
        picked_.insert(paths.begin(), paths.end());
        if (paths.empty()) return done(ipc::Reply{true, "null"});
        // With `multiple` even a single pick is answered as an array; otherwise the reply is the
        // bare path.
        if (multiple) return done(value_reply(paths));
        done(value_reply(paths.front()));
    });
}

ipc::Reply ShellServices::read_text_file(const ReadTextFileArgs& args) const {
    // Compared character for character: after "/a/x.txt" was picked, "/a/./x.txt" is still
    // refused.
    if (!picked_.contains(args.path)) {
        return ipc::error_reply("forbidden path: " + shown_value(args.path) + " was not picked in an open dialog");
    }
    const auto database = database_file(app_);
    if (!database) return ipc::error_reply(database.error().message());
    auto bytes = read_file_bytes(args.path, *database);
    if (!bytes) return ipc::error_reply(bytes.error().message());
    // Bytes that are not text still make a successful reply, whose record holds the line number in
    // place of the text.
    return value_reply(read_text(*bytes));
}

}  // namespace fennmoor::shell

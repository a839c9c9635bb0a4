#pragma once
// The window shell's own services for the page (not core commands): the open dialog, reading a
// text file that an open dialog returned (shell/text_file.hpp), and setting the window title. Every other name is
// refused as the page's permissions do not grant it. Shared by the window and the test server;
// only the platform side (GTK dialogs and title, or the test server's stand-ins) differs.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app_handle.hpp"
#include "ipc/dispatch.hpp"
#include "ipc/record.hpp"

namespace fennmoor::shell {

FENNMOOR_RECORD(DialogFilter,
    (std::string, name),
    (std::vector<std::string>, extensions));

FENNMOOR_RECORD(DialogOpenArgs,
    (bool, directory),
    (bool, multiple),
    (std::optional<std::string>, title),
    (std::optional<std::vector<DialogFilter>>, filters));

FENNMOOR_RECORD(ReadTextFileArgs,
    (std::string, path));

FENNMOOR_RECORD(SetTitleArgs,
    (std::string, title));

class ShellPlatform {
public:
    virtual ~ShellPlatform() = default;
    // Shows an open dialog and calls `done` exactly once with the picked paths (none: cancelled).
    virtual void open_dialog(const DialogOpenArgs& args, std::function<void(std::vector<std::string>)> done) = 0;
    virtual void set_title(const std::string& title) = 0;
};

std::string not_allowed_message(std::string_view service);

class ShellServices {
public:
    // `app` finds the data directory, whose database's own files are never read (db/own_files.hpp).
    ShellServices(ShellPlatform& platform, const App& app) : platform_(platform), app_(app) {}

    // Answers one call exactly once through `done`: at once, or for a dialog when it closes.
    void call(std::string_view service, std::string_view args_json, std::function<void(ipc::Reply)> done);

private:
    void open_dialog(const DialogOpenArgs& args, std::function<void(ipc::Reply)> done);
    ipc::Reply read_text_file(const ReadTextFileArgs& args) const;

    ShellPlatform& platform_;
    const App& app_;
    // Paths that an open dialog returned since the process started: the only ones the page may read.
    std::set<std::string> picked_;
};

}  // namespace fennmoor::shell

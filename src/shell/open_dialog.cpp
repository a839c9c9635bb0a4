/*
 * Builds a native GTK file chooser from the given arguments, shows it and returns at once; the
 * answer arrives later through the dialog's response signal. The caller's callback travels to the
 * handler as a heap copy, and the handler takes over both that copy and the dialog's reference.
 * The paths are collected before that reference is dropped, and the callback runs after.
 */
#include "shell/open_dialog.hpp"

#include "shell/dialog_filter.hpp"

namespace fennmoor::shell {
namespace {

using Done = std::function<void(std::vector<std::string>)>;

// The chosen files' local paths; a file that has none is left out, as GTK's own list of names does.
std::vector<std::string> chosen_paths(GtkFileChooser* chooser) {
    std::vector<std::string> paths;
    // The caller owns the list and the files in it, so both the nodes and the GFile references are
    // dropped on return.
    g_autoslist(GFile) files = gtk_file_chooser_get_files(chooser);
    for (GSList* item = files; item; item = item->next) {
        g_autofree char* path = g_file_get_path(G_FILE(item->data));
        if (path) paths.emplace_back(path);
    }
    return paths;
}

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
    // Takes ownership of the callback, so this handler must run at most once for a dialog.
    std::unique_ptr<Done> done(static_cast<Done*>(data));
    std::vector<std::string> paths;
    {
        // The reference show_open_dialog made the dialog with, left for its one answer.
        g_autoptr(GtkNativeDialog) shown = dialog;
        // Any other response leaves the list empty, which means cancelled.
        if (response == GTK_RESPONSE_ACCEPT) paths = chosen_paths(GTK_FILE_CHOOSER(dialog));
    }
    (*done)(std::move(paths));
}

}  // namespace

void show_open_dialog(GtkWindow* parent, const DialogOpenArgs& args, Done done) {
    const GtkFileChooserAction action =
        args.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
    const std::string title = args.title.value_or(args.directory ? "Open Folder" : "Open File");
    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(title.c_str(), parent, action, nullptr, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_select_multiple(chooser, args.multiple);
    // A folder dialog ignores filters even when they are given.
    if (!args.directory && args.filters) {
        for (const DialogFilter& wanted : *args.filters) {
            GtkFileFilter* filter = gtk_file_filter_new();
            gtk_file_filter_set_name(filter, wanted.name.c_str());
            for (const std::string& extension : wanted.extensions) {
                gtk_file_filter_add_pattern(filter, case_insensitive_glob(extension).c_str());
            }
            gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
        }
    }
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    g_signal_connect(dialog, "response", G_CALLBACK(on_response), new Done(std::move(done)));
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace fennmoor::shell

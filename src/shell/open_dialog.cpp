#include "shell/open_dialog.hpp"

#include "shell/dialog_filter.hpp"

namespace fennmoor::shell {
namespace {

using Done = std::function<void(std::vector<std::string>)>;

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
    std::unique_ptr<Done> done(static_cast<Done*>(data));
    std::vector<std::string> paths;
    if (response == GTK_RESPONSE_ACCEPT) {
        GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
        for (GSList* item = files; item; item = item->next) {
            paths.emplace_back(static_cast<const char*>(item->data));
        }
        g_slist_free_full(files, g_free);
    }
    g_object_unref(dialog);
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

#include "shell/script_dialog.hpp"

namespace fennmoor::shell {

bool show_script_dialog(GtkWindow* parent, GtkWidget* view, WebKitScriptDialog* dialog) {
    const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
    if (type != WEBKIT_SCRIPT_DIALOG_ALERT && type != WEBKIT_SCRIPT_DIALOG_CONFIRM) return false;
    const bool confirm = type == WEBKIT_SCRIPT_DIALOG_CONFIRM;

    // A tooltip of the page (a chip's title) would stay drawn over the box: the box's grab keeps
    // the pointer's leaving from reaching the view.
    gtk_widget_set_tooltip_text(view, nullptr);
    gtk_widget_trigger_tooltip_query(view);

    GtkWidget* box = gtk_message_dialog_new(parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                            confirm ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO,
                                            confirm ? GTK_BUTTONS_OK_CANCEL : GTK_BUTTONS_OK, "%s",
                                            webkit_script_dialog_get_message(dialog));
    gtk_window_set_title(GTK_WINDOW(box), kScriptDialogTitle);
    gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
    // Answered later, when the user responds; WebKit keeps the page waiting until the close.
    g_signal_connect_data(
        box, "response", G_CALLBACK(+[](GtkDialog* shown, gint response, gpointer data) {
            auto* asked = static_cast<WebKitScriptDialog*>(data);
            if (webkit_script_dialog_get_dialog_type(asked) == WEBKIT_SCRIPT_DIALOG_CONFIRM) {
                webkit_script_dialog_confirm_set_confirmed(asked, response == GTK_RESPONSE_OK);
            }
            webkit_script_dialog_close(asked);
            gtk_widget_destroy(GTK_WIDGET(shown));
        }),
        webkit_script_dialog_ref(dialog),
        +[](gpointer data, GClosure*) { webkit_script_dialog_unref(static_cast<WebKitScriptDialog*>(data)); },
        G_CONNECT_DEFAULT);
    gtk_widget_show(box);
    return true;
}

}  // namespace fennmoor::shell

#pragma once
// The window's close asks the page first. WebKitGTK gives a page no way to hold the close of the
// window it is in ("beforeunload" runs for navigations only), so the window's delete-event asks
// the page to store what it holds and closes once the page has answered, or after a bound.
#include <webkit2/webkit2.h>

#include <chrono>

namespace fennmoor::shell {

using namespace std::chrono_literals;

// How long the window waits for the page's answer: past the database's 5-second busy timeout, so
// that a save waiting on another instance answers in time.
inline constexpr std::chrono::milliseconds kCloseAnswerBound = 10s;

// Makes each close request of `window` ask the app's page in `view` through
// `window.fennmoorBeforeClose`: the window closes when the page answers anything but false, cannot
// answer (another document, a page that failed), or lets kCloseAnswerBound pass; false keeps it open.
void ask_page_before_close(GtkWindow* window, WebKitWebView* view);

}  // namespace fennmoor::shell

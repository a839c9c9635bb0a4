/*
 * Pins two decisions made from an address: whether a document may send messages to the shell, and
 * whether a navigation is followed, refused or handed to another program. Both functions are
 * called directly with plain values, so no web view is needed.
 */
#include <gtest/gtest.h>

#include "shell/navigation.hpp"

namespace fennmoor::shell {
namespace {

TEST(Navigation, OnlyTheAppsOwnDocumentMaySendMessages) {
    EXPECT_TRUE(is_app_document("fennmoor://localhost/index.html"));
    EXPECT_TRUE(is_app_document("fennmoor://localhost/index.html#/journal"));
    for (const char* uri : {"fennmoor://localhost.evil/index.html", "fennmoor://localhost:8080/", "https://localhost/",
                            "blob:fennmoor://localhost/1234", "fennmoor-asset://localhost/%2Ftmp", "about:blank", ""}) {
        EXPECT_FALSE(is_app_document(uri)) << uri;
    }
}

TEST(Navigation, DecidesEachNavigationByTargetClickAndScheme) {
    using enum NavigationVerdict;
    // The request is filled by position: address, new window wanted, link activated by the user,
    // mouse button (0 when a key or script did it), modifier held.
    struct Case {
        const char* what;
        NavigationRequest request;
        NavigationVerdict verdict;
    };
    const Case cases[] = {
        {"the app's own page", {"fennmoor://localhost/index.html", false, false, 0, false}, Follow},
        {"a route link inside the app", {"fennmoor://localhost/index.html#/garden", false, true, 1, false}, Follow},
        {"a blob the page made for a download", {"blob:fennmoor://localhost/5e1c", false, true, 1, false}, Follow},
        {"a script sending the page to https", {"https://example.com/", false, false, 0, false}, Refuse},
        {"a plain https link", {"https://example.com/", false, true, 1, false}, OpenExternally},
        {"a target _blank https link", {"https://example.com/", true, true, 1, false}, OpenExternally},
        {"a target _blank link activated by a key", {"http://example.com/", true, true, 0, false}, OpenExternally},
        {"a mailto link", {"mailto:someone@example.com", false, true, 1, false}, OpenExternally},
        {"a tel link in capitals", {"TEL:+15550100", true, true, 1, false}, OpenExternally},
        {"an https link clicked with Alt", {"https://example.com/", true, true, 1, true}, Refuse},
        {"an https link clicked with the middle button", {"https://example.com/", true, true, 2, false}, Refuse},
        {"a target _blank file link", {"file:///etc/passwd", true, true, 1, false}, Refuse},
        {"a file link", {"file:///etc/passwd", false, true, 1, false}, Refuse},
        {"window.open of the app's page", {"fennmoor://localhost/index.html", true, false, 0, false}, Refuse},
        {"a script opening a window to https", {"https://example.com/", true, false, 0, false}, Refuse},
        {"a look-alike host", {"fennmoor://localhost.evil/", false, true, 1, false}, Refuse},
    };
    for (const Case& c : cases) EXPECT_EQ(decide_navigation(c.request), c.verdict) << c.what;
}

}  // namespace
}  // namespace fennmoor::shell

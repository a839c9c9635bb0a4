/*
 * Checks the assets built into the program and the lookup that serves them by path. The tests find
 * a bundled file by folder and extension, because the rest of its name is left open, and pass that
 * path to serve_asset to compare media type, body and policy.
 */
#include <gtest/gtest.h>

#include "shell/assets.hpp"

namespace fennmoor::shell {
namespace {

// Returns the path of the first asset that matches both ends, or an empty view when none does. An
// empty extension matches any ending.
std::string_view asset_under(std::string_view folder, std::string_view extension) {
    for (const EmbeddedAsset& asset : embedded_assets()) {
        if (asset.path.starts_with(folder) && asset.path.ends_with(extension)) return asset.path;
    }
    return {};
}

TEST(EmbeddedAssets, HoldTheIndexPageItsScriptTheReplyWorkerAndOneStylesheet) {
    // The exact count, together with the four lookups below, means that an additional file in the
    // bundle fails the test.
    ASSERT_EQ(embedded_assets().size(), 4u);
    EXPECT_FALSE(asset_under("index.html", "").empty());
    EXPECT_FALSE(asset_under("assets/index-", ".js").empty());
    EXPECT_FALSE(asset_under("assets/replyWorker-", ".js").empty());
    EXPECT_FALSE(asset_under("assets/", ".css").empty());
}

TEST(EmbeddedAssets, TheIndexPageDecompressesToTheDocumentWithItsPolicy) {
    const ServedAsset page = serve_asset("/index.html");
    EXPECT_EQ(page.media_type, "text/html; charset=utf-8");
    EXPECT_NE(page.body.find("<title>Zarvik's Fennmoor App</title>"), std::string::npos);
    EXPECT_NE(page.body.find(R"(id="root")"), std::string::npos);
    ASSERT_TRUE(page.policy);
    EXPECT_EQ(*page.policy, kContentSecurityPolicy);
}

TEST(EmbeddedAssets, ScriptsAndStylesheetsCarryNoPolicyAndTheirOwnMediaType) {
    const std::string script = "/" + std::string(asset_under("assets/", ".js"));
    const ServedAsset served = serve_asset(script);
    EXPECT_EQ(served.media_type, "text/javascript; charset=utf-8");
    EXPECT_FALSE(served.policy);
    EXPECT_FALSE(served.body.empty());
    EXPECT_EQ(serve_asset("/" + std::string(asset_under("assets/", ".css"))).media_type, "text/css; charset=utf-8");
}

// Unknown paths must get the index page together with its policy, even ones that look like a
// missing script or climb with "..".
TEST(EmbeddedAssets, APathThatNamesNoAssetIsServedTheIndexPage) {
    for (std::string_view path :
         {"/", "", "/journal", "/calendar/month", "/assets/", "/assets/missing.js", "/index", "/../index.html"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(find_asset(path).path, "index.html");
        EXPECT_TRUE(serve_asset(path).policy);
    }
}

TEST(EmbeddedAssets, TheContentSecurityPolicyNamesEveryDirective) {
    // The semicolon after script-src 'self' is part of the search: it proves that no further
    // source follows, while the other entries would still match a longer list.
    for (std::string_view directive :
         {"default-src 'self'", "connect-src 'self'", "script-src 'self';", "style-src 'self' 'unsafe-inline'",
          "img-src 'self' fennmoor-asset: data: blob:", "font-src 'self' data:", "object-src 'none'",
          "frame-src 'none'", "form-action 'none'", "base-uri 'self'"}) {
        EXPECT_NE(kContentSecurityPolicy.find(directive), std::string_view::npos) << directive;
    }
}

}  // namespace
}  // namespace fennmoor::shell

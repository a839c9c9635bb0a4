// What a long list leaves in the window once the page has stopped asking: the window's process
// holds about what it held before it.
#include <unistd.h>

#include <string>

#include "shell/window/app_window_support.hpp"
#include "support/private_memory.hpp"

namespace fennmoor::testing {
namespace {

using WindowMemoryAtRestTest = AppWindowTest;

// Enough tasks of a kilobyte each for a reply of some 13 MB, the size of a thirty-year farm's.
constexpr int kTasks = 12000;
constexpr long kLongReply = 10 << 20;
constexpr long kAllowedKib = 16 * 1024;

TEST_F(WindowMemoryAtRestTest, ALongListIsHandedBackOnceThePageRests) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's heap holds freed blocks in quarantine, and never hands them back";
#endif
    ASSERT_TRUE(app_.db->with_conn([](db::Connection& conn) { return conn.exec(insert_long_tasks_sql(kTasks)); }));
    spin_for(1s);  // the page's own first reads answered
    const long before = private_kib(::getpid());

    const std::string length = in_page(R"(
      const reply = await window.webkit.messageHandlers.ipc.postMessage({ cmd: 'list_maintenance_tasks', args: { status: null } });
      const { held } = JSON.parse(reply);
      return held ? (await (await fetch('/replies/' + held)).text()).length : reply.length;)");
    ASSERT_GE(std::stol(length), kLongReply);

    long held = private_kib(::getpid());
    spin_until([&] { return (held = private_kib(::getpid())) - before <= kAllowedKib; }, 60s);
    EXPECT_LE(held - before, kAllowedKib)
        << "before the list " << before << " KiB, a minute after it " << held << " KiB";
}

}  // namespace
}  // namespace fennmoor::testing

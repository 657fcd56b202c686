// The start of work's first request carries the sign-in that the browser
// pane holds, also a cookie the member home page has just set and the pane
// has not yet handed to the request store.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../support/cookie_store_sandbox.h"
#include "platform/cookie_jar.h"
#include "platform/program_dir.h"
#include "platform/text.h"
#include "signin/start_work.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/seller_centre_market.h"

namespace {

TEST(StartWorkCookies, TheSellerCentreRequestCarriesACookieThePaneHasNotYetHandedOn)
{
    const test_support::ScratchFolder folder("dorvan-start-cookies");
    ASSERT_FALSE(folder.Path().empty());
    // Ends the run once the start of work has returned; a seller-centre reply
    // without avatar would end it with 0 before.
    constexpr int kReturned = 42;
    EXPECT_EXIT(
        {
            test_support::FreshCookieStoreFile();
            test_support::SellerCentreMarket market("pane_signin=1");
            platform::SetProgramDirectory(folder.Path().string());
            // The pane's report of the cookie is still on its way until the
            // store catches up with the pane.
            test_support::FakeDesktop& desktop = test_support::InstallFakePlatform();
            desktop.OnSyncBrowserCookies([] {
                platform::Cookie cookie;
                cookie.domain = "market.localhost";
                cookie.hostOnly = false;
                cookie.name = "pane_signin";
                cookie.value = "1";
                platform::MirrorCookieAdded(cookie);
            });
            StartWork(test_support::kMemberHomeOfSellerMe);
            for (const std::string& cookies : market.SellerCentreCookies())
                std::fprintf(stderr, "seller centre sent [%s]\n", cookies.c_str());
            std::_Exit(kReturned);
        },
        testing::ExitedWithCode(kReturned), "seller centre sent \\[pane_signin=1\\]");
}

}  // namespace

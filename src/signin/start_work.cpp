#include "signin/start_work.h"

#include "common/program_values.h"
#include "common/show_main_window.h"
#include "common/status_dictionary.h"
#include "platform/browser_cookies.h"
#include "platform/dialogs.h"
#include "platform/instance_call.h"
#include "platform/messages.h"
#include "platform/system_error_text.h"
#include "platform/window_controls.h"
#include "signin/icon_picture.h"
#include "signin/seller_database.h"
#include "signin/seller_identity.h"
#include "signin/signin_texts.h"
#include "tracking/changed_rows.h"
#include "tracking/order_passes.h"
#include "tracking/order_tables.h"
#include "tracking/tick_report.h"
#include "web/endpoints.h"
#include "web/fetch_page.h"

namespace {

// Set by the first start of work that finds the seller's identity, for the
// rest of the run.
bool workStarted = false;

// Tray icon, tray tip, avatar picture, label and caption, in this order.
void DressWindowForSeller()
{
    if (托盘图标1 != nullptr) {
        if (mainWindow != nullptr) 托盘图标1->SetIconBytes(mainWindow->IconBytes());
        ShowChangedRowsInTrayTip();
    }
    if (图片框1 != nullptr) 图片框1->SetPictureBytes(sellerAvatar);
    if (标签1 != nullptr) 标签1->SetText(sellerNick);
    if (mainWindow != nullptr) mainWindow->SetCaption(sellerNick);
}

// Deletes the seller's old database file. A file that cannot be deleted, or
// a seller that another running copy has claimed, ends the program after
// the duplicate sign-in message; the copy that works for the seller is
// called to the front first, so the seller finds it behind the message.
// A lock that cannot be made at all (its folder cannot be written) is no
// sign of another copy: the message names the folder and the system's
// reason, and the program ends too. Holding the seller, this copy answers
// calls from now on by showing its main window as the tray does.
void GuardAgainstSecondCopy(const platform::Text& path)
{
    const SellerClaim claim = ClaimSellerDatabase(path);
    const unsigned flags = platform::kMbOk | platform::kMbIconExclamation | platform::kMbTaskModal;
    switch (claim.outcome) {
    case SellerClaim::Outcome::kClaimed: platform::ListenForCallsOf(sellerNick, ShowMainWindow); return;
    case SellerClaim::Outcome::kNoLock:
        platform::ShowMessageBox(texts::kCannotMakeSignInLock + platform::GbkFromUtf8(claim.lockFolder) +
                                     "\n" + platform::SystemErrorText(claim.error),
                                 texts::kCannotSignIn, flags);
        platform::EndProgram(1);
    case SellerClaim::Outcome::kTaken:
        platform::CallCopyOf(sellerNick);
        platform::ShowMessageBox(texts::kAlreadySignedIn, texts::kCannotSignInTwice, flags);
        break;
    }
    platform::EndProgram(0);
}

// Failures to open the file, create the tables or open the record sets are
// ignored.
void OpenSellerDatabase(const platform::Text& path)
{
    if (orderDb == nullptr) return;
    orderDb->Open(path);
    orderDb->Execute(CreateOrderTableStatement("OK1"));
    orderDb->Execute(CreateOrderTableStatement("OK2"));
    if (ok1Table != nullptr) ok1Table->Open(*orderDb, "OK1");
    if (ok2Table != nullptr) ok2Table->Open(*orderDb, "OK2");
}

void ShowOrderSearchBox()
{
    if (标签3 != nullptr) 标签3->SetVisible(true);
    if (编辑框1 != nullptr) 编辑框1->SetVisible(true);
    if (超级按钮3 != nullptr) 超级按钮3->SetVisible(true);
}

}  // namespace

void StartWork(const platform::Text& html)
{
    platform::Text nick;
    if (!ReadSellerNick(html, nick)) return;
    // Everything below waits with window messages handled, and so may the
    // caller's reads of the page before this call: a later load of the member
    // home page can call in meanwhile. Only the first call that finds the
    // identity goes on, once per run.
    if (workStarted) return;
    workStarted = true;
    sellerNick = nick;

    // The member home page may have just set cookies that the browser pane
    // has not yet handed to the request store; the seller centre needs them.
    platform::SyncBrowserCookies();
    const platform::Text layout =
        platform::TextOfBytes(FetchPage(EndpointAddress(EndpointRole::SellerCentre)));
    platform::Text avatarAddress;
    if (!ReadAvatarAddress(layout, avatarAddress)) platform::EndProgram(0);
    sellerAvatar = FetchPage(avatarAddress);

    ComposeIconPicture();
    BuildWindowIcon();
    DressWindowForSeller();

    const platform::Text path = SellerDatabasePath(sellerNick);
    GuardAgainstSecondCopy(path);
    OpenSellerDatabase(path);
    SeedStatusDictionary();
    ShowOrderSearchBox();

    // The first passes are judged as a refresh tick is.
    BeginTickReport();
    WatchAwaitingOrders();
    HarvestShippedOrders();
    EndTickReport();
}

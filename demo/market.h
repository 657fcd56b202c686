#pragma once
// The state of a demo marketplace and every change of it, safe to use from
// the server's threads and from tests at the same time: the data set and the
// clock that moves it on, the sign-in sessions, the security check, the error
// page and the IM contacts that were opened.
#include <atomic>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "data_generator.h"
#include "market_options.h"
#include "market_types.h"
#include "random_source.h"
#include "sessions.h"
#include "time_model.h"

namespace market {

// One visit of the IM contact address.
struct ImContact {
    Text buyer;   // the uid, decoded from UTF-8 into code page 936
    Text seller;  // the account name after "cntaobao" in fromid (code page 936 bytes)
    std::string query;
};

// The sellers who can sign in: the demo account, which owns the data set,
// and, with "--second-seller", another seller's account that has sold
// nothing, for checking that a program refuses someone else's shop.
enum class Account { First, Second };

struct OrderListPage {
    std::vector<Order> orders;
    int page = 1;
    int pageSize = 15;
    int totalCount = 0;
    int totalPages = 0;
};

class Market {
public:
    explicit Market(const MarketOptions& options, std::time_t now = std::time(nullptr));

    const MarketOptions& Options() const { return options_; }
    const Text& SellerNick() const { return options_.sellerNick; }
    bool HasSecondSeller() const { return !options_.secondSeller.empty(); }
    // The account the login page shows as the demo account (and so signs in
    // by itself with --auto-sign-in); the first unless the control says
    // otherwise.
    Account ShownAccount() const { return shownSecond_ ? Account::Second : Account::First; }
    void ShowAccount(Account account) { shownSecond_ = account == Account::Second; }
    // Whether the login and verification pages fill themselves in: set by
    // --auto-sign-in, changed by the control.
    bool AutoSignIn() const { return autoSignIn_; }
    void SetAutoSignIn(bool on) { autoSignIn_ = on; }
    const Text& NickOf(Account account) const;

    // Sessions. `SignIn` opens a session of an account (the demo account's
    // unless told); `SignOut` ends the sessions of every account.
    SessionCookies SignIn(Account account = Account::First);
    void SignOut();
    bool IsSignedIn(const std::string& cookieHeader) const;
    // The account whose open session the header's cookies belong to.
    std::optional<Account> AccountOf(const std::string& cookieHeader) const;
    std::size_t SessionCount() const;
    // The account with this name and password, if there is one.
    std::optional<Account> CheckPassword(const Text& nick, const std::string& password) const;

    // The security check: while it is on, a sign-in and the member home page
    // lead to the verification page; passing it turns it off.
    void SetSecurityCheck(bool on);
    bool SecurityCheckOn() const;
    const std::string& VerificationCode() const { return verificationCode_; }
    // A sign-in of `account` that waits for the verification code; the
    // ticket names it.
    std::string HoldSignIn(Account account = Account::First);
    // Passes the check with `code`; a held sign-in is completed and the
    // cookies of its account's new session returned (none when the ticket
    // names no held sign-in).
    bool PassSecurityCheck(const std::string& code, const std::string& ticket,
                           std::optional<SessionCookies>& cookies);

    // The error page: the next page a browser asks for leads to it.
    void SetErrorPageNext(bool on);
    bool TakeErrorPage();

    // Data, as `viewer` sees it: the demo account all of it, the second
    // seller none (an empty list, no order, no parcel).
    OrderListPage ListOrders(bool shipped, int page, int pageSize, Account viewer = Account::First) const;
    std::optional<Order> FindOrder(const Text& id, Account viewer = Account::First) const;
    std::optional<Parcel> FindParcel(const Text& logisticsNumber, Account viewer = Account::First) const;
    DataSet Snapshot() const;
    // Puts a data set of the caller's own in place of the generated one.
    void ReplaceData(DataSet data);

    // Changes, stamped with `now`.
    bool Ship(const Text& orderId, std::time_t now = std::time(nullptr));
    bool AdvanceParcel(const Text& logisticsNumber, std::time_t now = std::time(nullptr));
    int AdvanceOrder(const Text& orderId, std::time_t now = std::time(nullptr));
    bool Close(const Text& orderId);
    TickReport Tick(std::time_t now = std::time(nullptr));
    // `count` new orders of the demo account, paid at `now` and awaiting
    // shipment: their ids, in the order they were added. None at all when
    // the data set has no room for every one of them (it holds at most
    // kMaxOrders).
    std::vector<Text> AddAwaitingOrders(int count, std::time_t now = std::time(nullptr));

    void RecordImContact(const ImContact& contact);
    std::vector<ImContact> ImContacts() const;

private:
    struct HeldSignIn {
        std::string ticket;
        Account account;
    };

    MarketOptions options_;
    std::atomic<bool> shownSecond_{false};
    std::atomic<bool> autoSignIn_{false};
    mutable std::mutex mutex_;
    DataGenerator generator_;
    DataSet data_;
    RandomSource clock_;
    Sessions sessions_;
    std::string verificationCode_;
    bool securityCheck_ = false;
    bool errorPageNext_ = false;
    std::vector<HeldSignIn> heldSignIns_;
    RandomSource tickets_;
    std::vector<ImContact> imContacts_;
};

}  // namespace market

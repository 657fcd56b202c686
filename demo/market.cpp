#include "market.h"

#include <algorithm>

#include "url_text.h"

namespace market {

Market::Market(const MarketOptions& options, std::time_t now)
    : options_(options),
      generator_(options.seed),
      clock_(options.seed * 31 + 7),
      sessions_(options.seed * 131 + 17),
      tickets_(options.seed * 137 + 3)
{
    if (options_.sellerNick.empty()) options_.sellerNick = DefaultSellerNick();
    autoSignIn_ = options_.autoSignIn;
    data_ = generator_.Generate(options_.orders, now);
    securityCheck_ = options_.securityCheck;
    RandomSource codes(options.seed * 7 + 1);
    verificationCode_ = std::to_string(codes.Between(1000, 9999));
}

const Text& Market::NickOf(Account account) const
{
    return account == Account::Second ? options_.secondSeller : options_.sellerNick;
}

SessionCookies Market::SignIn(Account account)
{
    std::lock_guard<std::mutex> guard(mutex_);
    return sessions_.Open(PercentEncoded(NickOf(account)));
}

void Market::SignOut()
{
    std::lock_guard<std::mutex> guard(mutex_);
    sessions_.CloseAll();
    heldSignIns_.clear();
}

bool Market::IsSignedIn(const std::string& cookieHeader) const
{
    std::lock_guard<std::mutex> guard(mutex_);
    return sessions_.Recognises(cookieHeader);
}

std::optional<Account> Market::AccountOf(const std::string& cookieHeader) const
{
    std::lock_guard<std::mutex> guard(mutex_);
    const SessionCookies* session = sessions_.Find(cookieHeader);
    if (session == nullptr) return std::nullopt;
    // A session carries its account's name; the two names differ.
    const bool second = HasSecondSeller() && PercentDecoded(session->nick, false) == options_.secondSeller;
    return second ? Account::Second : Account::First;
}

std::size_t Market::SessionCount() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    return sessions_.Count();
}

std::optional<Account> Market::CheckPassword(const Text& nick, const std::string& password) const
{
    if (password != options_.password) return std::nullopt;
    // A browser sends the account name in the page's code page; one that
    // sends UTF-8 is understood as well.
    auto named = [&](const Text& name) { return nick == name || platform::GbkFromUtf8(nick) == name; };
    if (named(options_.sellerNick)) return Account::First;
    if (HasSecondSeller() && named(options_.secondSeller)) return Account::Second;
    return std::nullopt;
}

void Market::SetSecurityCheck(bool on)
{
    std::lock_guard<std::mutex> guard(mutex_);
    securityCheck_ = on;
}

bool Market::SecurityCheckOn() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    return securityCheck_;
}

std::string Market::HoldSignIn(Account account)
{
    std::lock_guard<std::mutex> guard(mutex_);
    std::string ticket = "T" + tickets_.Digits(12);
    heldSignIns_.push_back({ticket, account});
    return ticket;
}

bool Market::PassSecurityCheck(const std::string& code, const std::string& ticket,
                               std::optional<SessionCookies>& cookies)
{
    std::lock_guard<std::mutex> guard(mutex_);
    cookies.reset();
    if (code != verificationCode_) return false;
    securityCheck_ = false;
    auto held = std::find_if(heldSignIns_.begin(), heldSignIns_.end(),
                             [&](const HeldSignIn& signIn) { return signIn.ticket == ticket; });
    if (!ticket.empty() && held != heldSignIns_.end()) {
        cookies = sessions_.Open(PercentEncoded(NickOf(held->account)));
        heldSignIns_.erase(held);
    }
    return true;
}

void Market::SetErrorPageNext(bool on)
{
    std::lock_guard<std::mutex> guard(mutex_);
    errorPageNext_ = on;
}

bool Market::TakeErrorPage()
{
    std::lock_guard<std::mutex> guard(mutex_);
    bool next = errorPageNext_;
    errorPageNext_ = false;
    return next;
}

OrderListPage Market::ListOrders(bool shipped, int page, int pageSize, Account viewer) const
{
    std::lock_guard<std::mutex> guard(mutex_);
    OrderListPage list;
    list.page = std::max(page, 1);
    list.pageSize = std::clamp(pageSize, 1, 100);
    if (viewer != Account::First) return list;
    const long long first = static_cast<long long>(list.page - 1) * list.pageSize;
    for (const auto& order : data_.orders) {
        if (!(shipped ? ListedAsShipped(order) : ListedAsAwaiting(order))) continue;
        if (list.totalCount >= first && list.totalCount < first + list.pageSize) list.orders.push_back(order);
        ++list.totalCount;
    }
    list.totalPages = (list.totalCount + list.pageSize - 1) / list.pageSize;
    return list;
}

std::optional<Order> Market::FindOrder(const Text& id, Account viewer) const
{
    std::lock_guard<std::mutex> guard(mutex_);
    const Order* order = viewer == Account::First ? data_.FindOrder(id) : nullptr;
    if (order == nullptr) return std::nullopt;
    return *order;
}

std::optional<Parcel> Market::FindParcel(const Text& logisticsNumber, Account viewer) const
{
    std::lock_guard<std::mutex> guard(mutex_);
    const Parcel* parcel = viewer == Account::First ? data_.FindParcel(logisticsNumber) : nullptr;
    if (parcel == nullptr) return std::nullopt;
    return *parcel;
}

void Market::ReplaceData(DataSet data)
{
    std::lock_guard<std::mutex> guard(mutex_);
    data_ = std::move(data);
}

DataSet Market::Snapshot() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    return data_;
}

bool Market::Ship(const Text& orderId, std::time_t now)
{
    std::lock_guard<std::mutex> guard(mutex_);
    Order* order = data_.FindOrder(orderId);
    return order != nullptr && ShipOrder(*order, now);
}

bool Market::AdvanceParcel(const Text& logisticsNumber, std::time_t now)
{
    std::lock_guard<std::mutex> guard(mutex_);
    for (auto& order : data_.orders) {
        for (auto& parcel : order.parcels) {
            if (parcel.logisticsNumber != logisticsNumber) continue;
            return order.shipped && market::AdvanceParcel(parcel, now);
        }
    }
    return false;
}

int Market::AdvanceOrder(const Text& orderId, std::time_t now)
{
    std::lock_guard<std::mutex> guard(mutex_);
    Order* order = data_.FindOrder(orderId);
    if (order == nullptr || !order->shipped) return 0;
    int advanced = 0;
    for (auto& parcel : order->parcels) advanced += market::AdvanceParcel(parcel, now) ? 1 : 0;
    return advanced;
}

bool Market::Close(const Text& orderId)
{
    std::lock_guard<std::mutex> guard(mutex_);
    Order* order = data_.FindOrder(orderId);
    return order != nullptr && CloseOrder(*order);
}

TickReport Market::Tick(std::time_t now)
{
    std::lock_guard<std::mutex> guard(mutex_);
    return market::Tick(data_, generator_, clock_, now);
}

std::vector<Text> Market::AddAwaitingOrders(int count, std::time_t now)
{
    std::lock_guard<std::mutex> guard(mutex_);
    std::vector<Text> added;
    if (count <= 0 || data_.orders.size() + static_cast<size_t>(count) > static_cast<size_t>(kMaxOrders))
        return added;
    for (int i = 0; i < count; ++i) {
        Order order = generator_.NewAwaitingOrder(now);
        added.push_back(order.id);
        data_.Insert(std::move(order));
    }
    return added;
}

void Market::RecordImContact(const ImContact& contact)
{
    std::lock_guard<std::mutex> guard(mutex_);
    imContacts_.push_back(contact);
}

std::vector<ImContact> Market::ImContacts() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    return imContacts_;
}

}  // namespace market

#include "market_request.h"

#include "url_text.h"

namespace market {

MarketRequest MakeMarketRequest(const httplib::Request& http, Market& market)
{
    MarketRequest request{http,
                          ParseHost(http.get_header_value("Host")),
                          PathOfTarget(http.target),
                          QueryOfTarget(http.target),
                          {},
                          {},
                          market};
    request.params = ParseForm(request.query);
    if (http.method == "POST") request.form = ParseForm(http.body);
    return request;
}

}  // namespace market

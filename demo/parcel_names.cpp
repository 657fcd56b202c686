#include "parcel_names.h"

namespace market {
namespace {

// The parcel whose `key` equals one of the two spellings; null without one.
template <typename Key>
const Parcel* FindBy(const DataSet& data, const Text& first, const Text& second, Key key)
{
    for (const auto& order : data.orders) {
        for (const auto& parcel : order.parcels) {
            const Text value = key(parcel);
            if (!value.empty() && (value == first || value == second)) return &parcel;
        }
    }
    return nullptr;
}

}  // namespace

Text LogisticsNumberNamed(const DataSet& data, const std::string& name)
{
    try {
        // Blanks come along when a cell's text is copied or typed.
        const Text asGiven(platform::TrimBlanks(name, " \t\r\n"));
        if (asGiven.empty()) return Text();
        // The argument is UTF-8 as a browser or curl sends it; the market's
        // texts are code page 936.
        const Text converted = platform::GbkFromUtf8(asGiven);
        const Parcel* parcel =
            FindBy(data, asGiven, converted, [](const Parcel& p) { return p.logisticsNumber; });
        if (parcel == nullptr)
            parcel = FindBy(data, asGiven, converted, [](const Parcel& p) { return p.mailNo; });
        if (parcel == nullptr) {
            parcel = FindBy(data, asGiven, converted,
                            [](const Parcel& p) { return p.mailNo.empty() ? Text() : p.carrier + p.mailNo; });
        }
        return parcel == nullptr ? Text() : parcel->logisticsNumber;
    } catch (...) {
        return Text();
    }
}

}  // namespace market

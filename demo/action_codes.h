#pragma once
// The carrier action codes the trace service reports, grouped by the stage of
// a parcel's journey they stand for. Together the groups hold every code of
// the program's default status dictionary, and the codes of the in-transit
// group are unknown to that dictionary.
#include <string>
#include <vector>

namespace market::codes {

inline const std::string kConsign = "CONSIGN";
// Collected, departed, arrived: codes the default dictionary does not list.
inline const std::string kCollected = "GOT";
inline const std::string kDeparted = "DEPARTURE";
inline const std::string kArrived = "ARRIVAL";
inline const std::vector<std::string> kInTransit = {kCollected, kDeparted, kArrived};

inline const std::vector<std::string> kWarehouse = {"TRADE_WAREHOUSE_RECEIVE", "TRADE_WAREHOUSE_ENTRY",
                                                    "SC_INBOUND_SUCCESS", "SC_SIGN_IN_SUCCESS",
                                                    "SC_OUTBOUND_SUCCESS"};
inline const std::vector<std::string> kDelivering = {"SENT_SCAN", "TMS_DELIVERING", "GTMS_DELIVERING"};
inline const std::vector<std::string> kSigned = {
    "SIGNED", "STA_SIGN", "GSTA_SIGN", "STA_VILLAGER_SIGN", "CONFIRM_SIGNED", "TMS_SIGN", "GTMS_SIGNED"};
inline const std::vector<std::string> kSignedByAgent = {"STA_INBOUND", "STA_VILLAGE_IN", "INBOUND",
                                                        "STA_TOWN_ENTRUCKING"};
inline const std::string kRefused = "TMS_FAILED";

// The 21 codes of the default status dictionary, in its order.
inline std::vector<std::string> DefaultDictionaryCodes()
{
    std::vector<std::string> all = {kConsign};
    all.insert(all.end(), kDelivering.begin(), kDelivering.end());
    all.insert(all.end(), kSigned.begin(), kSigned.end());
    all.insert(all.end(), kSignedByAgent.begin(), kSignedByAgent.end());
    all.push_back(kRefused);
    all.insert(all.end(), kWarehouse.begin(), kWarehouse.end());
    return all;
}

}  // namespace market::codes

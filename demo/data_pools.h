#pragma once
// The pools the data generator draws from: buyer names, carriers, cities,
// item titles, couriers and the description of every trace event. All texts
// come out in code page 936.
#include <string>
#include <vector>

#include "platform/text.h"

namespace market::pools {

using platform::Text;

struct Carrier {
    Text name;               // "圆通速递"
    std::string code;        // "YTO"
    std::string mailPrefix;  // waybill number: prefix, then digits
    int mailDigits = 12;
    std::string mailSuffix;
};

const std::vector<Carrier>& Carriers();
// The carrier of that name; the first carrier for an unknown name.
const Carrier& CarrierNamed(const Text& name);
const std::vector<Text>& Cities();
const std::vector<Text>& Surnames();
const std::vector<Text>& GivenNames();
// Whole nick names and the words nick names are made of.
const std::vector<Text>& NickWords();
const std::vector<Text>& ItemTitles();
const std::vector<Text>& Couriers();

// The description of an event with this action code, with the placeholders
// {CITY}, {NEXT} (the next city), {CARRIER}, {COURIER} and {PHONE}.
const Text& DescriptionTemplate(const std::string& action);

}  // namespace market::pools

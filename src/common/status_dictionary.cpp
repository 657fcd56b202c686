
#include "common/status_dictionary.h"
#include "common/texts.h"
#include "platform/profile.h"
#include "platform/program_dir.h"

namespace {

const platform::Text kNameKey = "name";

struct DefaultEntry {
    const char* code;
    const platform::Text& word;
};

platform::Text BuildDefaultText()
{
    const DefaultEntry entries[] = {
        {"CONSIGN", texts::kShipped},
        {"SENT_SCAN", texts::kDelivering},
        {"TMS_DELIVERING", texts::kDelivering},
        {"GTMS_DELIVERING", texts::kDelivering},
        {"SIGNED", texts::kSigned},
        {"STA_SIGN", texts::kSigned},
        {"GSTA_SIGN", texts::kSigned},
        {"STA_VILLAGER_SIGN", texts::kSigned},
        {"CONFIRM_SIGNED", texts::kSigned},
        {"TMS_SIGN", texts::kSigned},
        {"GTMS_SIGNED", texts::kSigned},
        {"STA_INBOUND", texts::kSignedByAgent},
        {"STA_VILLAGE_IN", texts::kSignedByAgent},
        {"INBOUND", texts::kSignedByAgent},
        {"STA_TOWN_ENTRUCKING", texts::kSignedByAgent},
        {"TMS_FAILED", texts::kRefused},
        {"TRADE_WAREHOUSE_RECEIVE", texts::kTransitWarehouse},
        {"TRADE_WAREHOUSE_ENTRY", texts::kTransitWarehouse},
        {"SC_INBOUND_SUCCESS", texts::kTransitWarehouse},
        {"SC_SIGN_IN_SUCCESS", texts::kTransitWarehouse},
        {"SC_OUTBOUND_SUCCESS", texts::kTransitWarehouse},
    };
    platform::Text text;
    for (const auto& entry : entries) {
        if (!text.empty()) text += "\r\n";
        text += "[" + platform::Text(entry.code) + "]\r\nname=" + entry.word;
    }
    return text;
}

}  // namespace

platform::FilePath StatusDictionaryPath()
{
    return platform::JoinPath(platform::ProgramDirectory(), platform::FileNameOfText("Config.ini"));
}

const platform::Text& DefaultStatusDictionaryText()
{
    static const platform::Text text = BuildDefaultText();
    return text;
}

void SeedStatusDictionary()
{
    const platform::FilePath path = StatusDictionaryPath();
    if (platform::PathExists(path)) return;
    platform::CreateFileWithContent(path, DefaultStatusDictionaryText());
}

platform::Text LookUpStatusWord(const platform::Text& actionCode)
{
    return platform::ReadProfileString(actionCode, kNameKey, texts::kInTransit, StatusDictionaryPath());
}

std::vector<std::pair<platform::Text, platform::Text>> ListStatusCodes()
{
    std::vector<std::pair<platform::Text, platform::Text>> pairs;
    const platform::FilePath path = StatusDictionaryPath();
    for (const auto& code : platform::ReadProfileSectionNames(path))
        pairs.emplace_back(code, platform::ReadProfileString(code, kNameKey, platform::Text(), path));
    return pairs;
}

void SaveStatusWord(const platform::Text& code, const platform::Text& word)
{
    platform::WriteProfileString(code, kNameKey, word, StatusDictionaryPath());
}

#include "url_text.h"

namespace market {
namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string PercentEncoded(const std::string& bytes)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : bytes) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.' || c == '~';
        if (keep) {
            out.push_back(c);
        } else {
            auto byte = static_cast<unsigned char>(c);
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0F]);
        }
    }
    return out;
}

std::string PercentDecoded(const std::string& text, bool plusIsSpace)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::map<std::string, std::string> ParseForm(const std::string& text)
{
    std::map<std::string, std::string> form;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        std::string pair = text.substr(start, end - start);
        std::size_t equals = pair.find('=');
        std::string name = PercentDecoded(pair.substr(0, equals));
        std::string value =
            equals == std::string::npos ? std::string() : PercentDecoded(pair.substr(equals + 1));
        if (!name.empty()) form.emplace(std::move(name), std::move(value));
        start = end + 1;
    }
    return form;
}

std::string ValueOf(const std::map<std::string, std::string>& form, const std::string& name)
{
    auto found = form.find(name);
    return found == form.end() ? std::string() : found->second;
}

std::string PathOfTarget(const std::string& target)
{
    return target.substr(0, target.find('?'));
}

std::string QueryOfTarget(const std::string& target)
{
    auto question = target.find('?');
    return question == std::string::npos ? std::string() : target.substr(question + 1);
}

}  // namespace market

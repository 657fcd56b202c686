// The sign-in identity: the seller's account name from the member home page,
// the avatar address from the seller-centre reply, and the seller's database
// file named after the account name. Input: a reply.
#include "fuzz_support.h"
#include "platform/program_dir.h"
#include "signin/seller_database.h"
#include "signin/seller_identity.h"

using platform::Text;

namespace {

// SafeFileNameOfNick read back: "%XX" gives its byte, a double-byte
// character (a lead byte and a trail byte of 0x40 or above) passes whole.
Text UnescapedName(const Text& safe)
{
    Text name;
    for (size_t i = 0; i < safe.size();) {
        const unsigned char c = static_cast<unsigned char>(safe[i]);
        if (platform::IsLeadByte(c) && i + 1 < safe.size() &&
            static_cast<unsigned char>(safe[i + 1]) >= 0x40) {
            name.append(safe, i, 2);
            i += 2;
        } else if (c == '%' && i + 2 < safe.size()) {
            name.push_back(static_cast<char>(std::strtol(safe.substr(i + 1, 2).c_str(), nullptr, 16)));
            i += 3;
        } else {
            name.push_back(safe[i]);
            i += 1;
        }
    }
    return name;
}

void CheckFileName(const Text& nick)
{
    const Text safe = SafeFileNameOfNick(nick);
    // No "/" at all (a "\" byte stays only as the trail byte of a
    // double-byte character).
    FUZZ_CHECK(safe.find('/') == Text::npos);
    // Different names give different files: the name can be read back.
    FUZZ_CHECK(UnescapedName(safe) == nick);

    const platform::FilePath path = SellerDatabasePath(nick);
    const platform::FilePath folder = platform::ProgramDirectory() + "/";
    FUZZ_CHECK(platform::StartsWith(path, folder));
    const std::string file = path.substr(folder.size());
    FUZZ_CHECK(!file.empty() && file != "." && file != ".." && file.find('/') == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    platform::SetProgramDirectory(fuzz::ScratchFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Text reply = fuzz::TextOf(data, size);

    Text nick = "\x01unset";
    if (ReadSellerNick(reply, nick)) {
        FUZZ_CHECK(fuzz::IsPieceOf(nick, reply));
        CheckFileName(nick);
    } else {
        FUZZ_CHECK(nick == "\x01unset");
    }
    Text avatar = "\x01unset";
    if (ReadAvatarAddress(reply, avatar)) {
        FUZZ_CHECK(fuzz::IsPieceOf(avatar, reply));
    } else {
        FUZZ_CHECK(avatar == "\x01unset");
    }
    // Any bytes as an account name.
    CheckFileName(reply.substr(0, 256));
    return 0;
}

#include "signin/seller_database.h"

#include <cstdio>
#include <list>

#include "platform/file_lock.h"
#include "platform/program_dir.h"

namespace {
// Held until the program ends: the seller is taken while the program runs.
std::list<platform::ExclusiveFileLock> heldClaims;
}  // namespace

platform::Text SafeFileNameOfNick(const platform::Text& nick)
{
    platform::Text safe;
    for (size_t i = 0; i < nick.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(nick[i]);
        if (platform::IsLeadByte(c) && i + 1 < nick.size() &&
            static_cast<unsigned char>(nick[i + 1]) >= 0x40) {
            // A double-byte character passes whole: its trail byte (0x40 or
            // above) is no separator. A lead byte before a lower byte is no
            // character, and the byte after it is read on its own.
            safe += nick.substr(i, 2);
            ++i;
            continue;
        }
        if (c < 0x20 || c == '%' || c == '/' || c == '\\') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            safe += escaped;
        } else {
            safe += static_cast<char>(c);
        }
    }
    return safe;
}

platform::FilePath SellerDatabasePath(const platform::Text& nick)
{
    return platform::JoinPath(platform::ProgramDirectory(),
                              platform::FileNameOfText(SafeFileNameOfNick(nick) + ".DB"));
}

platform::FilePath SellerLockPath(const platform::FilePath& databasePath)
{
    const size_t separator = databasePath.find_last_of('/');
    const platform::FilePath name =
        separator == platform::FilePath::npos ? databasePath : databasePath.substr(separator + 1);
    return platform::JoinPath(platform::LockDirectory(), name + ".lock");
}

SellerClaim ClaimSellerDatabase(const platform::FilePath& path)
{
    SellerClaim claim;
    const platform::FilePath lockPath = SellerLockPath(path);
    claim.lockFolder = platform::LockDirectory();
    platform::MakePrivateFolder(claim.lockFolder);
    platform::ExclusiveFileLock& lock = heldClaims.emplace_back();
    switch (lock.TryLock(lockPath, &claim.error)) {
    case platform::LockResult::kTaken: break;
    case platform::LockResult::kHeldElsewhere:
        heldClaims.pop_back();
        claim.outcome = SellerClaim::Outcome::kTaken;
        return claim;
    case platform::LockResult::kUnavailable:
        heldClaims.pop_back();
        claim.outcome = SellerClaim::Outcome::kNoLock;
        return claim;
    }
    claim.outcome =
        platform::DeleteFileIfPresent(path) ? SellerClaim::Outcome::kClaimed : SellerClaim::Outcome::kTaken;
    return claim;
}

#pragma once
// The seller's database file in the program directory, and the guard that
// keeps a second running copy of the program away from the same seller.
#include "platform/text.h"

// The account name as a file name: "%", "/", "\" and control characters are
// written as %XX, so a name can never reach outside the program directory,
// and different names still give different files.
platform::Text SafeFileNameOfNick(const platform::Text& nick);
// Program directory + the seller's account name (made safe) + ".DB", in the
// file system's bytes: the folder as it is, the name converted from code
// page 936.
platform::FilePath SellerDatabasePath(const platform::Text& nick);

// The seller's lock: the database's file name + ".lock" in the per-user lock
// place (platform::LockDirectory), whatever folder holds the database, so
// that every copy of the program this user runs meets the same lock.
platform::FilePath SellerLockPath(const platform::FilePath& databasePath);

// What the claim of a seller came to.
struct SellerClaim {
    enum class Outcome {
        // The seller is this copy's until the program ends; the old
        // database file is gone.
        kClaimed,
        // Another running copy (or an earlier claim of this run) works for
        // the seller, or the old database file cannot be deleted.
        kTaken,
        // The lock file cannot be made in `lockFolder`, for the system's
        // reason `error` (an errno value).
        kNoLock,
    };
    Outcome outcome = Outcome::kTaken;
    platform::FilePath lockFolder;
    int error = 0;
};

// Claims the seller for this run (an exclusive lock on the seller's lock
// file, held until the program ends; the lock place is made first when it
// is missing) and deletes any old database file. Unless the seller is
// claimed, the database file is left untouched.
SellerClaim ClaimSellerDatabase(const platform::FilePath& path);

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

// Claims the seller for this run (an exclusive lock on the seller's lock
// file, held until the program ends) and deletes any old database file.
// False when another running copy (or an earlier claim of this run) works
// for the same seller, or the lock cannot be had: the file is then left
// untouched.
bool ClaimSellerDatabase(const platform::FilePath& path);

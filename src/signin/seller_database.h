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

// Claims the seller's database for this run and deletes any old file of it.
// False when another running copy (or an earlier claim of this run) works
// for the same seller: the file is then left untouched.
bool ClaimSellerDatabase(const platform::FilePath& path);

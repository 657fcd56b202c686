#pragma once
// The files the program keeps in its directory, checked after the soak: the
// status dictionary byte for byte as the start of work left it, and the
// seller's database whole, with both tables readable.
#include <string>
#include <vector>

#include "platform/text.h"

namespace soak {

// The file's bytes; empty when it cannot be read.
std::string FileBytes(const platform::FilePath& path);

struct DatabaseCheck {
    std::string integrity;  // "ok" when SQLite finds nothing wrong
    int ok1Records = -1;    // -1: the table cannot be read
    int ok2Records = -1;
    bool Intact() const { return integrity == "ok" && ok1Records >= 0 && ok2Records == 0; }
};

// Opened through a connection of its own; OK2 is empty between two passes.
DatabaseCheck CheckSellerDatabase(const platform::FilePath& path);

}  // namespace soak

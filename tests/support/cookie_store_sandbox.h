#pragma once
// Points the shared cookie store at an empty file of the test's own, so
// tests never read or write the user's cookies: every test that needs the
// store starts from an empty one. The files go when the test program ends.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/cookie_jar.h"

namespace test_support {

inline std::string FreshCookieStoreFile()
{
    static int counter = 0;
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("dorvan-cookies-" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::create_directories(dir);
    struct RemoveAtExit {
        std::filesystem::path dir;
        ~RemoveAtExit()
        {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    };
    static RemoveAtExit remover{dir};
    std::filesystem::path file = dir / ("cookies-" + std::to_string(++counter) + ".txt");
    std::filesystem::remove(file);
    // Before the store's first use, so it never opens the user's file.
    ::setenv("DORVAN_COOKIE_FILE", file.c_str(), 1);
    platform::SetCookieStoreFile(file.string());
    return file.string();
}

}  // namespace test_support

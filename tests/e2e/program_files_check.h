#pragma once
// What the files the program keeps between runs must look like however the
// program ended (the confirmed exit, a signal, a kill): the status
// dictionary Config.ini in the program folder and the cookie store's file.
// Each check gives a description of what is wrong, empty when nothing is.
#include <filesystem>
#include <set>
#include <string>

namespace e2e {

// Config.ini: missing (not seeded yet) is fine; when present, every line is
// blank, a comment, a "[section]" or a "key=value", every section's "name"
// can be read back, and the content is the default dictionary the program
// seeds (no one else writes it in these tests).
std::string ConfigIniProblems(const std::filesystem::path& file);

// The cookie store's file: missing is fine; when present, it ends with a
// line end and every line is a comment or a cookie line of seven
// tab-separated fields with a numeric expiry ("#HttpOnly_" before the
// domain marks a cookie line, not a comment).
std::string CookieFileProblems(const std::filesystem::path& file);

// The three cookies of a marketplace sign-in.
inline const std::set<std::string> kSignInCookies = {"cookie2", "_tb_token_", "_nk_"};

// Names of the cookies in the cookie file (libcurl's form) that belong to
// the marketplace and have not expired yet.
std::set<std::string> LiveMarketplaceCookies(const std::filesystem::path& file);

}  // namespace e2e

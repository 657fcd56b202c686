#pragma once
// The per-user folders of the XDG base directory rules, where the program
// keeps what a Windows program keeps in the user's profile: the registry
// stand-in's current-user hive (configuration) and the cookie store (data).
#include <string>

namespace platform {

// The user's home folder: $HOME when it is an absolute path, else the home
// folder of the user's password entry; empty when neither is known.
std::string UserHomeDir();
// The home folder of the account the program runs as: the one of the
// effective user's password entry, whatever the environment says, so that
// every copy the user starts (from the desktop, a shell, su or cron) finds
// the same folder; $HOME (when absolute) only for a user without an entry;
// empty when neither is known.
std::string AccountHomeDir();
// $XDG_CONFIG_HOME when it is an absolute path, else home + "/.config";
// empty when no home folder is known.
std::string UserConfigDir();
// $XDG_DATA_HOME when it is an absolute path, else home + "/.local/share";
// empty when no home folder is known.
std::string UserDataDir();

}  // namespace platform

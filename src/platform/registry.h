#pragma once
// A stand-in for the two registry hives the program touches. Values of
// HKEY_CURRENT_USER are kept in a per-user file and survive runs; values of
// HKEY_LOCAL_MACHINE are read from a machine-wide file that the program never
// writes. Missing keys, values or files read as empty text.
#include <cstdint>
#include <optional>

#include "platform/text.h"

namespace platform {

enum class RegistryHive { CurrentUser, LocalMachine };

// Writes a REG_DWORD value, creating the key when missing. Only the current
// user's hive can be written; a failed write is reported by the result.
bool RegistryWriteDword(RegistryHive hive, const Text& key, const Text& valueName, std::uint32_t data);
// Writes a REG_SZ value (code page 936 text; it ends at a zero byte, as a
// C string does), creating the key when missing, as RegistryWriteDword.
bool RegistryWriteText(RegistryHive hive, const Text& key, const Text& valueName, const Text& text);
// Reads a REG_DWORD value written before.
std::optional<std::uint32_t> RegistryReadDword(RegistryHive hive, const Text& key, const Text& valueName);
// Reads a text value, at most maxBytes - 1 bytes of it (as a buffer of
// maxBytes with its terminating zero would hold).
Text RegistryReadText(RegistryHive hive, const Text& key, const Text& valueName, int maxBytes);

// The files behind the hives (defaults: $XDG_CONFIG_HOME/dorvan/registry-hkcu.ini,
// i.e. ~/.config/dorvan/…, and /etc/dorvan/registry-hklm.ini). Tests, and a
// program directory given from outside (platform/program_dir_setting.h),
// point them elsewhere; an empty name returns that hive to its default file.
void SetRegistryFiles(const std::string& currentUserFile, const std::string& localMachineFile);

}  // namespace platform

#pragma once
// The running program's accessibility tree, read over the accessibility bus
// (AT-SPI) by small Python scripts with the system's bindings
// (python3-pyatspi). Every script starts with the same part, which walks
// the tree in one way for all of them:
//
//   applications(pid)  the accessible applications of the process `pid`;
//   walk(node)         `node` and what lies inside it as (node, role) pairs,
//                      parents first, at most 14 levels down, leaving out
//                      nodes that go while they are read and entering
//                      neither web content nor a table's cells;
//   role_of(node)      the node's role, None when it has gone.
//
// The part imports sys and pyatspi and prints UTF-8 line by line.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace e2e {

// The Python the accessibility bindings are installed for.
inline constexpr const char* kAccessibilityPython = "/usr/bin/python3";

// Writes the shared part and then `body` to `folder`/`name` (once for each
// name) and gives the script's path.
std::filesystem::path AccessibilityScript(const TempFolder& folder, const std::string& name,
                                          const std::string& body);

// Runs the script AccessibilityScript() writes with `arguments`: its
// standard output when it exits with 0, nothing otherwise.
std::optional<std::string> RunAccessibilityScript(const TempFolder& folder, const std::string& name,
                                                  const std::string& body,
                                                  const std::vector<std::string>& arguments);

}  // namespace e2e

#include "accessibility_tree.h"

#include <fstream>

#include "desktop_driver.h"

namespace e2e {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSharedPart = R"PY(
import sys
import pyatspi

sys.stdout.reconfigure(encoding="utf-8", line_buffering=True)


def applications(pid):
    for application in pyatspi.Registry.getDesktop(0):
        try:
            if application is not None and application.get_process_id() == pid:
                yield application
        except Exception:
            continue


def role_of(node):
    try:
        return node.getRole()
    except Exception:
        return None


def walk(node, depth=14):
    role = role_of(node) if node is not None else None
    if role is None:
        return
    yield node, role
    if depth == 0 or role in (pyatspi.ROLE_DOCUMENT_WEB, pyatspi.ROLE_TABLE):
        return
    try:
        children = list(node)
    except Exception:
        return
    for child in children:
        yield from walk(child, depth - 1)

)PY";

}  // namespace

fs::path AccessibilityScript(const TempFolder& folder, const std::string& name, const std::string& body)
{
    const fs::path script = folder / name;
    if (!fs::exists(script)) std::ofstream(script) << kSharedPart << body;
    return script;
}

std::optional<std::string> RunAccessibilityScript(const TempFolder& folder, const std::string& name,
                                                  const std::string& body,
                                                  const std::vector<std::string>& arguments)
{
    std::string command = std::string(kAccessibilityPython) + " " +
                          ShellQuoted(AccessibilityScript(folder, name, body).string());
    for (const std::string& argument : arguments) command += " " + ShellQuoted(argument);
    int code = 0;
    const std::string output = RunShell(command, &code);
    if (code != 0) return std::nullopt;
    return output;
}

}  // namespace e2e

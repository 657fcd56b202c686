#pragma once
// The surroundings of a main window in widget tests, as a first start on a
// machine without the marketplace: the browser pane's start address on a
// port of this machine where nothing answers, and registry values in a
// scratch folder. Enter() sets them up, Leave() (or the destructor) takes
// them away again.
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "common/program_values.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "shell/ui/main_window.h"
#include "web/endpoints.h"

namespace gui_test {

class MainWindowSandbox {
public:
    MainWindowSandbox() = default;
    ~MainWindowSandbox() { Leave(); }
    MainWindowSandbox(const MainWindowSandbox&) = delete;
    MainWindowSandbox& operator=(const MainWindowSandbox&) = delete;

    // `name` names the scratch folder. False when it could not be made.
    bool Enter(const std::string& name)
    {
        setenv("DORVAN_MARKETPLACE", "http://market.localhost:65531", 1);
        ReloadMarketplaceSetting();
        std::string pattern = (std::filesystem::temp_directory_path() / (name + ".XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) return false;
        folder_ = pattern;
        platform::SetRegistryFiles((folder_ / "hkcu.ini").string(), (folder_ / "hklm.ini").string());
        return true;
    }

    void Leave()
    {
        if (folder_.empty()) return;
        platform::SetRegistryFiles("", "");
        unsetenv("DORVAN_MARKETPLACE");
        ReloadMarketplaceSetting();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        folder_.clear();
    }

    // A main window, shown and exposed; null when it could not be shown.
    static std::unique_ptr<MainWindow> OpenWindow()
    {
        auto window = std::make_unique<MainWindow>();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) return nullptr;
        return window;
    }

    // The scratch folder, empty outside Enter() and Leave().
    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

// Appends a data row to the main window's order grid 高级表格1 with the
// seven cells given in UTF-8, and gives its row number.
inline int AppendOrderRow(const char* const (&utf8Cells)[7])
{
    const int row = 高级表格1->AppendRow();
    for (int column = 0; column < 7; ++column)
        高级表格1->SetCell(row, column, platform::GbkFromUtf8(utf8Cells[column]));
    return row;
}

}  // namespace gui_test

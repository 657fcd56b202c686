#pragma once
// The surroundings of a main window in widget tests, as a first start on a
// machine without the marketplace: the browser pane's start address on a
// port of this machine where nothing answers, and registry values in a
// scratch folder. Enter() sets them up, Leave() (or the destructor) takes
// them away again and brings back the marketplace from before.
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "common/program_values.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "shell/ui/main_window.h"
#include "tests/support/scoped_marketplace.h"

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
        marketplace_.emplace(test_support::kNothingAnswersMarketplace);
        std::string pattern = (std::filesystem::temp_directory_path() / (name + ".XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) return false;
        folder_ = pattern;
        platform::SetRegistryFiles((folder_ / "hkcu.ini").string(), (folder_ / "hklm.ini").string());
        return true;
    }

    void Leave()
    {
        if (!folder_.empty()) {
            platform::SetRegistryFiles("", "");
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
            folder_.clear();
        }
        marketplace_.reset();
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
    // From Enter() to Leave(): every test of a suite whose sandbox is a
    // static member (SetUpTestSuite to TearDownTestSuite) meets it, as the
    // window opened once for them all does.
    std::optional<test_support::ScopedMarketplace> marketplace_;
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

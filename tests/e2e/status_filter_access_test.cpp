// The status filter strip above the grid as a screen reader meets it over
// the accessibility bus (AT-SPI), in the real program against the demo
// marketplace: its tabs named by their labels with the chosen one marked,
// the mark following the keyboard and the mouse, and a count that changes
// told as a change of its tab's name.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "accessibility_tree.h"
#include "desktop_driver.h"
#include "e2e_support.h"
#include "program_on_desktop_fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kEntryNames = {"全部",   "已签收", "代签收",      "已发货", "中转仓", "派件中",
                                              "已拒签", "运送中", "超2天未更新", "有更新", "未查询"};
constexpr size_t kUpdatedEntry = 9;
constexpr size_t kNotLookedUpEntry = 10;

// Prints, for the application with the given process id, "rows N" for the
// order grid (the table of seven columns), "lists N" for its lists of tabs
// and, for the first of them (the strip's), one line per child:
// "child ROLE<TAB>FOCUSED<TAB>SELECTED<TAB>X Y W H<TAB>NAME". Exits with 1
// while there is no list of tabs.
constexpr const char* kStripScript = R"PY(
pid = int(sys.argv[1])

for application in applications(pid):
    lists = []
    for node, role in walk(application):
        if role == pyatspi.ROLE_TABLE and node.queryTable().nColumns == 7:
            print("rows", node.queryTable().nRows)
        if role == pyatspi.ROLE_PAGE_TAB_LIST:
            lists.append(node)
    if not lists:
        sys.exit(1)
    print("lists", len(lists))
    print("listname", lists[0].name)
    for child in lists[0]:
        states = child.getState()
        box = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print("child %s\t%d\t%d\t%d %d %d %d\t%s" % (
            child.getRoleName(), states.contains(pyatspi.STATE_FOCUSED),
            states.contains(pyatspi.STATE_SELECTED), box.x, box.y, box.width, box.height, child.name))
    sys.exit(0)
sys.exit(1)
)PY";

// Listens for changes of accessible names on the accessibility bus, prints
// "ready" once it listens, then one line per change:
// "name PID<TAB>ROLE<TAB>NAME", the sender's process id and role and the
// name the change tells.
constexpr const char* kNameChangeScript = R"PY(
def renamed(event):
    try:
        pid = event.host_application.get_process_id()
    except Exception:
        pid = -1
    try:
        role = event.source.getRoleName()
    except Exception:
        role = "?"
    print("name %d\t%s\t%s" % (pid, role, event.source_name))


pyatspi.Registry.registerEventListener(renamed, "object:property-change:accessible-name")
print("ready")
pyatspi.Registry.start()
)PY";

struct Tab {
    std::string role;
    bool focused = false;
    bool selected = false;
    ScreenRect place;
    std::string name;
};

// The strip's tabs and the grid as the accessibility bus shows them.
struct StripSeen {
    int tabLists = 0;
    std::string listName;
    int gridRows = -1;
    std::vector<Tab> children;

    std::vector<Tab> PageTabs() const
    {
        std::vector<Tab> tabs;
        std::copy_if(children.begin(), children.end(), std::back_inserter(tabs),
                     [](const Tab& child) { return child.role == "page tab"; });
        return tabs;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const Tab& tab : PageTabs()) names.push_back(tab.name);
        return names;
    }
    // The indexes among PageTabs() of the tabs marked selected: the chosen
    // entry.
    std::vector<int> Chosen() const
    {
        std::vector<int> chosen;
        const std::vector<Tab> tabs = PageTabs();
        for (size_t i = 0; i < tabs.size(); ++i) {
            if (tabs[i].selected) chosen.push_back(static_cast<int>(i));
        }
        return chosen;
    }
};

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> SplitAt(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
    return parts;
}

template <typename Names>
std::string Joined(const Names& names)
{
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " | ") + name;
    return text;
}

std::string Label(size_t entry, int count)
{
    return kEntryNames[entry] + " " + std::to_string(count);
}

// The label's name and count: "派件中 3" gives "派件中" and 3; nothing when
// the label is not a name, one blank and a number.
std::optional<std::pair<std::string, int>> NameAndCount(const std::string& label)
{
    const size_t blank = label.rfind(' ');
    if (blank == std::string::npos || blank == 0 || blank + 1 == label.size()) return std::nullopt;
    const std::string digits = label.substr(blank + 1);
    if (digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::make_pair(label.substr(0, blank), std::stoi(digits));
}

class StatusFilterAccessTest : public ProgramOnDesktopTest {
protected:
    StatusFilterAccessTest()
        : ProgramOnDesktopTest({.accessibilityBus = true,
                                .marketOptions = {"--orders", "20", "--seed", "7", "--auto-sign-in"}})
    {}

    // Starts the program and waits for the grid with every row traced, for
    // its main window and for the strip to count every row and none left
    // to look up.
    void StartWithFilledGrid()
    {
        QJsonObject state;
        ASSERT_NO_FATAL_FAILURE(StartProgramUntil(GridFilledAndTraced, kGridTimeout, &state));
        rows_ = state["rows"].toArray();
        pid_ = static_cast<pid_t>(state["pid"].toInteger());
        const std::vector<unsigned long> windows = MainWindowsOnceOne(pid_, state);
        ASSERT_EQ(windows.size(), 1u);
        window_ = windows.front();
        const int rows = static_cast<int>(rows_.size());
        ASSERT_TRUE(WaitUntil(
            [&] {
                strip_ = ReadStrip();
                const std::vector<std::string> names = strip_ ? strip_->Names() : std::vector<std::string>();
                return names.size() == kEntryNames.size() && names.front() == Label(0, rows) &&
                       names[kNotLookedUpEntry] == Label(kNotLookedUpEntry, 0);
            },
            kStartTimeout))
            << "the strip over the accessibility bus: "
            << (strip_ ? Joined(strip_->Names()) : std::string("not found"));
    }

    std::optional<StripSeen> ReadStrip() const
    {
        const std::optional<std::string> output =
            RunAccessibilityScript(folder_, "filter_strip.py", kStripScript, {std::to_string(pid_)});
        if (!output) return std::nullopt;
        StripSeen strip;
        std::istringstream lines(*output);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("rows ", 0) == 0) {
                strip.gridRows = std::stoi(line.substr(5));
            } else if (line.rfind("listname ", 0) == 0) {
                strip.listName = line.substr(9);
            } else if (line.rfind("lists ", 0) == 0) {
                strip.tabLists = std::stoi(line.substr(6));
            } else if (line.rfind("child ", 0) == 0) {
                const std::vector<std::string> fields = SplitAt(line.substr(6), '\t');
                if (fields.size() != 5) return std::nullopt;
                Tab tab;
                tab.role = fields[0];
                tab.focused = fields[1] == "1";
                tab.selected = fields[2] == "1";
                std::istringstream(fields[3]) >> tab.place.x >> tab.place.y >> tab.place.width >>
                    tab.place.height;
                tab.name = fields[4];
                strip.children.push_back(tab);
            }
        }
        return strip;
    }

    // Waits until the tab `index` alone is marked as the chosen one.
    void ExpectChosenAlone(int index) const
    {
        std::optional<StripSeen> strip;
        const bool alone = WaitUntil(
            [&] {
                strip = ReadStrip();
                return strip && strip->Chosen() == std::vector<int>{index};
            },
            kStartTimeout);
        EXPECT_TRUE(alone) << "wanted " << kEntryNames[static_cast<size_t>(index)]
                           << " alone, marked: " << (strip ? ChosenNames(*strip) : std::string("no strip"));
    }

    static std::string ChosenNames(const StripSeen& strip)
    {
        std::vector<std::string> names;
        for (const int index : strip.Chosen())
            names.push_back(strip.PageTabs()[static_cast<size_t>(index)].name);
        return Joined(names);
    }

    // Gives the main window the keyboard, then presses `key` there.
    void PressInWindow(const std::string& key) const
    {
        RunShell("xdotool windowfocus --sync " + std::to_string(window_));
        PressKeys({key});
    }

    QJsonArray rows_;
    pid_t pid_ = -1;
    unsigned long window_ = 0;
    std::optional<StripSeen> strip_;
};

TEST_F(StatusFilterAccessTest, TabsAreNamedByTheirLabelsAndTheChosenMarkFollowsKeysAndClicks)
{
    ASSERT_NO_FATAL_FAILURE(StartWithFilledGrid());
    const StripSeen strip = *strip_;

    // The strip's tab bar is the window's only list of tabs, named for what
    // it does, and holds the entries alone (no scroll buttons).
    EXPECT_EQ(strip.tabLists, 1);
    EXPECT_EQ(strip.listName, "物流状态筛选");
    const std::vector<Tab> tabs = strip.PageTabs();
    ASSERT_EQ(tabs.size(), kEntryNames.size()) << Joined(strip.Names());
    EXPECT_EQ(strip.children.size(), tabs.size());
    const std::optional<ScreenRect> window = WindowPlace(window_);
    ASSERT_TRUE(window);
    int statusWordRows = 0;
    for (size_t i = 0; i < tabs.size(); ++i) {
        const std::optional<std::pair<std::string, int>> label = NameAndCount(tabs[i].name);
        ASSERT_TRUE(label) << "tab " << i << " is named \"" << tabs[i].name << "\"";
        EXPECT_EQ(label->first, kEntryNames[i]) << tabs[i].name;
        if (i >= 1 && i <= 7) statusWordRows += label->second;
        EXPECT_TRUE(tabs[i].place.width > 0 && window->Contains(tabs[i].place)) << tabs[i].name;
    }
    // The first counts every row of the grid, as the grid itself tells it.
    EXPECT_EQ(strip.gridRows, rows_.size());
    EXPECT_EQ(tabs[0].name, Label(0, strip.gridRows));
    // Every traced row carries one of the seven status words.
    EXPECT_EQ(statusWordRows, rows_.size()) << Joined(strip.Names());
    // A first start chooses the first. The keyboard is in the grid: no tab
    // is focused.
    EXPECT_EQ(strip.Chosen(), std::vector<int>{0}) << ChosenNames(strip);
    for (const Tab& tab : tabs) EXPECT_FALSE(tab.focused) << tab.name;

    // The desktop's key for the next page chooses the next entry.
    PressInWindow("ctrl+Tab");
    ExpectChosenAlone(1);

    // A click on a tab chooses it.
    MouseClick(tabs[kUpdatedEntry].place.CentreX(), tabs[kUpdatedEntry].place.CentreY());
    ExpectChosenAlone(static_cast<int>(kUpdatedEntry));
}

TEST_F(StatusFilterAccessTest, CountThatChangesIsToldAsANameChangeOfItsTab)
{
    // The listener comes first, so that the program knows from its start
    // that names are listened for.
    const fs::path script = AccessibilityScript(folder_, "name_changes.py", kNameChangeScript);
    const fs::path heard = folder_ / "name-changes.log";
    ChildProcess listener;
    ASSERT_TRUE(listener.Start(kAccessibilityPython, {script.string()}, {}, heard));
    ASSERT_TRUE(WaitUntil([&] { return ReadText(heard).rfind("ready\n", 0) == 0; }, kStartTimeout))
        << ReadText(heard);
    ASSERT_NO_FATAL_FAILURE(StartWithFilledGrid());
    // What is heard from here on comes after the labels read below.
    const size_t heardBefore = ReadText(heard).size();
    const std::optional<StripSeen> start = ReadStrip();
    ASSERT_TRUE(start);
    const std::vector<std::string> before = start->Names();
    ASSERT_EQ(before[kUpdatedEntry], Label(kUpdatedEntry, 0));

    // The first parcel that can move on goes to the end of its journey at
    // the marketplace, which gives its row a new status word, and F5 looks
    // it up at once.
    std::string moved;
    for (const QJsonValue& row : rows_) {
        const std::string waybill = row.toObject()["cells"].toArray().at(3).toString().toStdString();
        const std::string advance =
            "advance?parcel=" + QUrl::toPercentEncoding(waybill.c_str()).toStdString();
        for (int step = 0; step < 100 && market_.ControlJson(advance)["ok"].toBool(); ++step) moved = waybill;
        if (!moved.empty()) break;
    }
    ASSERT_FALSE(moved.empty()) << "no parcel could move on";
    PressInWindow("F5");

    std::optional<StripSeen> after;
    ASSERT_TRUE(WaitUntil(
        [&] {
            after = ReadStrip();
            return after && after->Names().size() == before.size() &&
                   after->Names()[kUpdatedEntry] != before[kUpdatedEntry];
        },
        kGridTimeout))
        << moved << " moved on, the labels stayed: " << Joined(after ? after->Names() : before);
    EXPECT_EQ(after->Names()[kUpdatedEntry], Label(kUpdatedEntry, 1));

    // Every label that changed was told with its new name, by its tab.
    std::set<std::string> changed;
    for (size_t i = 0; i < before.size(); ++i) {
        if (after->Names()[i] != before[i]) changed.insert(after->Names()[i]);
    }
    const std::string fromTab = "name " + std::to_string(pid_) + "\tpage tab\t";
    std::set<std::string> told;
    const bool allTold = WaitUntil(
        [&] {
            told.clear();
            std::istringstream lines(ReadText(heard).substr(heardBefore));
            for (std::string line; std::getline(lines, line);) {
                if (line.rfind(fromTab, 0) == 0) told.insert(line.substr(fromTab.size()));
            }
            return std::includes(told.begin(), told.end(), changed.begin(), changed.end());
        },
        kStartTimeout);
    EXPECT_TRUE(allTold) << "changed: " << Joined(changed) << "\ntold: " << Joined(told) << "\nheard:\n"
                         << ReadText(heard).substr(heardBefore);
}

}  // namespace
}  // namespace e2e

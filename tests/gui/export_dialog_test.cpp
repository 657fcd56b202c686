// Saving the order grid's rows from the main window as the seller does:
// the save dialog "导出表格" opens in the folder of the last export with a
// proposed name, the seller types a name and presses Enter, and the file
// written is read back with a spreadsheet reader of its own (openpyxl for
// .xlsx, Python's csv module for .csv) while the status bar says how many
// rows went where. A folder that cannot be written gets an error box and
// no file.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actions/export_rows.h"
#include "common/program_values.h"
#include "common/status_filter.h"
#include "common/status_words.h"
#include "main_window_sandbox.h"
#include "platform/controls.h"
#include "platform/qt/qt_status_bar.h"
#include "platform/system_error_text.h"
#include "platform/text.h"
#include "shell/ui/export_dialog.h"
#include "shell/ui/main_window.h"
#include "shell/ui/status_filter_strip.h"
#include "tests/support/missing_thing.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/spreadsheet_reader.h"
#include "tests/support/utf8_text.h"

namespace {

namespace fs = std::filesystem;
using platform::GbkFromUtf8;
using test_support::U;

// Prints each row of the workbook's first sheet: its cells' values as a JSON
// list, then the first cell's fill and weight.
constexpr const char* kXlsxReader = R"(import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
for row in ws.iter_rows():
    first = row[0]
    fill = first.fill.fgColor.rgb if first.fill.fill_type == "solid" else "none"
    print(json.dumps([c.value for c in row], ensure_ascii=False), fill, "bold" if first.font.b else "plain")
)";

// Prints each record the csv module reads, as a JSON list.
constexpr const char* kCsvReader = R"(import csv, json, sys
with open(sys.argv[1], encoding="utf-8-sig", newline="") as f:
    for record in csv.reader(f):
        print(json.dumps(record, ensure_ascii=False))
)";

// Acts on the first modal dialog of type T once it is shown; gives up
// after ten seconds.
template <typename T>
void OnNextDialog(const std::function<void(T*)>& act)
{
    // The poll timer and clock are made on the heap because this function returns at once, while
    // the caller goes on into a blocking modal call; the timer's checks then run inside that
    // dialog's own event loop, so this must be set up before the call that opens the dialog.
    auto* poll = new QTimer;
    auto* started = new QElapsedTimer;
    started->start();
    QObject::connect(poll, &QTimer::timeout, [poll, started, act] {
        T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        // qobject_cast yields null both when no modal widget is up and when the modal widget is of
        // another type, so polling goes on until a T is up or 10000 ms have passed.
        if (dialog == nullptr && started->elapsed() < 10000) return;
        // The timer is stopped before `act` runs, because `act` may itself block in a nested
        // dialog; a timer still running would fire again meanwhile. deleteLater is used because
        // this code runs inside the timer's own timeout signal.
        poll->stop();
        poll->deleteLater();
        delete started;
        if (dialog == nullptr) {
            // After ten seconds only a failure is recorded; no dialog is closed here.
            ADD_FAILURE() << "no dialog came up";
            return;
        }
        act(dialog);
    });
    poll->start(10);
}

// Types `name` over the name the dialog shows, as the seller does, and
// presses Enter.
void TypeNameAndPressEnter(QFileDialog* dialog, const QString& name)
{
    // Looked up by object name; a null result leaves nothing to type into.
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (edit == nullptr) {
        ADD_FAILURE() << "the dialog has no name box";
        // Rejecting lets the blocking call that opened the dialog return instead of hanging the
        // test.
        dialog->reject();
        return;
    }
    edit->setFocus();
    // Ctrl+A then Backspace empties the proposed name, so the typed name replaces it rather than
    // being appended.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Chinese comes from the input method, committed at once.
    QInputMethodEvent typed;
    // The whole name arrives as one committed string, with no preedit step.
    typed.setCommitString(name);
    QApplication::sendEvent(edit, &typed);
    // If the name points at an existing file, the overwrite question opens inside this key press,
    // so a handler for that box must already be waiting.
    QTest::keyClick(edit, Qt::Key_Return);
    // Still open: Enter did not save.
    if (dialog->isVisible()) {
        ADD_FAILURE() << "Enter left the dialog open";
        dialog->reject();
    }
}

// Picks the dialog's file type `index` with the keyboard, as the seller
// would with the arrow keys on the type box.
void ChooseFileType(QFileDialog* dialog, int index)
{
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    // An ASSERT in a void helper returns only from this helper, not from the test.
    ASSERT_NE(types, nullptr);
    types->setFocus();
    while (types->currentIndex() < index) QTest::keyClick(types, Qt::Key_Down);
}

// The folder `folder` cannot be written by this thread while the object
// lives: its mode allows reading and searching only and, for the superuser,
// the thread sets aside its power to pass over modes (this thread only; it
// takes the power up again at the end).
class UnwritableFolder {
public:
    explicit UnwritableFolder(const std::string& folder) : folder_(folder)
    {
        ::chmod(folder_.c_str(), 0555);
        // When not root, or when reading the capabilities fails, lowered_ stays false and the
        // destructor only restores the mode.
        if (::geteuid() != 0 || !ReadCapabilities()) return;
        __user_cap_data_struct lowered[_LINUX_CAPABILITY_U32S_3];
        // The saved sets stay untouched so the destructor can put them back exactly.
        std::copy(std::begin(saved_), std::end(saved_), std::begin(lowered));
        // Only the effective bit is cleared; the permitted set still holds CAP_DAC_OVERRIDE, which
        // lets the destructor's capset raise it again.
        lowered[CAP_TO_INDEX(CAP_DAC_OVERRIDE)].effective &= ~CAP_TO_MASK(CAP_DAC_OVERRIDE);
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        // A pid of 0 in the header makes capset act on the calling thread.
        lowered_ = ::syscall(SYS_capset, &header, lowered) == 0;
    }
    ~UnwritableFolder()
    {
        if (lowered_) {
            __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
            ::syscall(SYS_capset, &header, saved_);
        }
        ::chmod(folder_.c_str(), 0755);
    }
    // A copy would restore the capabilities and the mode a second time.
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    // Whether a file can no longer be made in the folder.
    bool Holds() const
    {
        const std::string probe = folder_ + "/probe";
        // O_EXCL makes the probe an actual creation attempt; the probe is removed right away if it
        // succeeds.
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        // Only EACCES counts as holding; any other failure, such as an existing probe file,
        // returns false.
        if (fd < 0) return errno == EACCES;
        ::close(fd);
        ::unlink(probe.c_str());
        return false;
    }

private:
    bool ReadCapabilities()
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        // capget fills saved_ with the thread's current capability sets.
        return ::syscall(SYS_capget, &header, saved_) == 0;
    }

    std::string folder_;
    // Version 3 capability data spans _LINUX_CAPABILITY_U32S_3 entries, one per 32 capability
    // bits.
    __user_cap_data_struct saved_[_LINUX_CAPABILITY_U32S_3] = {};
    bool lowered_ = false;
};

class ExportDialogOnMainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        // sellerNick is global and goes into the proposed file name, so it is saved here and
        // restored in TearDown.
        savedNick_ = sellerNick;
        ASSERT_TRUE(sandbox_.Enter("export_dialog"));
        window_ = gui_test::MainWindowSandbox::OpenWindow();
        ASSERT_NE(window_, nullptr);
        // The grid global must exist before rows are appended to it.
        ASSERT_NE(高级表格1, nullptr);
        sellerNick = GbkFromUtf8("演示小店");

        const int first =
            gui_test::AppendOrderRow({"3512345678901234567", "买家甲", "LP001", "圆通速递 YT1001", "已签收",
                                      "2024-05-01 08:00:00", "已签收，签收人：本人"});
        高级表格1->SetBackground(first, 0, kLastGridColumn, status_colours::kSigned);
        const int second =
            gui_test::AppendOrderRow({"同上(同单多个物流编号)", "同上", "LP002", "顺丰速运 SF1002", "派件中",
                                      "2024-05-02 09:00:00", "快递员正在派送"});
        高级表格1->SetBackground(second, 0, kLastGridColumn, status_colours::kDelivering);
        // Row two becomes a continuation of row one, so its "同上" cells export as row one's order
        // and buyer: the expected lines show 3512345678901234567 and 买家甲 on the LP002 row.
        高级表格1->SetMainRowOfId(高级表格1->IdOfRow(second), 高级表格1->IdOfRow(first));
        // The expected workbook shows the LP002 row's first cell in bold.
        高级表格1->MarkChangedOfId(高级表格1->IdOfRow(second));
        // This row gets no background; the workbook line expects fill "none".
        gui_test::AppendOrderRow({"3512345678901234568", "买家乙", "LP003", "中通快递 ZT1003", "运送中",
                                  "2024-04-20 10:00:00", "到达杭州转运中心"});
        高级表格1->SetVisible(true);
        QApplication::processEvents();

        folder_ = (sandbox_.Folder() / "导出").string();
        fs::create_directory(folder_);
        // Stores the export folder as the last one used, in GBK, so each dialog opens there.
        KeepExportFolder(GbkFromUtf8(folder_));
    }

    void TearDown() override
    {
        // The window goes first; flushing deferred deletions then frees objects released with
        // deleteLater, including the poll timers, before the sandbox is left.
        window_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        sellerNick = savedNick_;
        sandbox_.Leave();
    }

    // Whether the workbook reader is there (scripts/install-deps).
    static bool HaveReader() { return test_support::WorkbookReaderIsInstalled(); }

    // What `reader` prints for the file `path`.
    static std::string Read(const char* reader, const std::string& path)
    {
        return test_support::ReadBackWithPython(reader, path);
    }

    std::vector<std::string> NamesInFolder() const
    {
        std::vector<std::string> names;
        // Names are sorted so comparisons do not depend on the order the directory lists them.
        for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The message part of the status bar as the seller reads it.
    std::string StatusMessageShown() const
    {
        // Pending events are run first so a queued status update reaches the label.
        QApplication::processEvents();
        return window_->状态条1()->PartLabel(platform::kMessagePart)->text().toStdString();
    }

    gui_test::MainWindowSandbox sandbox_;
    std::unique_ptr<MainWindow> window_;
    platform::Text savedNick_;
    std::string folder_;
};

TEST_F(ExportDialogOnMainWindow, TheDialogOpensInChineseInTheKeptFolderWithTheProposedNameAndWorkbookType)
{
    QString title, directory, proposed, saveButton, chosenFilter;
    QStringList filters;
    bool qtsOwn = false;
    // The handler is registered before the export call, which blocks in the modal dialog until it
    // closes.
    OnNextDialog<QFileDialog>([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        directory = dialog->directory().absolutePath();
        filters = dialog->nameFilters();
        chosenFilter = dialog->selectedNameFilter();
        qtsOwn = dialog->testOption(QFileDialog::DontUseNativeDialog);
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            proposed = edit->text();
        if (auto* box = dialog->findChild<QDialogButtonBox*>()) {
            for (QAbstractButton* button : box->buttons()) {
                if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) saveButton = button->text();
            }
        }
        // Rejecting is the seller's Cancel.
        dialog->reject();
    });

    AskAndExportGridRows(window_.get(), kFilterAll);

    EXPECT_EQ(title, U("导出表格"));
    EXPECT_TRUE(qtsOwn);
    EXPECT_EQ(directory.toStdString(), folder_);
    EXPECT_EQ(filters, QStringList({U("Excel 工作簿 (*.xlsx)"), U("CSV (逗号分隔) (*.csv)")}));
    EXPECT_EQ(chosenFilter, U("Excel 工作簿 (*.xlsx)"));
    // The proposed name is 物流跟踪_, the nick, an underscore, eight digits, a dash and four digits,
    // with no extension.
    EXPECT_TRUE(QRegularExpression(U("^物流跟踪_演示小店_\\d{8}-\\d{4}$")).match(proposed).hasMatch())
        << proposed.toStdString();
    EXPECT_TRUE(saveButton.contains(U("保存"))) << saveButton.toStdString();
    // Cancelled: nothing written, nothing said.
    EXPECT_TRUE(NamesInFolder().empty());
    EXPECT_EQ(StatusMessageShown().find("已导出"), std::string::npos);
}

TEST_F(ExportDialogOnMainWindow, WithoutTheKeptFolderTheDialogStartsInTheDocumentsFolderElseAtHome)
{
    const std::string home = (sandbox_.Folder() / "home").string();
    fs::create_directory(home);
    // HOME points into the sandbox so the documents folder is looked for there.
    const test_support::ScopedVariable homeVariable("HOME", home);
    // Passing nullptr leaves XDG_CONFIG_HOME unset for the scope.
    const test_support::ScopedVariable configVariable("XDG_CONFIG_HOME", nullptr);
    const struct {
        const char* what;
        bool keptFolderThere;
        bool documentsThere;
        std::string expected;
    } cases[] = {
        {"the kept folder", true, true, folder_},
        {"the kept folder gone, documents", false, true, home + "/Documents"},
        {"neither", false, false, home},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A kept folder that does not exist makes the dialog fall back to the next choice.
        KeepExportFolder(GbkFromUtf8(c.keptFolderThere ? folder_ : folder_ + "/gone"));
        std::error_code ignored;
        if (c.documentsThere) {
            fs::create_directory(home + "/Documents");
        } else {
            // The error code absorbs a missing folder; the cases run in order, each setting up its
            // own state.
            fs::remove(home + "/Documents", ignored);
        }
        QString directory;
        OnNextDialog<QFileDialog>([&directory](QFileDialog* dialog) {
            directory = dialog->directory().absolutePath();
            dialog->reject();
        });

        AskAndExportGridRows(window_.get(), kFilterAll);

        EXPECT_EQ(directory.toStdString(), c.expected);
    }
}

TEST_F(ExportDialogOnMainWindow, ANameTypedAndEnterWriteTheFilteredRowsInTheChosenTypeAndTheStatusBarSaysSo)
{
    if (!HaveReader()) SKIP_FOR_MISSING() << "python3-openpyxl is missing";
    const struct {
        int filterCode;
        int fileType;  // index in the dialog's type box
        const char* typed;
        const char* written;
        const char* reader;
        std::vector<std::string> lines;
    } cases[] = {
        {kFilterAll,
         0,
         "全部行",
         "全部行.xlsx",
         kXlsxReader,
         {
             R"(["订单编号", "买家名称", "快递单号", "物流状态", "最新更新时间", "最新物流信息", "物流编号"] none bold)",
             R"(["3512345678901234567", "买家甲", "圆通速递 YT1001", "已签收", "2024-05-01 08:00:00", )"
             R"("已签收，签收人：本人", "LP001"] FFC0C0C0 plain)",
             R"(["3512345678901234567", "买家甲", "顺丰速运 SF1002", "派件中", "2024-05-02 09:00:00", )"
             R"("快递员正在派送", "LP002"] FF0000FF bold)",
             R"(["3512345678901234568", "买家乙", "中通快递 ZT1003", "运送中", "2024-04-20 10:00:00", )"
             R"("到达杭州转运中心", "LP003"] none plain)",
         }},
        {5,  // 派件中
         1,
         "派件",
         "派件.csv",
         kCsvReader,
         {
             R"(["订单编号", "买家名称", "快递单号", "物流状态", "最新更新时间", "最新物流信息", "物流编号"])",
             R"(["3512345678901234567", "买家甲", "顺丰速运 SF1002", "派件中", "2024-05-02 09:00:00", )"
             R"("快递员正在派送", "LP002"])",
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        OnNextDialog<QFileDialog>([&c](QFileDialog* dialog) {
            // The type is chosen before typing, so the dialog appends that type's extension: "派件"
            // with type 1 becomes 派件.csv.
            ChooseFileType(dialog, c.fileType);
            TypeNameAndPressEnter(dialog, U(c.typed));
        });

        AskAndExportGridRows(window_.get(), c.filterCode);

        const std::string written = folder_ + "/" + c.written;
        std::string expected;
        for (const std::string& line : c.lines) expected += line + "\n";
        EXPECT_EQ(Read(c.reader, written), expected);
        // The first line is the title row, so four lines give 3 data rows and "已导出 3 行：" followed
        // by the path.
        const size_t rows = c.lines.size() - 1;
        EXPECT_EQ(StatusMessageShown(), "已导出 " + std::to_string(rows) + " 行：" + written);
        // After a successful export the kept folder is the folder just written to.
        EXPECT_EQ(platform::Utf8FromGbk(KeptExportFolder()), folder_);
    }
    // The second export leaves the first file in place.
    EXPECT_EQ(NamesInFolder(), std::vector<std::string>({"全部行.xlsx", "派件.csv"}));
}

// The seller's two ways to the dialog, under the entry the strip shows:
// the button at the strip's end, and Ctrl+E wherever the focus is.
TEST_F(ExportDialogOnMainWindow, TheStripsButtonAndCtrlEExportTheRowsOfTheChosenEntry)
{
    constexpr int kDeliveringEntry = 5;
    StatusFilterStrip* strip = window_->StatusFilter();
    // The tab is clicked at its centre so the strip changes entry the way the seller does it.
    QTest::mouseClick(strip->Tabs(), Qt::LeftButton, {}, strip->Tabs()->tabRect(kDeliveringEntry).center());
    ASSERT_EQ(strip->Chosen(), kDeliveringEntry);
    const struct {
        const char* way;
        const char* typed;
        std::function<void()> open;
    } ways[] = {
        {"the button", "按钮", [strip] { QTest::mouseClick(strip->ExportButton(), Qt::LeftButton); }},
        {"Ctrl+E", "快捷键",
         [this] {
             window_->activateWindow();
             // Ctrl+E needs the window to be active; this ASSERT returns only from the lambda.
             ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
             // The key goes to whichever widget holds the focus, falling back to the window.
             QTest::keyClick(window_->focusWidget() != nullptr ? window_->focusWidget() : window_.get(),
                             Qt::Key_E, Qt::ControlModifier);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        bool opened = false;
        OnNextDialog<QFileDialog>([&](QFileDialog* dialog) {
            opened = true;
            ChooseFileType(dialog, 1);
            TypeNameAndPressEnter(dialog, U(way.typed));
        });

        way.open();

        // The dialog may open after open() returns, so the test waits up to ten seconds for the
        // handler to run.
        ASSERT_TRUE(QTest::qWaitFor([&] { return opened; }, 10000));
        // Type 1 was chosen, so the typed name gets ".csv".
        const std::string written = folder_ + "/" + way.typed + ".csv";
        EXPECT_EQ(
            Read(kCsvReader, written),
            R"(["订单编号", "买家名称", "快递单号", "物流状态", "最新更新时间", "最新物流信息", "物流编号"])"
            "\n"
            R"(["3512345678901234567", "买家甲", "顺丰速运 SF1002", "派件中", "2024-05-02 09:00:00", )"
            R"("快递员正在派送", "LP002"])"
            "\n");
        // Only the LP002 row has the status 派件中, so one row is exported.
        EXPECT_EQ(StatusMessageShown(), "已导出 1 行：" + written);
    }
}

TEST_F(ExportDialogOnMainWindow, ANameOfAnExistingFileTypedWithoutItsExtensionIsReplacedOnlyAfterQtAsks)
{
    const std::string existing = folder_ + "/上周.xlsx";
    // The existing file holds plain text and is not a workbook.
    std::ofstream(existing) << "old";
    QString question;
    OnNextDialog<QFileDialog>([&](QFileDialog* dialog) {
        // Registered before Enter is pressed, because Qt's overwrite question opens modally within
        // that key press.
        OnNextDialog<QMessageBox>([&](QMessageBox* box) {
            question = box->text();
            box->button(QMessageBox::Yes)->click();
        });
        // The name is typed without its extension; the dialog adds ".xlsx" and finds the existing
        // file.
        TypeNameAndPressEnter(dialog, U("上周"));
    });

    AskAndExportGridRows(window_.get(), kFilterAll);

    EXPECT_TRUE(question.contains(U("上周.xlsx"))) << question.toStdString();
    std::ifstream in(existing, std::ios::binary);
    std::string start(2, '\0');
    in.read(start.data(), 2);
    // An .xlsx file is a zip archive and begins with "PK", so the old text was replaced.
    EXPECT_EQ(start, "PK");
    EXPECT_EQ(StatusMessageShown(), "已导出 3 行：" + existing);
    // The replacement leaves no temporary or second file behind.
    EXPECT_EQ(NamesInFolder(), std::vector<std::string>({"上周.xlsx"}));
}

TEST_F(ExportDialogOnMainWindow, AFolderThatCannotBeWrittenGetsAnErrorBoxAndNoFile)
{
    const UnwritableFolder unwritable(folder_);
    // Without a folder that really refuses creation, the error path cannot be reached.
    if (!unwritable.Holds()) GTEST_SKIP() << "this process can write every folder";
    // Taken before the export to show that a failed export leaves the status bar unchanged.
    const std::string before = StatusMessageShown();
    QString boxTitle, boxText;
    QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
    OnNextDialog<QFileDialog>([&](QFileDialog* dialog) {
        OnNextDialog<QMessageBox>([&](QMessageBox* box) {
            boxTitle = box->windowTitle();
            boxText = box->text();
            boxIcon = box->icon();
            // Return presses the box's default button and closes it.
            QTest::keyClick(box, Qt::Key_Return);
        });
        TypeNameAndPressEnter(dialog, U("导出"));
    });

    AskAndExportGridRows(window_.get(), kFilterAll);

    EXPECT_EQ(boxTitle, U("无法导出"));
    EXPECT_EQ(boxIcon, QMessageBox::Critical);
    // The text gives the target path, then the system's EACCES text, converted from GBK to UTF-8.
    EXPECT_EQ(boxText.toStdString(), "无法保存文件：" + folder_ + "/导出.xlsx\n创建临时文件：" +
                                         platform::Utf8FromGbk(platform::SystemErrorText(EACCES)));
    // A failed save leaves nothing in the folder, not even a temporary file.
    EXPECT_TRUE(NamesInFolder().empty());
    EXPECT_EQ(StatusMessageShown(), before);
}

}  // namespace

// The code maintenance window "物流代码维护" over the main window, driven with
// the mouse and the keyboard: the dictionary listed and edited, the caption
// of the save button, code discovery against a marketplace served on this
// machine, the panel over the list, and the window refused before sign-in.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QFrame>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "../support/loopback_http_server.h"
#include "common/program_values.h"
#include "common/status_dictionary.h"
#include "common/status_message.h"
#include "dictionary/code_discovery.h"
#include "dictionary/dictionary_texts.h"
#include "dictionary/ui/code_maintenance_window.h"
#include "main_window_sandbox.h"
#include "platform/program_dir.h"
#include "platform/qt/dialog_owner.h"
#include "platform/qt/qt_status_bar.h"
#include "platform/qt/qt_text.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "shell/ui/main_window.h"
#include "tests/support/scoped_marketplace.h"
#include "tests/support/utf8_text.h"
#include "web/endpoints.h"

namespace {

namespace fs = std::filesystem;
using platform::GbkFromUtf8;
using platform::Text;
using platform::qt::QStringFromGbk;
using test_support::HttpRequestRecord;
using test_support::LoopbackHttpServer;
using test_support::ServedReply;
using test_support::U;

const char kDetailPath[] = "/user/order_detail_new.htm";
const char kTracePath[] = "/call/query_trace.do";

// The logistics detail page of an order, shaped as the marketplace shapes
// it: one "wl-orderLP" line per parcel.
std::string DetailPage(const std::vector<std::string>& numbers)
{
    std::string page = "<html><body><h2>订单编号</h2>\n";
    for (const std::string& number : numbers)
        page += "<li class=\"wl-orderLP\">物流订单号：<em>" + number + "</em></li>\n";
    return page + "</body></html>\n";
}

// A trace reply with one waybill and the given (action, description) events.
std::string TraceReply(const std::string& mailNo,
                       const std::vector<std::pair<std::string, std::string>>& events)
{
    std::string reply =
        R"(jsonp43({"data":[{"mailNo":")" + mailNo + R"(","cpName":"圆通速递","fullTraceDetail":[)";
    for (size_t i = 0; i < events.size(); ++i) {
        if (i > 0) reply += ",";
        reply += R"({"action":")" + events[i].first + R"(","time":"2024-05-01 08:00:00","desc":")" +
                 events[i].second + R"("})";
    }
    return reply + "]}]})";
}

const std::map<std::string, std::string> kOrderPages = {
    {"2001", DetailPage({"LP100", "LP200"})},
    {"2002", DetailPage({})},
    {"2003", "<html><body><p class=\"closed\">该订单已关闭</p></body></html>"},
};
const std::map<std::string, std::string> kTraces = {
    {"LP100", TraceReply("YT100", {{"GOT", "已揽收"}, {"TMS_DELIVERING", "派送中"}})},
    {"LP200", TraceReply("SF200", {{"STA_INBOUND", "已到驿站"}})},
};
// 编辑框2 after discovery on order 2001.
const char kOrder2001Lines[] = "█ GOT █ 已揽收\n█ TMS_DELIVERING █ 派送中\n█ STA_INBOUND █ 已到驿站\n";

// Answers the next modal dialog once it is shown.
void AnswerNextDialog(const std::function<void(QWidget*)>& answer)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr || !dialog->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        answer(dialog);
    });
    poll->start(10);
}

// Types `orderNumber` into the input box and presses Enter; without a number
// the box is cancelled with Escape.
void AnswerInputBox(const char* orderNumber)
{
    AnswerNextDialog([orderNumber](QWidget* dialog) {
        auto* box = qobject_cast<QInputDialog*>(dialog);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), U("代码查询"));
        EXPECT_EQ(box->labelText(), U("请输入已经发货的订单编号，不是快递单号哦。"));
        EXPECT_TRUE(box->textValue().isEmpty());
        auto* field = box->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        if (orderNumber == nullptr) {
            QTest::keyClick(field, Qt::Key_Escape);
            return;
        }
        QTest::keyClicks(field, QString::fromLatin1(orderNumber));
        QTest::keyClick(field, Qt::Key_Return);
    });
}

// Text as a seller types it, one character at a time (also Chinese).
void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), {});
}

// One main window for the whole suite, as in the program; its browser pane
// opens a port of this machine where nothing answers. Each test gets a fresh
// program directory with the default dictionary, a signed-in seller and a
// marketplace on this machine that serves the logistics detail page and the
// trace query.
class CodeMaintenanceWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(sandbox_.Enter("code_maintenance"));
        suiteFolder_ = sandbox_.Folder();
        mainWindow_ = gui_test::MainWindowSandbox::OpenWindow();
        ASSERT_NE(mainWindow_, nullptr);
    }

    static void TearDownTestSuite()
    {
        mainWindow_.reset();
        sandbox_.Leave();
    }

    void SetUp() override
    {
        ASSERT_NE(mainWindow_, nullptr);
        programDir_ = suiteFolder_ / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(programDir_);
        platform::SetProgramDirectory(programDir_.string());
        SeedStatusDictionary();
        savedNick_ = sellerNick;
        sellerNick = "seller";
        savedAttempts_ = codeDiscoveryAttempts;
        savedWait_ = codeDiscoveryWaitMs;
        codeDiscoveryAttempts = 3;
        codeDiscoveryWaitMs = 20;
        ASSERT_GT(server_.Port(), 0);
    }

    void TearDown() override
    {
        window_.reset();
        sellerNick = savedNick_;
        codeDiscoveryAttempts = savedAttempts_;
        codeDiscoveryWaitMs = savedWait_;
        platform::SetProgramDirectory("");
    }

    // The window as OpenCodeMaintenance makes it, shown without its own
    // message loop so that the test can drive it.
    CodeMaintenanceWindow& OpenWindow()
    {
        window_ = std::make_unique<CodeMaintenanceWindow>(platform::qt::DialogOwner());
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        return *window_;
    }
    CodeMaintenanceWindow& Reopen()
    {
        window_.reset();
        return OpenWindow();
    }

    QTreeWidget* List() const { return window_->超级列表框1(); }
    QString Caption() const { return window_->按钮1()->text(); }
    QString Word() const { return window_->组合框1()->currentText(); }
    std::vector<std::pair<QString, QString>> Rows() const
    {
        std::vector<std::pair<QString, QString>> rows;
        for (int i = 0; i < List()->topLevelItemCount(); ++i)
            rows.emplace_back(List()->topLevelItem(i)->text(0), List()->topLevelItem(i)->text(1));
        return rows;
    }
    QString PanelText() const { return window_->编辑框2()->toPlainText(); }
    // The panel is in front when a point of the list's rectangle belongs to it.
    bool PanelInFront() const
    {
        QWidget* top = window_->childAt(List()->geometry().center());
        return top == window_->外形框1() || window_->外形框1()->isAncestorOf(top);
    }

    void ClickRow(const QString& code)
    {
        const QList<QTreeWidgetItem*> found = List()->findItems(code, Qt::MatchExactly, 0);
        ASSERT_FALSE(found.isEmpty()) << code.toStdString();
        List()->scrollToItem(found.front());
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {},
                          List()->visualItemRect(found.front()).center());
    }
    void TypeCode(const QString& code)
    {
        window_->编辑框1()->clear();
        TypeText(window_->编辑框1(), code);
    }
    // Opens the drop-down with a click on its arrow and clicks the item
    // once, when the drop-down takes the click.
    void ChooseWord(const char* word)
    {
        QComboBox* combo = window_->组合框1();
        const int item = combo->findText(U(word), Qt::MatchExactly);
        ASSERT_GE(item, 0) << word;
        QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 6, combo->height() / 2));
        QElapsedTimer sinceOpeningClick;
        sinceOpeningClick.start();
        QAbstractItemView* view = combo->view();
        ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }, 5000));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
        const QModelIndex index = combo->model()->index(item, combo->modelColumn());
        view->scrollTo(index);
        ASSERT_TRUE(QTest::qWaitFor(
            [view, index] { return view->viewport()->rect().contains(view->visualRect(index)); }, 5000));
        ASSERT_TRUE(WaitUntilTheDropDownTakesClicks(sinceOpeningClick));

        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());

        ASSERT_TRUE(QTest::qWaitFor([view] { return !view->isVisible(); }, 5000));
        ASSERT_EQ(combo->currentIndex(), item);
        ASSERT_EQ(combo->currentText(), U(word));
    }
    // The drop-down refuses a release on its list for a double-click
    // interval after the click that opened it (the release may be the
    // second half of a double-click on the arrow). The refusal ends when
    // the timer that click started goes off, a coarse timer that may go off
    // up to a twentieth of its interval late, and a timer goes off only when
    // the event loop delivers it: the time having passed is not enough. On
    // a busy machine a fixed wait can end without the loop having run since
    // the timer fell due, and a click given then is lost.
    static bool WaitUntilTheDropDownTakesClicks(const QElapsedTimer& sinceOpeningClick)
    {
        const int interval = QApplication::doubleClickInterval();
        const qint64 refusing = interval + interval / 20 + 2;
        if (!QTest::qWaitFor([&] { return sinceOpeningClick.elapsed() > refusing; }, int(refusing) + 5000))
            return false;
        // The timer is due by now: a pass of the loop delivers it.
        QCoreApplication::processEvents();
        return true;
    }
    void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void Discover(const char* orderNumber)
    {
        AnswerInputBox(orderNumber);
        Click(window_->按钮2());
    }

    std::string DictionaryFile() const
    {
        std::ifstream in(programDir_ / "Config.ini", std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }
    void WriteDictionary(const std::string& utf8) const
    {
        std::ofstream(programDir_ / "Config.ini", std::ios::binary) << GbkFromUtf8(utf8);
    }
    size_t Requests(const char* path) const { return server_.RequestsTo(path).size(); }

    static inline gui_test::MainWindowSandbox sandbox_;
    static inline fs::path suiteFolder_;
    static inline std::unique_ptr<MainWindow> mainWindow_;
    fs::path programDir_;
    std::unique_ptr<CodeMaintenanceWindow> window_;
    Text savedNick_;
    int savedAttempts_ = 0;
    int savedWait_ = 0;
    LoopbackHttpServer server_{[](const HttpRequestRecord& request) {
        ServedReply reply;
        reply.headers = {{"Content-Type", "text/html; charset=GBK"}};
        const std::string& target = request.target;
        const std::string detail = std::string(kDetailPath) + "?trade_id=";
        const std::string trace =
            std::string(kTracePath) + "?callback=jsonp43&dimension=ORDER_CODE&orderCode=";
        const std::map<std::string, std::string>* table = nullptr;
        std::string key;
        if (target.rfind(detail, 0) == 0) {
            table = &kOrderPages;
            key = target.substr(detail.size());
        } else if (target.rfind(trace, 0) == 0) {
            table = &kTraces;
            key = target.substr(trace.size());
        }
        auto found = table == nullptr ? kOrderPages.end() : table->find(key);
        if (table == nullptr) {
            reply.status = 404;
            return reply;
        }
        // The marketplace answers for an order or a parcel it does not know:
        // a detail page without numbers, a trace without waybill.
        if (found == table->end()) {
            reply.body = table == &kTraces ? "jsonp43({\"success\":false})" : "<html><body></body></html>";
            return reply;
        }
        reply.body = GbkFromUtf8(found->second);
        return reply;
    }};
    // Each test's marketplace is its server; once the test is over the
    // sandbox's, where nothing answers, is back for the suite's main window.
    test_support::ScopedMarketplace marketplace_{
        ("http://market.localhost:" + std::to_string(server_.Port())).c_str()};
};

TEST_F(CodeMaintenanceWindowTest, PlacesEveryControlUnderItsNameAndPutsThePanelBehindTheList)
{
    CodeMaintenanceWindow& window = OpenWindow();
    EXPECT_EQ(window.windowTitle(), U("物流代码维护"));
    EXPECT_TRUE(window.isModal());
    EXPECT_EQ(window.parentWidget(), mainWindow_.get());
    EXPECT_EQ(window.pos(), QPoint(50, 50));
    EXPECT_EQ(window.size(), QSize(437, 556));
    const struct {
        const char* name;
        QRect place;
        QString text;
    } controls[] = {
        {"透明标签2", {43, 3, 280, 18}, U("代码") + QString(32, ' ') + U("中文名")},
        {"编辑框1", {8, 24, 216, 24}, ""},
        {"组合框1", {232, 24, 104, 22}, ""},
        {"按钮1", {338, 22, 32, 24}, ""},
        {"按钮2", {376, 22, 48, 24}, U("取代码")},
        {"超级列表框1", {8, 56, 416, 464}, ""},
        {"外形框1", {8, 56, 416, 464}, ""},
        {"透明标签1", {15, 4, 80, 16}, U("物流代码信息")},
        {"按钮3", {392, 0, 24, 24}, U("×")},
        {"编辑框2", {0, 24, 416, 440}, ""},
    };
    for (const auto& c : controls) {
        auto* control = window.findChild<QWidget*>(U(c.name));
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->geometry(), c.place) << c.name;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(control)) text = label->text();
        if (auto* button = qobject_cast<QPushButton*>(control)) text = button->text();
        if (auto* field = qobject_cast<QLineEdit*>(control)) text = field->text();
        if (auto* combo = qobject_cast<QComboBox*>(control)) text = combo->currentText();
        if (auto* box = qobject_cast<QPlainTextEdit*>(control)) text = box->toPlainText();
        EXPECT_EQ(text, c.text) << c.name;
    }
    QComboBox* combo = window.组合框1();
    EXPECT_TRUE(combo->isEditable());
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    EXPECT_EQ(items,
              QStringList({U("已签收"), U("代签收"), U("已发货"), U("中转仓"), U("派件中"), U("已拒签")}));
    EXPECT_EQ(List()->headerItem()->text(0), U("物流状态代码"));
    EXPECT_EQ(List()->headerItem()->text(1), U("中文名(最好3个中文字)"));
    EXPECT_EQ(List()->columnWidth(0), 230);
    EXPECT_EQ(List()->columnWidth(1), 160);
    EXPECT_EQ(window.外形框1()->palette().color(QPalette::Window), QColor(128, 128, 255));
    EXPECT_TRUE(window.外形框1()->autoFillBackground());
    EXPECT_FALSE(PanelInFront());
}

TEST_F(CodeMaintenanceWindowTest, AFreshDictionaryListsItsTwentyOneEntriesInFileOrder)
{
    OpenWindow();
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 21u);
    const auto pairs = ListStatusCodes();
    ASSERT_EQ(pairs.size(), 21u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].first, platform::qt::QStringFromGbk(pairs[i].first)) << i;
        EXPECT_EQ(rows[i].second, platform::qt::QStringFromGbk(pairs[i].second)) << i;
    }
    EXPECT_EQ(rows.front(), std::make_pair(U("CONSIGN"), U("已发货")));
    EXPECT_EQ(rows[15], std::make_pair(U("TMS_FAILED"), U("已拒签")));
    EXPECT_EQ(rows.back(), std::make_pair(U("SC_OUTBOUND_SUCCESS"), U("中转仓")));
}

TEST_F(CodeMaintenanceWindowTest, ALowerCaseCodeOfAListedEntryIsSavedIntoItsOwnSection)
{
    OpenWindow();
    TypeCode("consign");
    EXPECT_EQ(Caption(), U("修改"));
    ChooseWord("派件中");
    Click(window_->按钮1());

    const auto pairs = ListStatusCodes();
    EXPECT_EQ(pairs.size(), 21u);
    EXPECT_EQ(pairs.front().first, "CONSIGN");
    EXPECT_EQ(LookUpStatusWord("CONSIGN"), GbkFromUtf8("派件中"));
    // The listed row takes the word and goes to the top, keeping the code as
    // the file spells it.
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 21u);
    EXPECT_EQ(rows.front(), std::make_pair(U("CONSIGN"), U("派件中")));
}

TEST_F(CodeMaintenanceWindowTest, ClickingARowCopiesItIntoBothFieldsAndSaysModify)
{
    OpenWindow();
    ClickRow("TMS_FAILED");
    EXPECT_EQ(window_->编辑框1()->text(), U("TMS_FAILED"));
    EXPECT_EQ(Word(), U("已拒签"));
    EXPECT_EQ(window_->组合框1()->currentIndex(), 5);
    EXPECT_EQ(Caption(), U("修改"));
}

TEST_F(CodeMaintenanceWindowTest, ClickingARowWhoseWordNoItemBeginsWithLeavesTheComboBoxAsItWas)
{
    WriteDictionary("[TMS_FAILED]\r\nname=已拒签\r\n[OWN_CODE]\r\nname=自定义\r\n[LONGER]\r\nname=已拒签了");
    OpenWindow();
    ClickRow("TMS_FAILED");
    for (const char* code : {"OWN_CODE", "LONGER"}) {
        ClickRow(code);
        EXPECT_EQ(window_->编辑框1()->text(), U(code));
        EXPECT_EQ(Word(), U("已拒签")) << code;
        EXPECT_EQ(window_->组合框1()->currentIndex(), 5) << code;
        EXPECT_EQ(Caption(), U("修改")) << code;
    }
}

// Every item begins with empty text, so the first one is the one selected.
TEST_F(CodeMaintenanceWindowTest, ClickingARowWithAnEmptyWordSelectsTheFirstItem)
{
    WriteDictionary("[TMS_FAILED]\r\nname=已拒签\r\n[BLANK]\r\nname=\r\n[NONAME]\r\nother=x");
    OpenWindow();
    for (const char* code : {"BLANK", "NONAME"}) {
        ClickRow("TMS_FAILED");
        ClickRow(code);
        EXPECT_EQ(window_->编辑框1()->text(), U(code));
        EXPECT_EQ(Word(), U("已签收")) << code;
        EXPECT_EQ(window_->组合框1()->currentIndex(), 0) << code;
        EXPECT_EQ(Caption(), U("修改")) << code;
    }
}

TEST_F(CodeMaintenanceWindowTest, AWordTakenByItsFirstLettersSelectsTheItemItBegins)
{
    WriteDictionary("[SHORT]\r\nname=派件");
    OpenWindow();
    ClickRow("SHORT");
    EXPECT_EQ(Word(), U("派件中"));
    EXPECT_EQ(window_->组合框1()->currentIndex(), 4);
}

TEST_F(CodeMaintenanceWindowTest, ChoosingAWordSaysModifyAndTypingOneSaysAdd)
{
    OpenWindow();
    TypeCode("NOT_LISTED");
    EXPECT_EQ(Caption(), U("添加"));
    ChooseWord("派件中");
    EXPECT_EQ(Caption(), U("修改"));
    EXPECT_EQ(Word(), U("派件中"));

    ClickRow("TMS_FAILED");
    EXPECT_EQ(Caption(), U("修改"));
    TypeText(window_->组合框1()->lineEdit(), U("中"));
    EXPECT_EQ(Caption(), U("添加"));
    EXPECT_EQ(Word(), U("已拒签中"));
}

// The combo box reports a typed word that equals an item as activated when
// the typing ends; the seller has chosen nothing from the list then.
TEST_F(CodeMaintenanceWindowTest, TypingAWordThatEqualsAnItemSaysAddAlsoWhenTheTypingEnds)
{
    const struct {
        const char* how;
        std::function<void(CodeMaintenanceWindow&)> endTyping;
    } cases[] = {
        {"Enter",
         [](CodeMaintenanceWindow& window) {
             QTest::keyClick(window.组合框1()->lineEdit(), Qt::Key_Return);
         }},
        {"the focus leaving",
         [](CodeMaintenanceWindow& window) {
             QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
             QApplication::sendEvent(window.组合框1()->lineEdit(), &out);
         }},
        {"a click into the code field",
         [](CodeMaintenanceWindow& window) {
             QTest::mouseClick(window.编辑框1(), Qt::LeftButton);
             EXPECT_TRUE(window.编辑框1()->hasFocus());
         }},
    };
    for (const auto& c : cases) {
        Reopen();
        ClickRow("TMS_FAILED");
        ASSERT_EQ(Caption(), U("修改"));
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        QTest::mouseClick(window_->组合框1()->lineEdit(), Qt::LeftButton);
        ASSERT_TRUE(window_->组合框1()->lineEdit()->hasFocus());
        window_->组合框1()->lineEdit()->clear();
        TypeText(window_->组合框1()->lineEdit(), U("派件中"));
        ASSERT_EQ(Caption(), U("添加"));
        c.endTyping(*window_);
        EXPECT_EQ(Caption(), U("添加")) << c.how;
        EXPECT_EQ(Word(), U("派件中")) << c.how;
    }
}

TEST_F(CodeMaintenanceWindowTest, ChoosingAnItemAfterTypingSaysModify)
{
    OpenWindow();
    ClickRow("TMS_FAILED");
    window_->组合框1()->lineEdit()->clear();
    TypeText(window_->组合框1()->lineEdit(), U("派件"));
    ASSERT_EQ(Caption(), U("添加"));
    ChooseWord("派件中");
    EXPECT_EQ(Caption(), U("修改"));
    EXPECT_EQ(Word(), U("派件中"));
}

TEST_F(CodeMaintenanceWindowTest, ClickingTheSameRowAgainSaysModifyAgain)
{
    OpenWindow();
    ClickRow("TMS_FAILED");
    TypeText(window_->组合框1()->lineEdit(), U("x"));
    ASSERT_EQ(Caption(), U("添加"));
    ClickRow("TMS_FAILED");
    EXPECT_EQ(Caption(), U("修改"));
    EXPECT_EQ(Word(), U("已拒签"));
}

// Each code is listed once, with the word the file holds for it: saved by
// 修改 or by 添加, once or twice, the code's row takes the new word and goes
// to the top.
TEST_F(CodeMaintenanceWindowTest, SavingAListedCodeMovesItsOneRowToTheTopWithTheNewWord)
{
    const struct {
        const char* how;
        const char* typedCode;  // nullptr: the row TMS_FAILED is clicked
        int saves;
    } cases[] = {
        {"修改 after a click on the row", nullptr, 1},
        {"添加 clicked twice for a new word", nullptr, 2},
        {"the code typed in other letters", "tms_failed", 1},
    };
    auto wordsOf = [this](const QString& code) {
        std::vector<QString> words;
        for (const auto& row : Rows())
            if (row.first.compare(code, Qt::CaseInsensitive) == 0) words.push_back(row.second);
        return words;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        fs::remove(programDir_ / "Config.ini");
        SeedStatusDictionary();
        Reopen();
        if (c.typedCode == nullptr) {
            ClickRow("TMS_FAILED");
        } else {
            TypeCode(U(c.typedCode));
        }
        window_->组合框1()->lineEdit()->clear();
        TypeText(window_->组合框1()->lineEdit(), U("已退回"));
        for (int save = 0; save < c.saves; ++save) Click(window_->按钮1());

        ASSERT_EQ(Rows().size(), 21u);
        EXPECT_EQ(Rows().front(), std::make_pair(U("TMS_FAILED"), U("已退回")));
        EXPECT_EQ(wordsOf("TMS_FAILED"), std::vector<QString>({U("已退回")}));
        EXPECT_EQ(LookUpStatusWord("TMS_FAILED"), GbkFromUtf8("已退回"));
        // The other rows keep their order.
        EXPECT_EQ(Rows()[1].first, U("CONSIGN"));
        EXPECT_EQ(Rows()[15].first, U("STA_TOWN_ENTRUCKING"));
        EXPECT_EQ(Rows()[16].first, U("TRADE_WAREHOUSE_RECEIVE"));

        // The file lists it in its place, as the window does when opened again.
        Reopen();
        EXPECT_EQ(Rows().size(), 21u);
        EXPECT_EQ(wordsOf("TMS_FAILED"), std::vector<QString>({U("已退回")}));
        EXPECT_EQ(Rows()[15].first, U("TMS_FAILED"));
    }
}

// "ö" and "한" have no code in 936; the file holds "?" in their place.
TEST_F(CodeMaintenanceWindowTest, TheNewRowShowsCodeAndWordAsTheFileHoldsThem)
{
    const struct {
        const char* code;
        const char* word;
        const char* shownCode;
        const char* shownWord;
    } cases[] = {
        {"NEW_CODE", "派件中", "NEW_CODE", "派件中"},
        {"CODE_ö", "派件中", "CODE_?", "派件中"},
        {"OTHER_CODE", "已发货한", "OTHER_CODE", "已发货?"},
        {"öö", "ö", "??", "?"},
        {" BLANKS_ROUND  ", "派件中", "BLANKS_ROUND", "派件中"},
    };
    OpenWindow();
    for (const auto& c : cases) {
        TypeCode(U(c.code));
        window_->组合框1()->lineEdit()->clear();
        TypeText(window_->组合框1()->lineEdit(), U(c.word));
        Click(window_->按钮1());
        EXPECT_EQ(Rows().front(), std::make_pair(U(c.shownCode), U(c.shownWord))) << c.code;
        EXPECT_EQ(LookUpStatusWord(GbkFromUtf8(c.shownCode)), GbkFromUtf8(c.shownWord)) << c.code;
    }
}

// A code copied from a discovery line ("█ CONSIGN █") may bring a blank along.
TEST_F(CodeMaintenanceWindowTest, ACodeWithABlankAtItsEndIsSavedIntoTheListedEntry)
{
    OpenWindow();
    TypeCode("CONSIGN ");
    ChooseWord("派件中");
    for (int save = 0; save < 3; ++save) Click(window_->按钮1());
    EXPECT_EQ(Rows().front(), std::make_pair(U("CONSIGN"), U("派件中")));
    EXPECT_EQ(Rows().size(), 21u);

    Reopen();
    ASSERT_EQ(Rows().size(), 21u);
    EXPECT_EQ(Rows().front(), std::make_pair(U("CONSIGN"), U("派件中")));
}

TEST_F(CodeMaintenanceWindowTest, AnEmptyCodeOrAnEmptyWordSavesNothing)
{
    const struct {
        const char* code;
        const char* word;
    } cases[] = {{"", "派件中"}, {"NEW_CODE", ""}, {"", ""}, {"   ", "派件中"}};
    const std::string before = DictionaryFile();
    OpenWindow();
    for (const auto& c : cases) {
        TypeCode(U(c.code));
        window_->组合框1()->lineEdit()->clear();
        TypeText(window_->组合框1()->lineEdit(), U(c.word));
        Click(window_->按钮1());
        EXPECT_EQ(Rows().size(), 21u) << c.code << "/" << c.word;
        EXPECT_EQ(DictionaryFile(), before) << c.code << "/" << c.word;
    }
}

TEST_F(CodeMaintenanceWindowTest, DiscoveryListsTheCodesOfEveryParcelOfTheOrderInOrder)
{
    OpenWindow();
    Discover("2001");
    EXPECT_EQ(PanelText(), U(kOrder2001Lines));
    EXPECT_TRUE(PanelInFront());
    const auto traces = server_.RequestsTo(kTracePath);
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_EQ(traces[0].target,
              std::string(kTracePath) + "?callback=jsonp43&dimension=ORDER_CODE&orderCode=LP100");
    EXPECT_EQ(traces[0].method, "GET");
    EXPECT_EQ(traces[0].Header("Host"), "trace.market.localhost:" + std::to_string(server_.Port()));
    EXPECT_EQ(traces[1].target,
              std::string(kTracePath) + "?callback=jsonp43&dimension=ORDER_CODE&orderCode=LP200");
}

TEST_F(CodeMaintenanceWindowTest, ASecondDiscoveryKeepsTheLinesOfTheFirstAbove)
{
    OpenWindow();
    Discover("2001");
    Discover("2001");
    EXPECT_EQ(PanelText(), U(kOrder2001Lines) + U(kOrder2001Lines));
    EXPECT_TRUE(PanelInFront());
}

TEST_F(CodeMaintenanceWindowTest, DiscoveryOnAnOrderWithoutNumbersGivesUpWithANoticeOnThePanel)
{
    OpenWindow();
    Discover("2002");
    EXPECT_EQ(Requests(kDetailPath), 3u);
    EXPECT_EQ(Requests(kTracePath), 0u);
    EXPECT_EQ(PanelText(), U("未找到该订单的物流编号\n"));
    EXPECT_TRUE(PanelInFront());
}

TEST_F(CodeMaintenanceWindowTest, DiscoveryThatCannotReachTheMarketplaceSaysSoInsteadOfNoNumber)
{
    OpenWindow();
    // A port where nothing listens: every ask fails.
    const test_support::ScopedMarketplace nothingAnswers(test_support::kNothingAnswersMarketplace);
    Discover("2001");
    EXPECT_EQ(PanelText(), U("无法连接市场\n"));
    EXPECT_TRUE(PanelInFront());
}

TEST_F(CodeMaintenanceWindowTest, WhileDiscoveryAsksTheStatusBarSaysSoTheCursorIsBusyAndASecondClickIsRefused)
{
    OpenWindow();
    ASSERT_NE(状态条1, nullptr);
    ShowStatusMessage(GbkFromUtf8("之前的消息"));
    codeDiscoveryWaitMs = 400;
    QString messageMeanwhile, messageAfterSecondClick;
    bool busyMeanwhile = false;
    // Looks once the first ask has reached the marketplace: the discovery
    // then waits between its asks, however long the input box took.
    QTimer meanwhile;
    meanwhile.setInterval(10);
    QObject::connect(&meanwhile, &QTimer::timeout, [&] {
        if (Requests(kDetailPath) == 0) return;
        meanwhile.stop();
        messageMeanwhile = QStringFromGbk(状态条1->PartText(platform::kMessagePart));
        busyMeanwhile = QApplication::overrideCursor() != nullptr &&
                        QApplication::overrideCursor()->shape() == Qt::BusyCursor;
        ShowStatusMessage(GbkFromUtf8("别的"));
        Click(window_->按钮2());
        messageAfterSecondClick = QStringFromGbk(状态条1->PartText(platform::kMessagePart));
    });
    meanwhile.start();
    Discover("2002");

    EXPECT_EQ(messageMeanwhile, U("正在查询…"));
    EXPECT_TRUE(busyMeanwhile);
    EXPECT_EQ(messageAfterSecondClick, U("正在查询…"));
    EXPECT_EQ(Requests(kDetailPath), 3u) << "the second click started nothing";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QStringFromGbk(状态条1->PartText(platform::kMessagePart)), U("之前的消息"));
}

TEST_F(CodeMaintenanceWindowTest, DiscoveryOnAClosedOrderStopsSilently)
{
    OpenWindow();
    Discover("2003");
    EXPECT_EQ(Requests(kDetailPath), 1u);
    EXPECT_EQ(Requests(kTracePath), 0u);
    EXPECT_TRUE(PanelText().isEmpty());
    EXPECT_FALSE(PanelInFront());
}

TEST_F(CodeMaintenanceWindowTest, ACancelledInputBoxStartsNoDiscovery)
{
    OpenWindow();
    Discover(nullptr);
    EXPECT_EQ(Requests(kDetailPath), 0u);
    EXPECT_TRUE(PanelText().isEmpty());
    EXPECT_FALSE(PanelInFront());
}

TEST_F(CodeMaintenanceWindowTest, ATraceWithoutWaybillAddsNothingAndLeavesThePanelBehind)
{
    OpenWindow();
    window_->ShowTraceCodes("LP404");
    EXPECT_EQ(Requests(kTracePath), 1u);
    EXPECT_TRUE(PanelText().isEmpty());
    EXPECT_FALSE(PanelInFront());
}

TEST_F(CodeMaintenanceWindowTest, TheCloseButtonPutsThePanelBehindTheListAndEmptiesIt)
{
    OpenWindow();
    Discover("2001");
    ASSERT_TRUE(PanelInFront());
    Click(window_->按钮3());
    EXPECT_FALSE(PanelInFront());
    EXPECT_TRUE(PanelText().isEmpty());
    EXPECT_TRUE(window_->外形框1()->isVisible());
    EXPECT_TRUE(List()->isVisible());
}

TEST_F(CodeMaintenanceWindowTest, OpeningAfterSignInShowsTheWindowModallyOverTheMainWindow)
{
    bool opened = false;
    AnswerNextDialog([&opened](QWidget* dialog) {
        auto* window = qobject_cast<CodeMaintenanceWindow*>(dialog);
        ASSERT_NE(window, nullptr);
        opened = true;
        EXPECT_EQ(window->parentWidget(), mainWindow_.get());
        EXPECT_EQ(window->超级列表框1()->topLevelItemCount(), 21);
        QTest::keyClick(window, Qt::Key_Escape);
    });
    OpenCodeMaintenance();
    EXPECT_TRUE(opened);
    EXPECT_EQ(mainWindow_->findChild<CodeMaintenanceWindow*>(), nullptr);
}

TEST_F(CodeMaintenanceWindowTest, OpeningBeforeSignInOnlyShowsTheStatusMessage)
{
    sellerNick.clear();
    OpenCodeMaintenance();
    EXPECT_EQ(mainWindow_->状态条1()->PartText(platform::kMessagePart), texts::kSignInToMaintainCodes);
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<CodeMaintenanceWindow*>(widget), nullptr);
}

// A picture of the window with a filled discovery panel, saved when
// DORVAN_SCREENSHOT_DIR names a folder.
TEST_F(CodeMaintenanceWindowTest, AFilledDiscoveryPanelCanBePhotographed)
{
    const char* folder = std::getenv("DORVAN_SCREENSHOT_DIR");
    if (folder == nullptr || *folder == '\0') GTEST_SKIP() << "DORVAN_SCREENSHOT_DIR is not set";
    OpenWindow();
    ClickRow("TMS_FAILED");
    Discover("2001");
    ASSERT_TRUE(PanelInFront());
    QDir().mkpath(QString::fromLocal8Bit(folder));
    EXPECT_TRUE(window_->grab().save(QDir(QString::fromLocal8Bit(folder)).filePath("code-maintenance.png")));
    Click(window_->按钮3());
    EXPECT_TRUE(
        window_->grab().save(QDir(QString::fromLocal8Bit(folder)).filePath("code-maintenance-list.png")));
}

}  // namespace

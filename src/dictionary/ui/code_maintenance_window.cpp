#include "dictionary/ui/code_maintenance_window.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QTreeWidget>
#include <cstddef>
#include <string_view>

#include "common/program_values.h"
#include "common/status_dictionary.h"
#include "common/status_message.h"
#include "common/status_words.h"
#include "common/texts.h"
#include "dictionary/code_discovery.h"
#include "dictionary/code_maintenance_access.h"
#include "dictionary/dictionary_texts.h"
#include "dictionary/trace_code_lines.h"
#include "dictionary/ui/code_list_rows.h"
#include "platform/dialogs.h"
#include "platform/messages.h"
#include "platform/qt/dialog_owner.h"
#include "platform/qt/qt_text.h"

namespace {

using platform::qt::GbkFromQString;
using platform::qt::QStringFromGbk;

const QPoint kWindowPlace(50, 50);
const QRect kListPlace(8, 56, 416, 464);
constexpr int kCodeColumnWidth = 230;
constexpr int kWordColumnWidth = 160;
const QColor kPanelColour(128, 128, 255);

// While it lives, the program's input and message boxes are owned by
// `window` instead of the main window.
class DialogOwnerScope {
public:
    explicit DialogOwnerScope(QWidget* window) : previous_(platform::qt::DialogOwner())
    {
        platform::qt::SetDialogOwner(window);
    }
    ~DialogOwnerScope() { platform::qt::SetDialogOwner(previous_.data()); }
    DialogOwnerScope(const DialogOwnerScope&) = delete;
    DialogOwnerScope& operator=(const DialogOwnerScope&) = delete;

private:
    QPointer<QWidget> previous_;
};

QPushButton* MakeButton(const platform::Text& caption, const char* name, const QRect& place, QWidget* parent)
{
    auto* button = new QPushButton(QStringFromGbk(caption), parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setGeometry(place);
    // Enter in a text box must not press a button.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

CodeMaintenanceWindow::CodeMaintenanceWindow(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("CodeMaintenanceWindow"));
    setWindowTitle(QStringFromGbk(texts::kCodeMaintenanceCaption));
    setFixedSize(kWidth, kHeight);
    move(kWindowPlace);
    setModal(true);

    BuildControls();
    BuildCodePanel();
    ConnectHandlers();
    OnCodeMaintenanceCreated();
}

void CodeMaintenanceWindow::BuildControls()
{
    透明标签2_ = new QLabel(QStringFromGbk(texts::kCodeHeadings), this);
    透明标签2_->setObjectName(QStringLiteral("透明标签2"));
    透明标签2_->setGeometry(43, 3, 280, 18);

    编辑框1_ = new QLineEdit(this);
    编辑框1_->setObjectName(QStringLiteral("编辑框1"));
    编辑框1_->setGeometry(8, 24, 216, 24);

    组合框1_ = new QComboBox(this);
    组合框1_->setObjectName(QStringLiteral("组合框1"));
    组合框1_->setGeometry(232, 24, 104, 22);
    // When the typing of a word ends (Enter, or the focus leaving), the combo
    // box selects an item the typed word equals and reports it as activated,
    // from within its own handler of the edit field's editingFinished. The
    // seller has chosen nothing then: the field's handlers before and after
    // the combo box's own mark that time.
    auto* wordField = new QLineEdit(组合框1_);
    connect(wordField, &QLineEdit::editingFinished, this, [this] { wordTypingEnds_ = true; });
    组合框1_->setLineEdit(wordField);
    connect(wordField, &QLineEdit::editingFinished, this, [this] { wordTypingEnds_ = false; });
    // The word is typed as it is: no completion from the items, and Enter
    // adds nothing to the list.
    组合框1_->setCompleter(nullptr);
    组合框1_->setInsertPolicy(QComboBox::NoInsert);
    for (const platform::Text& word : RecognisedStatusWords()) 组合框1_->addItem(QStringFromGbk(word));
    组合框1_->setEditText(QString());

    按钮1_ = MakeButton(platform::Text(), "按钮1", QRect(338, 22, 32, 24), this);
    按钮2_ = MakeButton(texts::kDiscoverCodesCaption, "按钮2", QRect(376, 22, 48, 24), this);

    超级列表框1_ = new QTreeWidget(this);
    超级列表框1_->setObjectName(QStringLiteral("超级列表框1"));
    超级列表框1_->setGeometry(kListPlace);
    超级列表框1_->setColumnCount(2);
    超级列表框1_->setHeaderLabels(
        {QStringFromGbk(texts::kCodeColumnTitle), QStringFromGbk(texts::kWordColumnTitle)});
    超级列表框1_->header()->setStretchLastSection(false);
    超级列表框1_->setColumnWidth(0, kCodeColumnWidth);
    超级列表框1_->setColumnWidth(1, kWordColumnWidth);
    超级列表框1_->setRootIsDecorated(false);
    超级列表框1_->setItemsExpandable(false);
    超级列表框1_->setUniformRowHeights(true);
    超级列表框1_->setSelectionMode(QAbstractItemView::SingleSelection);
    超级列表框1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    超级列表框1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void CodeMaintenanceWindow::BuildCodePanel()
{
    外形框1_ = new QFrame(this);
    外形框1_->setObjectName(QStringLiteral("外形框1"));
    外形框1_->setGeometry(kListPlace);
    外形框1_->setFrameShape(QFrame::NoFrame);
    外形框1_->setAutoFillBackground(true);
    QPalette colours = 外形框1_->palette();
    colours.setColor(QPalette::Window, kPanelColour);
    外形框1_->setPalette(colours);

    透明标签1_ = new QLabel(QStringFromGbk(texts::kCodePanelTitle), 外形框1_);
    透明标签1_->setObjectName(QStringLiteral("透明标签1"));
    透明标签1_->setGeometry(15, 4, 80, 16);

    按钮3_ = MakeButton(texts::kCodePanelCloseCaption, "按钮3", QRect(392, 0, 24, 24), 外形框1_);

    编辑框2_ = new QPlainTextEdit(外形框1_);
    编辑框2_->setObjectName(QStringLiteral("编辑框2"));
    编辑框2_->setGeometry(0, 24, 416, 440);
    编辑框2_->setFrameShape(QFrame::NoFrame);
    编辑框2_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    编辑框2_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void CodeMaintenanceWindow::ConnectHandlers()
{
    // textChanged also follows the program's own writes; textEdited and
    // activated only what the seller types or picks.
    connect(编辑框1_, &QLineEdit::textChanged, this, [this] { OnCodeTextChanged(); });
    connect(组合框1_, &QComboBox::activated, this, [this] { OnWordChosen(); });
    connect(组合框1_->lineEdit(), &QLineEdit::textEdited, this, [this] { OnWordEdited(); });
    connect(超级列表框1_, &QTreeWidget::itemClicked, this, [this] { OnCodeListClicked(); });
    connect(按钮1_, &QPushButton::clicked, this, [this] { SaveCodeEntry(); });
    connect(按钮2_, &QPushButton::clicked, this, [this] { DiscoverCodes(); });
    connect(按钮3_, &QPushButton::clicked, this, [this] { CloseCodePanel(); });
}

void CodeMaintenanceWindow::OnCodeMaintenanceCreated()
{
    外形框1_->lower();
    for (const auto& [code, word] : ListStatusCodes()) {
        auto* row = new QTreeWidgetItem(超级列表框1_);
        row->setText(0, QStringFromGbk(code));
        row->setText(1, QStringFromGbk(word));
    }
}

void CodeMaintenanceWindow::OnCodeTextChanged()
{
    // Whole text, letters compared without regard to case.
    const bool listed = !超级列表框1_->findItems(编辑框1_->text(), Qt::MatchFixedString, 0).isEmpty();
    按钮1_->setText(QStringFromGbk(listed ? texts::kSaveAsChangeCaption : texts::kSaveAsNewCaption));
}

void CodeMaintenanceWindow::OnWordChosen()
{
    if (wordTypingEnds_) return;
    按钮1_->setText(QStringFromGbk(texts::kSaveAsChangeCaption));
}

void CodeMaintenanceWindow::OnWordEdited()
{
    按钮1_->setText(QStringFromGbk(texts::kSaveAsNewCaption));
}

void CodeMaintenanceWindow::OnCodeListClicked()
{
    const QList<QTreeWidgetItem*> selected = 超级列表框1_->selectedItems();
    if (selected.isEmpty()) return;
    const QString code = selected.front()->text(0);
    const QString word = selected.front()->text(1);

    // Writing the code raises OnCodeTextChanged, also when it is the text
    // the box holds already.
    if (编辑框1_->text() == code) {
        OnCodeTextChanged();
    } else {
        编辑框1_->setText(code);
    }

    // The first item the word begins, letters compared without regard to
    // case; every item begins with an empty word, so that selects the first
    // one. A word no item begins with leaves the box as it is.
    const int item = 组合框1_->findText(word, Qt::MatchStartsWith);
    if (item < 0) return;
    组合框1_->setCurrentIndex(item);
    组合框1_->setEditText(组合框1_->itemText(item));
}

namespace {

// The section name the dictionary file gives a code: as in every profile
// file, without the control bytes and spaces (codes 1 to 32) at its start
// and the spaces and tabs at its end ("CONSIGN " is saved into "[CONSIGN]").
platform::Text CodeAsTheFileNamesIt(const platform::Text& code)
{
    std::size_t start = 0;
    while (start < code.size() && static_cast<unsigned char>(code[start]) >= 1 &&
           static_cast<unsigned char>(code[start]) <= 32) {
        ++start;
    }
    return platform::Text(platform::TrimBlanks(std::string_view(code).substr(start), " \t"));
}

}  // namespace

void CodeMaintenanceWindow::SaveCodeEntry()
{
    // The row shows what the file holds: a character without a code in 936
    // is a "?" there. No character converts to nothing, so the word is
    // empty exactly when its field is.
    const platform::Text code = CodeAsTheFileNamesIt(GbkFromQString(编辑框1_->text()));
    const platform::Text word = GbkFromQString(组合框1_->currentText());
    if (code.empty() || word.empty()) return;
    SaveStatusWord(code, word);
    ListSavedCode(超级列表框1_, QStringFromGbk(code), QStringFromGbk(word));
}

void CodeMaintenanceWindow::DiscoverCodes()
{
    if (discovering_) {
        // Refused, and said so: the first discovery is still asking.
        ShowStatusMessage(texts::kDiscoveryRunning);
        return;
    }
    discovering_ = true;
    QPointer<CodeMaintenanceWindow> self(this);

    platform::Text orderNumber;
    bool entered = false;
    {
        DialogOwnerScope ownedHere(this);
        entered = platform::ShowInputBox(texts::kCodeQueryTitle, texts::kCodeQueryPrompt, orderNumber);
    }
    if (self && entered && !orderNumber.empty()) DiscoverCodesOfOrder(orderNumber);
    if (self) discovering_ = false;
}

namespace {

// While discovery asks the marketplace: the main window's status bar says so
// and the cursor is busy; afterwards the cursor comes back, and so does the
// message that stood before, unless another message has come meanwhile.
class DiscoveryUnderWay {
public:
    DiscoveryUnderWay()
        : messageBefore_(状态条1 != nullptr ? 状态条1->PartText(platform::kMessagePart) : platform::Text())
    {
        ShowStatusMessage(texts::kDiscoveryRunning);
        QApplication::setOverrideCursor(Qt::BusyCursor);
    }
    ~DiscoveryUnderWay()
    {
        QApplication::restoreOverrideCursor();
        if (状态条1 != nullptr && 状态条1->PartText(platform::kMessagePart) == texts::kDiscoveryRunning)
            ShowStatusMessage(messageBefore_);
    }
    DiscoveryUnderWay(const DiscoveryUnderWay&) = delete;
    DiscoveryUnderWay& operator=(const DiscoveryUnderWay&) = delete;

private:
    platform::Text messageBefore_;
};

// The line for asks that brought no number: an answer of the marketplace
// shows that the order has none; otherwise the sign-in has expired or the
// marketplace could not be reached.
platform::Text WhyNoNumbers(ReplyVerdict verdict)
{
    if (verdict == ReplyVerdict::Answered) return texts::kNoLogisticsNumberFound;
    if (verdict == ReplyVerdict::SignedOut) return texts::kSignInExpiredForDiscovery;
    return texts::kMarketUnreachable;
}

}  // namespace

void CodeMaintenanceWindow::DiscoverCodesOfOrder(const platform::Text& orderNumber)
{
    QPointer<CodeMaintenanceWindow> self(this);
    DiscoveryUnderWay underWay;
    ReplyVerdict verdict = ReplyVerdict::Unreachable;
    const platform::Text numbers = LogisticsNumbersForDiscovery(orderNumber, verdict);
    if (!self) return;
    if (numbers.empty()) {
        // Only an answer of the marketplace shows that an order has no number.
        AppendToCodePanel(WhyNoNumbers(verdict) + "\r\n");
        外形框1_->raise();
        return;
    }
    if (numbers == texts::kOrderClosed) return;
    for (const platform::Text& number : platform::Split(numbers, ";")) {
        if (number.empty()) continue;
        ShowTraceCodes(number);
        platform::ProcessPendingMessages();
        if (!self) return;
    }
}

void CodeMaintenanceWindow::ShowTraceCodes(const platform::Text& logisticsNumber)
{
    ReplyVerdict verdict = ReplyVerdict::Unreachable;
    const std::optional<platform::Text> lines = TraceCodeLines(logisticsNumber, verdict);
    if (verdict != ReplyVerdict::Answered) {
        AppendToCodePanel(WhyNoNumbers(verdict) + "\r\n");
        外形框1_->raise();
        return;
    }
    if (!lines) return;
    AppendToCodePanel(*lines);
    外形框1_->raise();
}

void CodeMaintenanceWindow::CloseCodePanel()
{
    外形框1_->lower();
    编辑框2_->clear();
}

void CodeMaintenanceWindow::AppendToCodePanel(const platform::Text& text)
{
    QString shown = QStringFromGbk(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QTextCursor end(编辑框2_->document());
    end.movePosition(QTextCursor::End);
    end.insertText(shown);
    编辑框2_->moveCursor(QTextCursor::End);
    编辑框2_->ensureCursorVisible();
}

void OpenCodeMaintenance()
{
    if (!CodeMaintenanceAllowed()) return;
    // The owner deletes the window with itself should it go first.
    QPointer<CodeMaintenanceWindow> window = new CodeMaintenanceWindow(platform::qt::DialogOwner());
    window->exec();
    delete window.data();
}

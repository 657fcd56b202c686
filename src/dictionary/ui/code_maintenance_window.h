#pragma once
// The code maintenance window "物流代码维护": the status dictionary Config.ini
// listed as action code and status word per row in 超级列表框1, edited one
// entry at a time with 编辑框1 (the code), 组合框1 (the word) and 按钮1, and
// code discovery with 按钮2 "取代码": the action codes of a shipped order's
// traces are listed in 编辑框2 on the light blue panel 外形框1, which lies
// over the list exactly. The panel lies behind the list until discovery
// finds a trace and goes back behind it with 按钮3 "×"; it only ever moves
// in the stacking order, it is never shown or hidden.
#include <QDialog>

#include "platform/text.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

class CodeMaintenanceWindow : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 437;
    static constexpr int kHeight = 556;

    // Builds the window and fills the list from Config.ini.
    explicit CodeMaintenanceWindow(QWidget* owner);

    QLabel* 透明标签2() const { return 透明标签2_; }
    QLineEdit* 编辑框1() const { return 编辑框1_; }
    QComboBox* 组合框1() const { return 组合框1_; }
    QPushButton* 按钮1() const { return 按钮1_; }
    QPushButton* 按钮2() const { return 按钮2_; }
    QTreeWidget* 超级列表框1() const { return 超级列表框1_; }
    QFrame* 外形框1() const { return 外形框1_; }
    QLabel* 透明标签1() const { return 透明标签1_; }
    QPushButton* 按钮3() const { return 按钮3_; }
    QPlainTextEdit* 编辑框2() const { return 编辑框2_; }

    // 按钮1: stores the word of 组合框1 for the code of 编辑框1 and shows the
    // pair at the top of the list: a listed code's row (letters compared
    // without regard to case) takes the new word and moves there, keeping
    // its spelling of the code; any other code gets a new top row. Each code
    // is listed once. A new row shows code and word as the file holds them:
    // a character without a code in 936 as "?", the code without the blanks
    // around it. An empty code or word does nothing.
    void SaveCodeEntry();
    // 按钮2: asks for an order number and lists the action codes of each of
    // its parcels' traces. Window messages are handled meanwhile; a click of
    // 按钮2 while a discovery runs is ignored.
    void DiscoverCodes();
    // Appends the event lines of one parcel's trace to 编辑框2 and brings the
    // panel in front of the list; a reply without a waybill changes nothing.
    void ShowTraceCodes(const platform::Text& logisticsNumber);
    // 按钮3: the panel goes behind the list, and 编辑框2 is emptied.
    void CloseCodePanel();

private:
    void BuildControls();
    void BuildCodePanel();
    void ConnectHandlers();

    void OnCodeMaintenanceCreated();
    void OnCodeTextChanged();
    void OnWordChosen();
    void OnWordEdited();
    void OnCodeListClicked();

    // The discovery for one order number; it ends early when the window is
    // deleted while messages are handled.
    void DiscoverCodesOfOrder(const platform::Text& orderNumber);
    void AppendToCodePanel(const platform::Text& text);

    QLabel* 透明标签2_ = nullptr;
    QLineEdit* 编辑框1_ = nullptr;
    QComboBox* 组合框1_ = nullptr;
    QPushButton* 按钮1_ = nullptr;
    QPushButton* 按钮2_ = nullptr;
    QTreeWidget* 超级列表框1_ = nullptr;
    QFrame* 外形框1_ = nullptr;
    QLabel* 透明标签1_ = nullptr;
    QPushButton* 按钮3_ = nullptr;
    QPlainTextEdit* 编辑框2_ = nullptr;
    bool discovering_ = false;
    // True while 组合框1 handles the end of the typing in its edit field.
    bool wordTypingEnds_ = false;
};

// The tray menu's "维护代码": opens the window, modal and owned by the main
// window, and returns when it is closed. Before sign-in only the status
// message "只有登录了才能管理代码信息" is shown.
void OpenCodeMaintenance();

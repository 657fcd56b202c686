#pragma once
// The program's texts as the state dump shows them (UTF-8).
#include <QString>

#include <string>

namespace e2e {

inline const QString kPleaseSignIn = QStringLiteral("启动成功，请登录卖家帐号。");
inline const QString kSignedInReading = QStringLiteral("帐号登录成功，正在读取数据，请稍候！");
inline const QString kEnterCode = QStringLiteral("请填入验证码！");
inline const QString kCodePassed = QStringLiteral("验证码验证成功！");
inline const QString kAlreadySignedIn = QStringLiteral("已经登录了，请不要重复登录。");
inline const QString kCannotSignInTwice = QStringLiteral("不能重复登录");
// The status bar's second part after a refresh, before its time.
inline const QString kLastRefresh = QStringLiteral("上次刷新 ");

inline const QString kExitQuestion = QStringLiteral("真的要退出程序吗？退出后将无法方便的跟踪物流了哦！");
inline const QString kExitQuestionTitle = QStringLiteral("是否退出程序");
// The exit question's buttons as the accessibility bus names them: Qt's own
// Chinese texts, the "&" of the shortcut key taken out.
inline const std::string kYesButton = "是(Y)";
inline const std::string kNoButton = "否(N)";

constexpr int kRefreshIntervalMs = 600000;
// The tray menu "托盘" (显示窗口, 维护代码, 退出程序): Down presses that
// reach "退出程序" (separators are passed over).
constexpr int kExitProgramItem = 3;

}  // namespace e2e

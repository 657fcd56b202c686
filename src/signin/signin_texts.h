#pragma once
// Chinese texts of the seller sign-in, converted once into code page 936.
#include "common/texts.h"

namespace texts {

// Status messages of the login page driver.
DORVAN_TEXT(kSignedInReading, "帐号登录成功，正在读取数据，请稍候！");
DORVAN_TEXT(kEnterVerificationCode, "请填入验证码！");
DORVAN_TEXT(kStartedPleaseSignIn, "启动成功，请登录卖家帐号。");
DORVAN_TEXT(kVerificationPassed, "验证码验证成功！");

// The duplicate sign-in message box.
DORVAN_TEXT(kAlreadySignedIn, "已经登录了，请不要重复登录。");
DORVAN_TEXT(kCannotSignInTwice, "不能重复登录");
// The message box of a seller's lock that cannot be made: the text is
// followed by the lock folder and the system's reason.
DORVAN_TEXT(kCannotMakeSignInLock, "无法建立登录锁：");
DORVAN_TEXT(kCannotSignIn, "无法登录");

// Another seller signed in where the program's seller has to sign in again:
// "请用 " + the seller's name + " 登录。", in a box of this title.
DORVAN_TEXT(kSignInAsPrefix, "请用 ");
DORVAN_TEXT(kSignInAsSuffix, " 登录。");
DORVAN_TEXT(kSignInAgainTitle, "重新登录");
// The same seller has signed in again.
DORVAN_TEXT(kSignedInAgain, "重新登录成功");

// The window icon: the word written over the avatar, and its font.
DORVAN_TEXT(kIconWord, "物流");
DORVAN_TEXT(kIconFontFace, "黑体");

}  // namespace texts

#pragma once
// The pages of the sign-in, in code page 936, with {{NAME}} placeholders.
#include "common/texts.h"

namespace market::pages {

DORVAN_TEXT(kLoginPage, R"HTML(<!DOCTYPE html>
<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=gbk">
<title>淘宝网 - 淘！我喜欢</title>
<style>
body{margin:0;font-family:"Noto Sans CJK SC","Microsoft YaHei",sans-serif;background:#f0f2f5}
.box{width:360px;margin:60px auto;background:#fff;border-radius:8px;padding:28px 32px;box-shadow:0 2px 12px rgba(0,0,0,.1)}
h2{margin:0 0 18px;color:#ff5000;font-size:20px}
.qr{width:160px;height:160px;margin:10px auto;background:repeating-linear-gradient(45deg,#333 0 6px,#fff 6px 12px)}
.switch{display:block;text-align:right;color:#ff5000;cursor:pointer;margin-top:12px}
label{display:block;margin:12px 0 4px;color:#555}
input[type=text],input[type=password]{width:100%;box-sizing:border-box;padding:8px;border:1px solid #ccc;border-radius:4px}
button{margin-top:18px;width:100%;padding:10px;background:#ff5000;color:#fff;border:0;border-radius:4px;font-size:16px}
.demo{margin-top:16px;padding:8px;background:#fff7e6;border:1px dashed #ffa940;font-size:13px}
.error{color:#f5222d}
</style>
</head>
<body>
<div class="box">
<div id="J_QuickLogin">
<h2>手机扫码，安全登录</h2>
<div class="qr"></div>
<p>打开手机淘宝，扫一扫登录</p>
<a id="J_Quick2Static" class="switch">密码登录</a>
</div>
<div id="J_StaticLogin" style="display:none">
<h2>密码登录</h2>
<form id="J_Form" method="post" action="/member/login.jhtml">
<input type="hidden" name="redirectURL" value="{{REDIRECT}}">
<label for="TPL_username">会员名/邮箱/手机号</label>
<input type="text" id="TPL_username" name="TPL_username" value="">
<label for="TPL_password">登录密码</label>
<input type="password" id="TPL_password" name="TPL_password" value="">
<button type="submit" id="J_SubmitStatic">登 录</button>
</form>
<p class="error" id="J_Message">{{ERROR}}</p>
</div>
<div class="demo">演示帐号：<b id="J_DemoNick">{{NICK}}</b>　密码：<b id="J_DemoPassword">{{PASSWORD}}</b></div>
</div>
<script>
(function () {
  var quick = document.getElementById('J_QuickLogin');
  var form = document.getElementById('J_StaticLogin');
  function showForm() { quick.style.display = 'none'; form.style.display = 'block'; }
  document.getElementById('J_Quick2Static').addEventListener('click', function (e) {
    e.preventDefault();
    showForm();
  });
  if ({{FORM_SHOWN}}) showForm();
  if (!{{AUTO}}) return;
  // Automatic sign-in of the demo account: once the password form shows
  // (someone clicked the switch, or after ten seconds), fill it in and send it.
  var waited = 0;
  var timer = setInterval(function () {
    waited += 250;
    if (form.style.display === 'none' && waited < 10000) return;
    clearInterval(timer);
    showForm();
    setTimeout(function () {
      document.getElementById('TPL_username').value = document.getElementById('J_DemoNick').textContent;
      document.getElementById('TPL_password').value = document.getElementById('J_DemoPassword').textContent;
      document.getElementById('J_Form').submit();
    }, 1000);
  }, 250);
})();
</script>
</body>
</html>
)HTML");

DORVAN_TEXT(kWrongPassword, "您输入的密码和帐户名不匹配，请重新输入。");

DORVAN_TEXT(kMemberHomePage, R"HTML(<!DOCTYPE html>
<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=gbk">
<title>我的淘宝</title>
<style>
body{margin:0;font-family:"Noto Sans CJK SC","Microsoft YaHei",sans-serif;background:#f5f5f5}
.top{background:#ff5000;color:#fff;padding:12px 24px;font-size:18px}
.card{background:#fff;margin:20px 24px;padding:20px;border-radius:6px}
.user img{width:80px;height:80px;border-radius:40px;vertical-align:middle}
.user .edit{float:right;color:#3c7bd6;text-decoration:none}
.nick{font-size:18px;margin-left:16px}
</style>
</head>
<body>
<div class="top">我的淘宝</div>
<div class="card user">
<a class="edit" href="#"><span>编辑资料</span></a>
<img src="//{{AVATAR}}">
<form class="profile"><input type="hidden" name="nick" value="{{NICK}}"><input type="hidden" name="userId" value="{{USER_ID}}"></form>
<span class="nick">{{NICK}}</span>
</div>
<div class="card">
<h3>交易提醒</h3>
<p>待发货 <b>{{AWAITING}}</b>　已发货 <b>{{SHIPPED}}</b></p>
</div>
</body>
</html>
)HTML");

DORVAN_TEXT(kSecurityCheckPage, R"HTML(<!DOCTYPE html>
<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=gbk">
<title>安全验证</title>
<style>
body{margin:0;font-family:"Noto Sans CJK SC","Microsoft YaHei",sans-serif;background:#f0f2f5}
.box{width:380px;margin:80px auto;background:#fff;border-radius:8px;padding:28px 32px}
h2{color:#ff5000}
.code{font-size:28px;letter-spacing:6px;background:#eee;padding:4px 12px}
.error{color:#f5222d}
</style>
</head>
<body>
<div class="box">
<h2>安全验证</h2>
<p>为了您的帐户安全，请输入下方的验证码。</p>
<p>验证码：<span class="code" id="J_CheckCode">{{CODE}}</span></p>
<form id="J_CheckForm" method="post" action="/query.htm">
<input type="hidden" name="ticket" value="{{TICKET}}">
<input type="hidden" name="redirectURL" value="{{REDIRECT}}">
<input type="text" id="J_CodeInput" name="code" value="">
<button type="submit">确定</button>
</form>
<p class="error">{{ERROR}}</p>
</div>
<script>
(function () {
  if (!{{AUTO}}) return;
  setTimeout(function () {
    document.getElementById('J_CodeInput').value = document.getElementById('J_CheckCode').textContent;
    document.getElementById('J_CheckForm').submit();
  }, 1500);
})();
</script>
</body>
</html>
)HTML");

DORVAN_TEXT(kWrongCode, "验证码错误，请重新输入。");

DORVAN_TEXT(kTradeArchivePage, R"HTML(<!DOCTYPE html>
<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=gbk">
<title>交易详情</title>
</head>
<body>
<h2>验证成功</h2>
<p>正在返回我的淘宝，请稍候……</p>
<script>
setTimeout(function () { location.replace({{TARGET}}); }, 1500);
</script>
</body>
</html>
)HTML");

DORVAN_TEXT(kErrorPage, R"HTML(<!DOCTYPE html>
<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=gbk">
<title>出错啦！</title>
</head>
<body>
<h2>很抱歉，您访问的页面出错了！</h2>
<p>系统繁忙，请稍后再试。</p>
</body>
</html>
)HTML");

}  // namespace market::pages

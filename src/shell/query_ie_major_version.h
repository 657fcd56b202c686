#pragma once
// The major version of the installed browser engine: the second
// dot-separated field of the machine's Internet Explorer "Version" value;
// 0 when the value is missing or has fewer than two dots.
int QueryIeMajorVersion();

#pragma once
// Old radio servers answer "ICY 200 OK" instead of an HTTP status line, which
// the page download refuses as a broken answer. A refused playlist address is
// asked again here, by hand, for that first line: such an address is a stream.

#include <QString>

// True when the http address answers with an "ICY" status line within
// timeoutMs; window events go on meanwhile.
bool answersWithIcy(const QString& url, int timeoutMs = 5000);

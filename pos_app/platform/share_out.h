// Handing a link to the operating system, and the built-in support chat link.
#pragma once

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

namespace pos::app {

// The program that opens a link, and the arguments that go before the link.
struct LinkOpener {
    QString program;
    QStringList leadingArguments;
};

class ShareOut {
public:
    // The build's support chat number, in its international form with a leading "+".
    static QString supportNumber();
    // "https://<chat host>/<digits of the support number>?text=<greeting>"; the digits only when
    // there are more than 6 of them.
    static QString chatUrl();
    // The system's opener: rundll32's URL handler on Windows, xdg-open elsewhere.
    static LinkOpener systemOpener();
    // Opens `url` with `opener`, waiting for it to end without blocking the event loop. Only an
    // absolute https link with a host is handed over, as one argument, never through a shell;
    // true only when the opener ended with exit code 0.
    static QCoro::Task<bool> openUrl(QString url, LinkOpener opener = systemOpener());
};

} // namespace pos::app

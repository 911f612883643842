// Opens links with the system's opener and builds the support chat link.
#include "pos_app/platform/share_out.h"

#include "pos_app/platform/first_outcome.h"

#include <QProcess>
#include <QUrl>

#include <memory>

namespace pos::app {
namespace {

bool isOpenableLink(const QString& url)
{
    if (!url.startsWith(QLatin1String("https://")))
        return false;
    const QUrl parsed(url, QUrl::StrictMode);
    return parsed.isValid() && parsed.scheme() == QLatin1String("https") &&
        !parsed.host().isEmpty();
}

} // namespace

QString ShareOut::supportNumber()
{
    return QStringLiteral(POS_SUPPORT_NUMBER);
}

QString ShareOut::chatUrl()
{
    QString digits;
    for (const QChar c : supportNumber())
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    const QString greeting = QStringLiteral("Hello Brenvik, I need help with Rovalen+");
    return QStringLiteral("https://") + QStringLiteral(POS_SUPPORT_CHAT_HOST) + QLatin1Char('/') +
        (digits.size() > 6 ? digits : QString()) + QStringLiteral("?text=") +
        QString::fromLatin1(QUrl::toPercentEncoding(greeting));
}

LinkOpener ShareOut::systemOpener()
{
#ifdef Q_OS_WIN
    return {QStringLiteral("rundll32"), {QStringLiteral("url.dll,FileProtocolHandler")}};
#else
    return {QStringLiteral("xdg-open"), {}};
#endif
}

QCoro::Task<bool> ShareOut::openUrl(QString url, LinkOpener opener)
{
    if (!isOpenableLink(url))
        co_return false;
    auto process = std::make_unique<QProcess>();
    process->setProgram(opener.program);
    process->setArguments(opener.leadingArguments + QStringList{url});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
#ifdef Q_OS_WIN
    process->setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* arguments) {
        arguments->flags |= 0x08000000; // CREATE_NO_WINDOW: no console flashes up
    });
#endif
    // Waits for the end however it comes: a program that cannot start ends at once. The state
    // alone is taken from the signal: its private tag is emitted as a null.
    auto ended = FirstOutcome<bool>::make();
    QObject::connect(process.get(), &QProcess::stateChanged, [ended](QProcess::ProcessState state) {
        if (state == QProcess::NotRunning)
            ended->report(true);
    });
    process->start();
    if (process->state() != QProcess::NotRunning)
        co_await *ended;
    co_return process->error() == QProcess::UnknownError &&
        process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
}

} // namespace pos::app

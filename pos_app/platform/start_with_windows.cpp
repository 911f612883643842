// The start-with-the-system entry.
#include "pos_app/platform/start_with_windows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include <cerrno>
#include <utility>

namespace pos::app {

// What the code means depends on the place that throws: a Windows status, an errno value or a
// QFile error number.
OsError::OsError(const QString& message, int code)
    : std::runtime_error(message.toStdString()), m_code(code)
{
}

namespace {

QString resolvedExecutable()
{
    const QString path = QCoreApplication::applicationFilePath();
    // Follows symbolic links; the result is empty when the file does not exist, and the unresolved
    // path is used then.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return QDir::toNativeSeparators(resolved.isEmpty() ? path : resolved);
}

const QString writeFailed = QStringLiteral("The start-up entry could not be written");
const QString removeFailed = QStringLiteral("The start-up entry could not be removed");

} // namespace

// The quotes keep a path with spaces together as one argument. execValue() relies on them, as it
// cuts off the first and last character of the command.
StartWithWindows::StartWithWindows(QString name, std::optional<QString> executable)
    : m_name(std::move(name)),
      m_command(QLatin1Char('"') + executable.value_or(resolvedExecutable()) + QLatin1Char('"'))
{
}

#ifdef Q_OS_WIN

namespace {
const wchar_t* runKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
}

void StartWithWindows::enable() const
{
    const std::wstring value = m_command.toStdWString();
    // The size is in bytes and includes the terminator: a command of 10 characters gives 2 * 11 =
    // 22.
    const LSTATUS status = RegSetKeyValueW(HKEY_CURRENT_USER, runKey, m_name.toStdWString().c_str(),
                                           REG_SZ, value.c_str(), DWORD(2 * (value.size() + 1)));
    if (status != ERROR_SUCCESS)
        throw OsError(writeFailed, int(status));
}

void StartWithWindows::disable() const
{
    const LSTATUS status =
        RegDeleteKeyValueW(HKEY_CURRENT_USER, runKey, m_name.toStdWString().c_str());
    // A value that is already absent counts as removed, so disabling twice is no error.
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
        throw OsError(removeFailed, int(status));
}

std::optional<QString> StartWithWindows::read() const
{
    const std::wstring name = m_name.toStdWString();
    DWORD size = 0;
    // The first call has no buffer and only asks for the size in bytes; a value that is not a
    // string counts as no entry.
    if (RegGetValueW(HKEY_CURRENT_USER, runKey, name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr,
                     &size) != ERROR_SUCCESS)
        return std::nullopt;
    // One character more than reported, all zero, so the text is terminated in any case: 22 bytes
    // give a buffer of 12. If the value has grown since the first call, the second one fails and
    // nothing is returned.
    std::wstring buffer(size / sizeof(wchar_t) + 1, L'\0');
    if (RegGetValueW(HKEY_CURRENT_USER, runKey, name.c_str(), RRF_RT_REG_SZ, nullptr, buffer.data(),
                     &size) != ERROR_SUCCESS)
        return std::nullopt;
    return QString::fromWCharArray(buffer.c_str());
}

#else

QString StartWithWindows::entryFile()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset, empty or relative value is not an absolute path, so all three fall back to .config
    // in the home folder.
    if (!QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/rovalen-pos.desktop");
}

// Inside a quoted argument of Exec, '"', '`', '$' and '\' take a backslash, and '%' is doubled
// (it starts field codes); the whole value is then a string, whose own escape is a backslash too.
QString StartWithWindows::execValue(const QString& command)
{
    QString argument;
    const QString inner = command.mid(1, command.size() - 2);
    for (const QChar c : inner) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            argument += u'\\';
        if (c == u'%')
            argument += u'%';
        argument += c;
    }
    // The second layer doubles each backslash of the first: a$b becomes a\$b and then a\\$b, while
    // a single backslash in the path ends up as four.
    QString value;
    for (const QChar c : QLatin1Char('"') + argument + QLatin1Char('"')) {
        if (c == u'\\')
            value += QStringLiteral("\\\\");
        else if (c == u'\n')
            value += QStringLiteral("\\n");
        else if (c == u'\r')
            value += QStringLiteral("\\r");
        else
            value += c;
    }
    return value;
}

// Undoes execValue() in the reverse order, string escapes first and argument quoting second. It
// gives nothing when the value is more than a single program path, since such an entry has no
// plain command to return.
std::optional<QString> StartWithWindows::commandOfExec(const QString& value)
{
    QString text; // the value with the string escapes undone
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (value[i] != u'\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        const QChar next = value[++i];
        text += next == u's' ? QChar(u' ')
            : next == u'n'   ? QChar(u'\n')
            : next == u't'   ? QChar(u'\t')
            : next == u'r'   ? QChar(u'\r')
                             : next;
    }
    // Without quotes a space would separate arguments, so only a value without one is accepted,
    // and it is returned without quotes.
    if (!text.startsWith(u'"'))
        return text.contains(u' ') ? std::nullopt : std::optional(text.replace("%%", "%"));
    QString path;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text[i];
        // An escaped quote is consumed below, so this one closes the argument. Text after it, as
        // in "/opt/pos" --hidden, makes the result empty.
        if (c == u'"')
            return i + 1 == text.size() ? std::optional(u'"' + path + u'"') : std::nullopt;
        // Both pairs become one character: the first branch keeps the second of the pair, the
        // other keeps one '%' and steps over its twin.
        if (c == u'\\' && i + 1 < text.size())
            path += text[++i];
        else if (c == u'%' && i + 1 < text.size() && text[i + 1] == u'%')
            path += text[i++];
        else
            path += c;
    }
    return std::nullopt; // no closing quote
}

void StartWithWindows::enable() const
{
    const QString file = entryFile();
    // Succeeds as well when the folder already exists.
    if (!QDir().mkpath(QFileInfo(file).path()))
        throw OsError(writeFailed, ENOTDIR);
    QSaveFile entry(file); // a temporary file renamed over the entry, so no half entry is left
    if (!entry.open(QIODevice::WriteOnly))
        throw OsError(writeFailed, int(entry.error()));
    // Both texts are filled in by one arg() call, so a "%1" or "%2" inside the name or command is
    // not taken for a placeholder. A failed write is remembered by QSaveFile and makes commit()
    // fail.
    entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n")
                    .arg(m_name, execValue(m_command))
                    .toUtf8());
    if (!entry.commit())
        throw OsError(writeFailed, int(entry.error()));
}

void StartWithWindows::disable() const
{
    QFile entry(entryFile());
    // No entry means nothing to do, so only a file that is there and cannot be deleted is an
    // error.
    if (entry.exists() && !entry.remove())
        throw OsError(removeFailed, int(entry.error()));
}

std::optional<QString> StartWithWindows::read() const
{
    QFile entry(entryFile());
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    // Other groups of the file may have Exec lines of their own, so only those under the main
    // heading count, and the first one found decides.
    bool inMainGroup = false;
    for (const QByteArray& raw : entry.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'['))
            inMainGroup = line == QLatin1String("[Desktop Entry]");
        else if (inMainGroup && line.startsWith(QLatin1String("Exec=")))
            return commandOfExec(line.mid(5));
    }
    return std::nullopt;
}

#endif

} // namespace pos::app

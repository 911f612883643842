// Starting the program when the user signs in to the operating system: an XDG autostart entry on
// Linux, the user's Run value on Windows.
#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

namespace pos::app {

// A failure reported by the operating system: a sentence for the user and the system's code.
class OsError : public std::runtime_error {
public:
    OsError(const QString& message, int code);
    QString message() const { return QString::fromUtf8(what()); }
    int code() const { return m_code; }

private:
    int m_code;
};

class StartWithWindows {
public:
    // The name of the entry; the program's one instance uses "Rovalen+ POS".
    static constexpr auto appName = "Rovalen+ POS";

    // `executable` defaults to the running program, fully resolved.
    explicit StartWithWindows(QString name = appName, std::optional<QString> executable = {});

    const QString& name() const { return m_name; }
    // The executable's path in double quotes.
    const QString& command() const { return m_command; }

    // Throws OsError "The start-up entry could not be written".
    void enable() const;
    // Removing an entry that does not exist succeeds; throws OsError "The start-up entry could
    // not be removed".
    void disable() const;
    // The command the entry starts, or none when there is no readable entry. Never throws.
    std::optional<QString> read() const;
    // Whether the entry starts exactly this program, quotes and letter case included.
    bool isEnabled() const { return read() == m_command; }

#ifndef Q_OS_WIN
    // $XDG_CONFIG_HOME/autostart/rovalen-pos.desktop, ~/.config when the variable is unset or
    // not an absolute path.
    static QString entryFile();
    // The Exec value of a desktop entry that runs `command`, and back; none for a value that is
    // not one quoted argument or a plain path.
    static QString execValue(const QString& command);
    static std::optional<QString> commandOfExec(const QString& value);
#endif

private:
    QString m_name;
    QString m_command;
};

} // namespace pos::app

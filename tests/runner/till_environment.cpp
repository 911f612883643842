// The real program's environment in tests and benchmarks.
#include "tests/runner/till_environment.h"

#include "tests/runner/x_display.h"

namespace pos::test {

// Starts from the system environment, so that settings such as PATH still reach the program, then
// moves its folders into `home`.
QProcessEnvironment tillEnvironment(const std::filesystem::path& home, const XDisplay* display)
{
    auto environment = QProcessEnvironment::systemEnvironment();
    const QString folder = QString::fromStdString(home.string());
    environment.insert(QStringLiteral("HOME"), folder);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
    // An inherited Wayland session must not draw the program away from the test's display.
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (display) {
        environment.insert(QStringLiteral("DISPLAY"), display->name());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    } else {
        // DISPLAY stays as inherited here; a test that needs it gone has to remove it itself.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    return environment;
}

} // namespace pos::test

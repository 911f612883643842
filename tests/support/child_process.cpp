// The registry of child modes and the start of a child.
#include "tests/support/child_process.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace pos::test {

namespace {

constexpr const char* modeVariable = "POS_TEST_CHILD_MODE";

// Modes register during static initialisation, whose order across source files is not fixed; a
// local static exists from the first call on.
std::map<std::string, ChildMain>& modes()
{
    static std::map<std::string, ChildMain> registered;
    return registered;
}

} // namespace

// A name already taken keeps its first body, and the result is false.
bool registerChildMode(std::string name, ChildMain body)
{
    return modes().emplace(std::move(name), std::move(body)).second;
}

// An unknown mode ends with code 2 instead of falling through to the tests. The program's own name
// is left out of the arguments.
std::optional<int> runChildModeIfAsked(int argc, char** argv)
{
    const char* mode = std::getenv(modeVariable);
    if (!mode)
        return std::nullopt;
    const auto found = modes().find(mode);
    if (found == modes().end()) {
        std::fprintf(stderr, "Unknown child mode %s\n", mode);
        return 2;
    }
    return found->second(std::vector<std::string>(argv + 1, argv + argc));
}

std::unique_ptr<QProcess> startChild(const std::string& mode, const QStringList& arguments)
{
    auto child = std::make_unique<QProcess>();
    auto environment = QProcessEnvironment::systemEnvironment();
    // Set only in the child's copy of the environment, so this process never takes itself for a
    // child.
    environment.insert(modeVariable, QString::fromStdString(mode));
    child->setProcessEnvironment(environment);
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->start(QCoreApplication::applicationFilePath(), arguments);
    return child;
}

} // namespace pos::test

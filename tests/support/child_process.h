// Tests that kill a real process: the test binary started again as a child runs one named mode
// instead of the tests.
#pragma once

#include <QProcess>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pos::test {

// The body of a child mode: gets the arguments it was started with, gives the exit code.
using ChildMain = std::function<int(const std::vector<std::string>& arguments)>;

// Registers a mode, at static initialisation:
//   const bool registered = registerChildMode("name", [](const auto& arguments) { ... });
bool registerChildMode(std::string name, ChildMain body);

// Run by main() once the Qt application exists: when this process was started as a child,
// runs its mode and gives the exit code.
std::optional<int> runChildModeIfAsked(int argc, char** argv);

// Starts this binary again in the mode with the arguments; its standard output can be read as
// it comes, and kill() ends it with SIGKILL.
std::unique_ptr<QProcess> startChild(const std::string& mode, const QStringList& arguments = {});

} // namespace pos::test

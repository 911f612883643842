// The environment the real program runs in during a test: a home of its own and the test's
// X server.
#pragma once

#include <QProcessEnvironment>

#include <filesystem>

namespace pos::test {

class XDisplay;

// Data, settings and runtime folders inside `home`; the X server when given, else the offscreen
// platform.
QProcessEnvironment tillEnvironment(const std::filesystem::path& home, const XDisplay* display);

} // namespace pos::test

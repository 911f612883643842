#pragma once

#include <QTemporaryDir>

#include <filesystem>
#include <string>
#include <string_view>

namespace pos::test {

// A throw-away data folder, deleted with everything in it when the fixture goes.
class TempDataFolder {
public:
    TempDataFolder();

    std::filesystem::path path() const { return m_dir.path().toStdString(); }
    std::filesystem::path file(std::string_view name) const { return path() / name; }

    static std::string readBytes(const std::filesystem::path& file);
    static void writeBytes(const std::filesystem::path& file, std::string_view bytes);

private:
    QTemporaryDir m_dir;
};

} // namespace pos::test

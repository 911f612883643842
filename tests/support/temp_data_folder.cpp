/*
 * Gives tests a temporary folder and whole-file byte reads and writes that report a file they
 * cannot open as an exception.
 */
#include "tests/support/temp_data_folder.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace pos::test {

TempDataFolder::TempDataFolder()
{
    // QTemporaryDir does not throw when it cannot create its folder, so this check stops the
    // fixture before a test uses the path.
    if (!m_dir.isValid())
        throw std::runtime_error("cannot make a temporary folder");
}

std::string TempDataFolder::readBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void TempDataFolder::writeBytes(const std::filesystem::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace pos::test

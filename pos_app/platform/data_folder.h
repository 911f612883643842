#pragma once

#include <filesystem>
#include <stdexcept>

namespace pos::app {

// The operating system names no folder for the till's local data.
class DataFolderUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The till's data folder ("Rovalen+/POS" in the user's local application data); not created
// here. Throws DataFolderUnavailable when the system gives no usable base folder.
std::filesystem::path localDataDirectory();

} // namespace pos::app

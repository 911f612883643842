#pragma once

#include <filesystem>
#include <string_view>

// File writes that survive a power cut once they return. Failures throw
// std::filesystem::filesystem_error naming the file.
namespace pos::app {

// Copies source into target (created, or truncated when present) through one 1 MiB buffer,
// then forces target to disk.
void durableCopy(const std::filesystem::path& source, const std::filesystem::path& target);

// Makes file hold exactly text (created, or truncated when present) and forces it to disk.
void writeDurably(const std::filesystem::path& file, std::string_view text);

// Appends text to file (created when missing) and forces it to disk.
void appendDurably(const std::filesystem::path& file, std::string_view text);

// Forces the folder's entries (new, renamed or deleted names) to disk.
void syncDirectory(const std::filesystem::path& folder);

// Creates folder and the folders above it that are missing, outermost first, each forced into
// its parent's entries before the next is made in it: a file later synced inside is not lost
// with a folder name the disk never wrote. A folder already there is left as it is. Throws
// std::filesystem::filesystem_error when no folder is named or something else is in its place.
void createDirectoriesDurably(const std::filesystem::path& folder);

} // namespace pos::app

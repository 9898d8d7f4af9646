#pragma once
// Small file helpers for the app's data folder: owner-only folders and files replaced
// atomically, so a crash mid-write leaves either the old or the new file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Files {
public:
    // Creates the folder (and missing parents) and makes it owner-only (0700). False when it
    // cannot be made or the path is not a folder.
    static bool EnsurePrivateDirectory(const std::filesystem::path& dir, std::string* error = nullptr);

    // Flushed: the new contents are on the disk when WriteAtomic returns. Atomic: readers and
    // a crash see the old file or the new one, never a mix, but the newest write may be lost
    // (or read as unusable) after a power cut: for data that a later write supersedes anyway.
    enum class Durability { Flushed, Atomic };

    // Writes `contents` to a temporary 0600 file beside `path`, flushes it to disk, renames it
    // over `path` and flushes the folder (the two flushes only when Flushed), so `path` is
    // 0600 afterwards whatever mode it had. The folder is made owner-only first.
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view contents,
                            std::string* error = nullptr, Durability durability = Durability::Flushed);

    // Tightens an existing file that others may read or write to 0600; a missing file, or one
    // of another user, is left alone.
    static void RestrictFile(const std::filesystem::path& path);

    // Removes temporaries that an interrupted WriteAtomic of `path` left behind.
    static void RemoveStaleTemporaries(const std::filesystem::path& path);

    // The whole file, or nothing when it cannot be read.
    static std::optional<std::string> Read(const std::filesystem::path& path);
};

}  // namespace engine

#pragma once

#include <cstddef>

namespace rf {

// The most each reader takes in, far above what the game ever writes; a
// longer file is refused (unread when its size says so), so no file or
// device can make the game read until memory runs out.
namespace ReadLimits {

// "saves" and its backup: one enciphered line.
inline constexpr std::size_t kSave = 4u << 20;
// Each side file of the progress ("launches.json", "statistics.json") and
// the preferences.
inline constexpr std::size_t kSideFile = 1u << 20;
// An export: the save and every side file in one text.
inline constexpr std::size_t kExport = kSave + 5 * kSideFile;
// The configuration and the secrets file.
inline constexpr std::size_t kConfig = 64u << 10;
// The window's placement.
inline constexpr std::size_t kWindow = 64u << 10;

}  // namespace ReadLimits

}  // namespace rf

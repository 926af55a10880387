#pragma once

// Texts of the compile cache and of `norva cache`.

namespace norva::cache::msg {

inline constexpr const char* kStatusDirectory = "Cache directory: {} ({})";
inline constexpr const char* kStatusExists = "exists";
inline constexpr const char* kStatusNotCreated = "not yet created";
inline constexpr const char* kStatusEntries = "Cached entries: {}";
inline constexpr const char* kCleared = "Cleared cache at {}";
inline constexpr const char* kAlreadyEmpty = "Cache was already empty.";
// Why the per-user temporary fallback is not used.
inline constexpr const char* kNotPrivate =
    "{} is not a directory owned by this user and closed to others";

inline constexpr const char* kEntryNotRegular = "{} is not a regular file";
inline constexpr const char* kEntryNotOurs = "{} is not a cache entry; it is left as it is";

}  // namespace norva::cache::msg

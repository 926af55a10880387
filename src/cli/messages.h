#pragma once

// Texts the command line and the dispatcher print. Help texts of the
// arguments live with their tables in cli/definition.cpp.

namespace norva::cli::msg {

inline constexpr const char* kNotBuilt = "`norva {}` is not built yet";
inline constexpr const char* kErrorLine = "Error: {}";
inline constexpr const char* kWatchEmitCert = "error: --emit-cert is not supported with --watch\n";
inline constexpr const char* kSpawnFailed = "failed to spawn compiler worker thread: {}\n";
inline constexpr const char* kWorkerPanicked = "thread 'norva-compile' panicked: {}\n";
inline constexpr const char* kWorkerPanickedUnknown =
    "thread 'norva-compile' panicked: an unknown exception escaped the command\n";

}  // namespace norva::cli::msg

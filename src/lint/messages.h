#pragma once
// Codes and texts of the lint warnings. {fmt} templates; keep them byte for
// byte, users and editors match on them.

namespace norva::lint::msg {

inline constexpr const char* kUnusedVariableCode = "W001";
inline constexpr const char* kUnusedVariable = "unused variable '{}'";
inline constexpr const char* kUnusedImportCode = "W002";
inline constexpr const char* kUnusedImport = "unused import '{}'";
inline constexpr const char* kUnreachableCode = "W003";
inline constexpr const char* kUnreachable = "unreachable code after return/break/continue";
inline constexpr const char* kNeedlessPassCode = "W005";
inline constexpr const char* kNeedlessPass = "'pass' is unnecessary in a block with other statements";
inline constexpr const char* kMutableDefaultCode = "W006";
inline constexpr const char* kMutableDefault = "mutable default argument for parameter '{}'";

// The diagnostic's headline: the code, then the warning's message.
inline constexpr const char* kDiagnostic = "[{}] {}";

}  // namespace norva::lint::msg

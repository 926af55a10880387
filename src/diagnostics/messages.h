#pragma once
// Texts of the reports the diagnostics layer writes itself. {fmt}
// templates; keep them byte for byte.

namespace norva::msg {

// {} is the bracket as written: "(", "[" or "{".
inline constexpr const char* kNeverClosed = "'{}' was never closed";

}  // namespace norva::msg

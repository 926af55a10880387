// libFuzzer target over the shorthand expander and its line-zone scanner:
// any bytes (ill-formed UTF-8 included) give one zone per line start and an
// expanded text, never a crash, a hang or a sanitizer report.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/config.h"
#include "expand/expand.h"
#include "expand/zones.h"

namespace {

const norva::Config& fuzz_config() {
  static const norva::Config config = [] {
    norva::Config c;
    c.idioms = {{"a", "us(0)"}, {"b", "%a"}, {"n", "R.\n@c"}, {"q", "'''"}};
    c.dictionary = {{"t", "\""}, {"u", "'x'"}, {"c1", "red"}};
    return c;
  }();
  return config;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto zones = norva::line_zones(text);
  const auto newlines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  if (zones.size() != (text.empty() ? 0 : newlines + 1)) __builtin_trap();
  (void)norva::expand(text, fuzz_config());
  return 0;
}

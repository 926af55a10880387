#pragma once

namespace norva {

// Which sources are run through the `.nvc` shorthand expander. Set by
// `--expand` on the command line and by `[expand] mode` in norva.toml.
enum class ExpandMode {
  Auto = 0,    // expand only sources whose extension is `.nvc` (ASCII case ignored)
  Always = 1,  // expand every source
  Never = 2,   // expand none
};

}  // namespace norva

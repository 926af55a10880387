#pragma once
// `norva bundle ENTRY`: the whole program reachable from ENTRY in one
// JavaScript file. Nothing is written unless every module was read, parsed,
// lowered without compile errors, ordered and assembled, and every
// destination passed the safe-write pre-flight.

#include <optional>
#include <string>

#include "base/result.h"
#include "driver/unit.h"

namespace norva::bundle {

struct BundleOptions {
  std::string entry;                  // as typed
  std::optional<std::string> output;  // -o, as typed
  bool minify = false;
  bool sourcemap = false;
  bool no_sources_content = false;
  unsigned verbosity = 1;
};

// Notices of the lowerings (compile errors as they are met) go to `sink`;
// the status lines are printed here.
Status run_bundle(const BundleOptions& options, const driver::NoticeSink& sink);

}  // namespace norva::bundle

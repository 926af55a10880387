// `norva bundle ENTRY`: the command line's side of the bundler
// (bundle/bundle.h); compile errors of the modules are shown as they are met.

#include "bundle/bundle.h"
#include "cli/commands/commands.h"
#include "cli/commands/unit_output.h"

namespace norva::cli {

Status bundle_command(const BundleArgs& args, const Context& ctx) {
  return bundle::run_bundle({.entry = args.entry,
                             .output = args.output,
                             .minify = args.minify,
                             .sourcemap = args.sourcemap,
                             .no_sources_content = args.no_sources_content,
                             .verbosity = ctx.verbosity},
                            print_notice);
}

}  // namespace norva::cli

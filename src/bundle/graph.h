#pragma once
// The module graph of a bundle: every module reachable from the entry
// through imports that name local source files, each read, parsed and
// lowered exactly once; the wrapper names; the dependency order. Discovery
// and ordering keep their own stacks, so a long chain of imports costs no
// native stack.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "codegen_js/emitter.h"
#include "driver/unit.h"

namespace norva::bundle {

struct BundleModule {
  std::string code;                 // the lowered module, helpers inlined
  std::vector<Mapping> mappings;    // only when a map was asked for
  std::string display_path;         // in comments, messages and the map
  std::string source;               // the text as read
  std::string dir;                  // base of the module's relative specifiers
  std::string wrapper_name;         // empty for the entry
  std::map<std::string, std::string> specifiers;  // specifier -> canonical path
};

struct ModuleGraph {
  std::string entry;      // canonical path
  std::string entry_dir;  // its parent
  std::map<std::string, BundleModule> modules;
  std::map<std::string, std::vector<std::string>> graph;  // dependencies, first appearance first
  std::vector<std::string> discovery_order;
};

// Reads, parses and lowers every module reachable from `entry` (a
// canonical path). `mappings` keeps the back end's positions of each
// module. The lowering's compile errors go to `sink` as they are met.
Result<ModuleGraph> discover_modules(const std::string& entry, bool mappings, const driver::NoticeSink& sink);

// The module's name relative to the entry's directory ("sub/mod.nv"), its
// file name when it lies outside, with "/" separators.
std::string display_path_of(const std::string& canonical, const std::string& entry_dir);

// Letters and digits kept, every other character one "_".
std::string sanitize_module_ident(std::string_view text);

// Gives every module but the entry its `__pyMod_…` name, in discovery
// order; returns canonical path -> wrapper name.
std::map<std::string, std::string> assign_wrapper_names(ModuleGraph& graph);

// The modules other than the entry, each after everything it imports; a
// cycle is an error.
Result<std::vector<std::string>> dependency_order(const ModuleGraph& graph);

}  // namespace norva::bundle

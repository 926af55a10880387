#pragma once
// One module's generated code turned into the lines of the bundle. Inside a
// wrapper function no import or export statement may stand, so an import
// of another module of the bundle becomes a constant read from that
// module's wrapper object, an import of anything else is hoisted to the
// bundle's top (each specifier once) and read from there, and exports are
// collected for the wrapper's return object. The rewriting reads only the
// shapes the back end writes: one statement per line, from the first
// column, double-quoted specifiers.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.h"

namespace norva::bundle {

struct ImportSpecifier {
  std::string imported;  // the name the target exports
  std::string local;     // the binding in the importing module
  bool operator==(const ImportSpecifier&) const = default;
};

struct ImportStatement {
  enum Kind { SideEffect, Namespace, Named, Default };
  Kind kind = SideEffect;
  std::string specifier;                // without its quotes
  std::string name;                     // Namespace and Default
  std::vector<ImportSpecifier> items;   // Named
};

// The import statement on one line, or nothing when the line is not one of
// the recognised shapes.
std::optional<ImportStatement> parse_import_statement(std::string_view line);

// The longest prefix of ASCII letters, digits, "_" and "$".
std::string_view scan_js_identifier(std::string_view text);

// "." or "./…" or "../…" (".." alone is not).
bool is_relative_specifier(std::string_view specifier);

struct ExportBinding {
  std::string exported;
  std::string local;
  bool operator==(const ExportBinding&) const = default;
};

// A line of the module's code as it goes into the bundle. Kept lines are
// views of the module's code (a bundle of many modules would otherwise
// hold every module twice); new lines are owned by the RewrittenModule.
struct BundleLine {
  std::string_view text;
  std::optional<std::uint32_t> origin;  // line of the module's code; none when made up
};

struct RewrittenModule {
  std::vector<BundleLine> lines;
  std::vector<ExportBinding> exports;  // each exported name once, first binding wins
  std::deque<std::string> owned;       // the texts of the lines the rewriting made
  std::size_t text_size = 0;           // the bytes of all lines, line feeds not counted

  void add(std::string_view text, std::optional<std::uint32_t> origin) {
    lines.push_back({text, origin});
    text_size += text.size();
  }
  void add_owned(std::string text, std::optional<std::uint32_t> origin) {
    add(owned.emplace_back(std::move(text)), origin);
  }
};

// Imports of anything that is no module of the bundle (the standard
// library of the run-time package, npm packages), shared by all modules:
// each specifier gets one number, in order of first appearance, and one
// top-level import line.
class ExternalImports {
 public:
  // The number of `specifier`, given on its first use; `binds` says the
  // import reads something from it (otherwise it is for side effects only).
  std::size_t use(const std::string& specifier, bool binds);
  // "import * as __pyExt{n} from "…";" or "import "…";" per specifier.
  std::vector<std::string> hoisted_lines() const;
  bool empty() const { return specifiers_.empty(); }

 private:
  std::vector<std::string> specifiers_;
  std::vector<bool> binds_;
  std::map<std::string, std::size_t, std::less<>> index_;
};

// What the rewriting of one module needs to know. `code` must outlive the
// result, whose kept lines point into it.
struct RewriteInput {
  std::string_view code;
  std::string dir;                                     // for relative specifiers
  const std::map<std::string, std::string>* specifiers = nullptr;     // specifier -> canonical path
  const std::map<std::string, std::string>* wrapper_names = nullptr;  // canonical path -> wrapper name
  const std::map<std::string, std::set<std::string>>* export_sets = nullptr;
  bool is_entry = false;
  std::string display_path;
};

Result<RewrittenModule> rewrite_module(const RewriteInput& input, ExternalImports& externals);

// Succeeds when the module at `target` exports `name`.
Status check_imported_name(const std::map<std::string, std::set<std::string>>& export_sets,
                           const std::string& target, std::string_view specifier, std::string_view name,
                           std::string_view importer);

}  // namespace norva::bundle

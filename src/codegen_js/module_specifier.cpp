// Module-specifier resolution (a dotted module path as the source writes it
// to the ES specifier of the generated import line) and the declaration
// scan over JavaScript text.

#include <array>
#include <utility>

#include <fmt/core.h>

#include "codegen_js/lowering.h"
#include "codegen_js/name_list.h"
#include "codegen_js/statement_messages.h"
#include "runtime/package_layout.h"

namespace norva::js {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 33> kKnownPackages = {{
    {"react_redux", "react-redux"},
    {"react_dom", "react-dom"},
    {"react_dom.client", "react-dom/client"},
    {"react_dom.server", "react-dom/server"},
    {"reduxjs.toolkit", "@reduxjs/toolkit"},
    {"react_router", "react-router"},
    {"react_router_dom", "react-router-dom"},
    {"react_hook_form", "react-hook-form"},
    {"framer_motion", "framer-motion"},
    {"mobx_react", "mobx-react"},
    {"mobx_react_lite", "mobx-react-lite"},
    {"react_icons", "react-icons"},
    {"lucide_react", "lucide-react"},
    {"react_intl", "react-intl"},
    {"react_i18next", "react-i18next"},
    {"i18next", "i18next"},
    {"react_markdown", "react-markdown"},
    {"react_helmet", "react-helmet"},
    {"react_helmet_async", "react-helmet-async"},
    {"react_dnd", "react-dnd"},
    {"react_dnd_html5_backend", "react-dnd-html5-backend"},
    {"react_beautiful_dnd", "react-beautiful-dnd"},
    {"date_fns", "date-fns"},
    {"date_fns.locale", "date-fns/locale"},
    {"classnames", "classnames"},
    {"clsx", "clsx"},
    {"tailwind_merge", "tailwind-merge"},
    {"react_table", "react-table"},
    {"react_select", "react-select"},
    {"react_window", "react-window"},
    {"react_virtual", "react-virtual"},
    {"react_aria", "react-aria"},
    {"react_use", "react-use"},
}};

std::vector<std::string_view> split_dots(std::string_view path) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t dot = path.find('.');
    parts.push_back(path.substr(0, dot));
    if (dot == std::string_view::npos) break;
    path.remove_prefix(dot + 1);
  }
  return parts;
}

std::string underscores_to_dashes(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '_') c = '-';
  }
  return out;
}

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += sep;
    out += parts[i];
  }
  return out;
}

}  // namespace

bool is_stdlib_module(std::string_view name) { return in_name_list<STDLIB_MODULES>(name); }

bool is_web_module(std::string_view name) { return in_name_list<WEB_MODULES>(name); }

void warn_unprovided_python_module(Emitter& e, std::string_view module_path) {
  const std::string_view head = module_path.substr(0, module_path.find('.'));
  if (!is_unprovided_python_module(head) || e.specifier_overrides.contains(module_path) ||
      program_module_level(e, module_path)) {
    return;
  }
  report_located_warning(e, fmt::format(fmt::runtime(stmt_msg::kUnprovidedPythonModule), module_path,
                                        resolve_module_specifier(e, module_path)));
}

std::optional<std::string_view> known_package_specifier(std::string_view module_path) {
  if (const std::string_view* specifier = find_in_rows<kKnownPackages>(module_path)) return *specifier;
  return std::nullopt;
}

std::vector<std::string> npm_package_path(const std::vector<std::string_view>& parts) {
  std::vector<std::string> out;
  out.reserve(parts.size());
  for (std::string_view part : parts) out.push_back(underscores_to_dashes(part));
  return out;
}

// The ES specifier of a relative import: the compiled file itself, as Node
// and browsers resolve only the exact file ("./mathlib.js", "../pkg/mod.js");
// a package folder is its compiled __init__ module. `dotted` empty names the
// package the importing module sits in.
std::string relative_module_specifier(const Emitter& e, std::uint32_t level, std::string_view dotted) {
  std::string out = level <= 1 ? "./" : "";
  for (std::uint32_t i = 1; i < level; ++i) out += "../";
  if (dotted.empty()) return out + "__init__.js";
  for (char c : dotted) out += c == '.' ? '/' : c;
  const bool package = e.relative_is_package && e.relative_is_package(level, dotted);
  return out + (package ? "/__init__.js" : ".js");
}

std::optional<std::uint32_t> program_module_level(const Emitter& e, std::string_view path) {
  // The run-time's modules and the configured overrides come first, in the
  // order resolve_module_specifier tries them.
  if (!e.local_module_level || e.specifier_overrides.find(path) != e.specifier_overrides.end() ||
      path == "asyncio" || is_stdlib_module(path) || path.starts_with("norva.")) {
    return std::nullopt;
  }
  return e.local_module_level(path);
}

std::string resolve_module_specifier(const Emitter& e, std::string_view path) {
  if (auto it = e.specifier_overrides.find(path); it != e.specifier_overrides.end()) return it->second;
  if (path == "asyncio") return "norva-runtime/asyncio";
  if (is_stdlib_module(path)) return fmt::format("norva-runtime/stdlib/{}", path);
  if (path.starts_with("norva.")) {
    const std::string_view rest = path.substr(6);
    if (is_stdlib_module(rest)) return fmt::format("norva-runtime/stdlib/{}", rest);
    if (is_web_module(rest)) return fmt::format("norva-runtime/web/{}", rest);
    std::string sub(rest);
    for (char& c : sub) {
      if (c == '.') c = '/';
    }
    return "norva-runtime/" + sub;
  }
  // A module file of the program is imported as the file compiling writes
  // beside it: a bare specifier would name an installed package, which
  // neither Node nor a browser finds.
  if (const auto level = program_module_level(e, path)) return relative_module_specifier(e, *level, path);
  if (const auto specifier = known_package_specifier(path)) return std::string(*specifier);
  if (path.size() >= 3 && path.starts_with("at_")) {
    const std::vector<std::string_view> parts = split_dots(path.substr(3));
    if (parts.size() >= 2) {
      std::string rest;
      for (std::size_t i = 1; i < parts.size(); ++i) {
        if (i > 1) rest += '/';
        rest += parts[i];
      }
      return fmt::format("@{}/{}", underscores_to_dashes(parts[0]), underscores_to_dashes(rest));
    }
  }
  return join(npm_package_path(split_dots(path)), "/");
}

}  // namespace norva::js

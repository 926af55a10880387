#include "cli/project/init_templates.h"

#include <fmt/format.h>

#include "base/utf8.h"
#include "output/marker.h"

namespace norva::cli {

std::string project_file_text(std::string_view name) {
  return fmt::format(
      "[project]\n"
      "name = {}\n"
      "version = \"0.1.0\"\n"
      "\n"
      "[build]\n"
      "# The compile target is chosen with the CLI `--target` flag; the default\n"
      "# (no flag) is automatic routing \xE2\x80\x94 numeric kernels compile to WebAssembly,\n"
      "# everything else to JavaScript. Pin JS-only with `--target js`.\n"
      "entry = \"src/main.nv\"\n"
      "output = \"dist/\"\n",
      // TOML files are UTF-8: bytes that are not become U+FFFD first.
      out::quote_string_literal(utf8_lossy(name)));
}

std::string_view package_file_text() { return "{\n  \"private\": true,\n  \"type\": \"module\"\n}\n"; }

std::string_view welcome_program_text() {
  // The second line is the product's slogan, as the command line's own
  // help page states it. The text ends with exactly one line feed, the
  // layout `norva fmt` gives, so a fresh project passes `fmt --check`.
  return "# Welcome to Norvaforge!\n"
         "# Python you already know, compiled for the web. Write it once and ship it as JavaScript and "
         "WebAssembly.\n"
         "\n"
         "def greet(name: str) -> str:\n"
         "    return f\"Hello, {name}!\"\n"
         "\n"
         "message = greet(\"World\")\n"
         "print(message)\n";
}

}  // namespace norva::cli

// Build-time packer of the norva-runtime package.
//
// Reads the package sources under runtime/, assembles the modules that are
// authored as fragments (runtime.js, operators.js), derives the identity
// source map of every module from its line count, writes the finished
// package into the build folder (where the node tests load it), writes a C++
// source that embeds the same bytes as RUNTIME_PACKAGE_FILES and a header
// with what the compiler must know of the package: the file count and the
// standard-library modules, taken from package.json's exports so that the
// package is the one list of them, and the builtin methods' argument counts,
// taken from the run-time's table for the same reason.
//
// Usage: pack_runtime <runtime-src-dir> <package-out-dir> <cpp-out> <header-out>
//                     [@<module> <fragment>...]...
// A module named after "@" is assembled from the fragment files that follow,
// in the order given; every other module is read from <runtime-src-dir>.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The package's modules in the order the tool stores and writes them; the
// standard-library modules ("src/stdlib/NAME.js") follow src/stdlib/index.js
// in the order of package.json's exports.
const char* const kModules[] = {
    "asyncio.js",
    "src/index.js",
    "src/core.js",
    "src/dom.js",
    "src/react.js",
    "src/classes.js",
    "src/runtime.js",
    "src/types.js",
    "src/operators.js",
    "src/web.js",
    "src/web/index.js",
    "src/web/fetch.js",
    "src/web/storage.js",
    "src/web/router.js",
    "src/utils/tenacity.js",
    "src/stdlib/index.js",
};

constexpr std::string_view kStdlibIndex = "src/stdlib/index.js";

struct Failure {
  std::string message;
};

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure{"cannot read " + path};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const std::string& bytes) {
  // Leave an unchanged file alone so its time stamp does not move.
  {
    std::ifstream old(path, std::ios::binary);
    if (old) {
      std::string current((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
      if (current == bytes) return;
    }
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw Failure{"cannot write " + path};
}

std::string base_name(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool starts_with(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    auto nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size();
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

void check_text(const std::string& name, const std::string& text) {
  if (text.empty() || text.back() != '\n') throw Failure{name + ": must end with a newline"};
  if (text.find('\r') != std::string::npos) throw Failure{name + ": must use LF line ends only"};
}

// One import line of a fragment: `import { a, b as c } from "./x.js";`.
struct ImportLine {
  std::string from;
  std::vector<std::string> names;
};

ImportLine parse_import(const std::string& where, const std::string& line) {
  auto open = line.find('{');
  auto close = line.find('}');
  auto from = line.find(" from ", close == std::string::npos ? 0 : close);
  if (!starts_with(line, "import {") || close == std::string::npos || from == std::string::npos)
    throw Failure{where + ": imports must be one-line `import { ... } from \"...\";` statements"};
  ImportLine result;
  result.from = line.substr(from + 6);
  std::string list = line.substr(open + 1, close - open - 1);
  std::stringstream parts(list);
  std::string item;
  while (std::getline(parts, item, ',')) {
    auto b = item.find_first_not_of(" \t");
    auto e = item.find_last_not_of(" \t");
    if (b == std::string::npos) continue;
    result.names.push_back(item.substr(b, e - b + 1));
  }
  return result;
}

// Joins fragments into one module: the import lines of every fragment are
// merged into one line per source module at the top (names in first-seen
// order), then the fragment bodies follow in the order given, then the
// source-map comment.
std::string assemble(const std::string& module, const std::vector<std::string>& fragments) {
  std::vector<std::string> order;
  std::map<std::string, std::vector<std::string>> names;
  std::string body;
  for (const auto& path : fragments) {
    std::string text = read_file(path);
    check_text(path, text);
    bool leading = true;
    std::string kept;
    for (const auto& line : split_lines(text)) {
      if (starts_with(line, "import ")) {
        if (!leading) throw Failure{path + ": import lines must come before the first other line"};
        auto imp = parse_import(path, line);
        if (!names.count(imp.from)) order.push_back(imp.from);
        auto& list = names[imp.from];
        for (const auto& n : imp.names) {
          bool seen = false;
          for (const auto& m : list) seen = seen || m == n;
          if (!seen) list.push_back(n);
        }
        continue;
      }
      leading = false;
      if (starts_with(line, "//# sourceMappingURL="))
        throw Failure{path + ": a fragment carries no source-map comment"};
      kept += line;
      kept += '\n';
    }
    if (!body.empty() && !kept.empty() && kept.front() != '\n') body += '\n';
    body += kept;
  }
  std::string out;
  for (const auto& from : order) {
    out += "import { ";
    const auto& list = names[from];
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i) out += ", ";
      out += list[i];
    }
    out += " } from " + from + "\n";
  }
  if (!order.empty()) out += '\n';
  out += body;
  // Exactly one blank line before the closing comment.
  while (out.size() >= 2 && out[out.size() - 1] == '\n' && out[out.size() - 2] == '\n') out.pop_back();
  out += "\n//# sourceMappingURL=" + base_name(module) + ".map\n";
  return out;
}

std::string identity_map(const std::string& module, const std::string& text) {
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n';
  std::string mappings = "AAAA";
  for (std::size_t i = 1; i < lines; ++i) mappings += ";AACA";
  std::string file = base_name(module);
  return "{\"file\":\"" + file + "\",\"ignoreList\":[0],\"mappings\":\"" + mappings +
         "\",\"names\":[],\"sourceRoot\":\"\",\"sources\":[\"" + file +
         "\"],\"version\":3,\"x_google_ignoreList\":[0]}\n";
}

// A C++ string literal holding the bytes exactly: printable ASCII stays,
// everything else (and the characters that could start an escape or a
// trigraph) becomes a three-digit octal escape, which never absorbs the
// character after it.
std::string cpp_literal(const std::string& bytes) {
  std::string out = "\"";
  std::size_t column = 0;
  for (unsigned char c : bytes) {
    if (column >= 96) {
      out += "\"\n    \"";
      column = 0;
    }
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\' && c != '?') {
      out += static_cast<char>(c);
      column += 1;
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
      column += 4;
    }
    if (c == '\n') {
      out += "\"\n    \"";
      column = 0;
    }
  }
  out += "\"";
  return out;
}

// The entries of package.json's "exports" object, in file order. The file is
// ours, one `"key": "value"` entry a line, so a line scan reads it; anything
// else in that object fails the build rather than being skipped.
std::vector<std::pair<std::string, std::string>> package_exports(const std::string& package_json) {
  std::vector<std::pair<std::string, std::string>> entries;
  bool inside = false;
  for (const auto& raw : split_lines(package_json)) {
    auto b = raw.find_first_not_of(' ');
    std::string line = b == std::string::npos ? std::string() : raw.substr(b);
    if (!inside) {
      inside = line == "\"exports\": {";
      continue;
    }
    if (line == "}," || line == "}") return entries;
    if (!line.empty() && line.back() == ',') line.pop_back();
    auto colon = line.find("\": \"");
    if (line.size() < 7 || line.front() != '"' || line.back() != '"' || colon == std::string::npos)
      throw Failure{"package.json: cannot read the exports entry: " + raw};
    entries.emplace_back(line.substr(1, colon - 1), line.substr(colon + 4, line.size() - colon - 5));
  }
  throw Failure{"package.json: no \"exports\" object"};
}

// The modules in write order: kModules with the exported standard-library
// modules after the stdlib index. Every export must name a packed module, so
// a module exported but never packed fails the build here instead of at an
// import in the field.
std::vector<std::string> module_order(const std::vector<std::pair<std::string, std::string>>& exports,
                                      std::vector<std::string>& stdlib, std::vector<std::string>& web) {
  for (const auto& [key, value] : exports) {
    if (starts_with(key, "./web/")) {
      std::string name = key.substr(6);
      if (name.empty() || value != "./src/web/" + name + ".js")
        throw Failure{"package.json: export " + key + " must name ./src/web/" + name + ".js"};
      web.push_back(name);
    }
    if (!starts_with(key, "./stdlib/")) continue;
    std::string name = key.substr(9);
    if (name.empty() || value != "./src/stdlib/" + name + ".js")
      throw Failure{"package.json: export " + key + " must name ./src/stdlib/" + name + ".js"};
    stdlib.push_back(name);
  }
  std::vector<std::string> order;
  for (const char* module : kModules) {
    order.emplace_back(module);
    if (module == kStdlibIndex)
      for (const auto& name : stdlib) order.push_back("src/stdlib/" + name + ".js");
  }
  for (const auto& [key, value] : exports) {
    bool packed = false;
    for (const auto& m : order) packed = packed || "./" + m == value;
    if (!packed) throw Failure{"package.json: export " + key + " names " + value + ", which is not packed"};
  }
  return order;
}

// The package's content name: FNV-1a (64 bits) over every file's path and
// bytes, each part after its length so that two packages whose files join
// to the same text stay apart; 16 lower-case hexadecimal digits. `run`
// names the package's copy in the user's cache with it, so it is computed
// here once instead of over the whole package on every start.
std::string content_hash(const std::vector<std::pair<std::string, std::string>>& files) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  const auto update = [&hash](std::string_view bytes) {
    for (const char c : bytes) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 0x100000001b3ULL;
    }
  };
  for (const auto& [path, bytes] : files) {
    update(std::to_string(path.size()) + ":" + path + ":");
    update(std::to_string(bytes.size()) + ":");
    update(bytes);
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

// One builtin method's positional argument counts, as the run-time's
// table gives them (the wording style stays with the run-time).
struct MethodArity {
  std::string type;
  std::string name;
  unsigned min;
  unsigned max;
};

// Reads the run-time's table of builtin methods' argument counts,
// `const __PY_METHOD_ARITY_TEXT = { type: "group|group" + "...", ... };` in
// runtime.js, where a group is "name name...:min:max:style". The compiler
// takes its counts from here, so the two checks cannot disagree; a table
// this reader cannot read fails the build instead of leaving the compiler
// without it.
std::vector<MethodArity> method_arities(const std::string& runtime_js) {
  const std::string marker = "const __PY_METHOD_ARITY_TEXT = {";
  const auto start = runtime_js.find(marker);
  if (start == std::string::npos || runtime_js.find(marker, start + 1) != std::string::npos)
    throw Failure{"src/runtime.js: expected one `" + marker + "` table"};
  std::size_t i = start + marker.size();
  const auto fail = [&](const std::string& what) -> Failure {
    std::size_t line = 1;
    for (std::size_t k = 0; k < i && k < runtime_js.size(); ++k) line += runtime_js[k] == '\n';
    return Failure{"src/runtime.js:" + std::to_string(line) + ": method arity table: " + what};
  };
  const auto skip_space = [&] {
    while (i < runtime_js.size() && (runtime_js[i] == ' ' || runtime_js[i] == '\n')) ++i;
  };
  const auto is_word = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  std::vector<MethodArity> rows;
  for (;;) {
    skip_space();
    if (i >= runtime_js.size()) throw fail("no closing `};`");
    if (runtime_js.compare(i, 2, "};") == 0) break;
    std::string type;
    while (i < runtime_js.size() && is_word(runtime_js[i])) type += runtime_js[i++];
    if (type.empty() || i >= runtime_js.size() || runtime_js[i] != ':') throw fail("expected `type:`");
    ++i;
    std::string text;
    for (;;) {
      skip_space();
      if (i >= runtime_js.size() || runtime_js[i] != '"') throw fail("expected a string for " + type);
      const auto close = runtime_js.find('"', i + 1);
      if (close == std::string::npos) throw fail("unterminated string");
      text += runtime_js.substr(i + 1, close - i - 1);
      i = close + 1;
      skip_space();
      if (i < runtime_js.size() && runtime_js[i] == '+') {
        ++i;
        continue;
      }
      break;
    }
    if (i < runtime_js.size() && runtime_js[i] == ',') ++i;
    std::stringstream groups(text);
    std::string group;
    while (std::getline(groups, group, '|')) {
      std::vector<std::string> fields;
      std::stringstream parts(group);
      std::string field;
      while (std::getline(parts, field, ':')) fields.push_back(field);
      const auto count = [&](const std::string& digits) {
        if (digits.empty() || digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string::npos)
          throw fail("bad count `" + digits + "` in `" + group + "`");
        return static_cast<unsigned>(std::stoul(digits));
      };
      if (fields.size() != 4 || fields[3].size() != 1 || std::string("npkq").find(fields[3]) == std::string::npos)
        throw fail("expected `names:min:max:style` with style n, p, k or q, not `" + group + "`");
      const unsigned min = count(fields[1]);
      const unsigned max = count(fields[2]);
      if (min > max) throw fail("min above max in `" + group + "`");
      std::stringstream names(fields[0]);
      std::string name;
      bool any = false;
      while (std::getline(names, name, ' ')) {
        if (name.empty()) continue;
        for (const char c : name)
          if (!is_word(c)) throw fail("bad method name `" + name + "`");
        for (const auto& row : rows)
          if (row.type == type && row.name == name) throw fail(type + "." + name + " listed twice");
        rows.push_back({type, name, min, max});
        any = true;
      }
      if (!any) throw fail("a group without names in " + type);
    }
  }
  if (rows.empty()) throw fail("empty");
  return rows;
}

// The names the four helper modules bind at their top level (a function,
// class, const or let at the start of a line, "export " and "async " before
// it or not) and the names their `export { a as b }` lines give: what the
// inline run-time may declare in a program's own module, and what a program
// may import from the package. The compiler escapes a program's binding of
// any of them, so that neither shadows the other. Sorted, once each.
std::vector<std::string> helper_declared_names(const std::vector<std::pair<std::string, std::string>>& files) {
  const auto is_ident = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
  };
  const auto ident_at = [&](const std::string& line, std::size_t at) {
    while (at < line.size() && line[at] == ' ') ++at;
    std::size_t end = at;
    while (end < line.size() && is_ident(line[end])) ++end;
    return line.substr(at, end - at);
  };
  std::vector<std::string> names;
  for (const auto& [path, text] : files) {
    if (path != "src/runtime.js" && path != "src/operators.js" && path != "src/types.js" && path != "src/classes.js")
      continue;
    for (std::string line : split_lines(text)) {
      if (starts_with(line, "export {")) {
        if (line.find(" from ") != std::string::npos) continue;
        for (std::size_t at = line.find(" as "); at != std::string::npos; at = line.find(" as ", at + 4)) {
          const std::string alias = ident_at(line, at + 4);
          if (!alias.empty()) names.push_back(alias);
        }
        continue;
      }
      if (starts_with(line, "export ")) line.erase(0, 7);
      if (starts_with(line, "async ")) line.erase(0, 6);
      for (const char* keyword : {"function*", "function ", "class ", "const ", "let "}) {
        if (!starts_with(line, keyword)) continue;
        const std::string name = ident_at(line, std::string(keyword).size());
        if (!name.empty()) names.push_back(name);
        break;
      }
    }
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  if (names.empty()) throw Failure{"the helper modules declare no names"};
  return names;
}

std::string layout_header(std::size_t file_count, const std::vector<std::string>& stdlib,
                          const std::vector<std::string>& web, const std::vector<MethodArity>& arities,
                          const std::vector<std::string>& helper_names) {
  std::string h =
      "// Generated by pack_runtime from runtime/; do not edit.\n"
      "#pragma once\n\n"
      "#include <array>\n"
      "#include <cstddef>\n"
      "#include <string_view>\n\n"
      "namespace norva {\n\n"
      "// package.json, README.md, every module and its source map.\n"
      "inline constexpr std::size_t RUNTIME_PACKAGE_FILE_COUNT = " +
      std::to_string(file_count) +
      ";\n\n"
      "// The standard-library modules (\"norva-runtime/stdlib/NAME\"), in the\n"
      "// order of package.json's exports.\n"
      "inline constexpr std::array<std::string_view, " +
      std::to_string(stdlib.size()) + "> STDLIB_MODULES = {\n";
  for (const auto& name : stdlib) h += "    \"" + name + "\",\n";
  h += "};\n\n"
       "// The web modules (\"norva-runtime/web/NAME\"), in the order of\n"
       "// package.json's exports.\n"
       "inline constexpr std::array<std::string_view, " +
       std::to_string(web.size()) + "> WEB_MODULES = {\n";
  for (const auto& name : web) h += "    \"" + name + "\",\n";
  h += "};\n\n"
       "// The builtin methods' positional argument counts (a method of any count is\n"
       "// not listed), read from the run-time's own table in runtime.js so that the\n"
       "// compiler declines a fast path exactly where the run-time raises.\n"
       "struct BuiltinMethodArity {\n"
       "  std::string_view type;\n"
       "  std::string_view name;\n"
       "  unsigned char min;\n"
       "  unsigned char max;\n"
       "};\n\n"
       "inline constexpr std::array<BuiltinMethodArity, " +
       std::to_string(arities.size()) + "> BUILTIN_METHOD_ARITIES = {{\n";
  for (const auto& row : arities)
    h += "    {\"" + row.type + "\", \"" + row.name + "\", " + std::to_string(row.min) + ", " +
         std::to_string(row.max) + "},\n";
  h += "}};\n\n"
       "// Every name the helper modules (runtime.js, operators.js, types.js,\n"
       "// classes.js) bind at their top level or export under another name, sorted\n"
       "// by byte value: the inline run-time may declare any of them in a\n"
       "// program's module, so a program's own binding of one is escaped.\n"
       "inline constexpr std::array<std::string_view, " +
       std::to_string(helper_names.size()) + "> RUNTIME_HELPER_NAMES = {\n";
  for (const auto& name : helper_names) h += "    \"" + name + "\",\n";
  h += "};\n\n}  // namespace norva\n";
  return h;
}

int run(int argc, char** argv) {
  if (argc < 5)
    throw Failure{"usage: pack_runtime <runtime-src-dir> <package-out-dir> <cpp-out> <header-out> "
                  "[@<module> <fragment>...]..."};
  std::string src = argv[1];
  std::string out_dir = argv[2];
  std::string cpp_out = argv[3];
  std::string header_out = argv[4];
  std::map<std::string, std::vector<std::string>> assembled;
  std::string current;
  for (int i = 5; i < argc; ++i) {
    std::string arg = argv[i];
    if (starts_with(arg, "@")) {
      current = arg.substr(1);
      assembled[current];
    } else if (current.empty()) {
      throw Failure{"fragment " + arg + " given before any @<module>"};
    } else {
      assembled[current].push_back(arg);
    }
  }

  std::vector<std::pair<std::string, std::string>> files;
  for (const char* name : {"package.json", "README.md"}) {
    std::string text = read_file(src + "/" + name);
    check_text(name, text);
    files.emplace_back(name, text);
  }
  std::vector<std::string> stdlib;
  std::vector<std::string> web;
  const std::vector<std::string> modules = module_order(package_exports(files.front().second), stdlib, web);
  std::vector<std::pair<std::string, std::string>> maps;
  for (const std::string& module : modules) {
    std::string text;
    auto it = assembled.find(module);
    if (it != assembled.end()) {
      if (it->second.empty()) throw Failure{module + ": no fragments"};
      text = assemble(module, it->second);
    } else {
      text = read_file(src + "/" + module);
      check_text(module, text);
      std::string tail = "//# sourceMappingURL=" + base_name(module) + ".map\n";
      auto last_line = text.rfind('\n', text.size() - 2);
      std::string last = last_line == std::string::npos ? text : text.substr(last_line + 1);
      if (last != tail) throw Failure{module + ": must end with the line " + tail.substr(0, tail.size() - 1)};
    }
    files.emplace_back(module, text);
    maps.emplace_back(module + ".map", identity_map(module, text));
  }
  for (auto& m : maps) files.push_back(std::move(m));

  for (const auto& [path, bytes] : files) write_file(out_dir + "/" + path, bytes);

  std::string cpp =
      "// Generated by pack_runtime from runtime/; do not edit.\n"
      "#include \"runtime/package_files.h\"\n\n"
      "namespace norva {\n"
      "namespace {\n";
  for (std::size_t i = 0; i < files.size(); ++i)
    cpp += "constexpr char kFile" + std::to_string(i) + "[] =\n    " + cpp_literal(files[i].second) + ";\n";
  cpp += "}  // namespace\n\n";
  cpp += "extern const RuntimePackageFile RUNTIME_PACKAGE_FILES[RUNTIME_PACKAGE_FILE_COUNT] = {\n";
  for (std::size_t i = 0; i < files.size(); ++i)
    cpp += "    {\"" + files[i].first + "\", std::string_view(kFile" + std::to_string(i) + ", sizeof kFile" +
           std::to_string(i) + " - 1)},\n";
  cpp += "};\n\n";
  cpp += "extern const std::string_view RUNTIME_PACKAGE_HASH = \"" + content_hash(files) + "\";\n\n";
  cpp += "}  // namespace norva\n";
  write_file(cpp_out, cpp);
  std::vector<MethodArity> arities;
  for (const auto& [path, bytes] : files)
    if (path == "src/runtime.js") arities = method_arities(bytes);
  if (arities.empty()) throw Failure{"src/runtime.js was not packed"};
  write_file(header_out, layout_header(files.size(), stdlib, web, arities, helper_declared_names(files)));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const Failure& f) {
    std::fprintf(stderr, "pack_runtime: error: %s\n", f.message.c_str());
    return 1;
  }
}

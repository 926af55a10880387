/*
 * Reads a project's settings by walking up from a start directory to the first regular file of the
 * right name, then parsing its TOML text in two stages. The TOML tree is first copied into a
 * RawConfig, where absence stays visible, and only a tree that passes whole is turned into a
 * Config. Wrong types are thrown as SchemaError from deep inside the nested readers and caught in
 * parse_config, which returns failures as ConfigError values. load_config sits on top and trades
 * such an error for defaults plus a warning line.
 */
#include "config/config.h"

#include <array>

#include <toml++/toml.h>

#include <fmt/format.h>

#include "base/fs.h"
#include "base/path.h"
#include "base/text_file.h"
#include "base/utf8.h"

namespace norva {
namespace {

constexpr std::string_view kFileName = "norva.toml";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A value of the wrong kind: the whole file is refused with a message in
// the shape "invalid type: integer, expected a string for key `expand.mode`
// at line 2, column 8".
struct SchemaError {
  std::string message;
};

// Names the offending value for an error message. Strings are quoted with control characters
// escaped, because the text ends up in a one-line warning. Each dereference of `value<T>()` relies
// on its case label having established the node's type.
std::string describe(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::table: return "table";
    case toml::node_type::array: return "array";
    case toml::node_type::string: return fmt::format("string \"{}\"", escape_controls(*node.value<std::string>()));
    case toml::node_type::integer: return fmt::format("integer `{}`", *node.value<std::int64_t>());
    case toml::node_type::floating_point: return "floating point";
    case toml::node_type::boolean: return fmt::format("boolean `{}`", *node.value<bool>());
    case toml::node_type::date:
    case toml::node_type::time:
    case toml::node_type::date_time: return "datetime";
    case toml::node_type::none: break;
  }
  return "value";
}

[[noreturn]] void wrong_type(const toml::node& node, std::string_view expected, const std::string& key) {
  const auto& where = node.source().begin;
  throw SchemaError{fmt::format("invalid type: {}, expected {} for key `{}` at line {}, column {}",
                                describe(node), expected, key, where.line, where.column)};
}

// Builds the dotted path shown in errors. The root has an empty key, so "expand" stays "expand",
// and joining "mode" to it gives "expand.mode".
std::string join_key(const std::string& parent, std::string_view key) {
  return parent.empty() ? std::string(key) : fmt::format("{}.{}", parent, key);
}

std::string read_string(const toml::node& node, const std::string& key) {
  if (const auto* s = node.as_string()) return s->get();
  wrong_type(node, "a string", key);
}

std::unordered_map<std::string, std::string> read_string_table(const toml::node& node,
                                                               const std::string& key) {
  const toml::table* table = node.as_table();
  if (table == nullptr) wrong_type(node, "a map", key);
  std::unordered_map<std::string, std::string> out;
  // TOML forbids duplicate keys in a table, so emplace drops nothing here. A non-string value
  // throws out of the loop, and the partly filled map is discarded.
  for (const auto& [k, v] : *table) out.emplace(std::string(k.str()), read_string(v, join_key(key, k.str())));
  return out;
}

std::vector<std::string> read_string_array(const toml::node& node, const std::string& key) {
  const toml::array* array = node.as_array();
  if (array == nullptr) wrong_type(node, "a sequence", key);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < array->size(); ++i)
    out.push_back(read_string((*array)[i], fmt::format("{}[{}]", key, i)));
  return out;
}

// A record of the file's schema read from a table by key, or from an array
// by position in field order (missing trailing elements are absent). Keys
// the record does not name are ignored.
template <std::size_t N, class Read>
void read_record(const toml::node& node, const std::string& key, std::string_view record,
                 const std::array<std::string_view, N>& fields, Read&& read_field) {
  // Fields are visited in the order of `fields`, not in file order, so with several bad values the
  // one reported is the first by schema order. An absent key makes no callback, which leaves its
  // optional unset.
  if (const toml::table* table = node.as_table()) {
    for (std::size_t i = 0; i < N; ++i) {
      if (const toml::node* field = table->get(fields[i])) read_field(i, *field, join_key(key, fields[i]));
    }
    return;
  }
  if (const toml::array* array = node.as_array()) {
    if (array->size() > N) {
      const auto& where = node.source().begin;
      throw SchemaError{fmt::format(
          "invalid length {}, expected struct {} with {} elements for key `{}` at line {}, column {}",
          array->size(), record, N, key, where.line, where.column)};
    }
    // Positional form: `stubs = [["a"]]` calls read_field with index 0 and key "stubs[0]", giving
    // the paths {"a"}. Errors below it name the position rather than the field.
    for (std::size_t i = 0; i < array->size(); ++i) read_field(i, (*array)[i], fmt::format("{}[{}]", key, i));
    return;
  }
  wrong_type(node, fmt::format("struct {}", record), key);
}

// An unset optional means that the file did not give the value. The members own copies of the
// strings, so they outlive the TOML tree.
struct RawConfig {
  std::optional<std::string> mode;
  std::optional<std::unordered_map<std::string, std::string>> dictionary;
  std::optional<std::unordered_map<std::string, std::string>> idioms;
  std::optional<std::vector<std::string>> paths;
  std::optional<std::unordered_map<std::string, std::string>> imports;
};

RawConfig read_raw(const toml::table& root) {
  RawConfig raw;
  // The callbacks select by index, so the order of names in each list must match the cases and `j`
  // tests below it. Swapping "stubs" and "npm" here alone would read each section with the other's
  // schema.
  read_record<3>(root, "", "RawConfig", {"expand", "stubs", "npm"},
                 [&](std::size_t i, const toml::node& section, const std::string& key) {
    switch (i) {
      case 0:
        read_record<3>(section, key, "RawExpand", {"mode", "dictionary", "idioms"},
                       [&](std::size_t j, const toml::node& n, const std::string& k) {
          if (j == 0) raw.mode = read_string(n, k);
          if (j == 1) raw.dictionary = read_string_table(n, k);
          if (j == 2) raw.idioms = read_string_table(n, k);
        });
        break;
      case 1:
        read_record<1>(section, key, "RawStubs", {"paths"},
                       [&](std::size_t, const toml::node& n, const std::string& k) {
          raw.paths = read_string_array(n, k);
        });
        break;
      default:
        read_record<1>(section, key, "RawNpm", {"imports"},
                       [&](std::size_t, const toml::node& n, const std::string& k) {
          raw.imports = read_string_table(n, k);
        });
        break;
    }
  });
  return raw;
}

ExpandMode expand_mode_from(const std::optional<std::string>& mode) {
  // An unset optional compares unequal to any string, so a missing mode also falls through to
  // Auto. The match is case-sensitive: "Always" gives Auto.
  if (mode == "always") return ExpandMode::Always;
  if (mode == "never") return ExpandMode::Never;
  return ExpandMode::Auto;  // "auto" and any other spelling, silently
}

}  // namespace

std::string ConfigError::display() const {
  return fmt::format("could not {} {}: {}", kind == Kind::CannotRead ? "read" : "parse",
                     path::display(path), message);
}

std::vector<std::string> resolve_stub_paths(
    const std::vector<std::string>& paths, const std::optional<std::string>& directory) {
  std::vector<std::string> out;
  out.reserve(paths.size());
  for (const std::string& p : paths) out.push_back(directory ? path::join(*directory, p) : p);
  return out;
}

ConfigResult parse_config(std::string_view text, const std::string& file) {
  // substr clamps to the text's length, so a text shorter than the three-byte mark is compared as
  // it is and left alone.
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  RawConfig raw;
  try {
    // `root` lives only inside the try block, so read_raw has to copy out whatever is needed
    // later.
    const toml::table root = toml::parse(text);
    raw = read_raw(root);
  } catch (const toml::parse_error& e) {
    const auto& where = e.source().begin;
    return ConfigError{ConfigError::Kind::CannotParse, file,
                       fmt::format("{} at line {}, column {}", e.description(), where.line, where.column)};
  } catch (const SchemaError& e) {
    return ConfigError{ConfigError::Kind::CannotParse, file, e.message};
  }
  Config config;
  config.config_path = file;
  config.expand_mode = expand_mode_from(raw.mode);
  if (raw.dictionary) config.dictionary = std::move(*raw.dictionary);
  if (raw.idioms) config.idioms = std::move(*raw.idioms);
  if (raw.imports) config.npm_imports = std::move(*raw.imports);
  // Entries are resolved against the directory of the file, not the current one, so the result
  // does not depend on which subdirectory the search started from.
  if (raw.paths) config.stub_paths = resolve_stub_paths(*raw.paths, path::parent(file));
  return config;
}

ConfigResult find_config(const std::string& start) {
  std::string dir = start;
  for (;;) {
    const std::string candidate = path::join(dir, kFileName);
    // A directory that happens to bear the name does not stop the search.
    if (files::is_regular_file(candidate)) {
      Result<std::string> text = files::read_text(candidate);
      if (!text) return ConfigError{ConfigError::Kind::CannotRead, candidate, text.error().message()};
      return parse_config(text.value(), candidate);
    }
    std::optional<std::string> parent = path::parent(dir);
    // The search ends when there is no parent, an empty one, or one equal to `dir`; without the
    // last test a root that is its own parent would loop forever. The Config returned here has no
    // config_path, which tells it apart from one read from an empty file.
    if (!parent || parent->empty() || *parent == dir) return Config{};
    dir = std::move(*parent);
  }
}

ConfigResult discover_config() {
  Result<std::string> cwd = current_directory();
  if (!cwd) return ConfigError{ConfigError::Kind::CannotRead, {}, cwd.error().message()};
  return find_config(cwd.value());
}

LoadedConfig load_config() {
  ConfigResult result = discover_config();
  if (auto* error = std::get_if<ConfigError>(&result)) {
    // The defaults replace the configuration as a whole: one wrong type in `npm` also discards a
    // valid `expand` section. The text carries its own line feed.
    return {Config{}, fmt::format("warning: {} \u2014 using defaults\n", error->display())};
  }
  return {std::get<Config>(std::move(result)), std::nullopt};
}

}  // namespace norva

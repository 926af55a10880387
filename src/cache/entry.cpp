#include "cache/entry.h"

#include <algorithm>
#include <cerrno>

#include <fmt/format.h>

#include "base/dir.h"
#include "base/fs.h"
#include "base/json_string.h"
#include "base/path.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "base/version.h"
#include "cache/hash.h"
#include "cache/messages.h"

namespace norva::cache {
namespace {

// The lowering's generation: bumped whenever generated code changes for an
// unchanged source, so that entries of an older generator stop matching.
constexpr std::string_view kGeneratorTag = "gen4";

// Characters an entry writes as a \u escape: controls, and the invisible
// separators and format characters that would make a path misleading.
bool is_unprintable(char32_t cp) {
  if (cp < 0x20 || (cp >= 0x7f && cp <= 0x9f)) return true;
  switch (cp) {
    case 0xad: case 0x61c: case 0x180e: case 0x2028: case 0x2029: case 0xfeff:
      return true;
    default:
      break;
  }
  return (cp >= 0x200b && cp <= 0x200f) || (cp >= 0x202a && cp <= 0x202e) || (cp >= 0x2060 && cp <= 0x2064) ||
         (cp >= 0x2066 && cp <= 0x206f) || (cp >= 0xfff9 && cp <= 0xfffb);
}

// The first line every entry starts with, whichever version wrote it.
constexpr std::string_view kEntryHead = "{\n  \"key\": \"";

// The project's folder of `dir` held open: the per-user fallback base only
// as the private folder it was checked to be (the handle itself is
// checked), the project folder below the base never through a link. With
// `create`, missing folders are made.
Result<Dir> open_project_folder(const CacheDir& dir, bool create) {
  const std::optional<std::string> leaf = path::file_name(dir.path);
  if (!leaf) return make_error(msg::kEntryNotRegular, path::display(dir.path));
  const std::string base_path = path::parent(dir.path).value_or("");
  Result<Dir> base = Error("");
  if (dir.private_base) {
    const std::uint32_t me = current_user_id();
    if (create) {
      if (Status s = prepare_private_base(*dir.private_base, me); !s.ok()) return s.error();
    }
    base = Dir::open_no_follow(base_path);
    if (!base.ok()) return Error(system_text(base.error()));
    Result<FileInfo> info = base.value().info();
    if (!info.ok()) return Error(system_text(info.error()));
    if (info.value().owner != me || (info.value().mode & 077) != 0) {
      return make_error(msg::kNotPrivate, path::display(base_path));
    }
  } else {
    // The base is where the user's settings put it, links and all.
    if (create) {
      if (Status s = create_directories(base_path); !s.ok()) return Error(system_text(s.error()));
    }
    base = Dir::open(base_path);
    if (!base.ok()) return Error(system_text(base.error()));
  }
  int code = 0;
  Result<Dir> project = base.value().open_directory(*leaf, &code);
  if (project.ok() || !create || code != ENOENT) return project;
  if (Status s = base.value().make_directory(*leaf, &code); !s.ok() && code != EEXIST) {
    return Error(system_text(s.error()));
  }
  project = base.value().open_directory(*leaf);
  if (!project.ok()) return Error(system_text(project.error()));
  return project;
}

}  // namespace

bool is_entry_text(std::string_view text) { return text.starts_with(kEntryHead); }

std::uint64_t cache_key(std::string_view compiled_text, std::string_view target, ImportMap imports) {
  static constexpr char kZero[1] = {'\0'};
  const std::string_view zero(kZero, 1);
  std::uint64_t h = fnv1a64(compiled_text);
  h = fnv1a64_update(h, zero);
  h = fnv1a64_update(h, target);
  h = fnv1a64_update(h, zero);
  h = fnv1a64_update(h, kVersion);
  h = fnv1a64_update(h, zero);
  h = fnv1a64_update(h, kGeneratorTag);
  if (imports.empty()) return h;
  std::sort(imports.begin(), imports.end());
  h = fnv1a64_update(h, zero);
  for (const auto& [name, specifier] : imports) {
    h = fnv1a64_update(h, name);
    h = fnv1a64_update(h, zero);
    h = fnv1a64_update(h, specifier);
    h = fnv1a64_update(h, zero);
  }
  return h;
}

std::string entry_file_name(std::uint64_t key) { return hex16(key) + ".json"; }

std::string quote_entry_text(std::string_view raw) {
  const std::string text = utf8_lossy(raw);
  std::string out = "\"";
  std::size_t pos = 0;
  while (pos < text.size()) {
    const unicode::Decoded d = unicode::decode_utf8(text, pos);
    const std::size_t length = d.length == 0 ? 1 : d.length;
    switch (d.cp) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default:
        // Every such character is below U+10000: one escape of four digits.
        if (is_unprintable(d.cp)) {
          out += fmt::format("\\u{:04x}", static_cast<std::uint32_t>(d.cp));
        } else {
          out.append(text, pos, length);
        }
    }
    pos += length;
  }
  out += '"';
  return out;
}

std::string entry_text(const CacheEntry& e) {
  return fmt::format(
      "{{\n"
      "  \"key\": \"{}\",\n"
      "  \"source\": {},\n"
      "  \"source_hash\": \"{}\",\n"
      "  \"target\": {},\n"
      "  \"output_path\": {},\n"
      "  \"output_hash\": \"{}\",\n"
      "  \"timestamp\": {}\n"
      "}}\n",
      hex16(e.key), quote_entry_text(e.source), hex16(e.source_hash), quote_entry_text(e.target),
      quote_entry_text(e.output_path), hex16(e.output_hash), e.timestamp);
}

std::optional<std::string> read_entry_field(std::string_view text, std::string_view name) {
  // Built by appends: GCC 12 at -O3 sees `"\"" + std::string(name)` as a
  // copy that may overlap itself and stops the -Werror build.
  std::string pattern;
  pattern.reserve(name.size() + 3);
  pattern += '"';
  pattern += name;
  pattern += "\":";
  const std::size_t found = text.find(pattern);
  if (found == std::string_view::npos) return std::nullopt;
  const std::size_t open = text.find('"', found + pattern.size());
  if (open == std::string_view::npos) return std::nullopt;
  // An escape JSON does not know (the \u{..} and \0 of older entries
  // among them) fails the field, so such an entry is a miss, never a
  // stored value read some other way.
  std::size_t pos = open;
  return json::read_string(text, pos);
}

std::optional<std::uint64_t> read_entry_timestamp(std::string_view text) {
  static constexpr std::string_view kPattern = "\"timestamp\":";
  const std::size_t found = text.find(kPattern);
  if (found == std::string_view::npos) return std::nullopt;
  std::size_t i = found + kPattern.size();
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                             text[i] == '\f' || text[i] == '\v')) {
    ++i;
  }
  const std::size_t start = i;
  std::uint64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const auto digit = static_cast<std::uint64_t>(text[i] - '0');
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  if (i == start) return std::nullopt;
  return value;
}

std::optional<CacheEntry> lookup_cache_entry(const CacheDir& dir, std::uint64_t key, const std::string& project_root,
                                             std::string_view compiled_text) {
  // The entry and its project folder are never read through a link.
  Result<Dir> folder = open_project_folder(dir, false);
  if (!folder.ok()) return std::nullopt;
  Result<File> file = folder.value().open_read(entry_file_name(key));
  if (!file.ok()) return std::nullopt;
  Result<FileInfo> info = file.value().info();
  if (!info.ok() || info.value().kind != PathKind::Regular) return std::nullopt;
  Result<std::string> read = file.value().read_all();
  if (!read.ok() || !is_valid_utf8(read.value())) return std::nullopt;
  const std::string& text = read.value();

  const auto key_text = read_entry_field(text, "key");
  auto source = read_entry_field(text, "source");
  const auto source_hash_text = read_entry_field(text, "source_hash");
  auto target = read_entry_field(text, "target");
  auto output_path = read_entry_field(text, "output_path");
  const auto output_hash_text = read_entry_field(text, "output_hash");
  const auto timestamp = read_entry_timestamp(text);
  if (!key_text || !source || !source_hash_text || !target || !output_path || !output_hash_text || !timestamp) {
    return std::nullopt;
  }
  const auto stored_key = parse_hex64(*key_text);
  const auto source_hash = parse_hex64(*source_hash_text);
  const auto output_hash = parse_hex64(*output_hash_text);
  if (!stored_key || !source_hash || !output_hash) return std::nullopt;
  if (fnv1a64(compiled_text) != *source_hash) return std::nullopt;

  const std::vector<std::string> parts = path::components(*output_path);
  if (std::find(parts.begin(), parts.end(), "..") != parts.end()) return std::nullopt;
  std::string absolute = *output_path;
  if (!path::is_absolute(absolute)) {
    Result<std::string> cwd = current_directory();
    if (!cwd.ok()) return std::nullopt;
    absolute = path::join(cwd.value(), absolute);
  }
  Result<std::string> root = canonicalize(project_root);
  Result<std::string> output = canonicalize(absolute);
  if (!root.ok() || !output.ok() || !path::starts_with(output.value(), root.value())) return std::nullopt;
  // The module may be many megabytes: hashed as it is read, never held.
  std::uint64_t written_hash = kFnvOffsetBasis;
  const Status hashed = read_file_pieces(output.value(), [&](std::string_view piece) {
    written_hash = fnv1a64_update(written_hash, piece);
  });
  if (!hashed.ok() || written_hash != *output_hash) return std::nullopt;

  CacheEntry entry;
  entry.key = *stored_key;
  entry.source = std::move(*source);
  entry.source_hash = *source_hash;
  entry.target = std::move(*target);
  entry.output_path = std::move(*output_path);
  entry.output_hash = *output_hash;
  entry.timestamp = *timestamp;
  return entry;
}

Status write_cache_entry(const CacheDir& dir, const CacheEntry& entry) {
  Result<Dir> folder = open_project_folder(dir, true);
  if (!folder.ok()) return folder.error();
  const Dir& here = folder.value();
  const std::string name = entry_file_name(entry.key);
  const std::string text = entry_text(entry);
  // A new entry appears whole under its name or not at all.
  int code = 0;
  Status published = here.publish_new_file(name, text, 0666, &code);
  if (published.ok()) return {};
  if (code != EEXIST) return Error(system_text(published.error()));
  // Already there: replaced by a sibling renamed over it, and only when it
  // is an entry (the first line proves it), a regular file with no other
  // name, reached without following a link.
  Result<File> existing = here.open_read(name);
  if (!existing.ok()) return Error(system_text(existing.error()));
  Result<FileInfo> info = existing.value().info();
  if (!info.ok()) return Error(system_text(info.error()));
  const std::string shown = path::display(here.entry_path(name));
  if (info.value().kind != PathKind::Regular) return make_error(msg::kEntryNotRegular, shown);
  Result<std::string> old = existing.value().read_all();
  if (!old.ok()) return Error(system_text(old.error()));
  if (!is_entry_text(old.value())) return make_error(msg::kEntryNotOurs, shown);
  if (old.value() == text) return {};
  if (Status s = here.replace_file_contents(name, text, info.value().identity, old.value()); !s.ok()) {
    return Error(system_text(s.error()));
  }
  return {};
}

}  // namespace norva::cache

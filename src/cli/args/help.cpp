/*
 * Builds usage lines and help pages from command definitions. A page describes the last command of
 * a path that must not be empty; the commands before it supply the usage prefix and the inherited
 * global options. `render_help` collects rows for commands, arguments and options, and
 * `render_section` lays each group out in one of two forms. The parser also uses the usage line
 * and `display_name` in its error messages.
 */
#include "cli/args/help.h"

#include <fmt/format.h>

#include <algorithm>

#include "cli/args/texts.h"

namespace norva::cli::args {
namespace {

// One entry of a section. The two strings are owned, but `choices` is a view, so the argument
// definitions must outlive the row.
struct Row {
  std::string left;
  std::string help;
  std::span<const Choice> choices;  // listed under the help in the long form
};

// Looks at the command's own arguments alone; an inherited global with described choices does not
// change the layout.
bool has_long_help(const CommandDef& def) {
  return std::any_of(def.args.begin(), def.args.end(), [](const ArgDef& a) {
    return std::any_of(a.choices.begin(), a.choices.end(),
                       [](const Choice& c) { return !c.help.empty(); });
  });
}

std::string option_left(const ArgDef& arg) {
  // The four spaces match the width of "-o, ", so long names line up whether or not a short one
  // exists.
  std::string left = arg.short_name != 0 ? fmt::format("-{}, ", arg.short_name) : "    ";
  left += fmt::format("--{}", arg.long_name);
  if (arg.kind == ArgKind::Option) left += fmt::format(" <{}>", arg.value_name);
  return left;
}

std::string positional_name(const ArgDef& arg) {
  return arg.required ? fmt::format("<{}>", arg.value_name) : fmt::format("[{}]", arg.value_name);
}

std::string choice_names(std::span<const Choice> choices) {
  std::string out;
  for (const Choice& c : choices) {
    if (!out.empty()) out += ", ";
    out += c.name;
  }
  return out;
}

// Global arguments of the ancestors that the command does not shadow with
// an argument of its own of the same identifier.
std::vector<const ArgDef*> inherited_globals(const CommandPath& path) {
  std::vector<const ArgDef*> out;
  const CommandDef& self = *path.back();
  // Stops before the last command, whose own arguments `render_help` lists itself. The result runs
  // from the root downwards and points into the definitions.
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    for (const ArgDef& arg : path[i]->args) {
      if (!arg.global) continue;
      const bool shadowed = std::any_of(self.args.begin(), self.args.end(),
                                        [&](const ArgDef& own) { return own.id == arg.id; });
      if (!shadowed) out.push_back(&arg);
    }
  }
  return out;
}

// Each section starts with its own blank line, and one without rows leaves no trace, not even a
// title. With `next_line` the help goes below the name; otherwise it sits in a column after the
// longest `left`.
void render_section(std::string& out, std::string_view title, const std::vector<Row>& rows,
                    bool next_line) {
  if (rows.empty()) return;
  out += fmt::format("\n{}:\n", title);
  std::size_t width = 0;
  for (const Row& r : rows) width = std::max(width, r.left.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    if (next_line) {
      out += fmt::format("  {}\n          {}\n", r.left, r.help);
      if (!r.choices.empty()) {
        std::size_t name_width = 0;
        for (const Choice& c : r.choices) name_width = std::max(name_width, c.name.size());
        out += "\n          Possible values:\n";
        for (const Choice& c : r.choices) {
          // The extra column is for the colon: with names "a" and "long" the field is 5 wide, so
          // "a:" is padded to the length of "long:".
          out += fmt::format("          - {:<{}} {}\n", fmt::format("{}:", c.name), name_width + 1,
                             c.help);
        }
      }
      // Blank lines go between entries only, because the following section brings its own.
      if (i + 1 < rows.size()) out += '\n';
    } else {
      std::string help = r.help;
      if (!r.choices.empty()) help += fmt::format(" [possible values: {}]", choice_names(r.choices));
      out += fmt::format("  {:<{}}  {}\n", r.left, width, help);
    }
  }
}

}  // namespace

std::string display_name(const ArgDef& arg) {
  switch (arg.kind) {
    case ArgKind::Positional: return positional_name(arg);
    case ArgKind::Flag: return fmt::format("--{}", arg.long_name);
    case ArgKind::Option: return fmt::format("--{} <{}>", arg.long_name, arg.value_name);
  }
  return std::string(arg.id);
}

std::string render_usage(const CommandPath& path, std::string_view bin_name) {
  std::string usage(bin_name);
  // Starts at 1 because `bin_name` stands in for the root's name.
  for (std::size_t i = 1; i < path.size(); ++i) usage += fmt::format(" {}", path[i]->name);
  usage += " [OPTIONS]";
  const CommandDef& def = *path.back();
  for (const ArgDef& arg : def.args) {
    if (arg.kind == ArgKind::Positional) usage += " " + positional_name(arg);
  }
  if (!def.subcommands.empty()) usage += " <COMMAND>";
  return usage;
}

std::string render_help(const CommandPath& path, std::string_view bin_name, bool long_form) {
  const CommandDef& def = *path.back();
  const bool differs = has_long_help(def);
  // The long layout needs both the request and at least one described choice. Without such a
  // choice, both forms give the same page, down to the text for the help flag.
  const bool next_line = long_form && differs;

  std::string out = fmt::format("{}\n\nUsage: {}\n", def.about, render_usage(path, bin_name));

  std::vector<Row> commands;
  for (const CommandDef& sub : def.subcommands) commands.push_back({std::string(sub.name), std::string(sub.about), {}});
  // `help` is not in the subcommand table; the parser recognises it by name wherever a command has
  // subcommands, so its row is added by hand under the same condition.
  if (!def.subcommands.empty()) commands.push_back({"help", std::string(kHelpCommandAbout), {}});
  render_section(out, "Commands", commands, false);

  std::vector<Row> positionals;
  std::vector<Row> options;
  auto add_option = [&](const ArgDef& arg) {
    std::span<const Choice> choices = arg.choices;
    options.push_back({option_left(arg), std::string(arg.help), choices});
  };
  for (const ArgDef& arg : def.args) {
    if (arg.kind == ArgKind::Positional) {
      positionals.push_back({positional_name(arg), std::string(arg.help), {}});
    } else {
      add_option(arg);
    }
  }
  // Inherited globals follow the command's own options, and the built-in help and version flags
  // come last.
  for (const ArgDef* arg : inherited_globals(path)) add_option(*arg);
  std::string_view help_text = kHelpFlag;
  if (differs) help_text = long_form ? kHelpFlagLong : kHelpFlagShort;
  options.push_back({"-h, --help", std::string(help_text), {}});
  if (!def.version.empty()) options.push_back({"-V, --version", std::string(kVersionFlag), {}});

  render_section(out, "Arguments", positionals, next_line);
  render_section(out, "Options", options, next_line);
  return out;
}

}  // namespace norva::cli::args

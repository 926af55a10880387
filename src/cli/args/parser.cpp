/*
 * Turns a list of arguments into a tree of `Matches`, or into a `Report` that ends the run.
 * `Parser::run` sends each argument to `long_arg`, `short_args` or `bare`; options and flags then
 * go through `take`, which records them, and `finish` checks what is missing at the end. Entering
 * a subcommand extends `path_`, `matches_` and `consumed_` together, so one index means the same
 * command in all three. The first report stops the pass: help and version carry true and 0, usage
 * errors false and 2.
 */
#include "cli/args/parser.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "base/utf8.h"
#include "cli/args/help.h"
#include "cli/args/texts.h"

namespace norva::cli::args {

// Tells an id that is no flag of this command (nothing) from a declared flag that was not given
// (false). A global flag is stored with the command declaring it, so it must be asked for there,
// not on the subcommand's matches.
std::optional<bool> Matches::flag(std::string_view id) const {
  const bool declared = std::any_of(def_->args.begin(), def_->args.end(), [&](const ArgDef& a) {
    return a.id == id && a.kind == ArgKind::Flag;
  });
  if (!declared) return std::nullopt;
  return flags_.count(id) != 0;
}

// A value given on the command line wins over the default. Defaults are looked up here and not
// stored while parsing, and an empty default counts as none.
std::optional<std::string> Matches::value(std::string_view id) const {
  if (auto it = values_.find(id); it != values_.end()) return it->second;
  for (const ArgDef& a : def_->args) {
    if (a.id == id && !a.default_value.empty()) return std::string(a.default_value);
  }
  return std::nullopt;
}

// Returns the number, or the text saying why there is none. One leading plus is allowed, so "+5"
// gives 5 while "+" alone counts as an empty number.
std::variant<unsigned long long, std::string> parse_unsigned(std::string_view text,
                                                             unsigned long long max) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (!text.empty() && text.front() == '-') return std::string(kNegative);
  if (digits.empty()) return std::string(kEmptyNumber);
  unsigned long long value = 0;
  // Overflow is remembered instead of returned at once, so that a bad character later in the text
  // is still the error reported.
  bool overflow = false;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::string(kBadDigit);
    const unsigned long long d = static_cast<unsigned long long>(c - '0');
    // Tests before multiplying, since unsigned arithmetic would wrap unnoticed. With 64 bits,
    // 1844674407370955161 may still take the digit 5, which gives the maximum; for 6 the limit
    // drops to 1844674407370955160 and the test fires.
    if (value > (std::numeric_limits<unsigned long long>::max() - d) / 10) overflow = true;
    if (!overflow) value = value * 10 + d;
  }
  if (overflow) return std::string(kTooLarge);
  if (value > max) return fmt::format(kAboveMax, max);
  return value;
}

Report usage_error(const CommandDef& root, std::string_view bin_name, std::string_view message) {
  return {fmt::format(kErrorLayout, message, render_usage({&root}, bin_name)), false, 2};
}

// One left-to-right pass over the arguments, descending into subcommands.
class Parser {
 public:
  // Keeps a reference to `args`, a view of `bin_name` and a pointer to `root`, so all three must
  // outlive the parser.
  Parser(const CommandDef& root, std::string_view bin_name, const std::vector<std::string>& args)
      : bin_(bin_name), args_(args) {
    path_.push_back(&root);
    matches_.push_back(nullptr);  // filled by run()
  }

  ParseResult run() {
    // Checks all arguments before reading any, so a malformed one is reported even when `--help`
    // comes first.
    for (const std::string& a : args_) {
      if (!is_valid_utf8(a)) return error_at_root(kInvalidUtf8);
    }
    // `matches_` points into this local tree. Subcommand matches are held by `unique_ptr`, so
    // their addresses stay put while the stack grows. The pointers must not be used after the
    // return, and `run` works for one call.
    Matches root(*path_.front());
    matches_.back() = &root;
    consumed_.push_back(0);
    while (pos_ < args_.size()) {
      const std::string& arg = args_[pos_++];
      // Counted before the argument is handled, so a subcommand's name counts for its parent and
      // the subcommand itself starts from 0.
      ++consumed_.back();
      std::optional<Report> report;
      // Only the first "--" is a separator; a second one goes to `bare` as an ordinary argument. A
      // lone "-" goes there too, being too short for either option form.
      if (!after_dashes_ && arg == "--") {
        after_dashes_ = true;
      } else if (!after_dashes_ && arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
        report = long_arg(arg);
      } else if (!after_dashes_ && arg.size() > 1 && arg[0] == '-') {
        report = short_args(arg);
      } else {
        report = bare(arg);
      }
      if (report) return std::move(*report);
    }
    if (auto report = finish()) return std::move(*report);
    return root;
  }

 private:
  const CommandDef& current() const { return *path_.back(); }
  bool takes_positionals() const {
    return std::any_of(current().args.begin(), current().args.end(),
                       [](const ArgDef& a) { return a.kind == ArgKind::Positional; });
  }
  Matches& current_matches() { return *matches_.back(); }

  Report error(std::string_view message) const {
    return {fmt::format(kErrorLayout, message, render_usage(path_, bin_)), false, 2};
  }
  Report error_at_root(std::string_view message) const {
    return usage_error(*path_.front(), bin_, message);
  }

  // Finds an argument by long or short name in the current command, then
  // among the global arguments of its ancestors (nearest first). The
  // command's own definition wins over a global one of the same name.
  std::pair<const ArgDef*, Matches*> find(std::string_view long_name, char short_name) {
    auto matches = [&](const ArgDef& a) {
      if (a.kind == ArgKind::Positional) return false;
      // The test for 0 matters for an argument such as "--=x", whose name is empty: without it,
      // the search would match the first option that has no short name.
      return long_name.empty() ? (short_name != 0 && a.short_name == short_name)
                               : a.long_name == long_name;
    };
    for (std::size_t i = path_.size(); i-- > 0;) {
      for (const ArgDef& a : path_[i]->args) {
        // The matches returned belong to the command that declares the argument, so a global
        // option written after a subcommand is still stored with its ancestor.
        if ((i + 1 == path_.size() || a.global) && matches(a)) return {&a, matches_[i]};
      }
    }
    return {nullptr, nullptr};
  }

  std::optional<Report> long_arg(const std::string& arg) {
    std::string_view body = std::string_view(arg).substr(2);
    std::optional<std::string_view> inline_value;
    // Splits at the first equals sign, so "--out=a=b" gives the name "out" and the value "a=b".
    if (auto eq = body.find('='); eq != std::string_view::npos) {
      inline_value = body.substr(eq + 1);
      body = body.substr(0, eq);
    }
    if (body == "help" && !inline_value) return help(true);
    // The version is answered before any subcommand is entered, and only if the root has one;
    // otherwise the name is looked up like any other.
    if (body == "version" && !inline_value && !path_.front()->version.empty() && path_.size() == 1) {
      return version();
    }
    auto [def, owner] = find(body, 0);
    if (def == nullptr) {
      // Shows the name without its value: for "--foo=bar" the message says "--foo".
      return error(fmt::format(kUnexpectedArgument, inline_value ? arg.substr(0, body.size() + 2) : arg));
    }
    return take(*def, *owner, inline_value);
  }

  // Reads a cluster letter by letter: flags are recorded one after another, and the first option
  // takes the rest as its value. An `h` anywhere before that gives help, so "-vh" does too if `v`
  // is a flag.
  std::optional<Report> short_args(const std::string& arg) {
    for (std::size_t i = 1; i < arg.size(); ++i) {
      const char c = arg[i];
      if (c == 'h') return help(false);
      if (c == 'V' && path_.size() == 1 && !path_.front()->version.empty()) return version();
      auto [def, owner] = find({}, c);
      if (def == nullptr) {
        const std::string shown = fmt::format("-{}", c);
        // The longer message applies when the first letter is unknown and the command takes
        // positionals, as the whole argument may have been meant as one.
        if (i == 1 && takes_positionals()) {
          return error(fmt::format(kUnexpectedArgumentDash, shown, arg, arg));
        }
        return error(fmt::format(kUnexpectedArgument, shown));
      }
      if (def->kind == ArgKind::Option) {
        // The rest of this argument is the value (-ofile, -o=file), or the next one.
        std::optional<std::string_view> inline_value;
        if (i + 1 < arg.size()) {
          std::string_view rest = std::string_view(arg).substr(i + 1);
          // Drops one equals sign, so "-o=" leaves an empty value, which `take` reports as
          // missing.
          if (rest.front() == '=') rest.remove_prefix(1);
          inline_value = rest;
        }
        return take(*def, *owner, inline_value);
      }
      if (auto report = take(*def, *owner, std::nullopt)) return report;
    }
    return std::nullopt;
  }

  // Records a flag or an option's value.
  std::optional<Report> take(const ArgDef& def, Matches& owner,
                             std::optional<std::string_view> inline_value) {
    const std::string name = display_name(def);
    if (def.kind == ArgKind::Flag) {
      if (inline_value) return error(fmt::format(kUnexpectedValue, *inline_value, name));
      // A failed insert means the flag was already given. Because the set belongs to the declaring
      // command, a global flag repeated on both sides of a subcommand name is caught as well.
      if (!owner.flags_.insert(std::string(def.id)).second) {
        return error(fmt::format(kRepeated, name));
      }
      return std::nullopt;
    }
    std::string value;
    if (inline_value) {
      value = std::string(*inline_value);
    } else if (pos_ < args_.size() && !after_dashes_ && looks_like_value(def, args_[pos_])) {
      // `pos_` and the count move together, so the main loop does not read the value again as an
      // argument.
      value = args_[pos_++];
      ++consumed_.back();
    } else {
      return error(fmt::format(kValueRequired, name));
    }
    // Covers both "--out=" and an empty string given as the next argument.
    if (value.empty()) return error(fmt::format(kValueRequired, name));
    if (owner.values_.count(def.id) != 0) return error(fmt::format(kRepeated, name));
    // Validation comes before storing, so a refused value never reaches the matches. What is
    // stored is the text as written: "+5" stays "+5".
    if (auto report = validate(def, value)) return report;
    owner.values_.emplace(std::string(def.id), std::move(value));
    return std::nullopt;
  }

  // The next argument is taken as an option's value unless it looks like
  // an option itself. A lone "-" is a value; so is "-5" for a number, so
  // that the error says what is wrong with it.
  static bool looks_like_value(const ArgDef& def, const std::string& next) {
    // Text under two characters is a value, even an empty one. "--" is not, so an option right
    // before it lacks its value; a text starting with a dash has to be attached, as in "--out=-x".
    if (next.size() < 2 || next[0] != '-') return true;
    return def.type == ValueType::Unsigned && next[1] >= '0' && next[1] <= '9';
  }

  std::optional<Report> validate(const ArgDef& def, std::string_view value) const {
    switch (def.type) {
      case ValueType::Text: return std::nullopt;
      case ValueType::Unsigned: {
        auto parsed = parse_unsigned(value, def.max_value);
        if (auto* reason = std::get_if<std::string>(&parsed)) {
          return error(fmt::format(kInvalidValue, value, display_name(def), *reason));
        }
        return std::nullopt;
      }
      case ValueType::Choice: {
        std::string names;
        // The names are gathered during the search, so the list is complete exactly when no choice
        // matched and the error needs it.
        for (const Choice& c : def.choices) {
          if (c.name == value) return std::nullopt;
          names += names.empty() ? "" : ", ";
          names += c.name;
        }
        return error(fmt::format(kInvalidChoice, value, display_name(def), names));
      }
    }
    return std::nullopt;
  }

  std::optional<Report> bare(const std::string& arg) {
    const CommandDef& def = current();
    Matches& m = current_matches();
    // A command with subcommands reads a bare argument as a subcommand name until "--" is seen;
    // after that, names are no longer matched and the argument goes to the positionals.
    if (!def.subcommands.empty() && !after_dashes_) {
      if (arg == "help") return help_command();
      for (const CommandDef& sub : def.subcommands) {
        if (sub.name == arg) {
          // The child's matches must exist before their address is pushed. All three stacks grow
          // here and `positional_` restarts, since it counts for the current command alone.
          m.sub_ = std::make_unique<Matches>(sub);
          path_.push_back(&sub);
          matches_.push_back(m.sub_.get());
          consumed_.push_back(0);
          positional_ = 0;
          return std::nullopt;
        }
      }
      return error(fmt::format(kUnknownSubcommand, arg));
    }
    std::size_t seen = 0;
    for (const ArgDef& a : def.args) {
      if (a.kind != ArgKind::Positional) continue;
      // `positional_` is how many are filled already, so this picks the next one in declaration
      // order. Each takes a single argument, and a surplus one is an error.
      if (seen++ == positional_) {
        ++positional_;
        m.values_.emplace(std::string(a.id), arg);
        return std::nullopt;
      }
    }
    return error(fmt::format(kUnexpectedArgument, arg));
  }

  // `help [COMMAND]...`: the help of the named command, on standard output.
  Report help_command() {
    // Topics are resolved from the command reached so far. The loop uses up all remaining
    // arguments as names, so an option written after `help` is reported as an unknown topic.
    CommandPath target = path_;
    while (pos_ < args_.size()) {
      const std::string& name = args_[pos_++];
      const CommandDef& at = *target.back();
      auto it = std::find_if(at.subcommands.begin(), at.subcommands.end(),
                             [&](const CommandDef& c) { return c.name == name; });
      if (it == at.subcommands.end()) return error(fmt::format(kUnknownHelpTopic, name));
      target.push_back(&*it);
    }
    return {render_help(target, bin_, true), true, 0};
  }

  Report help(bool long_form) const { return {render_help(path_, bin_, long_form), true, 0}; }

  Report version() const {
    return {fmt::format("{} {}\n", path_.front()->name, path_.front()->version), true, 0};
  }

  std::optional<Report> finish() {
    for (std::size_t i = 0; i < path_.size(); ++i) {
      const CommandDef& def = *path_[i];
      // Commands before the last have `sub_` set, because `bare` sets it on descending; in effect
      // this can fail for the last one only.
      if (!def.subcommand_required || matches_[i]->sub_ != nullptr) continue;
      CommandPath upto(path_.begin(), path_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      // With nothing read for this command, the help page serves as the error. If anything was
      // read, even one flag, the message names the missing subcommand instead.
      if (consumed_[i] == 0) return Report{render_help(upto, bin_, false), false, 2};
      std::string names;
      for (const CommandDef& sub : def.subcommands) names += fmt::format("{}, ", sub.name);
      names += "help";
      std::string full(bin_);
      for (std::size_t k = 1; k <= i; ++k) full += fmt::format(" {}", path_[k]->name);
      return Report{fmt::format(kErrorLayout, fmt::format(kMissingSubcommand, full, names),
                                render_usage(upto, bin_)),
                    false, 2};
    }
    const CommandDef& def = current();
    for (const ArgDef& a : def.args) {
      // Checks the last command's own arguments, and counts values given on the command line, not
      // defaults.
      if (a.required && current_matches().values_.count(a.id) == 0) {
        return error(fmt::format(kMissingRequired, display_name(a)));
      }
    }
    return std::nullopt;
  }

  std::string_view bin_;
  const std::vector<std::string>& args_;
  std::size_t pos_ = 0;
  // Once set, it stays set for the rest of the pass.
  bool after_dashes_ = false;
  std::size_t positional_ = 0;
  CommandPath path_;
  std::vector<Matches*> matches_;
  std::vector<std::size_t> consumed_;  // arguments read within each command
};

ParseResult parse_args(const CommandDef& root, std::string_view bin_name,
                       const std::vector<std::string>& args) {
  return Parser(root, bin_name, args).run();
}

}  // namespace norva::cli::args

// The keyword-argument prologue of a function with `*args`, and the checks
// of the call against the parameter list.
//
// JavaScript allows no parameter after a rest parameter, so keyword-only
// parameters and `**kwargs` are taken from the rest array in the first lines
// of the body: the call side appends one marked keyword object, the prologue
// takes it off, binds each keyword-only parameter from it and rejects
// leftovers when there is no `**kwargs`. A bare `*` is a rest parameter too,
// which must hold no value.
//
// A call with too few positional values is caught here, by its last
// required parameter arriving `undefined`; keyword calls are checked where
// their arguments are bound.

#include "codegen_js/lowering.h"
#include "codegen_js/text_pieces.h"

namespace norva::js {

namespace {

std::string quoted_kwonly_names(const std::vector<const Param*>& kwonly) {
  std::string out;
  for (const Param* p : kwonly) {
    if (!out.empty()) out += ", ";
    append_pieces(out, '"', strip_rename_marker(p->name), '"');
  }
  return out;
}

}  // namespace

std::optional<KeywordSection> keyword_section(const std::vector<Param>& params) {
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (params[i].star) return KeywordSection{i, false};
    if (params[i].keyword_only) return KeywordSection{i, true};
  }
  return std::nullopt;
}

std::size_t positional_only_count(const std::vector<Param>& params, bool skip_receiver) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (!params[i].positional_only) break;
    if (i > 0 || !skip_receiver) ++n;
  }
  return n;
}

bool has_catch_all(const std::vector<Param>& params) {
  for (const Param& p : params) {
    if (p.double_star) return true;
  }
  return false;
}

std::optional<VarargsLayout> varargs_layout(const std::vector<Param>& params) {
  const auto section = keyword_section(params);
  if (!section) return std::nullopt;
  VarargsLayout layout;
  layout.star_index = section->index;
  for (std::size_t i = section->bare ? section->index : section->index + 1; i < params.size(); ++i) {
    if (!params[i].double_star) layout.kwonly.push_back(&params[i]);
  }
  for (const Param& p : params) {
    if (p.double_star) {
      layout.catch_all = &p;
      break;
    }
  }
  if (layout.kwonly.empty() && layout.catch_all == nullptr) return std::nullopt;
  return layout;
}

std::optional<MissingArgumentsTest> missing_arguments_test(Emitter& e, const std::vector<Param>& params,
                                                           std::string_view display_name, bool receiver) {
  const auto section = keyword_section(params);
  std::vector<const Param*> positional;
  const std::size_t end = section ? section->index : params.size();
  for (std::size_t i = receiver ? 1 : 0; i < end; ++i) {
    if (!params[i].double_star) positional.push_back(&params[i]);
  }
  std::size_t required = 0;
  while (required < positional.size() && !positional[required]->default_) ++required;
  if (required == 0) return std::nullopt;
  std::string names;
  for (std::size_t i = 0; i < required; ++i) {
    if (!names.empty()) names += ", ";
    append_pieces(names, '"', strip_rename_marker(positional[i]->name), '"');
  }
  // A value left out arrives as `undefined`, which no Python value is
  // (None is null): the last required parameter tells whether the call
  // gave too few. Testing it, not `arguments.length`, keeps the arguments
  // object out of the function, whose text then stays small enough for
  // the engine to inline; the leading values given are counted only when
  // the call fails.
  const std::string last = escape_js_reserved(positional[required - 1]->name);
  // The count of leading values given, as a chain of tests: an array
  // searched for `undefined` makes the function's text longer.
  std::string given;
  for (std::size_t i = 0; i + 1 < required; ++i) {
    append_pieces(given, escape_js_reserved(positional[i]->name), " === undefined ? ", i, " : ");
  }
  append_pieces(given, required - 1);
  need_runtime(e, "__pyMissingArgs");
  return MissingArgumentsTest{concat(last, " === undefined"),
                              concat("__pyMissingArgs(\"", display_name, "\", [", names, "], ", given, ")")};
}

void emit_kwargs_prologue(Emitter& e, const std::vector<Param>& params, std::string_view display_name,
                          ArityCheck arity) {
  const auto section = keyword_section(params);
  // The positional parameters, the receiver left out.
  std::vector<const Param*> positional;
  const std::size_t end = section ? section->index : params.size();
  for (std::size_t i = arity.receiver ? 1 : 0; i < end; ++i) {
    if (!params[i].double_star) positional.push_back(&params[i]);
  }
  std::size_t required = 0;
  while (required < positional.size() && !positional[required]->default_) ++required;
  const std::size_t offset = arity.receiver ? 1 : 0;
  auto missing_check = [&] {
    if (!arity.arguments) return;
    if (const auto test = missing_arguments_test(e, params, display_name, arity.receiver)) {
      write_line_pieces(e, "if (", test->condition, ") ", test->raise, ";");
    }
  };
  if (!section) {
    missing_check();
    return;
  }
  const std::string rest = section->bare ? std::string(kBareStarRest) : escape_js_reserved(params[section->index].name);
  const auto layout = varargs_layout(params);
  std::string carrier;
  if (layout) {
    carrier = layout->catch_all != nullptr ? escape_js_reserved(layout->catch_all->name)
                                           : concat("__kwonly", e.temp_counter++);
    need_runtime(e, "__pyTakeKw");
    write_line_pieces(e, "const ", carrier, " = __pyTakeKw(", rest, ");");
    if (layout->catch_all == nullptr) {
      need_runtime(e, "__pyNoExtraKw");
      write_line_pieces(e, "__pyNoExtraKw(", carrier, ", \"", display_name, "\", [",
                        quoted_kwonly_names(layout->kwonly), "]);");
    }
    if (section->bare) {
      need_runtime(e, "__pyNoExtraPos");
      write_line_pieces(e, "__pyNoExtraPos(", rest, ", ", carrier, ", \"", display_name, "\", ", required + offset, ", ",
                        positional.size() + offset, ", [", quoted_kwonly_names(layout->kwonly), "]);");
    }
  }
  missing_check();
  if (layout) {
    for (const Param* p : layout->kwonly) {
      need_runtime(e, "__pyKwPop");
      e.write_indent();
      write_pieces(e, "let ", escape_js_reserved(p->name), " = __pyKwPop(", carrier, ", \"", strip_rename_marker(p->name),
                   "\", \"", display_name, '"');
      if (p->default_) {
        e.write(", ");
        // A default evaluated when the `def` ran (as Python does) sits in a
        // temporary; only defaults without one are written here.
        if (auto it = e.default_temps.find(p->name); it != e.default_temps.end()) {
          e.write(it->second);
        } else {
          emit_expr_guarded(e, *p->default_);
        }
      }
      e.write(");\n");
    }
  }
  if (!section->bare) {
    need_runtime(e, "__pyMarkTuple");
    write_line_pieces(e, "__pyMarkTuple(", rest, ");");
  }
}

}  // namespace norva::js

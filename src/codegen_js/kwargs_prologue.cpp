// The keyword-argument prologue of a function with `*args`.
//
// JavaScript allows no parameter after a rest parameter, so keyword-only
// parameters and `**kwargs` are taken from the rest array in the first lines
// of the body: the call side appends one marked keyword object, the prologue
// takes it off, binds each keyword-only parameter from it and rejects
// leftovers when there is no `**kwargs`.

#include <fmt/core.h>

#include "codegen_js/lowering.h"

namespace norva::js {

namespace {

std::string quoted_kwonly_names(const std::vector<const Param*>& kwonly) {
  std::string out;
  for (const Param* p : kwonly) {
    if (!out.empty()) out += ", ";
    out += fmt::format("\"{}\"", strip_rename_marker(p->name));
  }
  return out;
}

}  // namespace

std::optional<VarargsLayout> varargs_layout(const std::vector<Param>& params) {
  std::optional<std::size_t> star;
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (params[i].star) {
      star = i;
      break;
    }
  }
  if (!star) return std::nullopt;
  VarargsLayout layout;
  layout.star_index = *star;
  for (std::size_t i = *star + 1; i < params.size(); ++i) {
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

void emit_kwargs_prologue(Emitter& e, const std::vector<Param>& params, std::string_view display_name) {
  const Param* star = nullptr;
  for (const Param& p : params) {
    if (p.star) {
      star = &p;
      break;
    }
  }
  if (star == nullptr) return;
  const std::string rest = escape_js_reserved(star->name);
  if (const auto layout = varargs_layout(params)) {
    const std::string carrier = layout->catch_all != nullptr ? escape_js_reserved(layout->catch_all->name)
                                                             : fmt::format("__kwonly{}", e.temp_counter++);
    need_runtime(e, "__pyTakeKw");
    e.write_line(fmt::format("const {} = __pyTakeKw({});", carrier, rest));
    if (layout->catch_all == nullptr) {
      need_runtime(e, "__pyNoExtraKw");
      e.write_line(fmt::format("__pyNoExtraKw({}, \"{}\", [{}]);", carrier, display_name,
                               quoted_kwonly_names(layout->kwonly)));
    }
    for (const Param* p : layout->kwonly) {
      need_runtime(e, "__pyKwPop");
      e.write_indent();
      e.write(fmt::format("let {} = __pyKwPop({}, \"{}\", \"{}\"", escape_js_reserved(p->name), carrier,
                          strip_rename_marker(p->name), display_name));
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
  need_runtime(e, "__pyMarkTuple");
  e.write_line(fmt::format("__pyMarkTuple({});", rest));
}

}  // namespace norva::js

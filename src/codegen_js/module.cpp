// Module lowering: the captured-global rename, the module-wide pre-scans,
// directives, advance declarations, and then every top-level statement.

#include <algorithm>

#include <fmt/format.h>

#include "base/unicode.h"
#include "codegen_js/entry_points.h"
#include "codegen_js/lowering.h"
#include "codegen_js/text_pieces.h"
#include "codegen_js/tree_walk.h"
#include "codegen_js/used_names.h"

namespace norva::js {

namespace {

// About what one byte of typical source becomes in the lowered body.
constexpr std::size_t kOutputPerSourceByte = 8;

bool is_directive_text(std::string_view text) { return text == "use client" || text == "use server"; }

// Names a `del` at module level (in nested blocks too, not in def or class
// bodies) may unbind.
void collect_module_deletes(const Block& body, NameSet& out) {
  for (const Stmt& s : body) {
    if (const auto* del = s.as<Stmt::Del>()) {
      std::vector<const Expr*> targets;
      for (const Expr& t : del->targets) targets.push_back(&t);
      while (!targets.empty()) {
        const Expr* t = targets.back();
        targets.pop_back();
        if (const auto* name = t->as<Expr::Name>()) out.insert(name->id);
        const std::vector<Expr>* elements = nullptr;
        if (const auto* tuple = t->as<Expr::Tuple>()) elements = &tuple->elements;
        if (const auto* list = t->as<Expr::List>()) elements = &list->elements;
        if (elements != nullptr) {
          for (const Expr& x : *elements) targets.push_back(&x);
        }
      }
    }
    for_each_nested_block(s, [&out](const Block& nested) { collect_module_deletes(nested, out); });
  }
}

// The names of the `except ... as` clauses of the module's own code (in
// nested blocks too, not in def or class bodies), which unbind the module's
// name when they end; and the names a def, a class or an import binds there
// (declared by their own statements).
void collect_module_handler_names(const Block& body, NameSet& out, NameSet& declaration_bound) {
  for (const Stmt& s : body) {
    if (const auto* t = s.as<Stmt::Try>()) {
      for (const ExceptHandler& handler : t->handlers) {
        if (handler.name) out.insert(*handler.name);
      }
    } else if (const auto* def = s.as<Stmt::FuncDef>()) {
      declaration_bound.insert(def->name);
    } else if (const auto* cls = s.as<Stmt::ClassDef>()) {
      declaration_bound.insert(cls->name);
    } else if (const auto* import = s.as<Stmt::Import>()) {
      for (const ImportName& n : import->names) {
        declaration_bound.insert(n.alias ? std::string_view(*n.alias) : std::string_view(n.name).substr(0, n.name.find('.')));
      }
    } else if (const auto* from = s.as<Stmt::ImportFrom>()) {
      for (const ImportName& n : from->names) declaration_bound.insert(n.bound_name());
    }
    for_each_nested_block(s, [&out, &declaration_bound](const Block& nested) {
      collect_module_handler_names(nested, out, declaration_bound);
    });
  }
}

// Names something in a def or class body may unbind (a `del` or an
// `except ... as` of a name it declares global, or of its own: the two are
// not told apart here). Such a function may run between any two statements
// of the module, so no module read of these names is proven bound.
void collect_nested_scope_unbinds(const Block& body, NameSet& out) {
  for (const Stmt& s : body) {
    for_each_stmt_child(
        s, [](const Expr&, ExprPart) {},
        [&out](const Block& block, BlockPart part) {
          if (part == BlockPart::Nested) {
            collect_nested_scope_unbinds(block, out);
          } else {
            collect_unbound_names(block, out);
          }
        });
  }
}

// The classes of `candidates` whose `__init__` or `__new__` the program
// replaces or deletes from outside the class body (`C.__init__ = f`,
// `del C.__new__`, `setattr(C, name, f)` with any name), anywhere in the
// module: a call of such a class runs whatever the class holds then, so
// it is not checked against the signature the class body wrote.
void collect_replaced_constructors(const Block& body, const NameMap<const std::vector<Param>*>& candidates,
                                   NameSet& out) {
  const auto class_named = [&candidates](const Expr& receiver) -> const Ident* {
    const auto* name = receiver.as<Expr::Name>();
    return name != nullptr && candidates.contains(name->id) ? &name->id : nullptr;
  };
  const auto note_target = [&](const Expr& target) {
    std::vector<const Expr*> pending{&target};
    while (!pending.empty()) {
      const Expr* t = pending.back();
      pending.pop_back();
      if (const auto* attr = t->as<Expr::Attribute>(); attr != nullptr && (attr->attr == "__init__" || attr->attr == "__new__")) {
        if (const Ident* cls = class_named(*attr->value)) out.insert(*cls);
      }
      const std::vector<Expr>* elements = nullptr;
      if (const auto* tuple = t->as<Expr::Tuple>()) elements = &tuple->elements;
      if (const auto* list = t->as<Expr::List>()) elements = &list->elements;
      if (const auto* starred = t->as<Expr::Starred>()) pending.push_back(&*starred->value);
      if (elements != nullptr) {
        for (const Expr& x : *elements) pending.push_back(&x);
      }
    }
  };
  for (const Stmt& s : body) {
    if (const auto* assign = s.as<Stmt::Assign>()) {
      for (const Expr& t : assign->targets) note_target(t);
    } else if (const auto* ann = s.as<Stmt::AnnAssign>()) {
      note_target(ann->target);
    } else if (const auto* del = s.as<Stmt::Del>()) {
      for (const Expr& t : del->targets) note_target(t);
    } else if (const auto* stmt = s.as<Stmt::ExprStmt>()) {
      const auto* call = stmt->value.as<Expr::Call>();
      const auto* callee = call != nullptr ? call->func->as<Expr::Name>() : nullptr;
      if (callee != nullptr && (callee->id == "setattr" || callee->id == "delattr") && !call->args.empty()) {
        if (const Ident* cls = class_named(call->args.front())) out.insert(*cls);
      }
    }
    for_each_stmt_child(
        s, [](const Expr&, ExprPart) {},
        [&](const Block& nested, BlockPart) { collect_replaced_constructors(nested, candidates, out); });
  }
}

// The slot names of every class body (at any depth) that assigns
// `__slots__`: a str, or a tuple or list of str literals.
void collect_slot_names(Emitter& e, const Block& body, bool class_body) {
  for (const Stmt& s : body) {
    if (const auto* assign = s.as<Stmt::Assign>(); assign != nullptr && class_body) {
      for (const Expr& target : assign->targets) {
        const auto* name = target.as<Expr::Name>();
        if (name == nullptr || name->id != "__slots__") continue;
        e.has_slotted_classes = true;
        const std::vector<Expr>* elements = nullptr;
        if (const auto* tuple = assign->value.as<Expr::Tuple>()) elements = &tuple->elements;
        if (const auto* list = assign->value.as<Expr::List>()) elements = &list->elements;
        if (const auto* text = assign->value.as<Expr::StringLiteral>()) {
          e.slot_names.insert(Ident(text->value.str()));
        } else if (elements != nullptr) {
          for (const Expr& x : *elements) {
            if (const auto* item = x.as<Expr::StringLiteral>()) e.slot_names.insert(Ident(item->value.str()));
            else e.slot_names_unknown = true;
          }
        } else {
          e.slot_names_unknown = true;
        }
      }
    }
    for_each_stmt_child(
        s, [](const Expr&, ExprPart) {},
        [&](const Block& nested, BlockPart part) { collect_slot_names(e, nested, part == BlockPart::ClassBody); });
  }
}

// Names a function declaring them `global` deletes (`global x; del x`), in
// functions and methods at any depth: the module's own name is unbound by
// it, so every read of it must check for the sentinel as after a module
// level `del`.
void collect_global_deletes(const Block& body, NameSet& out) {
  for (const Stmt& s : body) {
    for_each_stmt_child(
        s, [](const Expr&, ExprPart) {},
        [&out](const Block& block, BlockPart part) {
          if (part == BlockPart::FunctionBody) {
            NameSet globals;
            collect_global_declarations(block, globals);
            if (!globals.empty()) {
              NameSet deleted;
              collect_module_deletes(block, deleted);
              for (const Ident n : deleted) {
                if (globals.contains(n)) out.insert(n);
              }
            }
          }
          collect_global_deletes(block, out);
        });
  }
}

void scan_top_level(Emitter& e, const Block& body) {
  for (const Stmt& s : body) {
    if (const auto* assign = s.as<Stmt::Assign>(); assign != nullptr && assign->value.is<Expr::Subscript>()) {
      for (const Expr& target : assign->targets) {
        if (const auto* name = target.as<Expr::Name>()) e.module_alias_names.insert(name->id);
      }
    }
    if (const auto* from = s.as<Stmt::ImportFrom>()) {
      const std::string_view module = from->module;
      if (module == "datetime") {
        for (const ImportName& n : from->names) {
          if (n.name == "date" || n.name == "time" || n.name == "timedelta" || n.name == "datetime" ||
              n.name == "timezone") {
            e.module_class_names.insert(n.bound_name());
          }
        }
      }
      if (from->level == 0 && is_stdlib_module(module)) {
        for (const ImportName& n : from->names) {
          if (has_uppercase_initial(n.bound_name())) e.module_class_names.insert(n.bound_name());
        }
      }
      const bool project_module =
          from->level > 0 ||
          (!module.empty() && !is_known_package(module) && !is_stdlib_module(module) && module != "asyncio" &&
           module != "norva" && !module.starts_with("norva.") && !module.starts_with("at_") &&
           !known_package_specifier(module));
      if (project_module) {
        for (const ImportName& n : from->names) {
          if (n.name != "*" || n.alias) e.project_import_names.insert(n.bound_name());
        }
      }
    }
  }
}

}  // namespace

void emit_module(Emitter& e, const Block& module) {
  // A new lowering never reports an overflow position of an earlier one.
  reset_nesting_record();

  RenameResult renamed = rename_captured_globals(module);
  for (const std::string& message : renamed.messages) emit_compile_error_stmt(e, message);
  const Block& body = renamed.rewritten ? *renamed.rewritten : module;

  // The body grows to several times the source it lowers (runtime calls,
  // declarations, checks): reserving that up front spares the copies and
  // the freshly touched pages of growing it by doubling. Untouched capacity
  // costs address space only.
  std::size_t source_bytes = 0;
  if (!body.empty()) source_bytes = body.back().span.end - body.front().span.start;
  if (!e.errors_only) {
    std::size_t expected = std::max<std::size_t>(80 * body.size(), kOutputPerSourceByte * source_bytes);
    e.body_estimate = expected;
    // A body that spills is held up to the threshold and one statement.
    if (spills(e)) expected = std::min(expected, e.spill_over + e.spill_over / 2);
    e.output.reserve(e.output.size() + expected);
  }

  collect_class_names(body, e.module_class_names);
  collect_slot_names(e, body, false);
  collect_classes_with_new(body, e.module_classes_with_new);
  collect_new_type_names(body, e.module_classes_with_new);
  // Every name a top-level statement binds, taken in one walk of the whole
  // module (a walk costs a few percent of a compile): the binding names,
  // the declared names and the test for deleted names all start from it.
  // How many top-level statements bind each name (a name twice in one
  // statement counts once, an annotation without a value binds nothing),
  // and their union.
  NameSet declared;
  NameMap<std::uint32_t> binding_count;
  {
    NameSet bound;
    for (const Stmt& s : body) {
      bound.clear();
      collect_declared_names_in_stmt(s, bound, true);
      for (const Ident n : bound) {
        ++binding_count[n];
        declared.insert(n);
      }
    }
  }
  e.module_declared_names = declared;
  {
    NameSet imported;
    collect_import_bound_names(body, imported);
    for (const Ident n : imported) e.module_declared_names.erase(n);
  }
  // Every temporary the lowering makes up starts with "__". The names
  // assigned through a subscript come from the same walk.
  collect_module_name_facts(body, "__", e.used_names, e.subscript_assigned_names);
  for (const Stmt& s : body) {
    if (contains_callable_class(s)) {
      e.has_callable_classes = true;
      break;
    }
  }
  if (!body.empty()) {
    if (const auto* stmt = body.front().as<Stmt::ExprStmt>()) {
      if (const auto* doc = stmt->value.as<Expr::StringLiteral>()) e.module_docstring = clean_docstring(doc->value);
    }
  }
  for (std::size_t i = e.module_docstring ? 1 : 0; i < body.size(); ++i) {
    const auto* from = body[i].as<Stmt::ImportFrom>();
    if (from == nullptr || from->level != 0 || from->module != "__future__") break;
    e.leading_future_imports.push_back(&body[i]);
  }

  // The names only a function's `global` statement binds join the binding
  // names; those noted apart answer "bound at top level?" without keeping a
  // copy of the whole set as it was (a module binds tens of thousands).
  NameSet global_assigned;
  collect_global_assigned_names(body, global_assigned);
  NameSet global_only_names;
  for (const Ident n : global_assigned) {
    ++binding_count[n];
    if (declared.insert(n).second) global_only_names.insert(n);
  }
  e.module_binding_names = std::move(declared);
  const NameSet& binding_names = e.module_binding_names;
  auto bound_at_top_level = [&binding_names, &global_only_names](Ident n) {
    return binding_names.contains(n) && !global_only_names.contains(n);
  };
  collect_data_attributes(e, body, binding_count, global_assigned);
  collect_float_fields(e, body, binding_count, global_assigned);

  if (!e.wasm_functions.empty()) {
    for (std::size_t i = 0; i < body.size(); ++i) {
      if (const auto* def = body[i].as<Stmt::FuncDef>(); def != nullptr && e.wasm_functions.contains(def->name)) {
        e.wasm_last_definition.insert_or_assign(def->name, i);
      }
    }
  }

  scan_top_level(e, body);
  for (const Stmt& s : body) {
    if (const auto* cls = s.as<Stmt::ClassDef>()) {
      if (auto count = binding_count.find(cls->name); count == binding_count.end() || count->second < 2) {
        if (const auto init = class_init_signature(*cls)) e.module_class_inits.insert_or_assign(cls->name, *init);
      }
    }
    if (const auto* def = s.as<Stmt::FuncDef>()) {
      e.top_level_def_names.insert(def->name);
      if (auto count = binding_count.find(def->name); def->decorators.empty() && !e.wasm_functions.contains(def->name) &&
                                                      (count == binding_count.end() || count->second < 2)) {
        e.module_signatures.insert_or_assign(def->name, &def->params);
        if (!has_uppercase_initial(def->name) && raw_return_plan(e, *def)) {
          e.raw_return_twins.insert_or_assign(def->name, concat("__raw$", escape_js_reserved(def->name)));
        }
      }
      const auto* annotation = def->return_annotation ? def->return_annotation->as<Expr::Name>() : nullptr;
      if (annotation != nullptr && annotation->id == "float") {
        auto count = binding_count.find(def->name);
        if (count == binding_count.end() || count->second < 2) e.float_functions.insert(def->name);
      }
    }
  }

  if (!e.module_class_inits.empty()) {
    NameSet replaced;
    collect_replaced_constructors(body, e.module_class_inits, replaced);
    for (const Ident n : replaced) e.module_class_inits.erase(n);
  }

  find_driven_generators(e, body);

  // Directives: the leading run of string statements.
  std::vector<bool> is_directive(body.size(), false);
  for (std::size_t i = 0; i < body.size(); ++i) {
    const auto* stmt = body[i].as<Stmt::ExprStmt>();
    const auto* text = stmt ? stmt->value.as<Expr::StringLiteral>() : nullptr;
    if (text == nullptr) break;
    if (is_directive_text(text->value)) {
      e.write_line(fmt::format("\"{}\";", text->value));
      is_directive[i] = true;
    }
  }

  // Advance declarations: builtin names the module rebinds (a read before
  // the binding still sees the builtin), `breakpoint`, `__doc__`, and
  // WebAssembly functions defined more than once.
  struct Advance {
    std::optional<std::string> text;
    std::vector<std::string_view> helpers;
  };
  SortedNameMap<Advance> advance;
  for (const Ident name : binding_names) {
    if (const auto value = builtin_value_helper(name)) {
      advance.emplace(name, Advance{std::string(value->text), value->helpers});
      continue;
    }
    if (const auto helper = builtin_function_helper(name)) {
      if (helper->kind == BuiltinHelper::Kind::Runtime) {
        advance.emplace(name, Advance{std::string(helper->text), {helper->text}});
        continue;
      }
    }
    if (name == "breakpoint") {
      advance.emplace(name, Advance{std::string("(() => { debugger; })"), {}});
      continue;
    }
    if (name == "__doc__") {
      advance.emplace(name, Advance{e.module_docstring ? js_string_literal(*e.module_docstring) : "null", {}});
      continue;
    }
    if (!e.wasm_functions.empty() && e.wasm_functions.contains(name)) {
      auto count = binding_count.find(name);
      if (count != binding_count.end() && count->second >= 2) advance.emplace(name, Advance{});
    }
  }
  for (const auto& [name, entry] : advance) {
    const std::string escaped = escape_js_reserved(name);
    e.write_indent();
    if (!entry.text) {
      e.write(fmt::format("export let {};\n", escaped));
    } else {
      for (std::string_view helper : entry.helpers) need_runtime(e, helper);
      e.write(fmt::format("export let {} = {};\n", escaped, *entry.text));
    }
    note_export(e, name);
    e.module_frame().declared_names.insert(name);
    e.module_frame().hoisted_locals.insert(name);
    e.module_hoisted_names.insert_or_assign(name, entry.text);
  }

  // Module globals assigned only from functions: declared with the unbound
  // sentinel, so a read before the first assignment raises NameError.
  std::vector<Ident> global_only;
  for (const Ident n : global_assigned) {
    if (!bound_at_top_level(n) && !e.module_hoisted_names.contains(n)) global_only.push_back(n);
  }
  std::sort(global_only.begin(), global_only.end());
  for (const Ident n : global_only) {
    need_runtime(e, "__UNBOUND");
    e.write_indent();
    e.write(fmt::format("let {} = __UNBOUND;\n", escape_js_reserved(n)));
    e.module_frame().declared_names.insert(n);
    e.module_frame().unbound_locals.insert(n);
    e.module_frame().hoisted_locals.insert(n);
  }

  // Names whose first binding is nested in a block (a loop's, a branch's,
  // a clause's) start unbound: the block may not have run, or not yet, when
  // the name is read, updated (`n += 1` in a loop above `n = 0`) or
  // deleted, and Python raises NameError there.
  // Which of them some read may reach unbound is a question of the module's
  // flow (module_reads_before_binding): one that no read of the module's
  // code (nor any function, class body, lambda or comprehension) can reach
  // unbound, that nothing unbinds and no importer reads needs no sentinel;
  // the others keep it, and their reads that every path reaches bound go
  // unchecked.
  const std::vector<LocalBinding> locals = analyze_local_bindings(body, true, NameSet{});
  NameSet deleted;
  collect_module_deletes(body, deleted);
  collect_global_deletes(body, deleted);
  NameSet ever_unbound;
  collect_unbound_names(body, ever_unbound);
  // A name bound at the top level first and by an `except ... as` clause
  // later is unbound when the clause ends (and a function reading it from
  // the clause sees the exception): it is declared up front like the names
  // above, and the clause assigns it.
  std::vector<LocalBinding> bindings = locals;
  {
    NameSet handler_names;
    NameSet declaration_bound;
    collect_module_handler_names(body, handler_names, declaration_bound);
    NameSet listed;
    for (const LocalBinding& b : locals) listed.insert(b.name);
    std::vector<Ident> late;
    for (const Ident n : handler_names) {
      if (!listed.contains(n) && !e.module_frame().declared_names.contains(n) && bound_at_top_level(n) &&
          !declaration_bound.contains(n)) {
        late.push_back(n);
      }
    }
    std::sort(late.begin(), late.end());
    for (const Ident n : late) bindings.push_back(LocalBinding{n, true});
  }
  NameSet starts_unbound;
  for (const LocalBinding& b : bindings) {
    if (!e.module_frame().declared_names.contains(b.name)) starts_unbound.insert(b.name);
  }
  for (const Ident n : deleted) {
    if (bound_at_top_level(n)) starts_unbound.insert(n);
  }
  for (const Ident n : e.module_frame().unbound_locals) starts_unbound.insert(n);
  NameSet nested_unbinds;
  collect_nested_scope_unbinds(body, nested_unbinds);
  for (const Ident n : nested_unbinds) starts_unbound.erase(n);
  ModuleReads reads = module_reads_before_binding(body, starts_unbound);
  for (const Ident n : nested_unbinds) reads.unsafe.insert(n);
  e.module_bound_reads = std::move(reads.proven);
  for (const LocalBinding& b : bindings) {
    ScopeFrame& frame = e.module_frame();
    if (frame.declared_names.contains(b.name)) {
      frame.hoisted_locals.insert(b.name);
      continue;
    }
    e.write_indent();
    if (b.top_level_bound) {
      e.write_flat("export ");
      note_export(e, b.name);
    }
    if (!b.top_level_bound && !reads.unsafe.contains(b.name) && !ever_unbound.contains(b.name)) {
      e.write(fmt::format("let {};\n", escape_js_reserved(b.name)));
    } else {
      need_runtime(e, "__UNBOUND");
      e.write(fmt::format("let {} = __UNBOUND;\n", escape_js_reserved(b.name)));
      frame.unbound_locals.insert(b.name);
    }
    frame.declared_names.insert(b.name);
    frame.hoisted_locals.insert(b.name);
  }

  // A name deleted at module level holds the unbound sentinel afterwards, so
  // its reads check for it and raise NameError, as in Python.
  for (const Ident n : deleted) {
    if (bound_at_top_level(n)) e.module_frame().unbound_locals.insert(n);
  }
  // The pre-scans' own tables are done with. The counts hold a cell for
  // every module name: their memory goes back now, for the lowering of the
  // statements to reuse, rather than at the end.
  binding_count = NameMap<std::uint32_t>();
  global_assigned = NameSet();
  global_only_names = NameSet();
  deleted = NameSet();

  // Names some statement anywhere in the module may unbind again (`del`,
  // an `except ... as` name, also in a function declaring them global):
  // a module loop never reads them as bound (emit_module_loop_in_function).
  e.module_frame().ever_unbound = std::move(ever_unbound);

  settle_scope_kinds(e, body, {}, true);
  // The module's own code takes number temporaries as a function body does,
  // declared by a `var` line at its end: it runs once, so nothing can
  // clobber them (lambdas, class bodies and deferred scopes get none).
  e.number_temp_scope = 0;
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (is_directive[i]) continue;
    e.top_level_index = i;
    emit_stmt_hoisting_imports(e, body[i]);
    if (e.errors_only) {
      e.drop_output(0, e.output.size());
    } else if (e.output.size() >= e.spill_over && spills(e)) {
      spill_finished_lines(e);
    }
  }
  e.number_temp_scope = Emitter::kNoNumberTemps;
  e.top_level_index.reset();
  write_number_temp_declarations(e);
  // The shared boxes of integer-valued float literals (emit_float_literal):
  // a `var` is hoisted, so declaring them last is enough.
  if (!e.float_constants.empty()) e.write(fmt::format("var {};\n", fmt::join(e.float_constants, ", ")));
  if (!e.tuple_constants.empty()) e.write(fmt::format("var {};\n", fmt::join(e.tuple_constants, ", ")));
}

void note_export(Emitter& e, std::string_view name) {
  // `default` would become the module's default export.
  if (name != "default" && is_js_reserved(name)) e.escaped_exports.emplace(name);
}

}  // namespace norva::js

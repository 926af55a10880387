// `d[k] = d.get(k, 0) + 1`, the counting idiom: the general form reads the
// dict twice through its helpers and adds through the number path. On a plain
// dict with a str or int key whose count stays a safe int, `__pyDictBump`
// does one read and one write; for anything else it declines and the general
// statement runs as written. Only names and int literals are accepted, so
// evaluating the operands once more in the general statement has no effect
// beyond the first read (which raises the same error first, if any).

#include <fmt/core.h>

#include "codegen_js/lowering.h"

namespace norva::js {

namespace {

constexpr Int128 kMaxSafe = (Int128{1} << 53) - 1;

const Expr::Name* plain_name(const Expr& expr) { return expr.as<Expr::Name>(); }

std::optional<Int128> safe_int_literal(const Expr& expr) {
  const auto* lit = expr.as<Expr::IntLiteral>();
  if (lit == nullptr || lit->value > kMaxSafe || lit->value < -kMaxSafe) return std::nullopt;
  // A copy first: the literal's 128-bit value is packed to 8 bytes, and the
  // optional would otherwise bind a reference to an under-aligned field.
  return Int128{lit->value};
}

std::string int_text(Int128 v) { return fmt::format("{}", static_cast<long long>(v)); }

}  // namespace

bool emit_dict_count_store(Emitter& e, const Expr::Subscript& sub, const Expr& value) {
  if (sub.optional || sub.index->is<Expr::Slice>() || runs_once(e)) return false;
  const Expr::Name* dict = plain_name(*sub.value);
  const Expr::Name* key = plain_name(*sub.index);
  if (dict == nullptr || key == nullptr) return false;
  const auto* sum = value.as<Expr::Binary>();
  if (sum == nullptr || sum->op != BinOp::Add) return false;
  const auto inc = safe_int_literal(*sum->right);
  if (!inc) return false;
  const auto* call = sum->left->as<Expr::Call>();
  if (call == nullptr || call->optional || !call->keywords.empty() || call->args.size() != 2) return false;
  const auto* get = call->func->as<Expr::Attribute>();
  if (get == nullptr || get->optional || get->attr != "get") return false;
  const Expr::Name* get_dict = plain_name(*get->value);
  const Expr::Name* get_key = plain_name(call->args[0]);
  if (get_dict == nullptr || get_key == nullptr || get_dict->id != dict->id || get_key->id != key->id) return false;
  const auto dflt = safe_int_literal(call->args[1]);
  if (!dflt) return false;

  emit_store_behind_fast_path(e, sub, value, "__pyDictBump", *sub.index,
                              fmt::format(", {}, {}", int_text(*dflt), int_text(*inc)));
  return true;
}

}  // namespace norva::js

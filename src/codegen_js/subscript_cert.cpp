// The subscript-routing certificate: each subscript's routing decision,
// written out for review and re-derived from its recorded facts and from
// the JavaScript text that is about to be written.

#include "codegen_js/subscript_cert.h"

#include <fmt/format.h>

#include "base/int128_text.h"
#include "codegen_js/lowering.h"

namespace norva {
namespace {

// These spellings go into both the JSON certificate and the violation messages, so changing one
// changes what a reader of either sees. The switch has no default; the return after it covers a
// value outside the named routes.
std::string_view route_text(Route r) {
  switch (r) {
    case Route::PySlice: return "pySlice";
    case Route::NativeInbounds: return "native-inbounds";
    case Route::PyGetItem: return "pyGetItem";
    case Route::Native: return "native";
  }
  return "native";
}

std::string_view recv_debug(RecvTy t) {
  switch (t) {
    case RecvTy::Primitive: return "Primitive";
    case RecvTy::Float: return "Float";
    case RecvTy::List: return "List";
    case RecvTy::Dict: return "Dict";
    case RecvTy::Set: return "Set";
    case RecvTy::Tuple: return "Tuple";
    case RecvTy::Unknown: return "Unknown";
  }
  return "Unknown";
}

std::string i128(__int128 v) { return int128_text(v); }

// Doubled braces in the format string come out as single ones. A length of 3 and an index of 1
// give `Some(InboundsEvidence { list_len: 3, index: 1 })`.
std::string evidence_debug(const std::optional<InboundsEvidence>& ev) {
  if (!ev) return "None";
  return fmt::format("Some(InboundsEvidence {{ list_len: {}, index: {} }})", ev->list_len, i128(ev->index));
}

std::string input_debug(const SiteInput& in) {
  return fmt::format(
      "SiteInput {{ is_slice: {}, is_lhs: {}, is_optional: {}, provably_inbounds: {}, inbounds_evidence: {}, "
      "recv_ty: {} }}",
      in.is_slice, in.is_lhs, in.is_optional, in.provably_inbounds, evidence_debug(in.inbounds_evidence),
      recv_debug(in.recv_ty));
}

// Absent evidence proves nothing and gives false. With a length of 3 the indexes 0 to 2 hold,
// while 3 and -1 fail: an index counted from the end is not accepted here. The comparison is made
// in 128 bits, so a wide index is not narrowed first.
bool bound_holds(const std::optional<InboundsEvidence>& ev) {
  return ev && ev->index >= 0 && ev->index < static_cast<__int128>(ev->list_len);
}

// The first `limit` characters of the text, quoted with quotes,
// backslashes and control characters escaped.
std::string excerpt(std::string_view text, std::size_t limit) {
  std::string out = "\"";
  std::size_t chars = 0;
  // `chars` counts characters against the limit while `i` moves by bytes, so a multi-byte UTF-8
  // character is copied whole and counts once.
  for (std::size_t i = 0; i < text.size() && chars < limit; ++chars) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t len = 1;
    if (c >= 0xf0) len = 4;
    else if (c >= 0xe0) len = 3;
    else if (c >= 0xc0) len = 2;
    // A sequence cut off by the end of the text is shortened to the bytes that are left, which
    // keeps `i` from passing the end.
    len = std::min(len, text.size() - i);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7f) {
      out += fmt::format("\\u{{{:x}}}", c);
    } else {
      out.append(text.substr(i, len));
    }
    i += len;
  }
  out += '"';
  return out;
}

// A UTF-8 continuation byte has the top bits 10, so any other byte starts a character. The end of
// the text is accepted before `text[at]` is read; the caller must have ruled out larger offsets.
bool is_char_boundary(std::string_view text, std::size_t at) {
  return at == text.size() || (static_cast<unsigned char>(text[at]) & 0xc0) != 0x80;
}

}  // namespace

// The order of the tests decides overlapping facts. A slice goes to pySlice whatever else is
// recorded, and a proven index on the left-hand side gives native-inbounds, not native. Only a
// plain read without proof reaches pyGetItem.
Route route_for_site(const SiteInput& in) {
  if (in.is_slice) return Route::PySlice;
  if (in.provably_inbounds) return Route::NativeInbounds;
  if (in.is_lhs || in.is_optional) return Route::Native;
  return Route::PyGetItem;
}

std::int64_t count_call_sites(std::string_view text, std::string_view name) {
  const auto count = [&](const std::string& needle) {
    std::int64_t n = 0;
    for (std::size_t at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + needle.size())) ++n;
    return n;
  };
  // A definition also contains `name(`, so it is taken off again: one definition and two calls
  // give 3 - 1 = 2.
  return count(std::string(name) + "(") - count("function " + std::string(name) + "(");
}

std::string write_subscript_cert(const std::vector<CertSite>& sites) {
  std::string out = "{\n  \"pass\": \"subscript-routing\",\n  \"sites\": [\n";
  for (std::size_t i = 0; i < sites.size(); ++i) {
    const CertSite& s = sites[i];
    const auto& ev = s.input.inbounds_evidence;
    // Missing evidence is written as -1 for both numbers. The last site gets no comma, since JSON
    // allows none before the closing bracket.
    out += fmt::format(
        "    {{\"start\": {}, \"end\": {}, \"slice\": {}, \"lhs\": {}, \"optional\": {}, \"inbounds\": {}, "
        "\"ev_len\": {}, \"ev_idx\": {}, \"ty\": \"{}\", \"route\": \"{}\"}}{}\n",
        s.src_start, s.src_end, s.input.is_slice, s.input.is_lhs, s.input.is_optional, s.input.provably_inbounds,
        ev ? std::to_string(ev->list_len) : "-1", ev ? i128(ev->index) : "-1", js::recv_ty_text(s.input.recv_ty),
        route_text(s.route), i + 1 < sites.size() ? "," : "");
  }
  out += "  ]\n}\n";
  return out;
}

std::vector<std::string> validate_subscript_cert(const std::vector<CertSite>& sites, std::size_t prologue_len,
                                                 std::size_t directive_len, std::string_view code) {
  std::vector<std::string> violations;
  std::int64_t promised_get = 0, promised_slice = 0;
  for (const CertSite& s : sites) {
    // The promises are counted from the recorded route, before any of the skips below, so a site
    // without a usable JavaScript span still counts in the totals compared at the end.
    if (s.route == Route::PyGetItem) ++promised_get;
    if (s.route == Route::PySlice) ++promised_slice;
    const Route derived = route_for_site(s.input);
    if (derived != s.route) {
      violations.push_back(fmt::format("site @{}..{} — recorded route `{}` but the rules give `{}` for {}", s.src_start,
                                       s.src_end, route_text(s.route), route_text(derived), input_debug(s.input)));
    }
    // The flag and the evidence must agree both ways: a flag without a valid bound is a violation,
    // and so is a valid bound whose flag is unset.
    const bool bound = bound_holds(s.input.inbounds_evidence);
    if (bound != s.input.provably_inbounds) {
      violations.push_back(fmt::format(
          "site @{}..{} — provably_inbounds={} is not justified by its evidence {} (the bound 0 <= index < list_len "
          "re-derives to {})",
          s.src_start, s.src_end, s.input.provably_inbounds, evidence_debug(s.input.inbounds_evidence), bound));
    }
    if (!s.js_start || !s.js_end) continue;
    if (*s.js_start < directive_len || *s.js_end < *s.js_start) continue;
    // Recorded offsets do not include the prologue, while `code` does. With a prologue of 100
    // bytes, a span 20..45 is read at 120..145.
    const std::size_t start = *s.js_start + prologue_len;
    const std::size_t end = *s.js_end + prologue_len;
    // The end is tested first because the boundary checks index into `code`; `start` is no larger
    // than `end`, so it is then in range too.
    if (end > code.size() || !is_char_boundary(code, start) || !is_char_boundary(code, end)) continue;
    const std::string_view emitted = code.substr(start, end - start);
    const bool slice_form = emitted.size() >= 8 && emitted.starts_with("pySlice(");
    const bool get_form = emitted.size() >= 10 && emitted.starts_with("pyGetItem(");
    bool ok = false;
    switch (s.route) {
      case Route::PySlice: ok = slice_form; break;
      case Route::PyGetItem: ok = get_form; break;
      case Route::NativeInbounds:
      // Native routes have no fixed text to look for, so they only require that neither helper
      // call opens the span.
      case Route::Native: ok = !slice_form && !get_form; break;
    }
    if (!ok) {
      violations.push_back(fmt::format("site @{}..{} — route {} but emitted JS at [{}..{}] is {}", s.src_start,
                                       s.src_end, route_text(s.route), start, end, excerpt(emitted, 24)));
    }
  }
  // This is a lower bound: extra calls in the text are accepted, but 2 calls against 3 promised is
  // a violation.
  const std::int64_t get_calls = count_call_sites(code, "pyGetItem");
  if (get_calls < promised_get) {
    violations.push_back(
        fmt::format("JS has {} pyGetItem call sites but the certificate promises {}", get_calls, promised_get));
  }
  const std::int64_t slice_calls = count_call_sites(code, "pySlice");
  if (slice_calls < promised_slice) {
    violations.push_back(
        fmt::format("JS has {} pySlice call sites but the certificate promises {}", slice_calls, promised_slice));
  }
  return violations;
}

}  // namespace norva

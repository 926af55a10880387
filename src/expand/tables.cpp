/*
 * Answers the shorthand lookups of the expansion passes from constant data. A pass cuts a
 * candidate out of the text and its wrapper, such as `hook_shorthand`, calls `find` with the
 * matching table; on a miss the pass writes no replacement. A key must therefore have exactly the
 * form its pass cuts out: decorators keep their `@`, while the `=`, `(` and `$` of the other
 * shorthands stay out of the key.
 */
#include "expand/tables.h"

namespace norva::expand_tables {
namespace {

constexpr Entry kImportPresetData[] = {
    {"R.", "from norva.react import component, use_state"},
    {"R*", "from norva.react import component, use_state, use_effect, use_callback, use_memo"},
    {"R+", "from norva.react import component, use_state, use_effect, use_callback, use_memo, use_ref, use_context"},
    {"A*", "from norva.asyncio import gather, sleep"},
    {"T*", "from dataclasses import dataclass"},
    {"T+", "from dataclasses import dataclass, Field"},
    {"D*", "from norva.dom import query, query_all, get_element_by_id, set_text, get_text, add_event_listener"},
    {"W*", "from norva.web import handler, Response"},
};

// The line pass looks up `@` plus the whole run of ASCII letters and digits, so `@c(x)` becomes
// `@component(x)` but `@cache` matches nothing.
constexpr Entry kDecoratorData[] = {
    {"@c", "@component"},
    {"@d", "@dataclass"},
    {"@v", "@validator"},
    {"@h", "@handler"},
    {"@k", "@check"},
};

constexpr Entry kKwargData[] = {
    {"st", "style"},
    {"cn", "class_name"},
    {"cl", "className"},
    {"oc", "on_click"},
    {"oh", "on_change"},
    {"os", "on_submit"},
    {"oa", "on_acknowledge"},
    {"ph", "placeholder"},
    {"dis", "disabled"},
};

constexpr Entry kHookData[] = {
    {"us", "use_state"},
    {"ue", "use_effect"},
    {"um", "use_memo"},
    {"uc", "use_callback"},
    {"ur", "use_ref"},
    {"ux", "use_context"},
};

// Quotes belong to the value because the `$name` pass inserts a built-in value verbatim. The whole
// name is looked up, so `$c10` does not fall back to `c1`, and a project entry of the same name
// wins.
constexpr Entry kDictionaryData[] = {
    {"c1", "\"#9ca3af\""},
    {"c2", "\"#ffffff\""},
    {"c3", "\"#6b7280\""},
    {"c4", "\"#3b82f6\""},
    {"c5", "\"#f9fafb\""},
    {"c6", "\"#dc2626\""},
    {"c7", "\"#374151\""},
    {"c8", "\"#f59e0b\""},
    {"c9", "\"#16a34a\""},
    {"cA", "\"#fffbeb\""},
    {"cB", "\"#fef2f2\""},
    {"cC", "\"#f3f4f6\""},
    {"cD", "\"#eff6ff\""},
    {"cE", "\"#7c3aed\""},
    {"cF", "\"#e5e7eb\""},
    {"cG", "\"#d1d5db\""},
    {"p1", "\"12px\""},
    {"p2", "\"10px\""},
    {"p3", "\"11px\""},
    {"p4", "\"16px\""},
    {"p5", "\"6px\""},
    {"p6", "\"8px\""},
    {"p7", "\"24px\""},
    {"p8", "\"14px\""},
    {"p9", "\"4px\""},
    {"pA", "\"20px\""},
    {"ff", "\"system-ui, sans-serif\""},
    {"br1", "\"1px solid #d1d5db\""},
    {"br2", "\"1px solid #e5e7eb\""},
    {"br3", "\"1px solid #f3f4f6\""},
    {"pad", "\"padding\""},
    {"fs", "\"font_size\""},
    {"col", "\"color\""},
    {"dsp", "\"display\""},
    {"brr", "\"border_radius\""},
    {"bd", "\"border\""},
    {"bg", "\"background\""},
    {"mb", "\"margin_bottom\""},
    {"mar", "\"margin\""},
    {"ta", "\"text_align\""},
    {"wd", "\"width\""},
    {"gtc", "\"grid_template_columns\""},
    {"bb", "\"border_bottom\""},
    {"mh", "\"min_height\""},
    {"fw", "\"font_weight\""},
    {"cur", "\"cursor\""},
    {"ai", "\"align_items\""},
    {"jc", "\"justify_content\""},
    {"mw", "\"max_width\""},
    {"mt", "\"margin_top\""},
    {"blt", "\"border_left\""},
    {"ff_k", "\"font_family\""},
    {"ws", "\"white_space\""},
    {"ls", "\"list_style\""},
    {"sbw", "\"space-between\""},
    {"ib", "\"inline-block\""},
    {"pwr", "\"pre-wrap\""},
    {"pct", "\"100%\""},
    {"vh", "\"100vh\""},
    {"w6", "\"600\""},
    {"w7", "\"700\""},
};

}  // namespace

// A namespace-scope `const` is internal by default; the `extern` declarations in tables.h give
// these spans external linkage.
const std::span<const Entry> kImportPresets{kImportPresetData};
const std::span<const Entry> kDecorators{kDecoratorData};
const std::span<const Entry> kKwargs{kKwargData};
const std::span<const Entry> kHooks{kHookData};
const std::span<const Entry> kDictionary{kDictionaryData};

// Scans linearly, so with duplicate keys the earlier entry wins. The returned view points into a
// string literal and stays valid for the whole run.
std::optional<std::string_view> find(std::span<const Entry> table, std::string_view key) {
  for (const Entry& entry : table) {
    if (entry.key == key) return entry.value;
  }
  return std::nullopt;
}

}  // namespace norva::expand_tables

// React and DOM naming tables: Python-style spellings of hooks, library
// functions and DOM props to their React spellings, the HTML/SVG tags, the
// APIs React 19 removed, where each React name is exported, and which
// module paths are React-ecosystem packages.

#include <array>
#include <utility>

#include "codegen_js/lowering.h"
#include "codegen_js/name_list.h"

namespace norva::js {

namespace {

// The DOM props that dom_prop_name accepts, in their Python spelling; a name outside this list
// gets no answer there. Keys run from the shortest to the longest, so put a new one among those of
// its length and raise the array size with it. A key whose React name is irregular also needs a
// row in kDomPropExceptions.
constexpr std::array<std::string_view, 144> kDomPropKeys = {
    "on_cut", "on_blur", "on_drag", "on_drop", "on_load", "on_play", "on_copy", "src_doc",
    "src_set", "use_map", "list_id", "as_type", "item_id", "html_for", "on_click", "on_input",
    "on_focus", "on_wheel", "on_error", "on_abort", "on_reset", "on_pause", "on_ended", "on_paste",
    "col_span", "row_span", "enc_type", "view_box", "char_set", "item_ref", "key_type", "on_change",
    "on_submit", "on_key_up", "on_scroll", "on_select", "tab_index", "auto_play", "date_time", "read_only",
    "auto_save", "row_group", "fill_rule", "clip_rule", "item_type", "item_prop", "is_static", "aria_live",
    "aria_role", "class_name", "on_invalid", "auto_focus", "input_mode", "max_length", "min_length", "scope_attr",
    "xlink_href", "http_equiv", "item_scope", "key_params", "aria_label", "on_key_down", "on_mouse_up", "on_drag_end",
    "form_action", "form_method", "form_target", "spell_check", "no_validate", "image_sizes", "media_group", "text_anchor",
    "xmlns_xlink", "radio_group", "aria_hidden", "on_key_press", "on_mouse_out", "on_drag_over", "on_touch_end", "cell_padding",
    "cell_spacing", "cross_origin", "frame_border", "plays_inline", "stroke_width", "fill_opacity", "menu_item_id", "aria_checked",
    "on_mouse_down", "on_mouse_move", "on_mouse_over", "on_drag_enter", "on_drag_leave", "on_drag_start", "on_touch_move", "on_pointer_up",
    "auto_complete", "default_value", "controls_list", "aria_disabled", "aria_expanded", "aria_selected", "on_mouse_enter", "on_mouse_leave",
    "on_touch_start", "fetch_priority", "image_size_set", "marginal_width", "stroke_linecap", "stroke_opacity", "accept_charset", "on_double_click",
    "on_context_menu", "on_touch_cancel", "on_pointer_down", "on_pointer_move", "default_checked", "referrer_policy", "marginal_height", "stroke_linejoin",
    "on_pointer_enter", "on_pointer_leave", "on_animation_end", "default_selected", "content_editable", "stroke_dasharray", "transform_origin", "on_transition_end",
    "allow_full_screen", "stroke_miterlimit", "stroke_dashoffset", "dominant_baseline", "on_composition_end", "on_animation_start", "allow_transparency", "alignment_baseline",
    "on_composition_start", "on_composition_update", "preserve_aspect_ratio", "on_animation_iteration", "disable_remote_playback", "disable_picture_in_picture", "dangerously_set_inner_html", "suppress_hydration_warning",
};

// Names that react_library_name translates, shortest first like the DOM props. They go beyond
// React itself: `use_router`, `create_slice` and `use_selector` belong to routing and store
// libraries. For that reason being listed here says nothing about which module exports a name;
// kReactExports answers that.
constexpr std::array<std::string_view, 44> kLibraryKeys = {
    "use_id", "use_ref", "use_memo", "use_state", "use_store", "use_effect",
    "create_ref", "flush_sync", "use_router", "use_params", "use_reducer", "use_context",
    "forward_ref", "create_root", "use_callback", "hydrate_root", "use_pathname", "use_selector",
    "use_dispatch", "create_slice", "create_portal", "clone_element", "find_dom_node", "create_action",
    "use_transition", "create_context", "create_element", "create_reducer", "use_debug_value", "configure_store",
    "create_selector", "start_transition", "is_valid_element", "use_layout_effect", "use_search_params", "use_deferred_value",
    "create_async_thunk", "use_insertion_effect", "use_imperative_handle", "create_entity_adapter", "create_listing_matcher", "use_sync_external_store",
    "use_selected_layout_segment", "use_selected_layout_segments",
};

// Tags are matched exactly and by case, so the SVG names keep their camel case: `clipPath` is a
// tag and `clippath` is not.
constexpr std::array<std::string_view, 129> kHtmlTags = {
    "a", "b", "g", "i", "p", "q", "s", "u", "h1", "h2", "h3", "h4",
    "h5", "h6", "hr", "ol", "ul", "li", "dl", "dt", "dd", "em", "rt", "rp",
    "br", "tr", "td", "th", "nav", "div", "pre", "dfn", "var", "kbd", "sub", "sup",
    "bdi", "bdo", "wbr", "img", "map", "svg", "col", "use", "html", "head", "base", "link",
    "meta", "body", "main", "span", "cite", "abbr", "time", "code", "samp", "mark", "ruby", "area",
    "form", "menu", "slot", "path", "rect", "line", "text", "defs", "mask", "stop", "title", "style",
    "aside", "small", "video", "audio", "track", "embed", "param", "table", "thead", "tbody", "tfoot", "label",
    "input", "meter", "header", "footer", "hgroup", "figure", "strong", "source", "canvas", "iframe", "object", "portal",
    "button", "select", "option", "output", "legend", "dialog", "script", "circle", "article", "section", "address", "picture",
    "caption", "details", "summary", "polygon", "ellipse", "pattern", "colgroup", "datalist", "optgroup", "textarea", "progress", "fieldset",
    "noscript", "template", "polyline", "clipPath", "blockquote", "figcaption", "foreignObject", "linearGradient", "radialGradient",
};

// DOM props whose React name is not the general rule applied to the key.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kDomPropExceptions = {{
    {"as_type", "as"},
    {"aria_role", "role"},
    {"scope_attr", "scope"},
    {"image_size_set", "imageSrcSet"},
    {"marginal_width", "marginWidth"},
    {"marginal_height", "marginHeight"},
    {"dangerously_set_inner_html", "dangerouslySetInnerHTML"},
}};

// One API that React 19 no longer has. Both spellings are kept because a program may name it
// either way.
struct LegacyApi {
  std::string_view snake;
  std::string_view js;
  // The whole text of the compile-time explanation; resolve_react_export copies it unchanged into
  // ReactExport::message, so it must make sense by itself.
  std::string_view message;
};

// These rows take precedence over kReactExports in resolve_react_export. An API moved here is
// reported as removed even while its export row still exists.
constexpr std::array<LegacyApi, 5> kLegacyApis = {{
    {"find_dom_node", "findDOMNode",
     "`findDOMNode` was removed in React 19 (react-dom no longer exports it) — importing it is a load-time \"no "
     "such export\" error. Use a ref (`useRef`/`createRef` on the element) instead of `findDOMNode`."},
    {"render", "render",
     "`render` was removed from react-dom in React 19 — importing it is a load-time \"no such export\" error. Use "
     "`create_root` (createRoot from react-dom/client): `root = create_root(el)` then `root.render(app)`."},
    {"hydrate", "hydrate",
     "`hydrate` was removed from react-dom in React 19 — importing it is a load-time \"no such export\" error. Use "
     "`hydrate_root` (hydrateRoot from react-dom/client) instead."},
    {"unmount_component_at_node", "unmountComponentAtNode",
     "`unmountComponentAtNode` was removed from react-dom in React 19 — importing it is a load-time \"no such "
     "export\" error. Call `.unmount()` on the root returned by `create_root` instead."},
    {"create_factory", "createFactory",
     "`createFactory` was removed from react in React 19 — importing it is a load-time \"no such export\" error. "
     "Call `create_element(type, ...)` directly instead of a factory."},
}};

using Src = ReactHelperSource;

// The home module of each React name, keyed by the Python spelling; component names such as
// `Suspense` are the same in both spellings. Lookups scan from the top and stop at the first
// match, so a name must have one row only. The removed APIs keep their rows for
// react_export_source, which does not consult kLegacyApis.
constexpr std::array<std::pair<std::string_view, Src>, 54> kReactExports = {{
    {"component", Src::Runtime},
    {"nvx", Src::Runtime},
    {"style", Src::Runtime},
    {"classes", Src::Runtime},
    {"create_prop_transformer", Src::Runtime},
    {"wrap_use_state", Src::Runtime},
    {"create_portal", Src::ReactDom},
    {"flush_sync", Src::ReactDom},
    {"use_form_status", Src::ReactDom},
    {"use_form_state", Src::ReactDom},
    {"find_dom_node", Src::ReactDom},
    {"render", Src::ReactDom},
    {"hydrate", Src::ReactDom},
    {"unmount_component_at_node", Src::ReactDom},
    {"create_root", Src::ReactDomClient},
    {"hydrate_root", Src::ReactDomClient},
    {"use_state", Src::React},
    {"use_reducer", Src::React},
    {"use_ref", Src::React},
    {"use_effect", Src::React},
    {"use_layout_effect", Src::React},
    {"use_insertion_effect", Src::React},
    {"use_context", Src::React},
    {"use_memo", Src::React},
    {"use_callback", Src::React},
    {"use_transition", Src::React},
    {"use_deferred_value", Src::React},
    {"use_id", Src::React},
    {"use_sync_external_store", Src::React},
    {"use_imperative_handle", Src::React},
    {"use_debug_value", Src::React},
    {"use", Src::React},
    {"use_optimistic", Src::React},
    {"use_action_state", Src::React},
    {"use_effect_event", Src::React},
    {"act", Src::React},
    {"cache", Src::React},
    {"create_context", Src::React},
    {"create_element", Src::React},
    {"clone_element", Src::React},
    {"create_ref", Src::React},
    {"is_valid_element", Src::React},
    {"forward_ref", Src::React},
    {"start_transition", Src::React},
    {"lazy", Src::React},
    {"memo", Src::React},
    {"create_factory", Src::React},
    {"Suspense", Src::React},
    {"Fragment", Src::React},
    {"StrictMode", Src::React},
    {"Profiler", Src::React},
    {"Component", Src::React},
    {"PureComponent", Src::React},
    {"Children", Src::React},
}};

// Whole module paths, compared exactly. A submodule is not covered by its parent, which is why
// `react_dom.client` and `react-dom/client` stand beside `react_dom`, in the dotted Python form
// and the slashed npm form.
constexpr std::array<std::string_view, 37> kKnownPackages = {
    "swr",               "react",            "jotai",             "valtio",             "recoil",
    "xstate",            "zustand",          "react_dom",         "react-dom",          "react_dnd",
    "react_use",         "mobx_react",       "react_intl",        "react_aria",         "react_redux",
    "norva.react",       "react_icons",      "react_table",       "react_router",       "motion.react",
    "lucide_react",      "react_select",     "react_window",      "react_helmet",       "framer_motion",
    "react_i18next",     "react_markdown",   "reduxjs.toolkit",   "react_hook_form",    "mobx_react_lite",
    "react_dom.client",  "react_dom.server", "react-dom/client",  "react-dom/server",   "react_router_dom",
    "react_helmet_async", "react_beautiful_dnd",
};

// Each prefix ends in its separator, so `next.router` and `next/link` match while `nextra` does
// not, and neither does a bare `next`. The array size must equal the number of rows: a spare slot
// would be an empty string_view, and every module path starts with that.
constexpr std::array<std::string_view, 16> kKnownPackagePrefixes = {
    "next/",        "next.",          "at_xstate.",    "at_mantine.",      "at_emotion.",  "at_dnd_kit.",
    "at_tanstack.", "at_hookform.",   "at_radix_ui.",  "at_chakra_ui.",    "at_heroicons.", "at_storybook.",
    "at_headlessui.", "at_floating_ui.", "at_react_spring.", "at_testing_library.",
};

// Tests plain byte ranges, so the result does not depend on the locale and the bytes of a UTF-8
// letter never count as lower case.
bool is_ascii_lower(char c) { return c >= 'a' && c <= 'z'; }

// snake_case to camelCase: an inner '_' is dropped and upper-cases the next
// ASCII letter; a leading or trailing '_' stays.
std::string general_camel_case(std::string_view name) {
  // The output is never longer than the input, as characters are only dropped or replaced, so one
  // reservation is enough.
  std::string out;
  out.reserve(name.size());
  bool upper_next = false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // The position test keeps the outer underscores: `_a_b` gives `_aB` and `class_` stays
    // `class_`. Of two inner underscores in a row both are dropped, so `a__b` gives `aB`.
    if (c == '_' && i != 0 && i + 1 != name.size()) {
      upper_next = true;
      continue;
    }
    // Only a lower-case ASCII letter changes; a digit or an upper-case letter after the underscore
    // is copied as it is.
    if (upper_next && is_ascii_lower(c)) {
      out.push_back(static_cast<char>(c - 'a' + 'A'));
    } else {
      out.push_back(c);
    }
    // The request lasts for one character, whatever it was: in `a_1b` the digit uses it up and the
    // result is `a1b`, not `a1B`.
    upper_next = false;
  }
  return out;
}

// Joins a prefix that already has its dash to the rest of the name with every underscore turned
// into a dash: `data-` and `test_id` give `data-test-id`.
std::string dashed(std::string_view prefix, std::string_view rest) {
  std::string out(prefix);
  for (char c : rest) out.push_back(c == '_' ? '-' : c);
  return out;
}

}  // namespace

// Empty for a name outside the table, so that callers can tell a known library name from one that
// merely has underscores.
std::optional<std::string> react_library_name(std::string_view name) {
  if (!in_name_list<kLibraryKeys>(name)) return std::nullopt;
  // The general rule capitalises only the first letter of a word and would give `findDomNode`, so
  // names it cannot derive are answered before it runs.
  if (name == "find_dom_node") return std::string("findDOMNode");
  if (name == "create_listing_matcher") return std::string("createListenerMiddleware");
  return general_camel_case(name);
}

// Membership in kDomPropKeys is tested first, so a row in kDomPropExceptions has no effect unless
// its key is listed there too. Empty means the name is not a known prop and the caller decides
// what to write.
std::optional<std::string> dom_prop_name(std::string_view name) {
  if (!in_name_list<kDomPropKeys>(name)) return std::nullopt;
  // Exceptions come before the `aria_` rule because `aria_role` falls under both: it must give
  // `role`, not `aria-role`.
  if (const std::string_view* react = find_in_rows<kDomPropExceptions>(name)) return std::string(*react);
  // ARIA attributes keep their dashes in React, unlike other props: `aria_label` gives
  // `aria-label`, while `tab_index` goes on to the general rule and gives `tabIndex`. The 5 is the
  // length of `aria_`.
  if (name.starts_with("aria_")) return dashed("aria-", name.substr(5));
  return general_camel_case(name);
}

// The spelling for any name, known or not, so it always returns something. The tables are asked
// first, since their irregular names would come out wrong from the pattern rules below them.
std::string react_camel_case(std::string_view name) {
  if (auto library = react_library_name(name)) return *library;
  if (auto prop = dom_prop_name(name)) return *prop;
  // An ARIA name missing from the prop table is still dashed, but only if the rest is lower-case
  // letters and underscores. `aria_level2` has a digit and falls through to the general rule as
  // `ariaLevel2`. The size test leaves a bare `aria_` alone.
  if (name.size() > 5 && name.starts_with("aria_")) {
    bool only_lower = true;
    for (char c : name.substr(5)) only_lower = only_lower && (c == '_' || is_ascii_lower(c));
    if (only_lower) return dashed("aria-", name.substr(5));
  }
  // Data attributes are dashed whatever follows the prefix, digits and capitals included:
  // `data_row2_id` gives `data-row2-id`.
  if (name.size() > 5 && name.starts_with("data_")) return dashed("data-", name.substr(5));
  // A name without underscores, such as `useState` or `Suspense`, is already in its final
  // spelling, so converting twice does no harm.
  if (name.find('_') == std::string_view::npos) return std::string(name);
  return general_camel_case(name);
}

// Looks only at the name; whether the program binds the same name to something of its own is for
// the caller to check.
bool is_html_tag_name(std::string_view name) { return in_name_list<kHtmlTags>(name); }

// Returns the explanation for a removed API under either spelling, and empty for any other name.
// The view points at a string literal, so it stays valid for the whole run.
std::optional<std::string_view> react_dom_legacy_name(std::string_view name) {
  for (const LegacyApi& api : kLegacyApis) {
    if (api.snake == name || api.js == name) return api.message;
  }
  return std::nullopt;
}

// Compares the Python spelling only. A name without a row, which includes camel-case spellings
// such as `useState`, is answered with React.
ReactHelperSource react_export_source(std::string_view name) {
  for (const auto& [row, source] : kReactExports) {
    if (row == name) return source;
  }
  return ReactHelperSource::React;
}

// Decides what importing `member` from `source` means: removed, found there, or exported by
// another module, which is then returned in `source` so that the import can be redirected.
// `create_root` asked of ReactDom gives OtherSource with `createRoot` and ReactDomClient.
ReactExport resolve_react_export(ReactHelperSource source, std::string_view member) {
  // This runs before the export table, which still lists the removed names and would report them
  // as found. The requested source is not considered, so `render` is reported as removed from
  // whichever module it is imported.
  if (const auto message = react_dom_legacy_name(member)) {
    return ReactExport{ReactExport::Kind::Removed, {}, std::string(*message), source};
  }
  for (const auto& [row, row_source] : kReactExports) {
    // Accepts both spellings: `use_state` equals the row itself, and `useState` equals the row
    // once converted.
    if (row == member || react_camel_case(row) == member) {
      std::string js = react_camel_case(row);
      if (row_source == source) return ReactExport{ReactExport::Kind::Found, std::move(js), {}, source};
      return ReactExport{ReactExport::Kind::OtherSource, std::move(js), {}, row_source};
    }
  }
  // A name the table lacks is taken to exist where it was asked for, so an export newer than the
  // table can still be imported. It also means that a misspelled name is not reported here.
  return ReactExport{ReactExport::Kind::Found, react_camel_case(member), {}, source};
}

// Only the modules whose exports kReactExports can place have an answer. `norva.react` and
// `react_dom.server` are known packages, yet they give empty here.
std::optional<ReactHelperSource> react_module_source(std::string_view module) {
  if (module == "react") return ReactHelperSource::React;
  if (module == "react_dom" || module == "react-dom") return ReactHelperSource::ReactDom;
  if (module == "react_dom.client" || module == "react-dom/client") return ReactHelperSource::ReactDomClient;
  return std::nullopt;
}

// The npm specifier to write in the import; it uses slashes and dashes even where the Python
// module was spelled `react_dom.client`.
std::string_view react_source_specifier(ReactHelperSource source) {
  // There is no default case, so a compiler that checks enum switches can point out an enumerator
  // added without a specifier.
  switch (source) {
    case ReactHelperSource::React: return "react";
    case ReactHelperSource::ReactDom: return "react-dom";
    case ReactHelperSource::ReactDomClient: return "react-dom/client";
    case ReactHelperSource::Runtime: return "norva-runtime/react";
  }
  // Reached only by a value outside the cases above; without it the function could end without
  // returning a value.
  return "react";
}

// An exact match or a listed prefix is enough; no check is made that the package is installed or
// that the submodule exists.
bool is_known_package(std::string_view module) {
  if (in_name_list<kKnownPackages>(module)) return true;
  for (std::string_view prefix : kKnownPackagePrefixes) {
    if (module.starts_with(prefix)) return true;
  }
  return false;
}

// Accepts both spellings and needs something after the prefix: `use_x` and `useState` are hooks,
// while `use`, `use_`, `user` and `used` are not. A capital after `use` is what separates
// `useState` from an ordinary word, and the size test comes first so that `name[3]` exists.
bool is_hook_name(std::string_view name) {
  if (name.size() > 4 && name.starts_with("use_")) return true;
  return name.size() > 3 && name.starts_with("use") && name[3] >= 'A' && name[3] <= 'Z';
}

// Matches the Python spellings alone, so `useEffect` gives false although is_hook_name accepts it.
bool is_effect_hook_name(std::string_view name) {
  return name == "use_effect" || name == "use_layout_effect" || name == "use_insertion_effect" ||
         name == "use_sync_external_store";
}

// The page functions that Next.js looks up by name, in their Python spelling; a camel-case
// `getStaticProps` is not matched.
bool nextjs_export_name(std::string_view name) {
  return name == "get_static_props" || name == "get_static_paths" || name == "get_server_side_props" ||
         name == "generate_metadata" || name == "generate_static_params";
}

}  // namespace norva::js

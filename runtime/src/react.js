// Run-time side of the React support: identity decorators, the prop-name
// transformer for createElement, and style and class-name helpers.

const __REACT_PROP_NAMES = {
  class_name: "className",
  html_for: "htmlFor",
  tab_index: "tabIndex",
  auto_complete: "autoComplete",
  auto_focus: "autoFocus",
  auto_play: "autoPlay",
  col_span: "colSpan",
  row_span: "rowSpan",
  read_only: "readOnly",
  max_length: "maxLength",
  min_length: "minLength",
  src_doc: "srcDoc",
  src_set: "srcSet",
  input_mode: "inputMode",
  cross_origin: "crossOrigin",
  date_time: "dateTime",
  enc_type: "encType",
  form_action: "formAction",
  form_method: "formMethod",
  form_target: "formTarget",
  frame_border: "frameBorder",
  cell_padding: "cellPadding",
  cell_spacing: "cellSpacing",
  use_map: "useMap",
  dangerously_set_inner_html: "dangerouslySetInnerHTML",
  suppress_hydration_warning: "suppressHydrationWarning",
};

export function component(fn) {
  return fn;
}

export function nvx(fn) {
  return fn;
}

export function wrapUseState(useState) {
  return useState;
}

function __reactPropName(key) {
  if (Object.prototype.hasOwnProperty.call(__REACT_PROP_NAMES, key)) return __REACT_PROP_NAMES[key];
  if (key.startsWith("on_")) {
    return "on" + key.slice(3).split("_").map((w) => w.charAt(0).toUpperCase() + w.slice(1)).join("");
  }
  if (key.startsWith("aria_") || key.startsWith("data_")) return key.replaceAll("_", "-");
  return key;
}

export function createPropTransformer(createElement) {
  return function pyCreateElement(type, props, ...children) {
    if (props === null || typeof props !== "object") return createElement(type, props, ...children);
    const out = {};
    for (const key of Object.keys(props)) out[__reactPropName(key)] = props[key];
    return createElement(type, out, ...children);
  };
}

export function style(obj) {
  if (obj === null || obj === undefined) return null;
  const out = {};
  for (const key of Object.keys(obj)) {
    const name = key.includes("_") ? key.replace(/_([a-z])/g, (_, c) => c.toUpperCase()) : key;
    out[name] = obj[key];
  }
  return out;
}

export function classes(...args) {
  return args.filter(Boolean).join(" ");
}

//# sourceMappingURL=react.js.map

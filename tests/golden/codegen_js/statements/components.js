export function Card({title, subtitle = "none"} = {}) {
    return createElement("div", null, __pyJs(title));
}
export function Plain(props) {
    return props;
}
export function serve(request) {
    return request;
}
export default { fetch: serve };
throw new Error("Norvaforge: a module can have only one default export: `__default__` is assigned, or a `handler` function is defined, a second time at module level");
// compile errors:
// a module can have only one default export: `__default__` is assigned, or a `handler` function is defined, a second time at module level

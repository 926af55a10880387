export let g = 1;
export function f() {
    g = 2;
}
f.__pyparams__ = [];
export function outer() {
    let v = 1;
    function inner() {
        v = 3;
    }
    inner.__pyparams__ = [];
    inner.__qualname__ = "outer.<locals>.inner";
    return inner;
}
outer.__pyparams__ = [];
// compile errors:
// annotated name `g` can't be global (CPython rejects an annotated assignment to a `global`-declared name; drop the annotation or the `global` declaration)
// annotated name `v` can't be nonlocal (CPython rejects an annotated assignment to a `nonlocal`-declared name; drop the annotation or the `nonlocal` declaration)

// helpers: __UNBOUND __pyChkGlobal __pyLoopClose __pyLoopIter pyBool pyLen pyPrint
export let breakpoint = (() => { debugger; });
export let len = pyLen;
let counter = __UNBOUND;
let item = __UNBOUND;
let total;
len = 5;
breakpoint = null;
pyPrint(len);
export function f() {
    counter = 1;
}
f.__pyparams__ = [];
(() => {
    const __fa0 = items, __fi0 = __pyLoopIter(__fa0, 1);
    let __fs0 = 0;
    try { for (let __fk0 = 0, __fv0; __fi0 === null ? __fk0 < __fa0.length : (__fs0 = 1, !(__fv0 = __fi0.next()).done && !(__fs0 = 0)); ) {
        item = __fi0 === null ? __fa0[__fk0++] : __fv0.value;
    } } catch (__fe0) { __fs0 ||= 2; throw __fe0; } finally { __pyLoopClose(__fi0, __fs0); }
})();
pyPrint(__pyChkGlobal(item, "item"));
if (pyBool(ready)) {
    total = 0;
}

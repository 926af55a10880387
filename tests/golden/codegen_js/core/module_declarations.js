// helpers: __UNBOUND __pyChkGlobal pyBool pyForIter pyLen pyPrint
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
    for (item of pyForIter(items, 1)) {
    }
})();
pyPrint(__pyChkGlobal(item, "item"));
if (pyBool(ready)) {
    total = 0;
}

export function* evens(values) {
    if (values === undefined) __pyMissingArgs("evens", ["values"], 0);
    try {
        const __fa0 = values, __fi0 = __pyLoopIter(__fa0, 1);
        let __fs0 = 0;
        try { for (let __fk0 = 0, __fv0; __fi0 === null ? __fk0 < __fa0.length : (__fs0 = 1, !(__fv0 = __fi0.next()).done && !(__fs0 = 0)); ) {
            const v = __fi0 === null ? __fa0[__fk0++] : __fv0.value;
            if ((__nt0 = (Number.isSafeInteger(v) ? (v < 0 ? (v % 2 + 2) % 2 : v % 2) : pyMod(v, 2)), typeof __nt0 === "number" ? __nt0 === 0 : pyEq(__nt0, 0))) {
                (yield v);
            }
        } } catch (__fe0) { __fs0 ||= 2; throw __fe0; } finally { __pyLoopClose(__fi0, __fs0); }
    } catch (__stop) {
        throw __pyGenStop(__stop);
    }
    var __nt0;
}
evens.__pyparams__ = ["values"];
function evens$drive(values, __sink$) {
    try {
        const __fa0 = values, __fi0 = __pyLoopIter(__fa0, 1);
        let __fs0 = 0;
        try { for (let __fk0 = 0, __fv0; __fi0 === null ? __fk0 < __fa0.length : (__fs0 = 1, !(__fv0 = __fi0.next()).done && !(__fs0 = 0)); ) {
            const v = __fi0 === null ? __fa0[__fk0++] : __fv0.value;
            if ((__nt0 = (Number.isSafeInteger(v) ? (v < 0 ? (v % 2 + 2) % 2 : v % 2) : pyMod(v, 2)), typeof __nt0 === "number" ? __nt0 === 0 : pyEq(__nt0, 0))) {
                if (__sink$(v)) return true;
            }
        } } catch (__fe0) { __fs0 ||= 2; throw __fe0; } finally { __pyLoopClose(__fi0, __fs0); }
    } catch (__stop) {
        throw __pyGenStop(__stop);
    }
    var __nt0;
}
export function total(values) {
    if (values === undefined) __pyMissingArgs("total", ["values"], 0);
    return __tupOf(2, (() => { let __acc$ = 0, __err$ = __pyNoItem; evens$drive(values, (__v$) => { try { __acc$ = pyAdd(__acc$, __v$); return false; } catch (__x$) { __err$ = __x$; return true; } }); if (__err$ !== __pyNoItem) throw __err$; return __acc$; })(), (() => { const __acc$ = []; evens$drive(values, (__v$) => { __acc$.push(__v$); return false; }); return __acc$; })());
}
total.__pyparams__ = ["values"];
export function* guarded(n) {
    if (n === undefined) __pyMissingArgs("guarded", ["n"], 0);
    let i;
    try {
        let __pending_0 = null;
        try {
            {
                let __r_start_1 = 0;
                let __r_stop_1 = n;
                if (!(Number.isSafeInteger(__r_start_1) && Number.isSafeInteger(__r_stop_1) && Number.isSafeInteger(__r_stop_1 - __r_start_1))) [__r_start_1, __r_stop_1] = __pyRangeBounds(__r_start_1, __r_stop_1, 1);
                for (let __ri_1 = __r_start_1; __ri_1 < __r_stop_1; __ri_1++) {
                    i = __ri_1;
                    (yield i);
                }
            }
        } catch (__out) {
            __pending_0 = __out;
            throw __out;
        } finally {
            const __pending_0_h = __pending_0 === null ? null : __pyHandleFrom(__pyExcOf(__pending_0));
            try {
                pyPrint("closed");
            } catch (__ctx) {
                throw __pyChain(__ctx, __pending_0);
            } finally {
                if (__pending_0 !== null) __pyHandleTo(__pending_0_h);
            }
        }
    } catch (__stop) {
        throw __pyGenStop(__stop);
    }
}
guarded.__pyparams__ = ["n"];
export function consume(n) {
    if (n === undefined) __pyMissingArgs("consume", ["n"], 0);
    return pySum(guarded(n));
}
consume.__pyparams__ = ["n"];
export function first_big(values, limit) {
    if (limit === undefined) __pyMissingArgs("first_big", ["values", "limit"], values === undefined ? 0 : 1);
    let __for_broke_0 = false;
    {
        let __fe0 = __pyNoItem, __fr0 = false, __fv0;
        evens$drive(values, (__fi0) => {
            try {
                const v = __fi0;
                if ((typeof v === "number" ? v < 0 : pyLt(v, 0))) {
                    return false;
                }
                if ((typeof v === "number" && typeof limit === "number" ? v > limit : pyGt(v, limit))) {
                    { __fv0 = v; __fr0 = true; return true; }
                }
                if ((typeof v === "number" && typeof limit === "number" ? v === limit : pyEq(v, limit))) {
                    __for_broke_0 = true;
                    return true;
                }
            } catch (__fx0) {
                __fe0 = __fx0;
                return true;
            }
            return false;
        });
        if (__fe0 !== __pyNoItem) throw __fe0;
        if (__fr0) {
            return __fv0;
        }
    }
    if (!__for_broke_0) {
        return null;
    }
    return limit;
}
first_big.__pyparams__ = ["values", "limit"];
export function counts(values) {
    if (values === undefined) __pyMissingArgs("counts", ["values"], 0);
    return __tupOf(2, ((__gen_it_0) => { let __sum = 0; try { evens$drive(__gen_it_0, (__item0) => { const v = __item0; if ((typeof v === "number" ? v > 2 : pyGt(v, 2))) { __sum = pyAdd(__sum, 1); } return false; }); } catch (__stop) { throw __pyGenStop(__stop); } return __sum; })(values), ((__gen_it_0) => { let __result_stop = false; try { evens$drive(__gen_it_0, (__item1) => { const v = __item1; if (((typeof v === "number" ? v > 9 : pyGt(v, 9)))) { __result_stop = true; return true; } return false; }); } catch (__stop) { throw __pyGenStop(__stop); } return __result_stop; })(values));
}
counts.__pyparams__ = ["values"];
const __def$walk$depth = 0;
export function* walk(tree, depth = __def$walk$depth) {
    if (tree === undefined) __pyMissingArgs("walk", ["tree"], 0);
    try {
        if (pyBool(__pyIsInstance(tree, "int"))) {
            (yield tree);
            return;
        }
        (yield* walk((Array.isArray(tree) && tree.__getitem__ === undefined && tree.length > 0 ? tree[0] : pyGetItem(tree, 0)), (typeof depth === "number" && (!Number.isInteger(depth + 1) || Number.isSafeInteger(depth + 1) && Number.isSafeInteger(depth)) ? depth + 1 : pyAdd(depth, 1))));
        const __fa0 = walk((Array.isArray(tree) && tree.__getitem__ === undefined && tree.length > 1 ? tree[1] : pyGetItem(tree, 1))), __fi0 = __pyLoopIter(__fa0);
        let __fs0 = 0;
        try { for (let __fk0 = 0, __fv0; __fi0 === null ? __fk0 < __fa0.length : (__fs0 = 1, !(__fv0 = __fi0.next()).done && !(__fs0 = 0)); ) {
            const leaf = __fi0 === null ? __fa0[__fk0++] : __fv0.value;
            (yield leaf);
        } } catch (__fe0) { __fs0 ||= 2; throw __fe0; } finally { __pyLoopClose(__fi0, __fs0); }
    } catch (__stop) {
        throw __pyGenStop(__stop);
    }
}
walk.__pyparams__ = ["tree", "depth"];
function walk$drive(tree, depth, __sink$) {
    try {
        if (pyBool(__pyIsInstance(tree, "int"))) {
            if (__sink$(tree)) return true;
            return false;
        }
        if (walk$drive((Array.isArray(tree) && tree.__getitem__ === undefined && tree.length > 0 ? tree[0] : pyGetItem(tree, 0)), (typeof depth === "number" && (!Number.isInteger(depth + 1) || Number.isSafeInteger(depth + 1) && Number.isSafeInteger(depth)) ? depth + 1 : pyAdd(depth, 1)), __sink$)) return true;
        {
            let __fe0 = __pyNoItem, __fr0 = false, __fv0;
            walk$drive((Array.isArray(tree) && tree.__getitem__ === undefined && tree.length > 1 ? tree[1] : pyGetItem(tree, 1)), __def$walk$depth, (__fi0) => {
                try {
                    const leaf = __fi0;
                    if (__sink$(leaf)) { __fv0 = true; __fr0 = true; return true; }
                } catch (__fx0) {
                    __fe0 = __fx0;
                    return true;
                }
                return false;
            });
            if (__fe0 !== __pyNoItem) throw __fe0;
            if (__fr0) {
                return __fv0;
            }
        }
    } catch (__stop) {
        throw __pyGenStop(__stop);
    }
}
export function total_leaves(tree) {
    if (tree === undefined) __pyMissingArgs("total_leaves", ["tree"], 0);
    return (() => { let __acc$ = 0, __err$ = __pyNoItem; walk$drive(tree, __def$walk$depth, (__v$) => { try { __acc$ = pyAdd(__acc$, __v$); return false; } catch (__x$) { __err$ = __x$; return true; } }); if (__err$ !== __pyNoItem) throw __err$; return __acc$; })();
}
total_leaves.__pyparams__ = ["tree"];
export function numbered(values) {
    if (values === undefined) __pyMissingArgs("numbered", ["values"], 0);
    let i;
    let v = __UNBOUND;
    let out = [];
    {
        let __count1 = 1;
        {
            let __fe2 = __pyNoItem;
            evens$drive(values, (__fi2) => {
                try {
                    const __item0 = __fi2;
                    const __count1_at = __count1++;
                    i = __count1_at;
                    v = __item0;
                    out.push((typeof i === "number" && typeof v === "number" && (!Number.isInteger(i * v) || Number.isSafeInteger(i * v) && Number.isSafeInteger(i) && Number.isSafeInteger(v)) ? i * v + 0 : pyMul(i, v)));
                } catch (__fx2) {
                    __fe2 = __fx2;
                    return true;
                }
                return false;
            });
            if (__fe2 !== __pyNoItem) throw __fe2;
        }
    }
    return __tupOf(3, out, ((__comp_it_0) => { const __result = []; let __result$err = __pyNoItem; evens$drive(__comp_it_0, (__item3) => { try { const v = __item3; __result.push((typeof v === "number" && (!Number.isInteger(v * 2) || Number.isSafeInteger(v * 2) && Number.isSafeInteger(v)) ? v * 2 + 0 : pyMul(v, 2))); } catch (__result$err$x) { __result$err = __result$err$x; return true; } return false; }); if (__result$err !== __pyNoItem) throw __result$err;  return __result; })(values), pyStrJoin("-", (() => { const __acc$ = []; evens$drive(values, (__v$) => { __acc$.push(__v$); return false; }); return __acc$; })()));
}
numbered.__pyparams__ = ["values"];
export function* chain(first, ...rest) {
    if (first === undefined) __pyMissingArgs("chain", ["first"], 0);
    __pyMarkTuple(rest);
    try {
        (yield* first);
        const __fa0 = rest, __fi0 = __pyLoopIter(__fa0);
        let __fs0 = 0;
        try { for (let __fk0 = 0, __fv0; __fi0 === null ? __fk0 < __fa0.length : (__fs0 = 1, !(__fv0 = __fi0.next()).done && !(__fs0 = 0)); ) {
            const source = __fi0 === null ? __fa0[__fk0++] : __fv0.value;
            (yield* source);
        } } catch (__fe0) { __fs0 ||= 2; throw __fe0; } finally { __pyLoopClose(__fi0, __fs0); }
    } catch (__stop) {
        throw __pyGenStop(__stop);
    }
}
chain.__pyparams__ = ["first"];
chain.__pyva__ = true;
function chain$drive(first, rest, __sink$) {
    try {
        for (const __yf0 of pyForIter(first)) if (__sink$(__yf0)) return true;
        const __fa1 = rest, __fi1 = __pyLoopIter(__fa1);
        let __fs1 = 0;
        try { for (let __fk1 = 0, __fv1; __fi1 === null ? __fk1 < __fa1.length : (__fs1 = 1, !(__fv1 = __fi1.next()).done && !(__fs1 = 0)); ) {
            const source = __fi1 === null ? __fa1[__fk1++] : __fv1.value;
            for (const __yf2 of pyForIter(source)) if (__sink$(__yf2)) return true;
        } } catch (__fe1) { __fs1 ||= 2; throw __fe1; } finally { __pyLoopClose(__fi1, __fs1); }
    } catch (__stop) {
        throw __pyGenStop(__stop);
    }
}
export function joined(a, b, c, parts) {
    if (parts === undefined) __pyMissingArgs("joined", ["a", "b", "c", "parts"], a === undefined ? 0 : b === undefined ? 1 : c === undefined ? 2 : 3);
    return __tupOf(4, (() => { let __acc$ = 0, __err$ = __pyNoItem; chain$drive(a, pyTuple(b, c), (__v$) => { try { __acc$ = pyAdd(__acc$, __v$); return false; } catch (__x$) { __err$ = __x$; return true; } }); if (__err$ !== __pyNoItem) throw __err$; return __acc$; })(), (() => { const __acc$ = []; chain$drive(a, pyTuple(), (__v$) => { __acc$.push(__v$); return false; }); return __acc$; })(), ((__comp_it_0, __comp_it_1) => { const __result = []; let __result$err = __pyNoItem; chain$drive(__comp_it_0, pyTuple(__comp_it_1), (__item0) => { try { const x = __item0; __result.push(x); } catch (__result$err$x) { __result$err = __result$err$x; return true; } return false; }); if (__result$err !== __pyNoItem) throw __result$err;  return __result; })(b, c), pySum(chain(...__pyStarArg(parts, chain, "__main__"))));
}
joined.__pyparams__ = ["a", "b", "c", "parts"];

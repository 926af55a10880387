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
        const __fa1 = values, __fi1 = __pyLoopIter(__fa1, 1);
        let __fs1 = 0;
        try { for (let __fk1 = 0, __fv1; __fi1 === null ? __fk1 < __fa1.length : (__fs1 = 1, !(__fv1 = __fi1.next()).done && !(__fs1 = 0)); ) {
            const v = __fi1 === null ? __fa1[__fk1++] : __fv1.value;
            if ((__nt0 = (Number.isSafeInteger(v) ? (v < 0 ? (v % 2 + 2) % 2 : v % 2) : pyMod(v, 2)), typeof __nt0 === "number" ? __nt0 === 0 : pyEq(__nt0, 0))) {
                if (__sink$(v)) return true;
            }
        } } catch (__fe1) { __fs1 ||= 2; throw __fe1; } finally { __pyLoopClose(__fi1, __fs1); }
    } catch (__stop) {
        throw __pyGenStop(__stop);
    }
    var __nt0;
}
export function total(values) {
    if (values === undefined) __pyMissingArgs("total", ["values"], 0);
    return pyTuple((() => { let __acc$ = 0, __err$ = __pyNoItem; evens$drive(values, (__v$) => { try { __acc$ = pyAdd(__acc$, __v$); return false; } catch (__x$) { __err$ = __x$; return true; } }); if (__err$ !== __pyNoItem) throw __err$; return __acc$; })(), (() => { const __acc$ = []; evens$drive(values, (__v$) => { __acc$.push(__v$); return false; }); return __acc$; })());
}
total.__pyparams__ = ["values"];
export function* guarded(n) {
    if (n === undefined) __pyMissingArgs("guarded", ["n"], 0);
    let i;
    try {
        let __pending_2 = null;
        try {
            {
                let __r_start_3 = 0;
                let __r_stop_3 = n;
                if (!(Number.isSafeInteger(__r_start_3) && Number.isSafeInteger(__r_stop_3) && Number.isSafeInteger(__r_stop_3 - __r_start_3))) [__r_start_3, __r_stop_3] = __pyRangeBounds(__r_start_3, __r_stop_3, 1);
                for (let __ri_3 = __r_start_3; __ri_3 < __r_stop_3; __ri_3++) {
                    i = __ri_3;
                    (yield i);
                }
            }
        } catch (__out) {
            __pending_2 = __out;
            throw __out;
        } finally {
            try {
                pyPrint("closed");
            } catch (__ctx) {
                throw __pyChain(__ctx, __pending_2);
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
        let __fe4 = __pyNoItem, __fr4 = false, __fv4;
        evens$drive(values, (__fi4) => {
            try {
                const v = __fi4;
                if ((typeof v === "number" ? v < 0 : pyLt(v, 0))) {
                    return false;
                }
                if ((typeof v === "number" && typeof limit === "number" ? v > limit : pyGt(v, limit))) {
                    { __fv4 = v; __fr4 = true; return true; }
                }
                if ((typeof v === "number" && typeof limit === "number" ? v === limit : pyEq(v, limit))) {
                    __for_broke_0 = true;
                    return true;
                }
            } catch (__fx4) {
                __fe4 = __fx4;
                return true;
            }
            return false;
        });
        if (__fe4 !== __pyNoItem) throw __fe4;
        if (__fr4) {
            return __fv4;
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
    return pyTuple(((__gen_it_0) => { let __sum = 0; try { evens$drive(__gen_it_0, (__item5) => { const v = __item5; if ((typeof v === "number" ? v > 2 : pyGt(v, 2))) { __sum = pyAdd(__sum, 1); } return false; }); } catch (__stop) { throw __pyGenStop(__stop); } return __sum; })(values), ((__gen_it_0) => { let __result_stop = false; try { evens$drive(__gen_it_0, (__item6) => { const v = __item6; if (((typeof v === "number" ? v > 9 : pyGt(v, 9)))) { __result_stop = true; return true; } return false; }); } catch (__stop) { throw __pyGenStop(__stop); } return __result_stop; })(values));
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
        const __fa7 = walk((Array.isArray(tree) && tree.__getitem__ === undefined && tree.length > 1 ? tree[1] : pyGetItem(tree, 1))), __fi7 = __pyLoopIter(__fa7);
        let __fs7 = 0;
        try { for (let __fk7 = 0, __fv7; __fi7 === null ? __fk7 < __fa7.length : (__fs7 = 1, !(__fv7 = __fi7.next()).done && !(__fs7 = 0)); ) {
            const leaf = __fi7 === null ? __fa7[__fk7++] : __fv7.value;
            (yield leaf);
        } } catch (__fe7) { __fs7 ||= 2; throw __fe7; } finally { __pyLoopClose(__fi7, __fs7); }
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
            let __fe8 = __pyNoItem, __fr8 = false, __fv8;
            walk$drive((Array.isArray(tree) && tree.__getitem__ === undefined && tree.length > 1 ? tree[1] : pyGetItem(tree, 1)), __def$walk$depth, (__fi8) => {
                try {
                    const leaf = __fi8;
                    if (__sink$(leaf)) { __fv8 = true; __fr8 = true; return true; }
                } catch (__fx8) {
                    __fe8 = __fx8;
                    return true;
                }
                return false;
            });
            if (__fe8 !== __pyNoItem) throw __fe8;
            if (__fr8) {
                return __fv8;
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
        let __count10 = 1;
        {
            let __fe11 = __pyNoItem;
            evens$drive(values, (__fi11) => {
                try {
                    const __item9 = __fi11;
                    const __count10_at = __count10++;
                    i = __count10_at;
                    v = __item9;
                    out.push((typeof i === "number" && typeof v === "number" && (!Number.isInteger(i * v) || Number.isSafeInteger(i * v) && Number.isSafeInteger(i) && Number.isSafeInteger(v)) ? i * v + 0 : pyMul(i, v)));
                } catch (__fx11) {
                    __fe11 = __fx11;
                    return true;
                }
                return false;
            });
            if (__fe11 !== __pyNoItem) throw __fe11;
        }
    }
    return pyTuple(out, ((__comp_it_0) => { const __result = []; let __result$err = __pyNoItem; evens$drive(__comp_it_0, (__item12) => { try { const v = __item12; __result.push((typeof v === "number" && (!Number.isInteger(v * 2) || Number.isSafeInteger(v * 2) && Number.isSafeInteger(v)) ? v * 2 + 0 : pyMul(v, 2))); } catch (__result$err$x) { __result$err = __result$err$x; return true; } return false; }); if (__result$err !== __pyNoItem) throw __result$err;  return __result; })(values), pyStrJoin("-", (() => { const __acc$ = []; evens$drive(values, (__v$) => { __acc$.push(__v$); return false; }); return __acc$; })()));
}
numbered.__pyparams__ = ["values"];

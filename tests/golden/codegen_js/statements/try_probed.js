export function count_hits(table, keys) {
    if (keys === undefined) __pyMissingArgs("count_hits", ["table", "keys"], table === undefined ? 0 : 1);
    let hits = 0;
    let misses = 0;
    const __fa0 = keys, __fi0 = __pyLoopIter(__fa0, 1);
    let __fs0 = 0;
    try { for (let __fk0 = 0, __fv0; __fi0 === null ? __fk0 < __fa0.length : (__fs0 = 1, !(__fv0 = __fi0.next()).done && !(__fs0 = 0)); ) {
        const key = __fi0 === null ? __fa0[__fk0++] : __fv0.value;
        let __miss_1 = false, __probe_a1, __probe_k1;
        try {
            __probe_a1 = table, __probe_k1 = key;
            const __probe_1 = __pyGetItemOr(__probe_a1, __probe_k1, 1);
            if (__probe_1 === __pyNoItem) {
                __miss_1 = true;
            } else {
                hits = (__nt0 = hits, __nt1 = __probe_1, typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 + __nt1) || Number.isSafeInteger(__nt0 + __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 + __nt1 : pyIAdd(__nt0, __nt1));
            }
        } catch (__exc) {
            __exc = __pyExcOf(__exc);
            const __handled_before = __pyHandleFrom(__exc);
            try {
                if (__exc != null && (__exc.name === "KeyError" || __exc instanceof KeyError)) {
                    misses = (typeof misses === "number" && (!Number.isInteger(misses + 1) || Number.isSafeInteger(misses + 1) && Number.isSafeInteger(misses)) ? misses + 1 : pyIAdd(misses, 1));
                } else {
                    throw __exc;
                }
            } catch (__ctx) {
                throw __pyChain(__ctx, __exc);
            } finally {
                __pyHandleTo(__handled_before);
            }
        }
        if (__miss_1) {
            try {
                misses = (typeof misses === "number" && (!Number.isInteger(misses + 1) || Number.isSafeInteger(misses + 1) && Number.isSafeInteger(misses)) ? misses + 1 : pyIAdd(misses, 1));
            } catch (__ctx) {
                throw __pyChain(__ctx, __pyMissedItem(__probe_a1, __probe_k1));
            }
        }
    } } catch (__fe0) { __fs0 ||= 2; throw __fe0; } finally { __pyLoopClose(__fi0, __fs0); }
    return __tupOf(2, hits, misses);
    var __nt0, __nt1;
}
count_hits.__pyparams__ = ["table", "keys"];
export function parse(fields) {
    if (fields === undefined) __pyMissingArgs("parse", ["fields"], 0);
    let total = 0;
    const __fa0 = fields, __fi0 = __pyLoopIter(__fa0, 1);
    let __fs0 = 0;
    try { for (let __fk0 = 0, __fv0; __fi0 === null ? __fk0 < __fa0.length : (__fs0 = 1, !(__fv0 = __fi0.next()).done && !(__fs0 = 0)); ) {
        const field = __fi0 === null ? __fa0[__fk0++] : __fv0.value;
        let __miss_1 = false, __probe_a1;
        try {
            __probe_a1 = field;
            const __probe_1 = __pyIntOr(__probe_a1, __pyNoItem);
            if (__probe_1 === __pyNoItem) {
                __miss_1 = true;
            } else {
                total = (__nt0 = total, __nt1 = __probe_1, typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 + __nt1) || Number.isSafeInteger(__nt0 + __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 + __nt1 : pyIAdd(__nt0, __nt1));
            }
        } catch (__exc) {
            __exc = __pyExcOf(__exc);
            const __handled_before = __pyHandleFrom(__exc);
            try {
                if (__exc != null && ((__exc.name === "ValueError" || __exc.name === "UnicodeEncodeError" || __exc.name === "UnicodeDecodeError") || __exc instanceof ValueError)) {
                    continue;
                } else {
                    throw __exc;
                }
            } catch (__ctx) {
                throw __pyChain(__ctx, __exc);
            } finally {
                __pyHandleTo(__handled_before);
            }
        }
        if (__miss_1) {
            continue;
        }
    } } catch (__fe0) { __fs0 ||= 2; throw __fe0; } finally { __pyLoopClose(__fi0, __fs0); }
    return total;
    var __nt0, __nt1;
}
parse.__pyparams__ = ["fields"];
export function drain(it) {
    if (it === undefined) __pyMissingArgs("drain", ["it"], 0);
    let item;
    let out = [];
    while (true) {
        let __miss_0 = false, __probe_a0;
        try {
            __probe_a0 = it;
            const __probe_0 = pyNext(__probe_a0, __pyNoItem);
            if (__probe_0 === __pyNoItem) {
                __miss_0 = true;
            } else {
                item = __probe_0;
            }
        } catch (__exc) {
            __exc = __pyExcOf(__exc);
            const __handled_before = __pyHandleFrom(__exc);
            try {
                if (__exc != null && (__exc.name === "StopIteration" || __exc instanceof StopIteration)) {
                    break;
                } else {
                    throw __exc;
                }
            } catch (__ctx) {
                throw __pyChain(__ctx, __exc);
            } finally {
                __pyHandleTo(__handled_before);
            }
        }
        if (__miss_0) {
            break;
        }
        out.push(item);
    }
    return out;
}
drain.__pyparams__ = ["it"];
export function lookup(table, key) {
    if (key === undefined) __pyMissingArgs("lookup", ["table", "key"], table === undefined ? 0 : 1);
    let value;
    let __miss_0 = false, __probe_a0, __probe_k0;
    const __quiet_1 = __pyQuietFrom(null);
    try {
        __probe_a0 = table, __probe_k0 = key;
        const __probe_0 = __pyGetItemOr(__probe_a0, __probe_k0, 1);
        if (__probe_0 === __pyNoItem) {
            __miss_0 = true;
        } else {
            value = __probe_0;
        }
        __pyQuietTo(__quiet_1);
    } catch (__exc) {
        __pyQuietTo(__quiet_1);
        __exc = __pyExcOf(__exc);
        const __handled_before = __pyHandleFrom(__exc);
        try {
            if (__exc != null && (__exc.name === "KeyError" || __exc instanceof KeyError)) {
                value = describe(key);
            } else {
                throw __exc;
            }
        } catch (__ctx) {
            throw __pyChain(__ctx, __exc);
        } finally {
            __pyHandleTo(__handled_before);
        }
    }
    if (__miss_0) {
        try {
            value = describe(key);
        } catch (__ctx) {
            throw __pyChain(__ctx, __pyMissedItem(__probe_a0, __probe_k0));
        }
    }
    return value;
}
lookup.__pyparams__ = ["table", "key"];
export function at(items, i) {
    if (i === undefined) __pyMissingArgs("at", ["items", "i"], items === undefined ? 0 : 1);
    let __miss_0 = false, __probe_a0, __probe_k0;
    try {
        __probe_a0 = items, __probe_k0 = i;
        const __probe_0 = __pyGetItemOr(__probe_a0, __probe_k0, 2);
        if (__probe_0 === __pyNoItem) {
            __miss_0 = true;
        } else {
            return __probe_0;
        }
    } catch (__exc) {
        __exc = __pyExcOf(__exc);
        const __handled_before = __pyHandleFrom(__exc);
        try {
            if (__exc != null && (__exc.name === "IndexError" || __exc instanceof IndexError)) {
                return null;
            } else {
                throw __exc;
            }
        } catch (__ctx) {
            throw __pyChain(__ctx, __exc);
        } finally {
            __pyHandleTo(__handled_before);
        }
    }
    if (__miss_0) {
        return null;
    }
}
at.__pyparams__ = ["items", "i"];
export function strict(table, key) {
    if (key === undefined) __pyMissingArgs("strict", ["table", "key"], table === undefined ? 0 : 1);
    const __quiet_0 = __pyQuietFrom(null);
    try {
        return __pyQuietBack(__quiet_0, (Array.isArray(table) && table.__getitem__ === undefined && typeof key === "number" && (key >>> 0) === key && key < table.length ? table[key] : pyGetItem(table, key)));
    } catch (__exc) {
        __pyQuietTo(__quiet_0);
        __exc = __pyExcOf(__exc);
        const __handled_before = __pyHandleFrom(__exc);
        try {
            if (__exc != null && (__exc.name === "KeyError" || __exc instanceof KeyError)) {
                throw __pyChain(new LookupError(key), __exc);
            } else {
                throw __exc;
            }
        } catch (__ctx) {
            throw __pyChain(__ctx, __exc);
        } finally {
            __pyHandleTo(__handled_before);
        }
    }
}
strict.__pyparams__ = ["table", "key"];

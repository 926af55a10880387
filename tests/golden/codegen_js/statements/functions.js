export function plain(a, b) {
    "Add two numbers.\n\n    Returns the sum.\n    ";
    return pyAdd(a, b);
}
plain.__pyparams__ = ["a", "b"];
plain.__doc__ = "Add two numbers.\n\nReturns the sum.\n";
const __def$0_items = [];
const __def$1_n = pyLen("abc");
export function defaults(items = __def$0_items, n = __def$1_n) {
    pyAppend(items, n);
    return items;
}
defaults.__pyparams__ = ["items", "n"];
export function star(...args) {
    const kw = __pyTakeKw(args);
    __pyMarkTuple(args);
    return args;
}
star.__pyparams__ = [];
star.__pykw__ = true;
star.__pyva__ = true;
const __def$2_flag = false;
export function kwonly(a, ...rest) {
    const __kwonly3 = __pyTakeKw(rest);
    __pyNoExtraKw(__kwonly3, "kwonly", ["key", "flag"]);
    let key = __pyKwPop(__kwonly3, "key", "kwonly");
    let flag = __pyKwPop(__kwonly3, "flag", "kwonly", __def$2_flag);
    __pyMarkTuple(rest);
    return key;
}
kwonly.__pyparams__ = ["a"];
kwonly.__pykw__ = true;
kwonly.__pyva__ = true;
const __def$4_n = 1;
export function kwonly_catch(...args) {
    const kwargs = __pyTakeKw(args);
    let m = __pyKwPop(kwargs, "m", "kwonly_catch");
    let n = __pyKwPop(kwargs, "n", "kwonly_catch", __def$4_n);
    __pyMarkTuple(args);
    return kwargs;
}
kwonly_catch.__pyparams__ = [];
kwonly_catch.__pykw__ = true;
kwonly_catch.__pyva__ = true;
export function bare_star_args(...args) {
    __pyMarkTuple(args);
    return args;
}
bare_star_args.__pyparams__ = [];
bare_star_args.__pyva__ = true;
export async function* fetch_all(urls) {
    for (const u of pyForIter(urls)) {
        (yield u);
    }
}
fetch_all.__pyparams__ = ["urls"];
export function* gen() {
    (yield 1);
}
plain = function (x) {
    return x;
};
plain.__pyparams__ = ["x"];
export function wrapped(default$) {
    return default$;
}
wrapped.__pyparams__ = ["default"];
wrapped = __pyCall(other(1), [wrapped]);
wrapped = __pyCall(decorate, [wrapped]);
export function getStaticProps(ctx) {
    return ctx;
}
getStaticProps.__pyparams__ = ["ctx"];
export function outer() {
    function inner(v) {
        return v;
    }
    inner.__pyparams__ = ["v"];
    return inner;
}

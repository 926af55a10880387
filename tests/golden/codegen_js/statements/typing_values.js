export let Vector = pyGetItem(__pyTyping.List, __pyTypeFloat);
export let Table = __pyGetItem2(__pyTyping.Dict, __pyTypeStr, pyGetItem(__pyTyping.Optional, __pyTypeInt));
export let T = __pyCall(__pyTyping.TypeVar, ["T"]);
export let UserId = __pyCall(__pyTyping.NewType, ["UserId", __pyTypeInt]);
export class Box extends PyObject {
    constructor(a0) { if (arguments.length !== 1 || !__pyPlainNew(new.target)) return super(...arguments); super(__pyNoInit).__init__(a0); }
    __init__(item) {
        if (item === undefined) __pyMissingArgs("Box.__init__", ["item"], 0);
        this.item = item;
    }
}
__pyClass(Box, []);
Box.__name__ = "Box";
Box.__module__ = "__main__";
Box.__pyparams__ = ["item"];
__pyGenericClass(Box);
export class Named extends PyObject {
}
__pyClass(Named, []);
Named.__name__ = "Named";
Named.__module__ = "__main__";
export class Movie extends PyObject {
}
__pyClass(Movie, []);
Movie.__name__ = "Movie";
Movie.__module__ = "__main__";
export function first(v) {
    if (v === undefined) __pyMissingArgs("first", ["v"], 0);
    let List = v;
    return (Array.isArray(List) && List.__getitem__ === undefined && List.length > 0 ? List[0] : pyGetItem(List, 0));
}
first.__pyparams__ = ["v"];
pyPrint(pyBoundMethod(new Box(__pyNew(UserId, [3])), "item"), pyFormatFloat(first([1.5])), (() => { throw new Error("Norvaforge: `get_type_hints` (typing.get_type_hints) can be used in annotations only: it has no value at run time"); })());
// compile errors:
// a class cannot derive from `TypedDict` (typing.TypedDict), which has no value at run time: annotate its values with what they are (a TypedDict's as `Dict[str, ...]`)
// `get_type_hints` (typing.get_type_hints) can be used in annotations only: it has no value at run time

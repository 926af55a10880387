let total = __UNBOUND;
let __mdef$580_key;
export class Animal extends PyObject {
    constructor(a0) { if (arguments.length !== 1 || !__pyPlainNew(new.target)) return super(...arguments); super(__pyNoInit).__init__(a0); }
    __init__(name) {
        if (name === undefined) __pyMissingArgs("Animal.__init__", ["name"], 0);
        this.name = name;
    }
    speak() {
        "Speak up.";
        return pyBoundMethod(this, "sound");
    }
    default() {
        return 0;
    }
    static create(name) {
        if (name === undefined) __pyMissingArgs("Animal.create", ["name"], 0);
        return new Animal(name);
    }
    static build(n) {
        if (n === undefined) __pyMissingArgs("Animal.build", ["n"], 0);
        const cls = this;
        return new cls(n);
    }
    get title() {
        return pyBoundMethod(this, "name");
    }
    set title(v) {
        this.name = v;
    }
    kw(a, ...args) {
        const rest = __pyTakeKw(args);
        if (a === undefined) __pyMissingArgs("Animal.kw", ["a"], 0);
        let key = __pyKwPop(rest, "key", "Animal.kw", __mdef$580_key);
        __pyMarkTuple(args);
        return a;
    }
    cost() {
        return 1;
    }
    __str__() {
        return pyBoundMethod(this, "name");
    }
    __repr__() {
        return "Animal()";
    }
}
__pyClass(Animal, []);
Animal.__name__ = "Animal";
Animal.__module__ = "__main__";
Animal.__doc__ = "An animal.";
if (Animal.prototype.speak) Animal.prototype.speak.__doc__ = "Speak up.";
__pyClassAttr(Animal, "sound", "...");
__pyClassAttr(Animal, "default", 1);
__pyClassAttr(Animal, "a", 1);
__pyClassAttr(Animal, "b", 2);
const __clsattr0 = [...(pair)];
__pyClassAttr(Animal, "c", __clsattr0[0]);
__pyClassAttr(Animal, "d", __clsattr0[1]);
__pyClassAttr(Animal, "legs", 4);
__pyClassAttr(Animal, "count", 0);
__pyClassAttr(Animal, "count", pyIAdd(Animal.count, 1));
__mdef$580_key = 1;
{
    class Inner extends PyObject {
    }
    __pyClass(Inner, []);
    Inner.__name__ = "Inner";
    Inner.__module__ = "__main__";
    Inner.__qualname__ = "Animal.Inner";
    __pyClassAttr(Animal, "Inner", Inner);
}
Animal.__pyparams__ = ["name"];
Animal.prototype.speak.__pyparams__ = [];
Animal.prototype.default.__pyparams__ = [];
Animal.prototype.create = Animal.create;
Animal.create.__pyparams__ = ["name"];
Animal.build.__pyparams__ = ["n"];
__pyClassMethod(Animal, "build");
Animal.prototype.kw.__pyparams__ = ["a"];
Animal.prototype.kw.__pykw__ = true;
Animal.prototype.kw.__pyva__ = true;
Animal.prototype.cost.__pyparams__ = [];
__pyDecorateMethod(cached, Animal.prototype.cost, Animal, "cost");
Animal.prototype.__str__.__pyparams__ = [];
Animal.prototype.__repr__.__pyparams__ = [];
Animal.prototype.toString = Animal.prototype.__str__;
export class Dog extends Animal {
    *gen() {
        try {
            (yield this);
        } catch (__stop) {
            throw __pyGenStop(__stop);
        }
    }
    async fetch() {
        const __coro = __pyCoroFrame();
        try {
            return __pyAsyncReturn(__pyCoroAwaited(await __pyCoroAway(__pyMethod(this, "get").call(this), __coro), __coro));
        } finally {
            __pyCoroLeave(__coro);
        }
    }
}
__pyClass(Dog, [Animal]);
Dog.__name__ = "Dog";
Dog.__module__ = "__main__";
Dog.prototype.gen.__pyparams__ = [];
Dog.prototype.fetch.__pyparams__ = [];
export class MyError extends ValueError {
    constructor(code) {
        if (code === undefined) __pyMissingArgs("MyError.__init__", ["code"], 0);
        let msg = `code ${pyStr(code)}`;
        super(msg);
        this.code = code;
    }
}
MyError.__name__ = "MyError";
MyError.__module__ = "__main__";
MyError.__pyparams__ = ["code"];
export class Multi extends KeyError {
}
__pyClass(Multi, [Animal, KeyError]);
Multi.__name__ = "Multi";
Multi.__module__ = "__main__";
export class Base extends ExternalThing {
    constructor(x) {
        if (x === undefined) __pyMissingArgs("Base.__init__", ["x"], 0);
        super(...__pyKwArgs(Object.getPrototypeOf(Base), [x], {flag: true}));
        this.x = x;
    }
}
Base.__name__ = "Base";
Base.__module__ = "__main__";
Base.__pyparams__ = ["x"];
export class Raw {
    constructor(v) {
        if (v === undefined) __pyMissingArgs("Raw.__init__", ["v"], 0);
        this.v = v;
    }
    ["constructor"]() {
        return 1;
    }
}
Raw.__name__ = "Raw";
Raw.__module__ = "__main__";
Raw.__pyparams__ = ["v"];
Raw.prototype.constructor.__pyparams__ = [];
export class Tagged extends PyObject {
}
__pyClass(Tagged, []);
Tagged.__name__ = "Tagged";
Tagged.__module__ = "__main__";
Tagged = __pyCall(tag("x"), [Tagged]);
Tagged = __pyCall(register, [Tagged]);
Animal = class extends PyObject {
};
__pyClass(Animal, []);
Animal.__name__ = "Animal";
Animal.__module__ = "__main__";
export class Rebind extends self_ref {
    method() {
        let self = this;
        self = other;
        return self;
    }
    nested() {
        const __self = this;
        function helper() {
            return __self;
        }
        helper.__pyparams__ = [];
        helper.__qualname__ = "Rebind.nested.<locals>.helper";
        return helper;
    }
}
Rebind.__name__ = "Rebind";
Rebind.__module__ = "__main__";
Rebind.prototype.method.__pyparams__ = [];
Rebind.prototype.nested.__pyparams__ = [];
export class Counter extends PyObject {
}
__pyClass(Counter, []);
Counter.__name__ = "Counter";
Counter.__module__ = "__main__";
total = 0;
__cls0 = __pyClassMark(Counter);
export class Tag extends __pyTypeStr {
}
Tag.__name__ = "Tag";
Tag.__module__ = "__main__";
export class Label extends Base {
}
__pyClass(Label, [Base]);
Label.__name__ = "Label";
Label.__module__ = "__main__";
var __cls0;
// compile errors:
// `def constructor(self, ...)` collides with the JavaScript class `constructor` slot — the emitted method would silently replace the class constructor and make the class un-instantiable. Rename the method (Python's own constructor is `__init__`).

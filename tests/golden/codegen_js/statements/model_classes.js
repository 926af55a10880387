export class Point {
    constructor(x, y = 0) {
        if (arguments.length > 2) __pyCallError("Point.__init__() takes from 2 to 3 positional arguments but " + (arguments.length + 1) + " were given");
        if (arguments.length === 1 && x !== null && typeof x === "object" && Object.getPrototypeOf(x) === Object.prototype) {
            ({x, y = 0} = x);
        } else if (arguments.length < 1) __pyMissingArgs("Point.__init__", ["x"], arguments.length);
        if (typeof x !== "bigint" && (typeof x !== "number" || !Number.isInteger(x))) throw new TypeError("Point.x: expected int, got " + typeof x);
        if (typeof y !== "bigint" && (typeof y !== "number" || !Number.isInteger(y))) throw new TypeError("Point.y: expected int, got " + typeof y);
        this.x = x;
        this.y = y;
        if (new.target === Point) Object.freeze(this);
    }
    __repr__() {
        return "Point(" + "x=" + pyRepr(this.x) + ", " + "y=" + pyRepr(this.y) + ", " + "norm=" + pyRepr(this.norm) + ")";
    }
    toString() {
        return this.__repr__();
    }
    __eq__(other) {
        return other instanceof Point && (this.x === other.x || pyEq(this.x, other.x)) && (this.y === other.y || pyEq(this.y, other.y)) && (this.norm === other.norm || pyEq(this.norm, other.norm));
    }
    _astuple() {
        return [this.x, this.y, this.norm];
    }
    __lt__(other) {
        return pyLt(this._astuple(), other._astuple());
    }
    __le__(other) {
        return pyLe(this._astuple(), other._astuple());
    }
    __gt__(other) {
        return pyGt(this._astuple(), other._astuple());
    }
    __ge__(other) {
        return pyGe(this._astuple(), other._astuple());
    }
    toDict() {
        return { x: this.x, y: this.y };
    }
    static fromDict(data) {
        return new Point(data.x, data.y);
    }
    moved(dx) {
        if (dx === undefined) __pyMissingArgs("Point.moved", ["dx"], 0);
        return new Point((__nt0 = pyBoundMethod(this, "x"), typeof __nt0 === "number" && typeof dx === "number" && (!Number.isInteger(__nt0 + dx) || Number.isSafeInteger(__nt0 + dx) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(dx)) ? __nt0 + dx : pyAdd(__nt0, dx)), pyBoundMethod(this, "y"));
        var __nt0;
    }
}
Point.__name__ = "Point";
Point.__module__ = "__main__";
Point.__doc__ = "A point.";
__pyClassAttr(Point, "origin", 0);
__pyClassAttr(Point, "norm", pyProperty(({"<lambda>": (self) => { return (__nt0 = (__nt1 = pyBoundMethod(self, "x"), typeof __nt1 === "number" ? Math.abs(__nt1) : pyAbs(__nt1)), __nt1 = (__nt2 = pyBoundMethod(self, "y"), typeof __nt2 === "number" ? Math.abs(__nt2) : pyAbs(__nt2)), typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 + __nt1) || Number.isSafeInteger(__nt0 + __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 + __nt1 : pyAdd(__nt0, __nt1)); var __nt0, __nt1, __nt2; }})["<lambda>"]));
Point.prototype.moved.__pyparams__ = ["dx"];
Point.__pyparams__ = ["x", "y"];
export class Point3 extends Point {
    constructor(x, y = 5, z = 0) {
        if (arguments.length > 3) __pyCallError("Point3.__init__() takes from 2 to 4 positional arguments but " + (arguments.length + 1) + " were given");
        if (arguments.length === 1 && x !== null && typeof x === "object" && Object.getPrototypeOf(x) === Object.prototype) {
            ({x, y = 5, z = 0} = x);
        } else if (arguments.length < 1) __pyMissingArgs("Point3.__init__", ["x"], arguments.length);
        super(x, y);
        if (typeof x !== "bigint" && (typeof x !== "number" || !Number.isInteger(x))) throw new TypeError("Point3.x: expected int, got " + typeof x);
        if (typeof y !== "bigint" && (typeof y !== "number" || !Number.isInteger(y))) throw new TypeError("Point3.y: expected int, got " + typeof y);
        if (typeof z !== "bigint" && (typeof z !== "number" || !Number.isInteger(z))) throw new TypeError("Point3.z: expected int, got " + typeof z);
        this.x = x;
        this.y = y;
        this.z = z;
        if (new.target === Point3) Object.freeze(this);
    }
    __repr__() {
        return "Point3(" + "x=" + pyRepr(this.x) + ", " + "y=" + pyRepr(this.y) + ", " + "norm=" + pyRepr(this.norm) + ", " + "z=" + pyRepr(this.z) + ")";
    }
    toString() {
        return this.__repr__();
    }
    __eq__(other) {
        return other instanceof Point3 && (this.x === other.x || pyEq(this.x, other.x)) && (this.y === other.y || pyEq(this.y, other.y)) && (this.norm === other.norm || pyEq(this.norm, other.norm)) && (this.z === other.z || pyEq(this.z, other.z));
    }
    toDict() {
        return { x: this.x, y: this.y, z: this.z };
    }
    static fromDict(data) {
        return new Point3(data.x, data.y, data.z);
    }
}
Point3.__name__ = "Point3";
Point3.__module__ = "__main__";
Point3.__pyparams__ = ["x", "y", "z"];
export class Empty {
    constructor() {
        if (arguments.length > 0) __pyCallError("Empty.__init__() takes 1 positional argument but " + (arguments.length + 1) + " were given");
    }
    __repr__() {
        return "Empty(" + ")";
    }
    toString() {
        return this.__repr__();
    }
    __eq__(other) {
        return other instanceof Empty;
    }
    toDict() {
        return {  };
    }
    static fromDict(data) {
        return new Empty();
    }
}
Empty.__name__ = "Empty";
Empty.__module__ = "__main__";
export class Plain extends PyObject {
}
__pyClass(Plain, []);
Plain.__name__ = "Plain";
Plain.__module__ = "__main__";
__cls0 = __pyClassMark(Plain);
export function make_default() {
    return 7;
}
make_default.__pyparams__ = [];
export class Factories {
    constructor(a = new PySet(), b = [], c = {}, d = pyTupleOf(), e = pyInt(), f = new Plain(), g = make_default()) {
        if (arguments.length > 7) __pyCallError("Factories.__init__() takes from 1 to 8 positional arguments but " + (arguments.length + 1) + " were given");
        if (!Array.isArray(b)) throw new TypeError("Factories.b: expected list, got " + typeof b);
        if (typeof c !== "object" || c === null || Array.isArray(c)) throw new TypeError("Factories.c: expected dict, got " + typeof c);
        if (typeof e !== "bigint" && (typeof e !== "number" || !Number.isInteger(e))) throw new TypeError("Factories.e: expected int, got " + typeof e);
        if (!(f instanceof Plain)) throw new TypeError("Factories.f: expected Plain, got " + typeof f);
        if (typeof g !== "bigint" && (typeof g !== "number" || !Number.isInteger(g))) throw new TypeError("Factories.g: expected int, got " + typeof g);
        this.a = a;
        this.b = b;
        this.c = c;
        this.d = d;
        this.e = e;
        this.f = f;
        this.g = g;
    }
    __repr__() {
        return "Factories(" + "a=" + pyRepr(this.a) + ", " + "b=" + pyRepr(this.b) + ", " + "c=" + pyRepr(this.c) + ", " + "d=" + pyRepr(this.d) + ", " + "e=" + pyRepr(this.e) + ", " + "f=" + pyRepr(this.f) + ", " + "g=" + pyRepr(this.g) + ")";
    }
    toString() {
        return this.__repr__();
    }
    __eq__(other) {
        return other instanceof Factories && (this.a === other.a || pyEq(this.a, other.a)) && (this.b === other.b || pyEq(this.b, other.b)) && (this.c === other.c || pyEq(this.c, other.c)) && (this.d === other.d || pyEq(this.d, other.d)) && (this.e === other.e || pyEq(this.e, other.e)) && (this.f === other.f || pyEq(this.f, other.f)) && (this.g === other.g || pyEq(this.g, other.g));
    }
    toDict() {
        return { a: this.a, b: this.b, c: this.c, d: this.d, e: this.e, f: this.f?.toDict?.() ?? this.f, g: this.g };
    }
    static fromDict(data) {
        return new Factories(data.a, data.b, data.c, data.d, data.e, Plain.fromDict(data.f), data.g);
    }
}
Factories.__name__ = "Factories";
Factories.__module__ = "__main__";
Factories.__pyparams__ = ["a", "b", "c", "d", "e", "f", "g"];
export class Node {
    constructor(value, children = [], parent = null, siblings = null, first = null) {
        if (arguments.length > 5) __pyCallError("Node.__init__() takes from 2 to 6 positional arguments but " + (arguments.length + 1) + " were given");
        if (arguments.length === 1 && value !== null && typeof value === "object" && Object.getPrototypeOf(value) === Object.prototype) {
            ({value, children = [], parent = null, siblings = null, first = null} = value);
        } else if (arguments.length < 1) __pyMissingArgs("Node.__init__", ["value"], arguments.length);
        if (typeof value !== "bigint" && (typeof value !== "number" || !Number.isInteger(value))) throw new TypeError("Node.value: expected int, got " + typeof value);
        if (!Array.isArray(children)) throw new TypeError("Node.children: expected list, got " + typeof children);
        for (const children_el of children) {
            if (!(children_el instanceof Node)) throw new TypeError("Node.children: expected Node, got " + typeof children_el);
        }
        if (parent !== null && parent !== undefined) {
            if (!(parent instanceof Node)) throw new TypeError("Node.parent: expected Node, got " + typeof parent);
        }
        if (siblings !== null && siblings !== undefined) {
            if (!Array.isArray(siblings)) throw new TypeError("Node.siblings: expected list, got " + typeof siblings);
            for (const siblings_el of siblings) {
                if (!(siblings_el instanceof Node)) throw new TypeError("Node.siblings: expected Node, got " + typeof siblings_el);
            }
        }
        if (!(first instanceof Node)) throw new TypeError("Node.first: expected Node, got " + typeof first);
        this.value = value;
        this.children = children;
        this.parent = parent;
        this.siblings = siblings;
        this.first = first;
    }
    __repr__() {
        return "Node(" + "value=" + pyRepr(this.value) + ", " + "children=" + pyRepr(this.children) + ", " + "parent=" + pyRepr(this.parent) + ", " + "siblings=" + pyRepr(this.siblings) + ", " + "first=" + pyRepr(this.first) + ")";
    }
    toString() {
        return this.__repr__();
    }
    __eq__(other) {
        return other instanceof Node && (this.value === other.value || pyEq(this.value, other.value)) && (this.children === other.children || pyEq(this.children, other.children)) && (this.parent === other.parent || pyEq(this.parent, other.parent)) && (this.siblings === other.siblings || pyEq(this.siblings, other.siblings)) && (this.first === other.first || pyEq(this.first, other.first));
    }
    toDict() {
        return { value: this.value, children: this.children.map(x => x?.toDict?.() ?? x), parent: this.parent?.toDict?.() ?? this.parent, siblings: this.siblings == null ? this.siblings : this.siblings.map(x => x?.toDict?.() ?? x), first: this.first?.toDict?.() ?? this.first };
    }
    static fromDict(data) {
        return new Node(data.value, Array.isArray(data.children) ? data.children.map(x => Node.fromDict(x)) : data.children, data.parent == null ? data.parent : Node.fromDict(data.parent), data.siblings == null ? data.siblings : Array.isArray(data.siblings) ? data.siblings.map(x => Node.fromDict(x)) : data.siblings, Node.fromDict(data.first));
    }
}
Node.__name__ = "Node";
Node.__module__ = "__main__";
Node.__pyparams__ = ["value", "children", "parent", "siblings", "first"];
export class Wrapper {
    constructor(data) {
        if (arguments.length > 1) __pyCallError("Wrapper.__init__() takes 2 positional arguments but " + (arguments.length + 1) + " were given");
        if (arguments.length < 1) __pyMissingArgs("Wrapper.__init__", ["data"], arguments.length);
        if (typeof data !== "object" || data === null || Array.isArray(data)) throw new TypeError("Wrapper.data: expected dict, got " + typeof data);
        this.data = data;
    }
    __repr__() {
        return "Wrapper(" + "data=" + pyRepr(this.data) + ")";
    }
    toString() {
        return this.__repr__();
    }
    __eq__(other) {
        return other instanceof Wrapper && (this.data === other.data || pyEq(this.data, other.data));
    }
    toDict() {
        return { data: this.data };
    }
    static fromDict(data) {
        return new Wrapper(data.data);
    }
}
Wrapper.__name__ = "Wrapper";
Wrapper.__module__ = "__main__";
Wrapper.__pyparams__ = ["data"];
export class Loose {
    constructor(anything = null, maybe = null) {
        if (arguments.length > 2) __pyCallError("Loose.__init__() takes from 1 to 3 positional arguments but " + (arguments.length + 1) + " were given");
        if (maybe !== null && maybe !== undefined) {
            if (typeof maybe !== "object" || maybe === null || Array.isArray(maybe)) throw new TypeError("Loose.maybe: expected dict, got " + typeof maybe);
        }
        this.anything = anything;
        this.maybe = maybe;
    }
    __repr__() {
        return "Loose(" + "anything=" + pyRepr(this.anything) + ", " + "maybe=" + pyRepr(this.maybe) + ")";
    }
    toString() {
        return this.__repr__();
    }
    __eq__(other) {
        return other instanceof Loose && (this.anything === other.anything || pyEq(this.anything, other.anything)) && (this.maybe === other.maybe || pyEq(this.maybe, other.maybe));
    }
    toDict() {
        return { anything: this.anything, maybe: this.maybe };
    }
    static fromDict(data) {
        return new Loose(data.anything, data.maybe);
    }
}
Loose.__name__ = "Loose";
Loose.__module__ = "__main__";
Loose.__pyparams__ = ["anything", "maybe"];
export class User {
    constructor(name, email = "") {
        if (arguments.length > 2) __pyCallError("User.__init__() takes from 2 to 3 positional arguments but " + (arguments.length + 1) + " were given");
        if (arguments.length === 1 && name !== null && typeof name === "object" && Object.getPrototypeOf(name) === Object.prototype) {
            ({name, email = ""} = name);
        } else if (arguments.length < 1) __pyMissingArgs("User.__init__", ["name"], arguments.length);
        if (typeof name !== "string") throw new TypeError("User.name: expected str, got " + typeof name);
        if (typeof email !== "string") throw new TypeError("User.email: expected str, got " + typeof email);
        this.name = name;
        this.email = email;
        this["name"] = this.clean_name(this["name"]);
        this["email"] = this.shown(this["email"]);
        this.consistent();
    }
    __repr__() {
        return "User(" + "name=" + pyRepr(this.name) + ", " + "email=" + pyRepr(this.email) + ")";
    }
    toString() {
        return this.__repr__();
    }
    __eq__(other) {
        return other instanceof User && (this.name === other.name || pyEq(this.name, other.name)) && (this.email === other.email || pyEq(this.email, other.email));
    }
    toDict() {
        return { name: this.name, email: this.email };
    }
    static fromDict(data) {
        return new User(data.name, data.email);
    }
    clean_name(v) {
        if (v === undefined) __pyMissingArgs("User.clean_name", ["v"], 0);
        return pyStrStrip(v);
    }
    get shown() {
        return pyBoundMethod(this, "email");
    }
    consistent() {
        if ((!pyBool(pyBoundMethod(this, "name")))) {
            throw new ValueError("empty");
        }
    }
    static of(name) {
        if (name === undefined) __pyMissingArgs("User.of", ["name"], 0);
        return new User(name);
    }
}
User.__name__ = "User";
User.__module__ = "__main__";
__pyClassAttr(User, "count", 0);
User.prototype.clean_name.__pyparams__ = ["v"];
User.prototype.consistent.__pyparams__ = [];
User.prototype.of = User.of;
User.of.__pyparams__ = ["name"];
User.__pyparams__ = ["name", "email"];
export class Reserved {
    constructor(default$ = 0, new$ = "n") {
        if (arguments.length > 2) __pyCallError("Reserved.__init__() takes from 1 to 3 positional arguments but " + (arguments.length + 1) + " were given");
        if (arguments.length === 1 && default$ !== null && typeof default$ === "object" && Object.getPrototypeOf(default$) === Object.prototype) {
            ({default: default$ = 0, new: new$ = "n"} = default$);
        }
        if (typeof default$ !== "bigint" && (typeof default$ !== "number" || !Number.isInteger(default$))) throw new TypeError("Reserved.default: expected int, got " + typeof default$);
        if (typeof new$ !== "string") throw new TypeError("Reserved.new: expected str, got " + typeof new$);
        this.default = default$;
        this.new = new$;
    }
    __repr__() {
        return "Reserved(" + "default=" + pyRepr(this.default) + ", " + "new=" + pyRepr(this.new) + ")";
    }
    toString() {
        return this.__repr__();
    }
    __eq__(other) {
        return other instanceof Reserved && (this.default === other.default || pyEq(this.default, other.default)) && (this.new === other.new || pyEq(this.new, other.new));
    }
    toDict() {
        return { default: this.default, new: this.new };
    }
    static fromDict(data) {
        return new Reserved(data.default, data.new);
    }
}
Reserved.__name__ = "Reserved";
Reserved.__module__ = "__main__";
Reserved.__pyparams__ = ["default", "new"];
export class Custom {
    __repr__() {
        return "Custom(" + "a=" + pyRepr(this.a) + ", " + "b=" + pyRepr(this.b) + ")";
    }
    toString() {
        return this.__repr__();
    }
    __eq__(other) {
        return other instanceof Custom && (this.a === other.a || pyEq(this.a, other.a)) && (this.b === other.b || pyEq(this.b, other.b));
    }
    toDict() {
        return { a: this.a, b: this.b };
    }
    static fromDict(data) {
        return new Custom(data.a, data.b);
    }
    constructor(a, b = 2) {
        if (a === undefined) __pyMissingArgs("Custom.__init__", ["a"], 0);
        this.a = a;
        this.b = (typeof b === "number" && (!Number.isInteger(b * 2) || Number.isSafeInteger(b * 2) && Number.isSafeInteger(b)) ? b * 2 + 0 : pyMul(b, 2));
    }
    __repr__() {
        return `Custom<${pyStr(pyBoundMethod(this, "a"))}>`;
    }
    __eq__(other) {
        if (other === undefined) __pyMissingArgs("Custom.__eq__", ["other"], 0);
        return true;
    }
}
Object.defineProperty(Custom.prototype, "__hash__", { value: null, writable: true, configurable: true });
Custom.__name__ = "Custom";
Custom.__module__ = "__main__";
Custom.__pyparams__ = ["a", "b"];
Custom.prototype.__repr__.__pyparams__ = [];
Custom.prototype.__eq__.__pyparams__ = ["other"];
Custom.prototype.toString = Custom.prototype.__repr__;
export function local_model() {
    class Inner {
        constructor(v) {
            if (arguments.length > 1) __pyCallError("Inner.__init__() takes 2 positional arguments but " + (arguments.length + 1) + " were given");
            if (arguments.length === 1 && v !== null && typeof v === "object" && Object.getPrototypeOf(v) === Object.prototype) {
                ({v} = v);
            } else if (arguments.length < 1) __pyMissingArgs("Inner.__init__", ["v"], arguments.length);
            if (typeof v !== "bigint" && (typeof v !== "number" || !Number.isInteger(v))) throw new TypeError("Inner.v: expected int, got " + typeof v);
            this.v = v;
        }
        __repr__() {
            return "Inner(" + "v=" + pyRepr(this.v) + ")";
        }
        toString() {
            return this.__repr__();
        }
        __eq__(other) {
            return other instanceof Inner && (this.v === other.v || pyEq(this.v, other.v));
        }
        toDict() {
            return { v: this.v };
        }
        static fromDict(data) {
            return new Inner(data.v);
        }
    }
    Inner.__name__ = "Inner";
    Inner.__module__ = "__main__";
    Inner.__qualname__ = "local_model.<locals>.Inner";
    Inner.__pyparams__ = ["v"];
    return new Inner(1);
}
local_model.__pyparams__ = [];
export let p = new Point(...__pyKwArgs(Point, [1], {y: 2}));
var __cls0;

export class Account {
    constructor(name, email, age, ratio = 0.5, level, active = false, tags = [], extra = null, limit = null, meta = {}, owner = null) {
        if (arguments.length > 11) __pyCallError("Account.__init__() takes from 4 to 12 positional arguments but " + (arguments.length + 1) + " were given");
        if (arguments.length === 1 && name !== null && typeof name === "object" && Object.getPrototypeOf(name) === Object.prototype) {
            ({name, email, age, ratio = 0.5, level, active = false, tags = [], extra = null, limit = null, meta = {}, owner = null} = name);
        } else if (arguments.length < 3) __pyMissingArgs("Account.__init__", ["name", "email", "age"], arguments.length);
        if (typeof name !== "string") { name = pyStr(name); }
        if (typeof email !== "string") { email = pyStr(email); }
        if (typeof age === "string") { try { age = pyInt(age); } catch { throw new TypeError("Account.age: cannot coerce to int"); } }
        if (typeof ratio === "string") { try { ratio = pyFloat(ratio); } catch { throw new TypeError("Account.ratio: cannot coerce to float"); } }
        if (typeof level === "string") { try { level = pyInt(level); } catch { throw new TypeError("Account.level: cannot coerce to int"); } }
        if (typeof active === "string") { active = active === "true"; } else if (typeof active === "number") { active = active !== 0; }
        if (extra !== null && extra !== undefined) {
        }
        if (limit !== null && limit !== undefined) {
            if (typeof limit === "string") { try { limit = pyInt(limit); } catch { throw new TypeError("Account.limit: cannot coerce to int"); } }
        }
        if (owner !== null && owner !== undefined) {
        }
        const __errors = [];
        const __before_name = __errors.length;
        if (typeof name !== "string") __errors.push("Account.name: expected str, got " + typeof name);
        const __typed_name = __errors.length === __before_name;
        const __before_email = __errors.length;
        if (typeof email !== "string") __errors.push("Account.email: expected str, got " + typeof email);
        const __typed_email = __errors.length === __before_email;
        const __before_age = __errors.length;
        if (typeof age !== "bigint" && (typeof age !== "number" || !Number.isInteger(age))) __errors.push("Account.age: expected int, got " + typeof age);
        const __typed_age = __errors.length === __before_age;
        const __before_ratio = __errors.length;
        if (typeof ratio !== "number" && typeof ratio !== "bigint" && !(ratio != null && ratio[Symbol.for("norva.float")] === true)) __errors.push("Account.ratio: expected float, got " + typeof ratio);
        const __typed_ratio = __errors.length === __before_ratio;
        const __before_level = __errors.length;
        if (typeof level !== "bigint" && (typeof level !== "number" || !Number.isInteger(level))) __errors.push("Account.level: expected int, got " + typeof level);
        const __typed_level = __errors.length === __before_level;
        if (typeof active !== "boolean") __errors.push("Account.active: expected bool, got " + typeof active);
        if (!Array.isArray(tags)) __errors.push("Account.tags: expected list, got " + typeof tags);
        for (const tags_el of tags) {
            if (!Array.isArray(tags_el)) __errors.push("Account.tags: expected list, got " + typeof tags_el);
            for (const tags_el_el of tags_el) {
                if (typeof tags_el_el !== "bigint" && (typeof tags_el_el !== "number" || !Number.isInteger(tags_el_el))) __errors.push("Account.tags: expected int, got " + typeof tags_el_el);
            }
        }
        if (extra !== null && extra !== undefined) {
        }
        const __before_limit = __errors.length;
        if (limit !== null && limit !== undefined) {
            if (typeof limit !== "bigint" && (typeof limit !== "number" || !Number.isInteger(limit))) __errors.push("Account.limit: expected int, got " + typeof limit);
        }
        const __typed_limit = __errors.length === __before_limit;
        if (typeof meta !== "object" || meta === null || Array.isArray(meta)) __errors.push("Account.meta: expected dict, got " + typeof meta);
        if (owner !== null && owner !== undefined) {
            if (!(owner instanceof Account)) __errors.push("Account.owner: expected Account, got " + typeof owner);
        }
        if (__typed_name) {
            name = name.trim();
            name = name.toLowerCase();
            name = name.toUpperCase();
        }
        if (__typed_limit && limit !== null && limit !== undefined) {
            limit = limit.trim();
        }
        if (__typed_name) {
            if (name.length < 4 && pyLen(name) < 2) __errors.push("Account.name: length must be >= 2");
            if (name.length > 40 && pyLen(name) > 40) __errors.push("Account.name: length must be <= 40");
            if (!new RegExp("^[a-z\"]+\\d*$").test(name)) __errors.push("Account.name: must match pattern /^[a-z\"]+\\d*$/");
            if (!name.startsWith("a")) __errors.push("Account.name: must start with 'a'");
            if (!name.endsWith("z")) __errors.push("Account.name: must end with 'z'");
            if (!name.includes("'mid'")) __errors.push("Account.name: must include ''mid''");
        }
        if (__typed_email) {
            if (!/^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(email)) __errors.push("Account.email: must be a valid email");
            if (!/^https?:\/\/.+/.test(email)) __errors.push("Account.email: must be a valid URL");
            if (!/^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i.test(email)) __errors.push("Account.email: must be a valid UUID");
        }
        if (__typed_age) {
            if (__pyJs(age) <= -5) __errors.push("Account.age: must be > -5, got " + age);
            if (__pyJs(age) < 0) __errors.push("Account.age: must be >= 0, got " + age);
            if (__pyJs(age) >= 150) __errors.push("Account.age: must be < 150, got " + age);
            if (__pyJs(age) > 2.5) __errors.push("Account.age: must be <= 2.5, got " + age);
            if (__pyJs(age) <= 0) __errors.push("Account.age: must be positive");
            if (__pyJs(age) >= 0) __errors.push("Account.age: must be negative");
            if (__pyJs(age) < 0) __errors.push("Account.age: must be nonnegative");
            if (pyBool(pyMod(age, 2))) __errors.push("Account.age: must be a multiple of 2");
            if (typeof age !== "bigint" && !Number.isFinite(__pyJs(age))) __errors.push("Account.age: must be finite");
        }
        if (__typed_ratio) {
            if (__pyJs(ratio) <= -Infinity) __errors.push("Account.ratio: must be > -Infinity, got " + ratio);
            if (__pyJs(ratio) < 0.000001) __errors.push("Account.ratio: must be >= 0.000001, got " + ratio);
            if (__pyJs(ratio) >= Infinity) __errors.push("Account.ratio: must be < Infinity, got " + ratio);
            if (__pyJs(ratio) > 100000000000000000000) __errors.push("Account.ratio: must be <= 100000000000000000000, got " + ratio);
        }
        if (__typed_level) {
            if (!(pyEq(level, 1) || pyEq(level, 2.5) || pyEq(level, "a") || pyEq(level, -3) || pyEq(level, 123456789012345678901234567890n) || pyEq(level, 2))) __errors.push("Account.level: must be one of [1, 2.5, \"a\", -3, 123456789012345678901234567890, 2]");
        }
        if (__typed_limit && limit !== null && limit !== undefined) {
            if (__pyJs(limit) <= 0) __errors.push("Account.limit: must be > 0, got " + limit);
        }
        if (__errors.length > 0) throw new TypeError(__errors.join("; "));
        this.name = name;
        this.email = email;
        this.age = age;
        this.ratio = ratio;
        this.level = level;
        this.active = active;
        this.tags = tags;
        this.extra = extra;
        this.limit = limit;
        this.meta = meta;
        this.owner = owner;
    }
    __repr__() {
        return "Account(" + "name=" + pyRepr(this.name) + ", " + "email=" + pyRepr(this.email) + ", " + "age=" + pyRepr(this.age) + ", " + "ratio=" + pyRepr(this.ratio) + ", " + "level=" + pyRepr(this.level) + ", " + "active=" + pyRepr(this.active) + ", " + "tags=" + pyRepr(this.tags) + ", " + "extra=" + pyRepr(this.extra) + ", " + "limit=" + pyRepr(this.limit) + ", " + "meta=" + pyRepr(this.meta) + ", " + "owner=" + pyRepr(this.owner) + ")";
    }
    toString() {
        return this.__repr__();
    }
    __eq__(other) {
        return other instanceof Account && (this.name === other.name || pyEq(this.name, other.name)) && (this.email === other.email || pyEq(this.email, other.email)) && (this.age === other.age || pyEq(this.age, other.age)) && (this.ratio === other.ratio || pyEq(this.ratio, other.ratio)) && (this.level === other.level || pyEq(this.level, other.level)) && (this.active === other.active || pyEq(this.active, other.active)) && (this.tags === other.tags || pyEq(this.tags, other.tags)) && (this.extra === other.extra || pyEq(this.extra, other.extra)) && (this.limit === other.limit || pyEq(this.limit, other.limit)) && (this.meta === other.meta || pyEq(this.meta, other.meta)) && (this.owner === other.owner || pyEq(this.owner, other.owner));
    }
    toDict() {
        return { name: this.name, email: this.email, age: this.age, ratio: this.ratio, level: this.level, active: this.active, tags: this.tags, extra: this.extra, limit: this.limit, meta: this.meta, owner: this.owner?.toDict?.() ?? this.owner };
    }
    static fromDict(data) {
        return new Account(data.name, data.email, data.age, data.ratio, data.level, data.active, data.tags, data.extra, data.limit, data.meta, data.owner == null ? data.owner : Account.fromDict(data.owner));
    }
}
Account.__name__ = "Account";
Account.__module__ = "__main__";
Account.__pyparams__ = ["name", "email", "age", "ratio", "level", "active", "tags", "extra", "limit", "meta", "owner"];
export class Lengths {
    constructor(code = "ab", nick = null, tags, blob, empty = "") {
        if (arguments.length > 5) __pyCallError("Lengths.__init__() takes from 1 to 6 positional arguments but " + (arguments.length + 1) + " were given");
        if (arguments.length === 1 && code !== null && typeof code === "object" && Object.getPrototypeOf(code) === Object.prototype) {
            ({code = "ab", nick = null, tags, blob, empty = ""} = code);
        }
        if (typeof code !== "string") throw new TypeError("Lengths.code: expected str, got " + typeof code);
        if (nick !== null && nick !== undefined) {
            if (typeof nick !== "string") throw new TypeError("Lengths.nick: expected str, got " + typeof nick);
        }
        if (!Array.isArray(tags)) throw new TypeError("Lengths.tags: expected list, got " + typeof tags);
        for (const tags_el of tags) {
            if (typeof tags_el !== "string") throw new TypeError("Lengths.tags: expected str, got " + typeof tags_el);
        }
        if (typeof empty !== "string") throw new TypeError("Lengths.empty: expected str, got " + typeof empty);
        if (code.length < 4 && pyLen(code) < 2) throw new TypeError("Lengths.code: length must be >= 2");
        if (code.length > 4 && pyLen(code) > 4) throw new TypeError("Lengths.code: length must be <= 4");
        if (nick !== null && nick !== undefined) {
            if (nick.length < 2 && pyLen(nick) < 1) throw new TypeError("Lengths.nick: length must be >= 1");
            if (nick.length > 8 && pyLen(nick) > 8) throw new TypeError("Lengths.nick: length must be <= 8");
        }
        if (pyLen(tags) < 1) throw new TypeError("Lengths.tags: length must be >= 1");
        if (pyLen(tags) > 3) throw new TypeError("Lengths.tags: length must be <= 3");
        if (pyLen(blob) < 1) throw new TypeError("Lengths.blob: length must be >= 1");
        if (pyLen(empty) < 0) throw new TypeError("Lengths.empty: length must be >= 0");
        this.code = code;
        this.nick = nick;
        this.tags = tags;
        this.blob = blob;
        this.empty = empty;
    }
    __repr__() {
        return "Lengths(" + "code=" + pyRepr(this.code) + ", " + "nick=" + pyRepr(this.nick) + ", " + "tags=" + pyRepr(this.tags) + ", " + "blob=" + pyRepr(this.blob) + ", " + "empty=" + pyRepr(this.empty) + ")";
    }
    toString() {
        return this.__repr__();
    }
    __eq__(other) {
        return other instanceof Lengths && (this.code === other.code || pyEq(this.code, other.code)) && (this.nick === other.nick || pyEq(this.nick, other.nick)) && (this.tags === other.tags || pyEq(this.tags, other.tags)) && (this.blob === other.blob || pyEq(this.blob, other.blob)) && (this.empty === other.empty || pyEq(this.empty, other.empty));
    }
    toDict() {
        return { code: this.code, nick: this.nick, tags: this.tags, blob: this.blob, empty: this.empty };
    }
    static fromDict(data) {
        return new Lengths(data.code, data.nick, data.tags, data.blob, data.empty);
    }
}
Lengths.__name__ = "Lengths";
Lengths.__module__ = "__main__";
Lengths.__pyparams__ = ["code", "nick", "tags", "blob", "empty"];
export class LooseCollected {
    constructor(blob, maybe = null) {
        if (arguments.length > 2) __pyCallError("LooseCollected.__init__() takes from 2 to 3 positional arguments but " + (arguments.length + 1) + " were given");
        if (arguments.length < 1) __pyMissingArgs("LooseCollected.__init__", ["blob"], arguments.length);
        const __errors = [];
        if (maybe !== null && maybe !== undefined) {
        }
        if (maybe !== null && maybe !== undefined) {
            maybe = maybe.trim();
        }
        if (pyLen(blob) < 1) __errors.push("LooseCollected.blob: length must be >= 1");
        if (__errors.length > 0) throw new TypeError(__errors.join("; "));
        this.blob = blob;
        this.maybe = maybe;
    }
    __repr__() {
        return "LooseCollected(" + "blob=" + pyRepr(this.blob) + ", " + "maybe=" + pyRepr(this.maybe) + ")";
    }
    toString() {
        return this.__repr__();
    }
    __eq__(other) {
        return other instanceof LooseCollected && (this.blob === other.blob || pyEq(this.blob, other.blob)) && (this.maybe === other.maybe || pyEq(this.maybe, other.maybe));
    }
    toDict() {
        return { blob: this.blob, maybe: this.maybe };
    }
    static fromDict(data) {
        return new LooseCollected(data.blob, data.maybe);
    }
}
LooseCollected.__name__ = "LooseCollected";
LooseCollected.__module__ = "__main__";
LooseCollected.__pyparams__ = ["blob", "maybe"];
export class Degraded {
    constructor(a, b, c = 0, d = 3, e = null, f = null) {
        if (arguments.length > 6) __pyCallError("Degraded.__init__() takes from 3 to 7 positional arguments but " + (arguments.length + 1) + " were given");
        if (arguments.length === 1 && a !== null && typeof a === "object" && Object.getPrototypeOf(a) === Object.prototype) {
            ({a, b, c = 0, d = 3, e = null, f = null} = a);
        } else if (arguments.length < 2) __pyMissingArgs("Degraded.__init__", ["a", "b"], arguments.length);
        if (typeof a !== "bigint" && (typeof a !== "number" || !Number.isInteger(a))) throw new TypeError("Degraded.a: expected int, got " + typeof a);
        if (typeof d !== "object" || d === null || Array.isArray(d)) throw new TypeError("Degraded.d: expected dict, got " + typeof d);
        if (!(e instanceof Ångström)) throw new TypeError("Degraded.e: expected Ångström, got " + typeof e);
        this.a = a;
        this.b = b;
        this.c = c;
        this.d = d;
        this.e = e;
        this.f = f;
    }
    __repr__() {
        return "Degraded(" + "a=" + pyRepr(this.a) + ", " + "b=" + pyRepr(this.b) + ", " + "c=" + pyRepr(this.c) + ", " + "d=" + pyRepr(this.d) + ", " + "e=" + pyRepr(this.e) + ", " + "f=" + pyRepr(this.f) + ")";
    }
    toString() {
        return this.__repr__();
    }
    __eq__(other) {
        return other instanceof Degraded && (this.a === other.a || pyEq(this.a, other.a)) && (this.b === other.b || pyEq(this.b, other.b)) && (this.c === other.c || pyEq(this.c, other.c)) && (this.d === other.d || pyEq(this.d, other.d)) && (this.e === other.e || pyEq(this.e, other.e)) && (this.f === other.f || pyEq(this.f, other.f));
    }
    toDict() {
        return { a: this.a, b: this.b, c: this.c, d: this.d, e: this.e?.toDict?.() ?? this.e, f: this.f };
    }
    static fromDict(data) {
        return new Degraded(data.a, data.b, data.c, data.d, Ångström.fromDict(data.e), data.f);
    }
}
Degraded.__name__ = "Degraded";
Degraded.__module__ = "__main__";
Degraded.__pyparams__ = ["a", "b", "c", "d", "e", "f"];
export class Options {
    constructor(x) {
        if (arguments.length > 1) __pyCallError("Options.__init__() takes 2 positional arguments but " + (arguments.length + 1) + " were given");
        if (arguments.length === 1 && x !== null && typeof x === "object" && Object.getPrototypeOf(x) === Object.prototype) {
            ({x} = x);
        } else if (arguments.length < 1) __pyMissingArgs("Options.__init__", ["x"], arguments.length);
        if (typeof x === "string") { try { x = pyInt(x); } catch { throw new TypeError("Options.x: cannot coerce to int"); } }
        if (typeof x !== "bigint" && (typeof x !== "number" || !Number.isInteger(x))) throw new TypeError("Options.x: expected int, got " + typeof x);
        this.x = x;
    }
    __repr__() {
        return "Options(" + "x=" + pyRepr(this.x) + ")";
    }
    toString() {
        return this.__repr__();
    }
    __eq__(other) {
        return other instanceof Options && (this.x === other.x || pyEq(this.x, other.x));
    }
    toDict() {
        return { x: this.x };
    }
    static fromDict(data) {
        return new Options(data.x);
    }
}
Options.__name__ = "Options";
Options.__module__ = "__main__";
Options.__pyparams__ = ["x"];
export class NotAModel extends PyObject {
}
__pyClass(NotAModel, []);
NotAModel.__name__ = "NotAModel";
NotAModel.__module__ = "__main__";
__pyClassAttr(NotAModel, "y", 0);
NotAModel = __pyCall(pyBoundMethod(dataclasses, "dataclass"), [NotAModel]);

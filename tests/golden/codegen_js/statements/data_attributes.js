export class Vec extends PyObject {
    constructor(a0, a1) { if (arguments.length !== 2 || !__pyPlainNew(new.target)) return super(...arguments); super(__pyNoInit).__init__(a0, a1); }
    __init__(x, y) {
        if (y === undefined) __pyMissingArgs("Vec.__init__", ["x", "y"], x === undefined ? 0 : 1);
        this.x = x;
        this.y = y;
    }
}
__pyClass(Vec, []);
Vec.__name__ = "Vec";
Vec.__module__ = "__main__";
Vec.__pyparams__ = ["x", "y"];
__cls6 = __pyClassMark(Vec);
export class Particle extends PyObject {
    constructor(a0) { if (arguments.length !== 1 || !__pyPlainNew(new.target)) return super(...arguments); super(__pyNoInit).__init__(a0); }
    __init__(pos) {
        if (pos === undefined) __pyMissingArgs("Particle.__init__", ["pos"], 0);
        this.pos = pos;
        this.hits = 0;
    }
    step(dt) {
        if (dt === undefined) __pyMissingArgs("Particle.step", ["dt"], 0);
        { const __aug_o0 = (this != null && this[__cls7] === true && (__nt0 = this.pos) !== undefined ? __nt0 : pyBoundMethod(this, "pos")); __aug_o0.x = (__nt0 = (__aug_o0 != null && __aug_o0[__cls6] === true && (__nt1 = __aug_o0.x) !== undefined ? __nt1 : pyBoundMethod(__aug_o0, "x")), typeof __nt0 === "number" && typeof dt === "number" && (!Number.isInteger(__nt0 + dt) || Number.isSafeInteger(__nt0 + dt) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(dt)) ? __nt0 + dt : pyIAdd(__nt0, dt)); }
        { const __aug_o1 = this; __aug_o1.hits = (__nt0 = (__aug_o1 != null && __aug_o1[__cls7] === true && (__nt1 = __aug_o1.hits) !== undefined ? __nt1 : pyBoundMethod(__aug_o1, "hits")), typeof __nt0 === "number" && (!Number.isInteger(__nt0 + 1) || Number.isSafeInteger(__nt0 + 1) && Number.isSafeInteger(__nt0)) ? __nt0 + 1 : pyIAdd(__nt0, 1)); }
        return (__nt0 = (this != null && this[__cls7] === true && this.pos != null && this.pos[__cls6] === true && (__nt1 = this.pos.x) !== undefined ? __nt1 : pyBoundMethod((this != null && this[__cls7] === true && (__nt2 = this.pos) !== undefined ? __nt2 : pyBoundMethod(this, "pos")), "x")), __nt1 = (this != null && this[__cls7] === true && this.pos != null && this.pos[__cls6] === true && (__nt2 = this.pos.y) !== undefined ? __nt2 : pyBoundMethod((this != null && this[__cls7] === true && (__nt3 = this.pos) !== undefined ? __nt3 : pyBoundMethod(this, "pos")), "y")), typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 + __nt1) || Number.isSafeInteger(__nt0 + __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 + __nt1 : pyAdd(__nt0, __nt1));
        var __nt0, __nt1, __nt2, __nt3;
    }
}
__pyClass(Particle, []);
Particle.__name__ = "Particle";
Particle.__module__ = "__main__";
Particle.__pyparams__ = ["pos"];
Particle.prototype.step.__pyparams__ = ["dt"];
__cls7 = __pyClassMark(Particle);
__meth0 = Particle.prototype.step;
export function total(ps) {
    if (ps === undefined) __pyMissingArgs("total", ["ps"], 0);
    return ((__gen_it) => { let __sum = 0; try { const __fi0 = __pyLoopIter(__gen_it); let __fs0 = 0; try { for (let __fk0 = 0, __fv0; __fi0 === null ? __fk0 < __gen_it.length : (__fs0 = 1, !(__fv0 = __fi0.next()).done && !(__fs0 = 0)); ) { const p = __fi0 === null ? __gen_it[__fk0++] : __fv0.value; const __sum_el = (__nt0 = (p != null && p[__cls7] === true && p.pos != null && p.pos[__cls6] === true && (__nt1 = p.pos.x) !== undefined ? __nt1 : pyBoundMethod((p != null && p[__cls7] === true && (__nt2 = p.pos) !== undefined ? __nt2 : pyBoundMethod(p, "pos")), "x")), __nt1 = (p != null && p[__cls7] === true && (__nt2 = p.hits) !== undefined ? __nt2 : pyBoundMethod(p, "hits")), typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 * __nt1) || Number.isSafeInteger(__nt0 * __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 * __nt1 + 0 : pyMul(__nt0, __nt1)); __sum_in = 1; __sum = pyAdd(__sum, __sum_el); __sum_in = 0; } } catch (__fe0) { __fs0 ||= 2; throw __fe0; } finally { __pyLoopClose(__fi0, __fs0); } } catch (__stop) { throw __sum_in === 1 ? __stop : __pyGenStop(__stop); } var __sum_in; var __nt0, __nt1, __nt2; return __sum; })(__pyEagerIter(ps, 1));
}
total.__pyparams__ = ["ps"];
export class Registry extends PyObject {
    constructor() { if (arguments.length !== 0 || !__pyPlainNew(new.target)) return super(...arguments); super(__pyNoInit).__init__(); }
    __init__() {
        this.items = new PyDict([]);
    }
    find(key) {
        if (key === undefined) __pyMissingArgs("Registry.find", ["key"], 0);
        return pyDictGet((this != null && this[__cls8] === true && (__nt0 = this.items) !== undefined ? __nt0 : pyBoundMethod(this, "items")), key);
        var __nt0;
    }
    add(key, value) {
        if (value === undefined) __pyMissingArgs("Registry.add", ["key", "value"], key === undefined ? 0 : 1);
        pySetItem((this != null && this[__cls8] === true && (__nt0 = this.items) !== undefined ? __nt0 : pyBoundMethod(this, "items")), key, value);
        return this;
        var __nt0;
    }
    send(key) {
        if (key === undefined) __pyMissingArgs("Registry.send", ["key"], 0);
        return (this instanceof Registry ? (this != null && ((__nt0 = this.find) === __meth1) ? __nt0 : __pyArgc(__pyMethodOf(this, "find", __nt0), this, 1)).call(this, key) : pyFind(this, key));
        var __nt0;
    }
}
__pyClass(Registry, []);
Registry.__name__ = "Registry";
Registry.__module__ = "__main__";
Registry.__pyparams__ = [];
Registry.prototype.find.__pyparams__ = ["key"];
Registry.prototype.add.__pyparams__ = ["key", "value"];
Registry.prototype.send.__pyparams__ = ["key"];
__cls8 = __pyClassMark(Registry);
__meth1 = Registry.prototype.find;
__meth2 = Registry.prototype.add;
__meth3 = Registry.prototype.send;
export function use(r, other, key) {
    if (key === undefined) __pyMissingArgs("use", ["r", "other", "key"], r === undefined ? 0 : other === undefined ? 1 : 2);
    ((__nt0 = (r != null && ((__nt2 = r.add) === __meth2) ? __nt2 : __pyArgc(__pyMethodOf(r, "add", __nt2), r, 2)).call(r, key, 1)) != null && ((__nt1 = __nt0.add) === __meth2) ? __nt1 : __pyArgc(__pyMethodOf(__nt0, "add", __nt1), __nt0, 2)).call(__nt0, key, 2);
    (r instanceof Registry ? (r != null && ((__nt0 = r.send) === __meth3) ? __nt0 : __pyArgc(__pyMethodOf(r, "send", __nt0), r, 1)).call(r, key) : pyGenSend(r, key));
    let found = (other instanceof Registry ? (other != null && ((__nt0 = other.find) === __meth1) ? __nt0 : __pyArgc(__pyMethodOf(other, "find", __nt0), other, 1)).call(other, key) : pyFind(other, key));
    return __tupOf(3, found, ((__nt0 = (r != null && r[__cls8] === true && (__nt1 = r.items) !== undefined ? __nt1 : pyBoundMethod(r, "items"))) instanceof Registry ? (__nt0 != null && ((__nt1 = __nt0.find) === __meth1) ? __nt1 : __pyArgc(__pyMethodOf(__nt0, "find", __nt1), __nt0, 1)).call(__nt0, key) : pyFind(__nt0, key)), ((__nt0 = (r instanceof Registry ? (r != null && ((__nt1 = r.find) === __meth1) ? __nt1 : __pyArgc(__pyMethodOf(r, "find", __nt1), r, 1)).call(r, key) : pyFind(r, key))) instanceof Registry ? (__nt0 != null && ((__nt1 = __nt0.send) === __meth3) ? __nt1 : __pyArgc(__pyMethodOf(__nt0, "send", __nt1), __nt0, 1)).call(__nt0, (r instanceof Registry ? (r != null && ((__nt1 = r.find) === __meth1) ? __nt1 : __pyArgc(__pyMethodOf(r, "find", __nt1), r, 1)).call(r, key) : pyFind(r, key))) : pyGenSend(__nt0, (r instanceof Registry ? (r != null && ((__nt1 = r.find) === __meth1) ? __nt1 : __pyArgc(__pyMethodOf(r, "find", __nt1), r, 1)).call(r, key) : pyFind(r, key)))));
    var __nt0, __nt1, __nt2;
}
use.__pyparams__ = ["r", "other", "key"];
export class Job extends PyObject {
    run() {
        return (this != null && ((__nt0 = this.perform) === __meth5) ? __nt0 : __pyArgc(__pyMethodOf(this, "perform", __nt0), this, 1)).call(this, 1);
        var __nt0;
    }
}
__pyClass(Job, []);
Job.__name__ = "Job";
Job.__module__ = "__main__";
Job.prototype.run.__pyparams__ = [];
__cls9 = __pyClassMark(Job);
__meth4 = Job.prototype.run;
export class PrintJob extends Job {
    perform(n) {
        if (n === undefined) __pyMissingArgs("PrintJob.perform", ["n"], 0);
        return n;
    }
}
__pyClass(PrintJob, [Job]);
PrintJob.__name__ = "PrintJob";
PrintJob.__module__ = "__main__";
PrintJob.prototype.perform.__pyparams__ = ["n"];
__cls10 = __pyClassMark(PrintJob);
__meth5 = PrintJob.prototype.perform;
var __meth0, __meth1, __meth2, __meth3, __meth4, __meth5, __cls6, __cls7, __cls8, __cls9, __cls10;

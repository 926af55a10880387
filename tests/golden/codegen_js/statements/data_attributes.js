export class Vec extends PyObject {
    __init__(x, y) {
        if (arguments.length < 2) __pyMissingArgs("Vec.__init__", ["x", "y"], arguments.length);
        this.x = x;
        this.y = y;
    }
}
__pyClass(Vec, []);
Vec.__name__ = "Vec";
Vec.__pyparams__ = ["x", "y"];
export class Particle extends PyObject {
    __init__(pos) {
        if (arguments.length < 1) __pyMissingArgs("Particle.__init__", ["pos"], arguments.length);
        this.pos = pos;
        this.hits = 0;
    }
    step(dt) {
        if (arguments.length < 1) __pyMissingArgs("Particle.step", ["dt"], arguments.length);
        { const __aug_o0 = (this instanceof Particle ? this.pos : pyBoundMethod(this, "pos")); __aug_o0.x = pyIAdd((__aug_o0 instanceof Vec ? __aug_o0.x : pyBoundMethod(__aug_o0, "x")), dt); }
        { const __aug_o1 = this; __aug_o1.hits = pyIAdd((__aug_o1 instanceof Particle ? __aug_o1.hits : pyBoundMethod(__aug_o1, "hits")), 1); }
        return pyAdd(((this instanceof Particle) && (this.pos instanceof Vec) ? this.pos.x : pyBoundMethod((this instanceof Particle ? this.pos : pyBoundMethod(this, "pos")), "x")), ((this instanceof Particle) && (this.pos instanceof Vec) ? this.pos.y : pyBoundMethod((this instanceof Particle ? this.pos : pyBoundMethod(this, "pos")), "y")));
    }
}
__pyClass(Particle, []);
Particle.__name__ = "Particle";
Particle.__pyparams__ = ["pos"];
Particle.prototype.step.__pyparams__ = ["dt"];
export function total(ps) {
    if (arguments.length < 1) __pyMissingArgs("total", ["ps"], arguments.length);
    return ((__gen_it) => { let __sum = 0; for (const p of __gen_it) { __sum = pyAdd(__sum, pyMul(((p instanceof Particle) && (p.pos instanceof Vec) ? p.pos.x : pyBoundMethod((p instanceof Particle ? p.pos : pyBoundMethod(p, "pos")), "x")), (p instanceof Particle ? p.hits : pyBoundMethod(p, "hits")))); } return __sum; })(__pyEagerIter(ps));
}
total.__pyparams__ = ["ps"];

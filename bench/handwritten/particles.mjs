// A class-heavy simulation, as a JavaScript programmer writes it (bench/programs/particles.nv).
class Vec {
  constructor(x, y) {
    this.x = x;
    this.y = y;
  }
  add(other) {
    return new Vec(this.x + other.x, this.y + other.y);
  }
  scale(k) {
    return new Vec(this.x * k, this.y * k);
  }
  get length2() {
    return this.x * this.x + this.y * this.y;
  }
}

class Particle {
  constructor(pos, vel) {
    this.pos = pos;
    this.vel = vel;
    this.bounces = 0;
  }
  step(dt) {
    this.pos = this.pos.add(this.vel.scale(dt));
    if (this.pos.x < 0 || this.pos.x > 100) {
      this.vel = new Vec(-this.vel.x, this.vel.y);
      this.bounces++;
    }
    if (this.pos.y < 0 || this.pos.y > 100) {
      this.vel = new Vec(this.vel.x, -this.vel.y);
      this.bounces++;
    }
  }
}

class World {
  constructor(n) {
    this.particles = [];
    let seed = 7;
    for (let k = 0; k < n; k++) {
      seed = (seed * 16807) % 2147483647;
      const x = seed % 100;
      seed = (seed * 16807) % 2147483647;
      const y = seed % 100;
      seed = (seed * 16807) % 2147483647;
      this.particles.push(new Particle(new Vec(x, y), new Vec((seed % 7) - 3, (seed % 5) - 2)));
    }
  }
  run(steps, dt) {
    for (let s = 0; s < steps; s++) for (const p of this.particles) p.step(dt);
  }
  energy() {
    let e = 0;
    for (const p of this.particles) e += p.vel.length2;
    return e;
  }
}

const world = new World(1000);
world.run(400, 0.5);
let bounces = 0;
for (const p of world.particles) bounces += p.bounces;
const e = world.energy();
console.log(e, bounces);

// Spectral norm, as a JavaScript programmer writes it (bench/programs/spectral_norm.nv).
function a(i, j) {
  return 1.0 / (((i + j) * (i + j + 1)) / 2 + i + 1);
}

function mulAv(v, n) {
  const out = new Array(n);
  for (let i = 0; i < n; i++) {
    let s = 0;
    for (let j = 0; j < n; j++) s += a(i, j) * v[j];
    out[i] = s;
  }
  return out;
}

function mulAtv(v, n) {
  const out = new Array(n);
  for (let i = 0; i < n; i++) {
    let s = 0;
    for (let j = 0; j < n; j++) s += a(j, i) * v[j];
    out[i] = s;
  }
  return out;
}

const mulAtAv = (v, n) => mulAtv(mulAv(v, n), n);

const n = 250;
let u = new Array(n).fill(1.0);
let v = u;
for (let k = 0; k < 10; k++) {
  v = mulAtAv(u, n);
  u = mulAtAv(v, n);
}
let vbv = 0;
let vv = 0;
for (let i = 0; i < n; i++) {
  vbv += u[i] * v[i];
  vv += v[i] * v[i];
}
console.log(Math.sqrt(vbv / vv).toFixed(9));

// Mandelbrot, as a JavaScript programmer writes it (bench/programs/mandelbrot.nv).
function escapeTime(cr, ci, limit) {
  let zr = 0, zi = 0;
  for (let i = 0; i < limit; i++) {
    const zr2 = zr * zr, zi2 = zi * zi;
    if (zr2 + zi2 > 4.0) return i;
    zi = 2.0 * zr * zi + ci;
    zr = zr2 - zi2 + cr;
  }
  return limit;
}

function render(width, height, limit) {
  const rows = [];
  let inside = 0;
  for (let y = 0; y < height; y++) {
    const ci = 2.0 * y / height - 1.0;
    const line = [];
    for (let x = 0; x < width; x++) {
      const cr = 3.0 * x / width - 2.0;
      const n = escapeTime(cr, ci, limit);
      if (n === limit) {
        inside++;
        line.push("#");
      } else if (n > 8) line.push("+");
      else line.push(".");
    }
    rows.push(line.join(""));
  }
  return [rows, inside];
}

const [rows, inside] = render(200, 120, 200);
for (let r = 0; r < rows.length; r += 12) {
  let s = "";
  for (let c = 0; c < rows[r].length; c += 4) s += rows[r][c];
  console.log(s);
}
console.log("inside", inside);

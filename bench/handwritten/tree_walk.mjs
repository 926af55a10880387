// Recursion over trees, as a JavaScript programmer writes it (bench/programs/tree_walk.nv).
class Node {
  constructor(left, right) {
    this.left = left;
    this.right = right;
  }
}

function makeTree(depth) {
  if (depth === 0) return new Node(null, null);
  depth--;
  return new Node(makeTree(depth), makeTree(depth));
}

const check = (node) => (node.left === null ? 1 : 1 + check(node.left) + check(node.right));
const height = (node) => (node === null ? 0 : 1 + Math.max(height(node.left), height(node.right)));

function buildExpr(n) {
  if (n === 1) return 1;
  const half = Math.floor(n / 2);
  return [n % 3 ? "+" : "*", buildExpr(half), buildExpr(n - half)];
}

function evaluate(expr) {
  if (typeof expr === "number") return expr;
  const [op, left, right] = expr;
  const a = evaluate(left), b = evaluate(right);
  return op === "+" ? (a + b) % 1000003 : Number((BigInt(a) * BigInt(b)) % 1000003n);
}

function* leaves(expr) {
  if (typeof expr === "number") yield expr;
  else {
    yield* leaves(expr[1]);
    yield* leaves(expr[2]);
  }
}

let total = 0;
for (let depth = 4; depth < 17; depth += 2) {
  const iterations = 2 ** (16 - depth + 4);
  let checks = 0;
  for (let k = 0; k < iterations / 16; k++) checks += check(makeTree(depth));
  total += checks;
  console.log(depth, iterations / 16, checks);
}
console.log("height", height(makeTree(14)), "total", total);
const expr = buildExpr(20000);
let count = 0;
for (const _ of leaves(expr)) count++;
console.log("value", evaluate(expr), "leaves", count);

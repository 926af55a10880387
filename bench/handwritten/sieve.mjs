// Sieve of Eratosthenes, as a JavaScript programmer writes it (bench/programs/sieve.nv).
function sieve(limit) {
  const flags = new Array(limit + 1).fill(true);
  flags[0] = flags[1] = false;
  for (let i = 2; i <= Math.floor(Math.sqrt(limit)); i++) {
    if (flags[i]) for (let j = i * i; j <= limit; j += i) flags[j] = false;
  }
  const primes = [];
  flags.forEach((isPrime, i) => {
    if (isPrime) primes.push(i);
  });
  return primes;
}

function sieveSlices(limit) {
  const flags = new Array(limit + 1).fill(true);
  flags[0] = flags[1] = false;
  for (let i = 2; i <= Math.floor(Math.sqrt(limit)); i++) {
    if (flags[i]) for (let j = i * i; j <= limit; j += i) flags[j] = false;
  }
  return flags.filter((f) => f === true).length;
}

const primes = sieve(2000000);
console.log(primes.length, primes[primes.length - 1]);
const gaps = new Map();
for (let i = 0; i + 1 < primes.length; i++) {
  const g = primes[i + 1] - primes[i];
  gaps.set(g, (gaps.get(g) ?? 0) + 1);
}
console.log(Math.max(...gaps.keys()), gaps.get(2), gaps.get(6));
console.log(sieveSlices(2000000));

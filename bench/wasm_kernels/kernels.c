/* The kernels of kernels.py written in C, for the comparison with
 * gcc -O2 only. Prints "name seconds result" per kernel; each kernel runs
 * `repeats` times and the best time counts. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <math.h>

/* The clock is monotonic, so setting the system time between two readings cannot distort their
   difference. Only differences mean anything. */
static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

static int64_t mandelbrot(int64_t size, int64_t limit) {
  int64_t inside = 0;
  for (int64_t y = 0; y < size; ++y) {
    /* 2.0 makes the division floating-point. With size 200, rows 0 and 100 give -1.0 and 0.0. */
    double ci = 2.0 * y / size - 1.0;
    for (int64_t x = 0; x < size; ++x) {
      double cr = 2.0 * x / size - 1.5, zr = 0.0, zi = 0.0;
      int64_t k = 0;
      while (k < limit && zr * zr + zi * zi <= 4.0) {
        /* The new real part waits in t because zi must still be computed from the old zr. */
        double t = zr * zr - zi * zi + cr;
        zi = 2.0 * zr * zi + ci;
        zr = t;
        ++k;
      }
      if (k == limit) ++inside;
    }
  }
  return inside;
}

/* Needs n >= 1, since 0 halves to itself forever. For 6 the path 3, 10, 5, 16, 8, 4, 2, 1 gives 8. */
static int64_t collatz_len(int64_t n) {
  int64_t steps = 0;
  while (n != 1) {
    n = n % 2 == 0 ? n / 2 : 3 * n + 1;
    ++steps;
  }
  return steps;
}

static int64_t collatz_max(int64_t lo, int64_t hi) {
  int64_t best = 0;
  for (int64_t n = lo; n < hi; ++n) {
    int64_t c = collatz_len(n);
    if (c > best) best = c;
  }
  return best;
}

/* When a < b the first round just swaps them: (4, 6) becomes (6, 4), (4, 2), (2, 0) and returns 2. */
static int64_t gcd(int64_t a, int64_t b) {
  while (b != 0) {
    int64_t t = a % b;
    a = b;
    b = t;
  }
  return a;
}

static int64_t gcd_sum(int64_t n) {
  int64_t s = 0;
  for (int64_t i = 1; i <= n; ++i)
    for (int64_t j = 1; j < 60; ++j) s += gcd(i, j);
  return s;
}

/* Sums 4 / (1 + x * x) at the centre of n equal strips of [0, 1], which approaches pi. One strip
   gives x = 0.5 and 3.2. */
static double midpoint(int64_t n) {
  double h = 1.0 / n, s = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    double x = (i + 0.5) * h;
    s += 4.0 / (1.0 + x * x);
  }
  return s * h;
}

/* One of two consecutive integers is even, so the integer halving is exact. Entry (1, 0) is 1/3
   but (0, 1) is 1/2, so the matrix is not symmetric. */
static double spectral_a(int64_t i, int64_t j) { return 1.0 / ((i + j) * (i + j + 1) / 2 + i + 1); }

static void mul_av(const double* v, double* out, int64_t n) {
  for (int64_t i = 0; i < n; ++i) {
    double s = 0.0;
    for (int64_t j = 0; j < n; ++j) s += spectral_a(i, j) * v[j];
    out[i] = s;
  }
}

/* Swapping the indices passed to spectral_a multiplies by the transpose. */
static void mul_atv(const double* v, double* out, int64_t n) {
  for (int64_t i = 0; i < n; ++i) {
    double s = 0.0;
    for (int64_t j = 0; j < n; ++j) s += spectral_a(j, i) * v[j];
    out[i] = s;
  }
}

static double spectral_norm(int64_t n) {
  double* u = malloc(n * sizeof(double));
  double* v = malloc(n * sizeof(double));
  double* t = malloc(n * sizeof(double));
  for (int64_t i = 0; i < n; ++i) u[i] = 1.0, v[i] = t[i] = 0.0;
  /* Each round applies A and then its transpose twice, from u to v and back to u, with t as
     scratch. Afterwards u is that product applied to v, so vbv / vv estimates its largest
     eigenvalue, returned without a square root. */
  for (int k = 0; k < 10; ++k) {
    mul_av(u, t, n);
    mul_atv(t, v, n);
    mul_av(v, t, n);
    mul_atv(t, u, n);
  }
  double vbv = 0.0, vv = 0.0;
  for (int64_t i = 0; i < n; ++i) vbv += u[i] * v[i], vv += v[i] * v[i];
  free(u), free(v), free(t);
  return vbv / vv;
}

static double nbody(int64_t n, int64_t steps) {
  double* pos = malloc(n * sizeof(double));
  double* vel = malloc(n * sizeof(double));
  double* mass = malloc(n * sizeof(double));
  for (int64_t i = 0; i < n; ++i) pos[i] = i * 1.5, vel[i] = 0.0, mass[i] = 1.0 + i % 3;
  double dt = 0.001;
  for (int64_t s = 0; s < steps; ++s) {
    for (int64_t i = 0; i < n; ++i) {
      double f = 0.0;
      for (int64_t j = 0; j < n; ++j) {
        if (i != j) {
          double d = pos[j] - pos[i];
          /* The numerator keeps the sign of d, so the pull points towards body j. The 0.01 keeps
             the divisor above zero when two bodies coincide. */
          f += mass[j] * d / (fabs(d) * d * d + 0.01);
        }
      }
      vel[i] += f * dt;
    }
    /* Positions move only after the velocity loop ends, so all forces of a step see the same
       positions. */
    for (int64_t i = 0; i < n; ++i) pos[i] += vel[i] * dt;
  }
  double e = 0.0;
  for (int64_t i = 0; i < n; ++i) e += 0.5 * mass[i] * vel[i] * vel[i];
  free(pos), free(vel), free(mass);
  return e;
}

/* The expression is pasted into the loop and so evaluated anew per round, and `repeats` comes from
   the caller's scope. fmt must be a string literal, as it is joined to its neighbours. */
#define TIME(name, expr, fmt)                                  \
  do {                                                         \
    double best = 1e300;                                       \
    volatile __typeof__(expr) r = 0;                           \
    for (int k = 0; k < repeats; ++k) {                        \
      double t0 = now();                                       \
      r = (expr);                                              \
      double t = now() - t0;                                   \
      if (t < best) best = t;                                  \
    }                                                          \
    printf("%s %.9f " fmt "\n", name, best, r);                \
  } while (0)

int main(int argc, char** argv) {
  int repeats = argc > 1 ? atoi(argv[1]) : 3;
  TIME("mandelbrot", mandelbrot(200, 200), "%ld");
  TIME("collatz_max", collatz_max(1, 300000), "%ld");
  TIME("gcd_sum", gcd_sum(20000), "%ld");
  TIME("midpoint", midpoint(5000000), "%.17g");
  TIME("spectral_norm", spectral_norm(300), "%.17g");
  TIME("nbody", nbody(200, 50), "%.17g");
  return 0;
}

// A retry decorator with tenacity-style helpers: `@retry(max_attempts=5,
// delay=0.5, backoff="exponential")` retries a failing call.

export class RetryError extends Error {
  constructor(last_error, attempts) {
    super(`RetryError: failed after ${attempts} attempts. Last error: ${last_error?.message ?? String(last_error)}`);
    this.name = "RetryError";
    this.last_error = last_error;
    this.attempts = attempts;
  }
}

// The decorated function's keyword metadata goes with it, so a call with
// keywords binds them as it would on the function itself.
function keepMetadata(wrapper, fn) {
  for (const key of Object.keys(fn)) {
    if (key.startsWith("__py")) wrapper[key] = fn[key];
  }
  Object.defineProperty(wrapper, "name", { value: fn.name, configurable: true });
  return wrapper;
}

export function retry(options) {
  const o = options ?? {};
  const maxAttempts = o.max_attempts ?? 3;
  const delay = o.delay ?? 0;
  const backoff = o.backoff ?? "fixed";
  const multiplier = o.multiplier ?? 2;
  const maxDelay = o.max_delay ?? 60;
  const retryOn = o.retry_on === null || o.retry_on === undefined ? null : Array.isArray(o.retry_on) ? o.retry_on : [o.retry_on];
  const onRetry = o.on_retry ?? null;
  const reraise = o.reraise ?? true;

  // Whether the error ends the attempts, calling on_retry when it does not.
  const gives_up = (err, attempt) => {
    if (attempt >= maxAttempts || (retryOn !== null && !retryOn.some((cls) => err instanceof cls))) return true;
    if (onRetry !== null) onRetry(err, attempt);
    return false;
  };
  const waitMs = (attempt) =>
    Math.min(backoff === "exponential" ? delay * multiplier ** (attempt - 1) : delay, maxDelay) * 1000;

  return function decorate(fn) {
    const isAsync = fn.constructor?.name === "AsyncFunction";
    if (isAsync || delay > 0) {
      return keepMetadata(async function (...args) {
        let failed = false;
        let last;
        for (let attempt = 1; attempt <= maxAttempts; attempt++) {
          try {
            return await fn.apply(this, args);
          } catch (err) {
            failed = true;
            last = err;
            if (gives_up(err, attempt)) break;
            const ms = waitMs(attempt);
            if (ms > 0) await new Promise((resolve) => setTimeout(resolve, ms));
          }
        }
        // max_attempts below 1 makes no attempt: there is no error to throw.
        if (failed && reraise) throw last;
        return null;
      }, fn);
    }
    return keepMetadata(function (...args) {
      let failed = false;
      let last;
      for (let attempt = 1; attempt <= maxAttempts; attempt++) {
        try {
          return fn.apply(this, args);
        } catch (err) {
          failed = true;
          last = err;
          if (gives_up(err, attempt)) break;
        }
      }
      if (failed && reraise) throw last;
      return null;
    }, fn);
  };
}

export function stop_after_attempt(n) {
  return n;
}

export function wait_fixed(seconds) {
  return seconds;
}

export function wait_exponential(options) {
  const o = options ?? {};
  return { backoff: "exponential", delay: o.min ?? 0, multiplier: o.multiplier ?? 1, max_delay: o.max ?? 60 };
}

//# sourceMappingURL=tenacity.js.map

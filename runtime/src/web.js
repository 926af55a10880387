// Web entry of the run-time: the platform's own Response and the default-export
// shape of an edge worker. It touches no DOM, so it loads in workers too; a
// host without Response could not answer a request, so loading fails early.
if (typeof globalThis.Response !== "function") {
  throw new Error("norva-runtime/web: globalThis.Response is not available. Upgrade to Node \u2265 18, Deno, or a Cloudflare Worker environment.");
}

export const Response = globalThis.Response;

// `handler(fn)` or `@handler`: the object an edge worker exports by default.
export function handler(fn) {
  return { fetch: fn };
}

//# sourceMappingURL=web.js.map

import { pyRepr, pyStr, pyTuple } from "./operators.js";

// Unbound-name sentinel: a hoisted variable read before any assignment.
export const __UNBOUND = Symbol("unbound");

// One set of exception classes per process. A program whose helpers are
// inlined still loads this package when it imports a standard-library
// module; each copy takes the classes of the copy that loaded first, so what
// either raises is an instance of the other's classes.
const __PY_SHARED_CLASSES = (globalThis[Symbol.for("norva-runtime.exception-classes")] ??= new Map());

function __pyShared(cls) {
  const known = __PY_SHARED_CLASSES.get(cls.__name__);
  if (known !== undefined) return known;
  __PY_SHARED_CLASSES.set(cls.__name__, cls);
  return cls;
}

// The host records where an error was made, which costs more than the
// raise and the catch together. A class whose exceptions the program has
// caught many times is control flow: its new instances record the one
// frame that made them (an uncaught one still shows the line that raised
// it, its class and its message). Even that one frame costs the engine
// several times the rest of a raise and its catch (it walks the stack and
// maps optimised code back to its source position), so a class caught a
// thousand times over records no frame at all: an uncaught one still shows
// its class and its message. Under --enable-source-maps (norva run
// --explain) every one keeps the whole record.
const __pyCaughtCounts = (globalThis[Symbol.for("norva-runtime.caught-counts")] ??= new Map());
const __PY_QUIET_AFTER = 32;
const __PY_BARE_AFTER = 1024;
const __PY_KEEP_STACKS = typeof process === "object" && process !== null && Array.isArray(process.execArgv) &&
  process.execArgv.includes("--enable-source-maps");

// The `try` statements running now, innermost last: each names the classes
// it takes without ever showing what it caught (a class, or an array of
// them; a program's class as an arrow function giving it), or holds null. An exception of such a class made while that `try`
// is the innermost one is caught by it and dropped, so it is made without
// the host's stack record. A `try` whose clauses bind, raise or call holds
// null; one whose body may suspend (yield, await) never names classes.
const __pyQuiet = (globalThis[Symbol.for("norva-runtime.quiet-tries")] ??= []);

// Entering a `try` body: its depth, to leave it with __pyQuietTo.
export function __pyQuietFrom(classes) {
  const depth = __pyQuiet.length;
  __pyQuiet.push(classes);
  return depth;
}

// Leaving a `try` body (its end, a `return`, an exception on its way to
// the clauses): back to the depth it was entered at. Only ever shortens: a
// `return` may already have gone back past an inner `try`'s depth.
export function __pyQuietTo(depth) {
  // pop(), not a length store: the engine does that in optimised code.
  while (__pyQuiet.length > depth) __pyQuiet.pop();
}

// `return v` inside such a body: v is made first, then the record goes back.
export function __pyQuietBack(depth, value) {
  while (__pyQuiet.length > depth) __pyQuiet.pop();
  return value;
}

function __pyMadeQuiet(cls) {
  const n = __pyQuiet.length;
  if (n === 0) return false;
  const q = __pyQuiet[n - 1];
  if (q === null || q === undefined) return false;
  if (!Array.isArray(q)) return __pyTakesClass(q, cls);
  for (let i = 0; i < q.length; i++) if (__pyTakesClass(q[i], cls)) return true;
  return false;
}

// Whether a `try` naming `taken` catches instances of `cls`. An arrow
// function (no prototype) gives a program's class; one not defined yet, or
// a name now holding something else, takes nothing.
function __pyTakesClass(taken, cls) {
  if (taken.prototype === undefined) {
    try {
      taken = taken();
    } catch {
      return false;
    }
    if (typeof taken !== "function" || taken.prototype === undefined) return false;
  }
  return cls === taken || cls.prototype instanceof taken;
}

function __pyNoteCaught(cls) {
  const n = __pyCaughtCounts.get(cls);
  if (n === undefined || n < __PY_BARE_AFTER) __pyCaughtCounts.set(cls, n === undefined ? 1 : n + 1);
}

// Python exceptions; every class names itself in a static __name__.
export const BaseException = __pyShared(class BaseException extends Error {
  static __name__ = "BaseException";
  // Bases and method order as Python shows them, read off the class chain;
  // a class given several bases holds its own, which the class system sets.
  static get __bases__() {
    const p = Object.getPrototypeOf(this);
    return __pyMarkTuple([p === Error ? __pyTypeObject : p]);
  }
  static set __bases__(v) {
    Object.defineProperty(this, "__bases__", { value: v, writable: true, enumerable: true, configurable: true });
  }
  static get __mro__() {
    return __pyExceptionMro(this);
  }
  static set __mro__(v) {
    Object.defineProperty(this, "__mro__", { value: v, writable: true, enumerable: true, configurable: true });
  }
  // `E.mro()`: the method order as a fresh list; `E.__base__`: the first base.
  static mro() {
    return Array.from(this.__mro__);
  }
  static get __base__() {
    return this.__bases__[0];
  }
  constructor(...args) {
    const text = args.length === 0 ? "" : args.length === 1 ? (typeof args[0] === "string" ? args[0] : pyStr(args[0])) : pyRepr(pyTuple(...args));
    const cls = new.target;
    let caught;
    if (!__PY_KEEP_STACKS && __pyQuiet.length !== 0 && __pyMadeQuiet(cls)) {
      // Caught and dropped at once: no host Error at all, which would cost
      // several times the raise and the catch together. The object is an
      // instance of its class (and of Error) with the fields one reads; a
      // subclass's constructor goes on with it as its `this`.
      const quiet = __pyQuietException(cls, text, args);
      return typeof cls.prototype.__setattr__ === "function" ? __pyHookBuiltin(quiet) : quiet;
    }
    if (__PY_KEEP_STACKS) {
      super(text);
    } else if ((caught = __pyCaughtCounts.get(cls)) !== undefined && caught >= __PY_QUIET_AFTER) {
      const limit = Error.stackTraceLimit;
      Error.stackTraceLimit = caught >= __PY_BARE_AFTER ? 0 : 1;
      super(text);
      Error.stackTraceLimit = limit;
    } else {
      super(text);
    }
    this.name = Object.prototype.hasOwnProperty.call(cls, "__name__") ? cls.__name__ : cls.name;
    this.args = pyTuple(...args);
    // A class's own __setattr__ sees the stores of its __init__ and after.
    if (typeof cls.prototype.__setattr__ === "function") __pyHookBuiltin(this);
  }
});

// An exception no one will see, made without the host's Error.
function __pyQuietException(cls, text, args) {
  const e = Object.create(cls.prototype);
  e.message = text;
  e.name = Object.prototype.hasOwnProperty.call(cls, "__name__") ? cls.__name__ : cls.name;
  e.args = pyTuple(...args);
  return e;
}

// An exception the run-time raises itself on a path programs take as
// control flow (a zero divisor, `int()` of a word, `next()` at the end, a
// missing dict key), of a builtin class whose constructors below
// BaseException add nothing: when the innermost `try` takes and drops it, it
// is made here at once, as BaseException's constructor would make it,
// without entering the chain of constructors (in code the engine has not
// optimised yet each is a frame of its own spreading its arguments, which
// cost more than the raise and the catch together).
export function __pyRaised(cls, text) {
  if (!__PY_KEEP_STACKS && __pyQuiet.length !== 0 && __pyMadeQuiet(cls)) return __pyQuietException(cls, text, [text]);
  return new cls(text);
}

// `raise C(arg)` written where the `try` taking it is the innermost one, C
// a builtin class whose constructors add nothing to BaseException's but
// KeyError's message: when that `try` drops it, it is made here as the
// constructors would make it, without entering their chain. An argument
// other than a number or a str goes the whole way (its __str__ or
// __repr__ runs as the constructors run it).
export function __pyRaiseNew(cls, args) {
  if (__PY_KEEP_STACKS || __pyQuiet.length === 0 || args.length > 1 || !__pyMadeQuiet(cls)) return new cls(...args);
  let text = "";
  if (args.length === 1) {
    const a = args[0];
    if (typeof a === "string") {
      text = cls === KeyError ? pyRepr(a) : a;
    } else if (typeof a === "number") {
      text = cls === KeyError ? pyRepr(a) : pyStr(a);
    } else {
      return new cls(...args);
    }
  }
  return __pyQuietException(cls, text, args);
}

// A dict's missing key, as KeyError(key) makes it (its message the key's repr).
function __pyKeyMissing(key) {
  if (!__PY_KEEP_STACKS && __pyQuiet.length !== 0 && __pyMadeQuiet(KeyError)) {
    return __pyQuietException(KeyError, pyRepr(key), [key]);
  }
  return new KeyError(key);
}

// An exception class's method order, made once per class.
const __pyExceptionMros = new WeakMap();

function __pyExceptionMro(cls) {
  let mro = __pyExceptionMros.get(cls);
  if (mro === undefined) {
    const p = Object.getPrototypeOf(cls);
    mro = __pyMarkTuple(p === Error ? [cls, __pyTypeObject] : [cls, ...p.__mro__]);
    __pyExceptionMros.set(cls, mro);
  }
  return mro;
}

// What a binary special method returns to let the other operand's reflected
// method try: the operators treat it as the method's absence.
class __PyNotImplementedType {
  static __name__ = "NotImplementedType";
  __repr__() {
    return "NotImplemented";
  }
  toString() {
    return "NotImplemented";
  }
}
// One value for the whole process: a standard-library module's helpers (the
// package's copy) see the value a program with inlined helpers returns.
export const NotImplemented = globalThis[Symbol.for("norva-runtime.NotImplemented")] ??=
  Object.freeze(new __PyNotImplementedType());

// The host's record of an exception made without one (one caught and
// dropped at once, or kept by a program that raises it later): its class and
// message, as the host writes them without frames. Writing it keeps the text.
Object.defineProperty(BaseException.prototype, "stack", {
  get() {
    return this.message === "" ? this.name : this.name + ": " + this.message;
  },
  set(v) {
    Object.defineProperty(this, "stack", { value: v, writable: true, enumerable: false, configurable: true });
  },
  enumerable: false,
  configurable: true,
});

// Chaining slots read None/False until a raise fills them.
BaseException.prototype.__cause__ = null;
BaseException.prototype.__context__ = null;
BaseException.prototype.__suppress_context__ = false;

// The exception the innermost running `except` clause handles, in any
// function: a bare `raise` outside a clause (in a function the clause
// calls) throws it again. Shared by every copy of this package, like the
// classes.
const __pyHandling = (globalThis[Symbol.for("norva-runtime.handled-exception")] ??= { exc: undefined });

// Entering a clause: `exc` is handled from now on; gives the one handled
// before, which __pyHandleTo restores when the clause is left in any way.
export function __pyHandleFrom(exc) {
  const before = __pyHandling.exc;
  __pyHandling.exc = exc;
  return before;
}

export function __pyHandleTo(before) {
  __pyHandling.exc = before;
}

// A clause of a generator or async function that may suspend keeps what
// the code resuming it handles in a record: `__pySuspending` puts that back
// while the frame is suspended (the resumer must not see this frame's
// exception as its own), `__pyResumed` takes the resumer's anew and handles
// `exc` again. Leaving the clause restores `frame.before`.
export function __pyHandleFrame(exc) {
  return { before: __pyHandleFrom(exc) };
}

export function __pySuspending(value, frame) {
  __pyHandling.exc = frame.before;
  return value;
}

export function __pyResumed(value, exc, frame) {
  frame.before = __pyHandling.exc;
  __pyHandling.exc = exc;
  return value;
}

// A coroutine (an async function that awaits) sees what its awaiter
// handles, and that awaiter is suspended, not running, when the coroutine
// resumes: the host resumes it from its job queue, where nothing is
// handled. So each call keeps a record: `caller`, what the calling code
// handled when the call began; `cur`, what the coroutine handles now (the
// caller's, or its own clause's); `resumed`, whether it has resumed once
// (from then on every suspension hands control to the job queue, before
// it to the caller). Each `await` hands over with __pyCoroAway and takes
// its own back with __pyCoroBack; leaving the coroutine is a hand-over too.
export function __pyCoroFrame() {
  const exc = __pyHandling.exc;
  return { caller: exc, cur: exc, resumed: false };
}

export function __pyCoroAway(value, co) {
  __pyHandling.exc = co.resumed ? undefined : co.caller;
  return value;
}

export function __pyCoroBack(value, co) {
  co.resumed = true;
  __pyHandling.exc = co.cur;
  return value;
}

export function __pyCoroLeave(co) {
  __pyHandling.exc = co.resumed ? undefined : co.caller;
}

// A `finally` block may be reached from a rejected `await` (resumed by the
// host with nothing handled): it handles the coroutine's own again.
export function __pyCoroOwn(co) {
  __pyHandling.exc = co.cur;
}

// Entering and leaving an `except` clause (or `__exit__`) of a coroutine:
// the clause's exception is the coroutine's own until the clause is left.
export function __pyCoroHandle(co, exc) {
  const before = co.cur;
  co.cur = __pyHandling.exc = exc;
  return before;
}

export function __pyCoroHandled(co, before) {
  co.cur = __pyHandling.exc = before;
}

// A generator's `yield` in such a clause, delegated to: however the
// generator is resumed (sent a value, thrown into, closed), the resumer's
// handled exception is taken anew and `exc` handled again before the
// clause's own code runs.
export function* __pyYieldHandled(value, exc, frame) {
  __pyHandling.exc = frame.before;
  try {
    return yield value;
  } finally {
    frame.before = __pyHandling.exc;
    __pyHandling.exc = exc;
  }
}

// A bare `raise` outside any clause of its own function.
export function __pyReraise() {
  const exc = __pyHandling.exc;
  if (exc !== undefined) return exc;
  return new RuntimeError("No active exception to reraise");
}

// Implicit chaining: an exception raised while `handled` is being handled
// records it as its __context__, as Python does. A value that already has a
// context keeps it (it was raised inside a nested handler), the handled
// exception itself is left alone, and a context that would close a cycle
// is cut where the raised exception appears in it.
export function __pyChain(raised, handled) {
  if (raised === handled || raised === null || typeof raised !== "object" || handled === null ||
      handled === undefined) {
    return raised;
  }
  if (raised.__context__ !== undefined && raised.__context__ !== null) return raised;
  let seen = 0;
  for (let c = handled; c !== null && typeof c === "object" && seen < 10000; c = c.__context__, seen++) {
    const next = c.__context__;
    if (next === raised) {
      c.__context__ = null;
      break;
    }
  }
  try {
    raised.__context__ = handled;
  } catch {
    // A frozen host object cannot record its context.
  }
  return raised;
}

export const Exception = __pyShared(class Exception extends BaseException {
  static __name__ = "Exception";
});

// `sys.exit(code)` raises it. Left uncaught it ends the program the way
// CPython does: None is status 0, an int is the status, anything else is
// printed to standard error and gives 1. The handler is installed by the
// first SystemExit made, so programs that never exit this way keep the
// host's own handling of an uncaught error.
export const SystemExit = __pyShared(class SystemExit extends BaseException {
  static __name__ = "SystemExit";
  constructor(...args) {
    super(...args);
    this.code = args.length === 0 ? null : args.length === 1 ? args[0] : this.args;
    __pyExitOnUncaught();
  }
});

function __pyExitStatus(code) {
  if (code === null || code === undefined) return 0;
  if (typeof code === "boolean") return code ? 1 : 0;
  if (typeof code === "number" && Number.isInteger(code)) return code & 255;
  if (typeof code === "bigint") return Number(BigInt.asUintN(8, code));
  process.stderr.write(pyStr(code) + "\n");
  return 1;
}

function __pyExitOnUncaught() {
  if (typeof process === "undefined" || process === null || typeof process.on !== "function") return;
  // Every copy of the run-time (the program's inlined one, a library's)
  // shares the one handler.
  if (process.listeners("uncaughtException").some((f) => f.__pyExitHook === true)) return;
  const hook = (err) => {
    if (err !== null && typeof err === "object" && err.name === "SystemExit" && "code" in err) {
      const status = __pyExitStatus(err.code);
      // `norva run` listens for this to tell a requested exit from a crash.
      process.emit("pySystemExit", status);
      process.exit(status);
    }
    // Any other error: the host reports it as it would have.
    process.removeListener("uncaughtException", hook);
    process.nextTick(() => {
      throw err;
    });
  };
  hook.__pyExitHook = true;
  process.on("uncaughtException", hook);
}

export const ValueError = __pyShared(class ValueError extends Exception {
  static __name__ = "ValueError";
});

export const AssertionError = __pyShared(class AssertionError extends Exception {
  static __name__ = "AssertionError";
});

const TypeError_ = __pyShared(class TypeError_ extends Exception {
  static __name__ = "TypeError";
  static {
    Object.defineProperty(this, "name", { value: "TypeError", configurable: true });
  }
});

export { TypeError_ as TypeError };

export const AttributeError = __pyShared(class AttributeError extends Exception {
  static __name__ = "AttributeError";
});

export const StopIteration = __pyShared(class StopIteration extends Exception {
  static __name__ = "StopIteration";
  constructor(...args) {
    super(...args);
    this.value = args.length > 0 ? args[0] : null;
  }
});

export const StopAsyncIteration = __pyShared(class StopAsyncIteration extends Exception {
  static __name__ = "StopAsyncIteration";
});

export const RuntimeError = __pyShared(class RuntimeError extends Exception {
  static __name__ = "RuntimeError";
});

export const NotImplementedError = __pyShared(class NotImplementedError extends RuntimeError {
  static __name__ = "NotImplementedError";
});

export const RecursionError = __pyShared(class RecursionError extends RuntimeError {
  static __name__ = "RecursionError";
});

export const LookupError = __pyShared(class LookupError extends Exception {
  static __name__ = "LookupError";
});

export const IndexError = __pyShared(class IndexError extends LookupError {
  static __name__ = "IndexError";
});

export const KeyError = __pyShared(class KeyError extends LookupError {
  static __name__ = "KeyError";
  constructor(...args) {
    super(...args);
    if (args.length === 1) this.message = pyRepr(args[0]);
  }
});

export const ArithmeticError = __pyShared(class ArithmeticError extends Exception {
  static __name__ = "ArithmeticError";
});

export const ZeroDivisionError = __pyShared(class ZeroDivisionError extends ArithmeticError {
  static __name__ = "ZeroDivisionError";
});

export const OverflowError = __pyShared(class OverflowError extends ArithmeticError {
  static __name__ = "OverflowError";
});

// Raised before a value too large for the host is made (a repeat, a
// padding width, an int past the engine's size), where the engine would
// fail with its own RangeError or abort the process.
export const MemoryError = __pyShared(class MemoryError extends Exception {
  static __name__ = "MemoryError";
});

// The operating system's failures, which programs also raise themselves (a
// missing file as FileNotFoundError). Two to five arguments are errno,
// strerror, filename, winerror and filename2; `args` keeps the first two.
// OSError made with an errno becomes the subclass that errno names, as
// CPython does on Linux (`OSError(2, "gone")` is a FileNotFoundError).
export const OSError = __pyShared(class OSError extends Exception {
  static __name__ = "OSError";
  constructor(...args) {
    const parsed = args.length >= 2 && args.length <= 5;
    if (parsed && Object.prototype.hasOwnProperty.call(new.target, "__name__") && new.target.__name__ === "OSError") {
      const sub = __pyOSErrorOfErrno(args[0]);
      if (sub !== undefined) return Reflect.construct(sub, args);
    }
    super(...(parsed ? args.slice(0, 2) : args));
    this.errno = parsed ? args[0] : null;
    this.strerror = parsed ? args[1] : null;
    this.filename = parsed && args.length >= 3 ? args[2] : null;
    this.filename2 = parsed && args.length === 5 ? args[4] : null;
    if (parsed) this.message = this.__str__();
  }
  __str__() {
    if (this.errno === null && this.strerror === null) {
      const a = this.args;
      return a.length === 0 ? "" : a.length === 1 ? pyStr(a[0]) : pyRepr(a);
    }
    const head = "[Errno " + pyStr(this.errno) + "] " + pyStr(this.strerror);
    if (this.filename === null) return head;
    const tail = this.filename2 === null ? "" : " -> " + pyRepr(this.filename2);
    return head + ": " + pyRepr(this.filename) + tail;
  }
});
export const IOError = OSError;
export const EnvironmentError = OSError;

export const BlockingIOError = __pyShared(class BlockingIOError extends OSError {
  static __name__ = "BlockingIOError";
});

export const ChildProcessError = __pyShared(class ChildProcessError extends OSError {
  static __name__ = "ChildProcessError";
});

export const ConnectionError = __pyShared(class ConnectionError extends OSError {
  static __name__ = "ConnectionError";
});

export const BrokenPipeError = __pyShared(class BrokenPipeError extends ConnectionError {
  static __name__ = "BrokenPipeError";
});

export const ConnectionAbortedError = __pyShared(class ConnectionAbortedError extends ConnectionError {
  static __name__ = "ConnectionAbortedError";
});

export const ConnectionRefusedError = __pyShared(class ConnectionRefusedError extends ConnectionError {
  static __name__ = "ConnectionRefusedError";
});

export const ConnectionResetError = __pyShared(class ConnectionResetError extends ConnectionError {
  static __name__ = "ConnectionResetError";
});

export const FileExistsError = __pyShared(class FileExistsError extends OSError {
  static __name__ = "FileExistsError";
});

export const FileNotFoundError = __pyShared(class FileNotFoundError extends OSError {
  static __name__ = "FileNotFoundError";
});

export const InterruptedError = __pyShared(class InterruptedError extends OSError {
  static __name__ = "InterruptedError";
});

export const IsADirectoryError = __pyShared(class IsADirectoryError extends OSError {
  static __name__ = "IsADirectoryError";
});

export const NotADirectoryError = __pyShared(class NotADirectoryError extends OSError {
  static __name__ = "NotADirectoryError";
});

export const PermissionError = __pyShared(class PermissionError extends OSError {
  static __name__ = "PermissionError";
});

export const ProcessLookupError = __pyShared(class ProcessLookupError extends OSError {
  static __name__ = "ProcessLookupError";
});

export const TimeoutError = __pyShared(class TimeoutError extends OSError {
  static __name__ = "TimeoutError";
});

// Linux's errno values of the OSError subclasses.
function __pyOSErrorOfErrno(errno) {
  switch (typeof errno === "bigint" ? Number(errno) : errno) {
    case 11: case 114: case 115: return BlockingIOError;
    case 10: return ChildProcessError;
    case 32: case 108: return BrokenPipeError;
    case 103: return ConnectionAbortedError;
    case 111: return ConnectionRefusedError;
    case 104: return ConnectionResetError;
    case 17: return FileExistsError;
    case 2: return FileNotFoundError;
    case 4: return InterruptedError;
    case 21: return IsADirectoryError;
    case 20: return NotADirectoryError;
    case 1: case 13: return PermissionError;
    case 3: return ProcessLookupError;
    case 110: return TimeoutError;
    default: return undefined;
  }
}

export const NameError = __pyShared(class NameError extends Exception {
  static __name__ = "NameError";
});

export const UnboundLocalError = __pyShared(class UnboundLocalError extends NameError {
  static __name__ = "UnboundLocalError";
});

export const UnicodeEncodeError = __pyShared(class UnicodeEncodeError extends ValueError {
  static __name__ = "UnicodeEncodeError";
});

export const UnicodeDecodeError = __pyShared(class UnicodeDecodeError extends ValueError {
  static __name__ = "UnicodeDecodeError";
});

// Read guards for names that may still hold __UNBOUND.
export function __pyChkLocal(value, name) {
  if (value === __UNBOUND) throw new UnboundLocalError("cannot access local variable '" + name + "' where it is not associated with a value");
  return value;
}

export function __pyChkGlobal(value, name) {
  if (value === __UNBOUND) throw new NameError("name '" + name + "' is not defined");
  return value;
}

export function __pyChkFree(value, name) {
  if (value === __UNBOUND) throw new NameError("cannot access free variable '" + name + "' where it is not associated with a value in enclosing scope");
  return value;
}

// `except E` where E is a value known only at run time: a class, or a tuple
// of classes. A builtin exception class catches what `except` with its name
// catches: its instances, errors of the same name (the host's TypeError among
// them), the classes grouped under it, and for NameError the host's
// ReferenceError; Exception and BaseException catch everything.
const __PY_EXC_FAMILIES = {
  ValueError: ["ValueError", "UnicodeEncodeError", "UnicodeDecodeError"],
  NameError: ["NameError", "UnboundLocalError"],
  RuntimeError: ["RuntimeError", "NotImplementedError", "RecursionError"],
  ArithmeticError: ["ArithmeticError", "ZeroDivisionError", "OverflowError"],
  LookupError: ["LookupError", "IndexError", "KeyError"],
};

const __PY_BUILTIN_EXC_CLASSES = {
  BaseException, Exception, ValueError, AssertionError, TypeError: TypeError_, AttributeError, StopIteration,
  StopAsyncIteration, RuntimeError, NotImplementedError, RecursionError, LookupError, IndexError, KeyError, ArithmeticError,
  ZeroDivisionError, OverflowError, NameError, UnboundLocalError, UnicodeEncodeError, UnicodeDecodeError, SystemExit,
  MemoryError, OSError, BlockingIOError, ChildProcessError, ConnectionError, BrokenPipeError, ConnectionAbortedError,
  ConnectionRefusedError, ConnectionResetError, FileExistsError, FileNotFoundError, InterruptedError, IsADirectoryError,
  NotADirectoryError, PermissionError, ProcessLookupError, TimeoutError,
};

function __pyIsBuiltinExcClass(cls) {
  if (cls === TypeError || cls === TypeError_) return true;
  const name = Object.prototype.hasOwnProperty.call(cls, "__name__") ? cls.__name__ : null;
  return name !== null && __PY_BUILTIN_EXC_CLASSES[name] === cls;
}

export function __pyExcMatch(exc, cls) {
  if (Array.isArray(cls)) {
    for (const c of cls) if (__pyExcMatch(exc, c)) return true;
    return false;
  }
  if (typeof cls !== "function" || !(cls === BaseException || cls.prototype instanceof BaseException ||
      cls === Error || cls.prototype instanceof Error)) {
    throw new TypeError_("catching classes that do not inherit from BaseException is not allowed");
  }
  if (exc === null || exc === undefined) return false;
  // Every error but SystemExit is an Exception, the host's own among them.
  if (exc instanceof cls || cls === BaseException) return true;
  if (cls === Exception) return exc.name !== "SystemExit";
  if (!__pyIsBuiltinExcClass(cls)) return false;
  const name = cls === TypeError ? "TypeError" : cls.__name__;
  const names = __PY_EXC_FAMILIES[name] ?? [name];
  if (names.includes(exc.name)) return true;
  // The host's ReferenceError is a NameError: a name never bound, or a
  // module name read before its first assignment (a function's locals are
  // checked by the compiled code and raise UnboundLocalError themselves).
  return name === "NameError" && exc.name === "ReferenceError";
}

// A host error caught where Python code sees it (an except clause, a with
// block's __exit__): the Python exception CPython raises in that place. A
// Python exception passes unchanged; a host error named after a Python
// exception becomes an instance of that class with its message.
// What `raise value` throws when the value is not written as a call: an
// exception class is raised as a fresh instance of itself, an exception as
// it is, anything else is a TypeError.
export function __pyRaisable(x) {
  if (x instanceof Error) return x;
  if (typeof x === "function" && (x === Error || x.prototype instanceof Error)) return new x();
  return new TypeError_("exceptions must derive from BaseException");
}

export function __pyExcOf(e) {
  if (e instanceof BaseException) {
    __pyNoteCaught(e.constructor);
    return e;
  }
  if (!(e instanceof Error)) return e;
  // A Python exception of another copy of the run-time (a standard-library
  // module's, when this program's run-time is inlined) is already the
  // exception Python code expects: its args, message and chain stay.
  if ("__suppress_context__" in e) return e;
  let out = null;
  const message = typeof e.message === "string" ? e.message : "";
  let m;
  if (e instanceof RangeError && /call stack/i.test(message)) {
    out = new RecursionError("maximum recursion depth exceeded");
  } else if (__pyIsHostSizeError(e)) {
    out = new MemoryError();
  } else if (e instanceof ReferenceError) {
    if ((m = /^Cannot access '(.*)' before initialization$/.exec(message)) !== null) {
      out = new NameError("name '" + m[1] + "' is not defined");
    } else if ((m = /^(.*) is not defined$/.exec(message)) !== null) {
      out = new NameError("name '" + m[1] + "' is not defined");
    }
  } else if (e.name === "TypeError" &&
      (m = /^Cannot read properties of (?:null|undefined) \(reading '(.*)'\)$/.exec(message)) !== null) {
    out = new AttributeError("'NoneType' object has no attribute '" + m[1] + "'");
  } else if (Object.prototype.hasOwnProperty.call(__PY_BUILTIN_EXC_CLASSES, e.name)) {
    out = new __PY_BUILTIN_EXC_CLASSES[e.name](message);
  }
  if (out === null) return e;
  if (typeof e.stack === "string") {
    const nl = e.stack.indexOf("\n");
    out.stack = out.name + ": " + out.message + (nl < 0 ? "" : e.stack.slice(nl));
  }
  return out;
}

// The host's refusal to make a value of that size: a string, an array, a
// typed array or its buffer, a BigInt. Python code sees it as MemoryError.
function __pyIsHostSizeError(e) {
  return e instanceof RangeError && typeof e.message === "string" &&
    /^(Invalid (string|array|typed array) length|Maximum BigInt size exceeded|Array buffer allocation failed)/.test(e.message);
}

// What a helper rethrows when making a value failed: MemoryError for the
// host's size refusal, the error itself otherwise.
export function __pyHostSize(e) {
  return __pyIsHostSizeError(e) ? new MemoryError() : e;
}

// Sizes are checked before anything is made. An array holds at most
// 2**32 - 1 items, and no more than the heap could hold at 8 bytes an item:
// V8 ends the whole process, past any handler, when its heap runs out, and
// grows toward that end for a long while first. The heap's limit is read
// once where the host tells it (Node); elsewhere the array bound alone holds.
let __PY_MAX_ITEMS = 0;

export function __pyReserveItems(n) {
  if (__PY_MAX_ITEMS === 0) __PY_MAX_ITEMS = __pyMaxItems();
  if (n > __PY_MAX_ITEMS) throw new MemoryError();
}

function __pyMaxItems() {
  let heap = 0;
  try {
    const v8 = globalThis.process?.getBuiltinModule?.("node:v8");
    heap = v8?.getHeapStatistics?.().heap_size_limit ?? 0;
  } catch {
    heap = 0;
  }
  return heap > 0 ? Math.min(4294967295, Math.floor(heap / 8)) : 4294967295;
}

// Bytes live outside the heap: the longest typed array the engines make is
// 2**32 bytes, and an allocation the system refuses is a RangeError that
// __pyHostSize turns into MemoryError.
export function __pyReserveBytes(n) {
  if (n > 4294967296) throw new MemoryError();
}

// `s * n` for a str. A length past the index range is OverflowError, as in
// CPython; one the engine cannot hold (V8: 2**29 - 24 code units) it
// refuses at once, before making anything, and that is MemoryError.
export function __pyStrRepeat(s, n) {
  if (n <= 0 || s.length === 0) return "";
  if (s.length * n >= 2 ** 63) throw new OverflowError("repeated string is too long");
  try {
    return s.repeat(n);
  } catch (e) {
    throw __pyHostSize(e);
  }
}

// A StopIteration escaping a generator's body would read to its consumer as
// the generator's end, silently cutting the values short: it leaves as a
// RuntimeError chained to it instead, as Python does.
export function __pyGenStop(e) {
  if (!(e instanceof StopIteration)) return e;
  const out = new RuntimeError("generator raised StopIteration");
  out.__cause__ = e;
  out.__context__ = e;
  out.__suppress_context__ = true;
  return out;
}
__pyHostIteratorNext();

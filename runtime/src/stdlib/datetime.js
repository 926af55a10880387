// The Python `datetime` module. Dates use the proleptic Gregorian calendar
// computed here (day ordinals as CPython counts them, 0001-01-01 is day 1),
// so results do not depend on the machine's time zone; only the functions
// that read the clock or convert to local time (today, now, fromtimestamp,
// timestamp and astimezone of naive values) consult the platform's Date.
import { OverflowError, TypeError, ValueError, ZeroDivisionError, __pyTypeName, __PY_FLOAT } from "../runtime.js";
import { __pyF, pyRepr, pyTuple } from "../operators.js";

const US_PER_SECOND = 1000000n;
const US_PER_DAY = 86400000000n;
const DAYS_IN_MONTH = [0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];
const DAYS_BEFORE_MONTH = [0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334];
const DAY_NAMES = ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"];
const MONTH_NAMES = ["", "January", "February", "March", "April", "May", "June", "July", "August", "September",
  "October", "November", "December"];
const MAX_ORDINAL = 3652059; // 9999-12-31
const EPOCH_ORDINAL = 719163; // 1970-01-01

function isLeap(y) {
  return y % 4 === 0 && (y % 100 !== 0 || y % 400 === 0);
}

function daysInMonth(y, m) {
  return m === 2 && isLeap(y) ? 29 : DAYS_IN_MONTH[m];
}

function toOrdinal(y, m, d) {
  const py = y - 1;
  return py * 365 + Math.floor(py / 4) - Math.floor(py / 100) + Math.floor(py / 400) +
    DAYS_BEFORE_MONTH[m] + (m > 2 && isLeap(y) ? 1 : 0) + d;
}

function fromOrdinal(n) {
  if (n < 1 || n > MAX_ORDINAL) throw new OverflowError("date value out of range");
  let rest = n - 1;
  const n400 = Math.floor(rest / 146097);
  rest %= 146097;
  const n100 = Math.floor(rest / 36524);
  rest %= 36524;
  const n4 = Math.floor(rest / 1461);
  rest %= 1461;
  const n1 = Math.floor(rest / 365);
  rest %= 365;
  const year = n400 * 400 + n100 * 100 + n4 * 4 + n1 + 1;
  if (n1 === 4 || n100 === 4) return [year - 1, 12, 31];
  let month = 1;
  while (month < 12 && rest >= DAYS_BEFORE_MONTH[month + 1] + (month + 1 > 2 && isLeap(year) ? 1 : 0)) month++;
  return [year, month, rest - DAYS_BEFORE_MONTH[month] - (month > 2 && isLeap(year) ? 1 : 0) + 1];
}

function pad(n, width) {
  return String(n).padStart(width, "0");
}

function floorDiv(a, b) {
  const q = a / b;
  return a % b !== 0n && (a < 0n) !== (b < 0n) ? q - 1n : q;
}

// ---- arguments ----

// The trailing plain object of a call holds its keyword arguments. Trailing
// undefined values are absent arguments (a str-method helper that lands on
// this object's method of the same name passes its unused ones).
function splitKeywords(args) {
  let end = args.length;
  while (end > 0 && args[end - 1] === undefined) end--;
  if (end < args.length) args = args.slice(0, end);
  const last = args[args.length - 1];
  if (last !== null && typeof last === "object" && Object.getPrototypeOf(last) === Object.prototype) {
    return [args.slice(0, -1), last];
  }
  return [args, {}];
}

// Positional and keyword arguments bound to `names`; a missing one takes
// its default, and one without a default is an error.
function bind(what, args, names, defaults) {
  const [pos, kw] = splitKeywords(args);
  if (pos.length > names.length) {
    throw new TypeError(what + "() takes at most " + names.length + " arguments (" + pos.length + " given)");
  }
  for (const k of Object.keys(kw)) {
    if (!names.includes(k)) {
      throw new TypeError("'" + k + "' is an invalid keyword argument for " + (CONSTRUCTORS.has(what) ? "__new__" : what) + "()");
    }
  }
  return names.map((name, i) => {
    if (Object.prototype.hasOwnProperty.call(kw, name)) return kw[name];
    if (i < pos.length && pos[i] !== undefined) return pos[i];
    if (!(name in defaults)) throw new TypeError(what + "() missing required argument '" + name + "'");
    return defaults[name];
  });
}

const CONSTRUCTORS = new Set(["timedelta", "timezone", "date", "time", "datetime"]);

function intField(v) {
  if (typeof v === "boolean") return v ? 1 : 0;
  if (typeof v === "bigint") return Number(v);
  if (typeof v === "number" && Number.isInteger(v)) return v;
  throw new TypeError("'" + __pyTypeName(v) + "' object cannot be interpreted as an integer");
}

function checkDate(y, m, d) {
  if (y < 1 || y > 9999) throw new ValueError("year " + y + " is out of range");
  if (m < 1 || m > 12) throw new ValueError("month must be in 1..12");
  if (d < 1 || d > daysInMonth(y, m)) throw new ValueError("day is out of range for month");
}

function checkTime(h, mi, s, us) {
  if (h < 0 || h > 23) throw new ValueError("hour must be in 0..23");
  if (mi < 0 || mi > 59) throw new ValueError("minute must be in 0..59");
  if (s < 0 || s > 59) throw new ValueError("second must be in 0..59");
  if (us < 0 || us > 999999) throw new ValueError("microsecond must be in 0..999999");
}

function checkTzinfo(tz) {
  if (tz !== null && tz !== undefined && !(tz instanceof timezone)) {
    throw new TypeError("tzinfo argument must be None or of a tzinfo subclass, not type '" + __pyTypeName(tz) + "'");
  }
  return tz ?? null;
}

function notOrderable(op, a, b) {
  return new TypeError("'" + op + "' not supported between instances of '" + a + "' and '" + __pyTypeName(b) + "'");
}

// The four orderings from one three-way comparison; `cmp` gives undefined
// for an operand of another kind.
function orderings(cls, typeName, cmp) {
  for (const [name, op, test] of [["__lt__", "<", (c) => c < 0], ["__le__", "<=", (c) => c <= 0],
    ["__gt__", ">", (c) => c > 0], ["__ge__", ">=", (c) => c >= 0]]) {
    cls.prototype[name] = function (other) {
      const c = cmp(this, other);
      if (c === undefined) throw notOrderable(op, typeName, other);
      return test(c);
    };
  }
  cls.prototype.__eq__ = function (other) {
    return other instanceof cls && cmp(this, other, true) === 0;
  };
  cls.prototype.__ne__ = function (other) {
    return !this.__eq__(other);
  };
}

function sign(a, b) {
  return a < b ? -1 : a > b ? 1 : 0;
}

// ---- timedelta ----

const TD_UNITS = [["days", 86400000000], ["seconds", 1000000], ["microseconds", 1], ["milliseconds", 1000],
  ["minutes", 60000000], ["hours", 3600000000], ["weeks", 604800000000]];

const TD_NAMES = TD_UNITS.map(([n]) => n);
const TD_DEFAULTS = Object.fromEntries(TD_NAMES.map((n) => [n, 0]));

// Round half to even, as CPython rounds a fractional microsecond.
function roundHalfEven(x) {
  const f = Math.floor(x);
  const diff = x - f;
  if (diff > 0.5) return f + 1;
  if (diff < 0.5) return f;
  return f % 2 === 0 ? f : f + 1;
}

function tdFrom(us) {
  const td = Object.create(timedelta.prototype);
  if (us < -86399999999999999999n || us > 86399999999999999999n) {
    throw new OverflowError("days=" + floorDiv(us, US_PER_DAY) + "; must have magnitude <= 999999999");
  }
  td._us = us;
  return td;
}

function usOf(v, unit, name) {
  if (typeof v === "boolean") v = v ? 1 : 0;
  if (typeof v === "bigint") return v * BigInt(unit);
  if (typeof v === "number" && Number.isInteger(v) && Number.isSafeInteger(v * unit)) return BigInt(v * unit);
  if (typeof v === "number" || (v !== null && typeof v === "object" && v[__PY_FLOAT] === true)) {
    const x = Number(v) * unit;
    if (!Number.isFinite(x)) throw new OverflowError("cannot convert float " + pyRepr(v) + " to integer");
    return x;
  }
  throw new TypeError("unsupported type for timedelta " + name + " component: " + __pyTypeName(v));
}

export class timedelta {
  constructor(...args) {
    const values = bind("timedelta", args, TD_NAMES, TD_DEFAULTS);
    let exact = 0n;
    let frac = 0;
    values.forEach((v, i) => {
      const part = usOf(v, TD_UNITS[i][1], TD_UNITS[i][0]);
      if (typeof part === "bigint") exact += part;
      else frac += part;
    });
    return tdFrom(exact + BigInt(roundHalfEven(frac)));
  }

  get days() {
    return Number(floorDiv(this._us, US_PER_DAY));
  }

  get seconds() {
    return Number((this._us - floorDiv(this._us, US_PER_DAY) * US_PER_DAY) / US_PER_SECOND);
  }

  get microseconds() {
    return Number(((this._us % US_PER_SECOND) + US_PER_SECOND) % US_PER_SECOND);
  }

  total_seconds() {
    return __pyF(Number(this._us) / 1e6);
  }

  __add__(other) {
    return other instanceof timedelta ? tdFrom(this._us + other._us) : undefined;
  }

  __sub__(other) {
    return other instanceof timedelta ? tdFrom(this._us - other._us) : undefined;
  }

  __neg__() {
    return tdFrom(-this._us);
  }

  __pos__() {
    return this;
  }

  __abs__() {
    return this._us < 0n ? tdFrom(-this._us) : this;
  }

  __bool__() {
    return this._us !== 0n;
  }

  __mul__(other) {
    if (typeof other === "boolean" || typeof other === "bigint" || (typeof other === "number" && Number.isInteger(other))) {
      return tdFrom(this._us * BigInt(other));
    }
    if (typeof other === "number" || (other !== null && typeof other === "object" && other[__PY_FLOAT] === true)) {
      return tdFrom(BigInt(roundHalfEven(Number(this._us) * Number(other))));
    }
    return undefined;
  }

  __rmul__(other) {
    return this.__mul__(other);
  }

  __truediv__(other) {
    if (other instanceof timedelta) {
      if (other._us === 0n) throw new ZeroDivisionError("division by zero");
      return __pyF(Number(this._us) / Number(other._us));
    }
    if (typeof other === "number" || typeof other === "bigint" || (other !== null && typeof other === "object" && other[__PY_FLOAT] === true)) {
      if (Number(other) === 0) throw new ZeroDivisionError("division by zero");
      return tdFrom(BigInt(roundHalfEven(Number(this._us) / Number(other))));
    }
    return undefined;
  }

  __floordiv__(other) {
    if (other instanceof timedelta) {
      if (other._us === 0n) throw new ZeroDivisionError("integer division or modulo by zero");
      const q = floorDiv(this._us, other._us);
      return Number.isSafeInteger(Number(q)) ? Number(q) : q;
    }
    if (typeof other === "number" && Number.isInteger(other) || typeof other === "bigint") {
      if (Number(other) === 0) throw new ZeroDivisionError("integer division or modulo by zero");
      return tdFrom(floorDiv(this._us, BigInt(other)));
    }
    return undefined;
  }

  __str__() {
    const days = this.days;
    let s = this.seconds;
    const hh = Math.floor(s / 3600);
    s %= 3600;
    let out = hh + ":" + pad(Math.floor(s / 60), 2) + ":" + pad(s % 60, 2);
    if (this.microseconds !== 0) out += "." + pad(this.microseconds, 6);
    if (days !== 0) out = days + (Math.abs(days) === 1 ? " day, " : " days, ") + out;
    return out;
  }

  __repr__() {
    const parts = [["days", this.days], ["seconds", this.seconds], ["microseconds", this.microseconds]]
      .filter(([, v]) => v !== 0).map(([k, v]) => k + "=" + v);
    return "datetime.timedelta(" + (parts.length ? parts.join(", ") : "0") + ")";
  }

  toString() {
    return this.__str__();
  }
}
// CPython names these types with their module, in reprs and messages.
timedelta.__name__ = "datetime.timedelta";
timedelta.__module__ = "datetime";
orderings(timedelta, "datetime.timedelta", (a, b) => (b instanceof timedelta ? sign(a._us, b._us) : undefined));

// ---- timezone ----

export class timezone {
  constructor(...args) {
    const [offset, name] = bind("timezone", args, ["offset", "name"], { name: null });
    if (!(offset instanceof timedelta)) {
      throw new TypeError("offset must be a timedelta");
    }
    if (offset._us <= -US_PER_DAY || offset._us >= US_PER_DAY) {
      throw new ValueError("offset must be a timedelta strictly between -timedelta(hours=24) and timedelta(hours=24), not " +
        pyRepr(offset) + ".");
    }
    if (name !== null && typeof name !== "string") {
      throw new TypeError("timezone() argument 2 must be str, not " + __pyTypeName(name));
    }
    this._offset = offset;
    this._name = name;
  }

  utcoffset(dt) {
    return this._offset;
  }

  tzname(dt) {
    if (this._name !== null) return this._name;
    return offsetText("UTC", this._offset._us, ":", "UTC");
  }

  __eq__(other) {
    return other instanceof timezone && this._offset._us === other._offset._us;
  }

  __ne__(other) {
    return !this.__eq__(other);
  }

  __repr__() {
    if (this._offset._us === 0n && this._name === null) return "datetime.timezone.utc";
    return "datetime.timezone(" + pyRepr(this._offset) + (this._name !== null ? ", " + pyRepr(this._name) : "") + ")";
  }

  __str__() {
    return this.tzname(null);
  }

  toString() {
    return this.__str__();
  }
}
timezone.__name__ = "datetime.timezone";
timezone.__module__ = "datetime";
timezone.utc = new timezone(new timedelta(0));

// An offset as +HH:MM (with :SS and .ffffff when present); `zero` stands for
// a zero offset when given.
function offsetText(prefix, us, sep, zero) {
  if (us === 0n && zero !== undefined) return zero;
  const neg = us < 0n;
  let rest = neg ? -us : us;
  const micro = Number(rest % US_PER_SECOND);
  rest /= US_PER_SECOND;
  const secs = Number(rest);
  let out = prefix + (neg ? "-" : "+") + pad(Math.floor(secs / 3600), 2) + sep + pad(Math.floor(secs / 60) % 60, 2);
  if (secs % 60 !== 0 || micro !== 0) out += sep + pad(secs % 60, 2);
  if (micro !== 0) out += "." + pad(micro, 6);
  return out;
}

// ---- shared formatting ----

function ctimeText(y, m, d, hh, mi, ss) {
  const wd = (toOrdinal(y, m, d) + 6) % 7;
  return DAY_NAMES[wd].slice(0, 3) + " " + MONTH_NAMES[m].slice(0, 3) + " " + String(d).padStart(2, " ") + " " +
    pad(hh, 2) + ":" + pad(mi, 2) + ":" + pad(ss, 2) + " " + pad(y, 4);
}

function strftimeText(fmt, y, m, d, hh, mi, ss, us, tz) {
  if (typeof fmt !== "string") throw new TypeError("strftime() argument 1 must be str, not " + __pyTypeName(fmt));
  const ord = toOrdinal(y, m, d);
  const wd = (ord + 6) % 7;
  return fmt.replace(/%(.)/gs, (all, c) => {
    switch (c) {
      case "Y": return pad(y, 4);
      case "y": return pad(y % 100, 2);
      case "m": return pad(m, 2);
      case "d": return pad(d, 2);
      case "H": return pad(hh, 2);
      case "M": return pad(mi, 2);
      case "S": return pad(ss, 2);
      case "f": return pad(us, 6);
      case "A": return DAY_NAMES[wd];
      case "a": return DAY_NAMES[wd].slice(0, 3);
      case "B": return MONTH_NAMES[m];
      case "b": return MONTH_NAMES[m].slice(0, 3);
      case "w": return String((wd + 1) % 7);
      case "j": return pad(ord - toOrdinal(y, 1, 1) + 1, 3);
      case "I": return pad(hh % 12 === 0 ? 12 : hh % 12, 2);
      case "p": return hh < 12 ? "AM" : "PM";
      case "z": return tz ? offsetText("", tz._offset._us, "") : "";
      case "Z": return tz ? tz.tzname(null) : "";
      case "%": return "%";
      default: return all;
    }
  });
}

// ---- date ----

function dateOf(y, m, d) {
  const out = Object.create(date.prototype);
  out.year = y;
  out.month = m;
  out.day = d;
  return out;
}

function dateFromOrdinal(n) {
  return dateOf(...fromOrdinal(n));
}

export class date {
  constructor(...args) {
    const [y, m, d] = bind("date", args, ["year", "month", "day"], {}).map(intField);
    checkDate(y, m, d);
    this.year = y;
    this.month = m;
    this.day = d;
  }

  static today() {
    const now = new Date();
    return dateOf(now.getFullYear(), now.getMonth() + 1, now.getDate());
  }

  static fromisoformat(s) {
    const m = typeof s === "string" ? /^(\d{4})-(\d{2})-(\d{2})$/.exec(s) : null;
    if (m === null) throw invalidIso(s);
    return new date(Number(m[1]), Number(m[2]), Number(m[3]));
  }

  isoformat() {
    return pad(this.year, 4) + "-" + pad(this.month, 2) + "-" + pad(this.day, 2);
  }

  weekday() {
    return (toOrdinal(this.year, this.month, this.day) + 6) % 7;
  }

  isoweekday() {
    return this.weekday() + 1;
  }

  replace(...args) {
    const [y, m, d] = bind("replace", args, ["year", "month", "day"],
      { year: this.year, month: this.month, day: this.day });
    return new date(y, m, d);
  }

  ctime() {
    return ctimeText(this.year, this.month, this.day, 0, 0, 0);
  }

  strftime(fmt) {
    return strftimeText(fmt, this.year, this.month, this.day, 0, 0, 0, 0, null);
  }

  __format__(spec) {
    return formatFields(this, spec, (fmt) => this.strftime(fmt));
  }

  __add__(other) {
    if (!(other instanceof timedelta)) return undefined;
    return dateFromOrdinal(toOrdinal(this.year, this.month, this.day) + other.days);
  }

  __radd__(other) {
    return this.__add__(other);
  }

  __sub__(other) {
    if (other instanceof timedelta) return dateFromOrdinal(toOrdinal(this.year, this.month, this.day) - other.days);
    if (other instanceof date) {
      const days = toOrdinal(this.year, this.month, this.day) - toOrdinal(other.year, other.month, other.day);
      return tdFrom(BigInt(days) * US_PER_DAY);
    }
    return undefined;
  }

  __str__() {
    return this.isoformat();
  }

  __repr__() {
    return "datetime.date(" + this.year + ", " + this.month + ", " + this.day + ")";
  }

  toString() {
    return this.__str__();
  }
}
date.__name__ = "datetime.date";
date.__module__ = "datetime";
orderings(date, "datetime.date", (a, b) => (b instanceof date
  ? sign(toOrdinal(a.year, a.month, a.day), toOrdinal(b.year, b.month, b.day)) : undefined));

// `format(d, spec)` and `f"{d:spec}"` read a non-empty spec as a strftime
// format, as Python's date, time and datetime do; an empty one is str(d).
function formatFields(value, spec, strftime) {
  if (typeof spec !== "string") {
    // CPython's argument check names None itself, not its type.
    const got = spec === null || spec === undefined ? "None" : __pyTypeName(spec);
    throw new TypeError("__format__() argument 1 must be str, not " + got);
  }
  return spec.length === 0 ? value.__str__() : strftime(spec);
}

function invalidIso(s) {
  return new ValueError("Invalid isoformat string: " + pyRepr(s));
}

// ---- time ----

function timeText(hh, mi, ss, us) {
  return pad(hh, 2) + ":" + pad(mi, 2) + ":" + pad(ss, 2) + (us !== 0 ? "." + pad(us, 6) : "");
}

function timeReprFields(hh, mi, ss, us) {
  let out = hh + ", " + mi;
  if (ss !== 0 || us !== 0) out += ", " + ss;
  if (us !== 0) out += ", " + us;
  return out;
}

export class time {
  constructor(...args) {
    const [hh, mi, ss, us] = bind("time", args, ["hour", "minute", "second", "microsecond"],
      { hour: 0, minute: 0, second: 0, microsecond: 0 }).map(intField);
    checkTime(hh, mi, ss, us);
    this.hour = hh;
    this.minute = mi;
    this.second = ss;
    this.microsecond = us;
  }

  isoformat() {
    return timeText(this.hour, this.minute, this.second, this.microsecond);
  }

  // A time formats as CPython's does, on the date 1900-01-01.
  __format__(spec) {
    return formatFields(this, spec,
      (fmt) => strftimeText(fmt, 1900, 1, 1, this.hour, this.minute, this.second, this.microsecond, null));
  }

  __str__() {
    return this.isoformat();
  }

  __repr__() {
    return "datetime.time(" + timeReprFields(this.hour, this.minute, this.second, this.microsecond) + ")";
  }

  toString() {
    return this.__str__();
  }
}
time.__name__ = "datetime.time";
time.__module__ = "datetime";
orderings(time, "datetime.time", (a, b) => (b instanceof time ? sign(timeKey(a), timeKey(b)) : undefined));

function timeKey(t) {
  return ((t.hour * 60 + t.minute) * 60 + t.second) * 1000000 + t.microsecond;
}

// ---- datetime ----

const DT_FIELDS = ["year", "month", "day", "hour", "minute", "second", "microsecond", "tzinfo"];

function datetimeOf(y, mo, d, hh, mi, ss, us, tz) {
  const out = Object.create(datetime.prototype);
  Object.assign(out, { year: y, month: mo, day: d, hour: hh, minute: mi, second: ss, microsecond: us, tzinfo: tz });
  return out;
}

// The fields read as UTC, in microseconds from 0001-01-01.
function wallKey(dt) {
  return (BigInt(toOrdinal(dt.year, dt.month, dt.day)) * 86400n +
    BigInt((dt.hour * 60 + dt.minute) * 60 + dt.second)) * US_PER_SECOND + BigInt(dt.microsecond);
}

function fromWallKey(key, tz) {
  const days = floorDiv(key, US_PER_DAY);
  let rest = Number(key - days * US_PER_DAY);
  const [y, mo, d] = fromOrdinal(Number(days));
  const us = rest % 1000000;
  rest = (rest - us) / 1000000;
  return datetimeOf(y, mo, d, Math.floor(rest / 3600), Math.floor(rest / 60) % 60, rest % 60, us, tz);
}

// The instant of an aware value, in microseconds from 0001-01-01 UTC.
function utcKey(dt) {
  return wallKey(dt) - dt.tzinfo._offset._us;
}

// A host Date of the fields read as local time.
function localDate(dt) {
  const out = new Date(2000, 0, 1, dt.hour, dt.minute, dt.second, Math.floor(dt.microsecond / 1000));
  out.setFullYear(dt.year, dt.month - 1, dt.day);
  return out;
}

function fromLocalDate(js, us) {
  return datetimeOf(js.getFullYear(), js.getMonth() + 1, js.getDate(), js.getHours(), js.getMinutes(),
    js.getSeconds(), us, null);
}

function fromEpochUs(epochUs, tz) {
  return fromWallKey(epochUs + BigInt(EPOCH_ORDINAL) * US_PER_DAY + tz._offset._us, tz);
}

function nowEpochUs() {
  return BigInt(Date.now()) * 1000n;
}

function naiveAwareError(what) {
  return new TypeError("can't " + what + " offset-naive and offset-aware datetimes");
}

export class datetime {
  constructor(...args) {
    const v = bind("datetime", args, DT_FIELDS,
      { hour: 0, minute: 0, second: 0, microsecond: 0, tzinfo: null });
    const [y, mo, d, hh, mi, ss, us] = v.slice(0, 7).map(intField);
    checkDate(y, mo, d);
    checkTime(hh, mi, ss, us);
    Object.assign(this, { year: y, month: mo, day: d, hour: hh, minute: mi, second: ss, microsecond: us,
      tzinfo: checkTzinfo(v[7]) });
  }

  static now(...args) {
    const [tz] = bind("now", args, ["tz"], { tz: null });
    if (checkTzinfo(tz) !== null) return fromEpochUs(nowEpochUs(), tz);
    const js = new Date();
    return fromLocalDate(js, js.getMilliseconds() * 1000);
  }

  static utcnow() {
    return fromEpochUs(nowEpochUs(), timezone.utc)._naive();
  }

  static today() {
    return datetime.now();
  }

  static fromtimestamp(...args) {
    const [ts, tz] = bind("fromtimestamp", args, ["timestamp", "tz"], { tz: null });
    const secs = Number(ts);
    if (!Number.isFinite(secs)) throw new ValueError("cannot convert float " + pyRepr(ts) + " to integer");
    const epochUs = BigInt(roundHalfEven(secs * 1e6));
    if (checkTzinfo(tz) !== null) return fromEpochUs(epochUs, tz);
    const ms = floorDiv(epochUs, 1000n);
    const js = new Date(Number(ms));
    return fromLocalDate(js, js.getMilliseconds() * 1000 + Number(epochUs - ms * 1000n));
  }

  // YYYY-MM-DD, then optionally any one separator and HH[:MM[:SS[.fff[fff]]]]
  // with an offset (+HH:MM[:SS], or Z).
  static fromisoformat(s) {
    const m = typeof s === "string"
      ? /^(\d{4})-(\d{2})-(\d{2})(?:.(\d{2})(?::(\d{2})(?::(\d{2})(?:[.,](\d+))?)?)?(?:(Z)|([+-])(\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{6}))?)?)?)?$/su.exec(s)
      : null;
    if (m === null) throw invalidIso(s);
    const num = (x) => (x === undefined ? 0 : Number(x));
    let tz = null;
    if (m[8] !== undefined) tz = timezone.utc;
    else if (m[9] !== undefined) {
      const off = new timedelta({ hours: num(m[10]), minutes: num(m[11]), seconds: num(m[12]), microseconds: num(m[13]) });
      tz = new timezone(m[9] === "-" ? off.__neg__() : off);
    }
    const frac = m[7] === undefined ? 0 : Number(m[7].slice(0, 6).padEnd(6, "0"));
    return new datetime(num(m[1]), num(m[2]), num(m[3]), num(m[4]), num(m[5]), num(m[6]), frac, tz);
  }

  static strptime(string, format) {
    if (typeof string !== "string" || typeof format !== "string") {
      throw new TypeError("strptime() argument 1 must be str, not " + __pyTypeName(typeof string !== "string" ? string : format));
    }
    const [regex, fields] = strptimePattern(format);
    const m = regex.exec(string);
    if (m === null) {
      throw new ValueError("time data " + pyRepr(string) + " does not match format " + pyRepr(format));
    }
    const f = { year: 1900, month: 1, day: 1, hour: 0, minute: 0, second: 0, microsecond: 0 };
    fields.forEach((name, i) => {
      const text = m[i + 1];
      if (name === "y") {
        const v = Number(text);
        f.year = v < 69 ? 2000 + v : 1900 + v;
      } else if (name === "microsecond") f.microsecond = Number(text.padEnd(6, "0"));
      else if (name !== "ignored") f[name] = Number(text);
    });
    return new datetime(f.year, f.month, f.day, f.hour, f.minute, f.second, f.microsecond);
  }

  _naive() {
    return datetimeOf(this.year, this.month, this.day, this.hour, this.minute, this.second, this.microsecond, null);
  }

  isoformat(...args) {
    const [sep] = bind("isoformat", args, ["sep"], { sep: "T" });
    return pad(this.year, 4) + "-" + pad(this.month, 2) + "-" + pad(this.day, 2) + sep +
      timeText(this.hour, this.minute, this.second, this.microsecond) +
      (this.tzinfo ? offsetText("", this.tzinfo._offset._us, ":") : "");
  }

  replace(...args) {
    const [pos, kw] = splitKeywords(args);
    const cur = DT_FIELDS.map((k) => this[k]);
    const v = bind("replace", [...pos, kw], DT_FIELDS, Object.fromEntries(DT_FIELDS.map((k, i) => [k, cur[i]])));
    return new datetime(...v);
  }

  astimezone(...args) {
    const [tz] = bind("astimezone", args, ["tz"], { tz: null });
    const epochUs = this.tzinfo
      ? utcKey(this) - BigInt(EPOCH_ORDINAL) * US_PER_DAY
      : BigInt(localDate(this).getTime()) * 1000n + BigInt(this.microsecond % 1000);
    if (checkTzinfo(tz) !== null) return fromEpochUs(epochUs, tz);
    const ms = floorDiv(epochUs, 1000n);
    const js = new Date(Number(ms));
    const local = new timezone(new timedelta({ minutes: -js.getTimezoneOffset() }));
    return fromEpochUs(epochUs, local);
  }

  timestamp() {
    if (this.tzinfo) return __pyF(Number(utcKey(this) - BigInt(EPOCH_ORDINAL) * US_PER_DAY) / 1e6);
    return __pyF(localDate(this).getTime() / 1000 + (this.microsecond % 1000) / 1e6);
  }

  date() {
    return dateOf(this.year, this.month, this.day);
  }

  time() {
    const out = Object.create(time.prototype);
    return Object.assign(out, { hour: this.hour, minute: this.minute, second: this.second, microsecond: this.microsecond });
  }

  weekday() {
    return (toOrdinal(this.year, this.month, this.day) + 6) % 7;
  }

  isoweekday() {
    return this.weekday() + 1;
  }

  utcoffset() {
    return this.tzinfo ? this.tzinfo._offset : null;
  }

  tzname() {
    return this.tzinfo ? this.tzinfo.tzname(this) : null;
  }

  timetuple() {
    return fieldsTuple(this, -1);
  }

  utctimetuple() {
    return fieldsTuple(this.tzinfo ? fromWallKey(utcKey(this), null) : this, 0);
  }

  ctime() {
    return ctimeText(this.year, this.month, this.day, this.hour, this.minute, this.second);
  }

  strftime(fmt) {
    return strftimeText(fmt, this.year, this.month, this.day, this.hour, this.minute, this.second, this.microsecond,
      this.tzinfo);
  }

  __format__(spec) {
    return formatFields(this, spec, (fmt) => this.strftime(fmt));
  }

  __add__(other) {
    if (!(other instanceof timedelta)) return undefined;
    return fromWallKey(wallKey(this) + other._us, this.tzinfo);
  }

  __radd__(other) {
    return this.__add__(other);
  }

  __sub__(other) {
    if (other instanceof timedelta) return fromWallKey(wallKey(this) - other._us, this.tzinfo);
    if (other instanceof datetime) {
      if (!this.tzinfo !== !other.tzinfo) throw naiveAwareError("subtract");
      return tdFrom(compareKey(this) - compareKey(other));
    }
    return undefined;
  }

  __str__() {
    return this.isoformat(" ");
  }

  __repr__() {
    return "datetime.datetime(" + this.year + ", " + this.month + ", " + this.day + ", " +
      timeReprFields(this.hour, this.minute, this.second, this.microsecond) +
      (this.tzinfo ? ", tzinfo=" + pyRepr(this.tzinfo) : "") + ")";
  }

  toString() {
    return this.__str__();
  }
}
datetime.__name__ = "datetime.datetime";
datetime.__module__ = "datetime";

function compareKey(dt) {
  return dt.tzinfo ? utcKey(dt) : wallKey(dt);
}

orderings(datetime, "datetime.datetime", (a, b, equality) => {
  if (!(b instanceof datetime)) return undefined;
  if (!a.tzinfo !== !b.tzinfo) {
    // Naive and aware values are never equal, and have no order.
    if (equality) return 1;
    throw naiveAwareError("compare");
  }
  return sign(compareKey(a), compareKey(b));
});

function fieldsTuple(dt, last) {
  const ord = toOrdinal(dt.year, dt.month, dt.day);
  return pyTuple(dt.year, dt.month, dt.day, dt.hour, dt.minute, dt.second, (ord + 6) % 7,
    ord - toOrdinal(dt.year, 1, 1) + 1, last);
}

// The anchored expression of a strptime format and the fields its groups
// set, built once per format.
const strptimeCache = new Map();

function strptimePattern(format) {
  let entry = strptimeCache.get(format);
  if (entry !== undefined) return entry;
  const fields = [];
  let src = "";
  for (let i = 0; i < format.length; i++) {
    const c = format[i];
    const dir = c === "%" ? STRPTIME[format[i + 1]] : undefined;
    if (dir !== undefined) {
      src += dir[0];
      fields.push(dir[1]);
      i++;
    } else if (c === "%" && format[i + 1] === "%") {
      src += "%";
      i++;
    } else {
      src += c.replace(/[.*+?^${}()|[\]\\/]/g, "\\$&");
    }
  }
  entry = [new RegExp("^" + src + "$", "su"), fields];
  if (strptimeCache.size >= 256) strptimeCache.delete(strptimeCache.keys().next().value);
  strptimeCache.set(format, entry);
  return entry;
}

// strptime directives: the text each one matches and the field it sets.
const STRPTIME = {
  Y: ["(\\d{4})", "year"],
  m: ["(\\d{1,2})", "month"],
  d: ["(\\d{1,2})", "day"],
  H: ["(\\d{1,2})", "hour"],
  M: ["(\\d{1,2})", "minute"],
  S: ["(\\d{1,2})", "second"],
  y: ["(\\d{2})", "y"],
  f: ["(\\d{1,6})", "microsecond"],
  j: ["(\\d{1,3})", "ignored"],
};

//# sourceMappingURL=datetime.js.map

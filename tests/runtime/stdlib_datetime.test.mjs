// The `datetime` module against CPython 3.11. The cases fix their own
// fields or compare instants, so they hold in any time zone; the few that
// read local time set the zone themselves.
import test from "node:test";
import assert from "node:assert/strict";
import { differential, importPkg, runNode, pkgPath } from "./lib/harness.mjs";
import { pathToFileURL } from "node:url";

const dt = await importPkg("src/stdlib/datetime.js");
const classes = await importPkg("src/classes.js");
globalThis.__nvDt = { ...dt, utc: dt.timezone.utc, __pyIsInstance: classes.__pyIsInstance };
const setup = "return globalThis.__nvDt;";
const pySetup = "from datetime import timedelta, timezone, date, time, datetime\nutc = timezone.utc";

differential("datetime: timedelta", {
  jsSetup: setup,
  pySetup,
  rows: [
    ["((t) => pyTuple(t.days, t.seconds, t.microseconds))(new timedelta({ hours: 25 }))",
      "(lambda t: (t.days, t.seconds, t.microseconds))(timedelta(hours=25))"],
    ["pyStr(new timedelta({ hours: 25 }))", "str(timedelta(hours=25))"],
    ["((t) => pyTuple(t.days, t.seconds, t, pyStr(t)))(new timedelta({ hours: -5 }))",
      "(lambda t: (t.days, t.seconds, t, str(t)))(timedelta(hours=-5))"],
    ["new timedelta()", "timedelta()"],
    ["new timedelta(1, 2, 3)", "timedelta(1, 2, 3)"],
    ["new timedelta(0, 0, 0, 1, 2, 3, 4)", "timedelta(0, 0, 0, 1, 2, 3, 4)"],
    ["new timedelta({ weeks: 1, days: -1, minutes: 90, milliseconds: 1.5, microseconds: -7 })",
      "timedelta(weeks=1, days=-1, minutes=90, milliseconds=1.5, microseconds=-7)"],
    ["new timedelta({ hours: 1.5, seconds: 0.0000005 })", "timedelta(hours=1.5, seconds=0.0000005)"],
    ["new timedelta({ microseconds: 2.5 })", "timedelta(microseconds=2.5)"],
    ["pyTuple(pyStr(new timedelta({ days: 2, microseconds: 500 })), pyStr(new timedelta({ days: -1 })), pyStr(new timedelta({ microseconds: -1 })))",
      "(str(timedelta(days=2, microseconds=500)), str(timedelta(days=-1)), str(timedelta(microseconds=-1)))"],
    ["pyTuple(new timedelta({ hours: 1 }).total_seconds(), new timedelta({ microseconds: 1 }).total_seconds(), new timedelta({ days: -1, seconds: 1 }).total_seconds())",
      "(timedelta(hours=1).total_seconds(), timedelta(microseconds=1).total_seconds(), timedelta(days=-1, seconds=1).total_seconds())"],
    ["pyTuple(pyEq(new timedelta({ hours: 24 }), new timedelta({ days: 1 })), pyEq(new timedelta(), 0), !pyEq(new timedelta(1), new timedelta(2)))",
      "(timedelta(hours=24) == timedelta(days=1), timedelta() == 0, timedelta(1) != timedelta(2))"],
    ["((a, b) => pyTuple(pyLt(a, b), pyGt(a, b), pyLe(a, a), pyGe(a, b)))(new timedelta(1), new timedelta(2))",
      "(lambda a, b: (a < b, a > b, a <= a, a >= b))(timedelta(1), timedelta(2))"],
    ["pyLt(new timedelta(1), 5)", "timedelta(1) < 5"],
    ["pyGt(new timedelta(1), 5)", "timedelta(1) > 5"],
    ["((a, b) => [pyAdd(a, b), pySub(a, b), pyNeg(b), pyAbs(pyNeg(b)), pyMul(a, 3), pyMul(2, a), pyMul(a, 0.5), pyDiv(a, b), pyDiv(a, 4), pyFloorDiv(b, a), pyFloorDiv(a, 7)])(new timedelta({ hours: 1 }), new timedelta({ minutes: 150 }))",
      "(lambda a, b: [a + b, a - b, -b, abs(-b), a * 3, 2 * a, a * 0.5, a / b, a / 4, b // a, a // 7])(timedelta(hours=1), timedelta(minutes=150))"],
    ["pyTuple(pyBool(new timedelta()), pyBool(new timedelta({ microseconds: 1 })))", "(bool(timedelta()), bool(timedelta(microseconds=1)))"],
    ["pyAdd(new timedelta(1), 1)", "timedelta(1) + 1"],
    ["pyDiv(new timedelta(1), new timedelta())", "timedelta(1) / timedelta()"],
    ["new timedelta({ day: 1 })", "timedelta(day=1)"],
    ["new timedelta({ hours: '1' })", "timedelta(hours='1')"],
    ["new timedelta(1000000000)", "timedelta(1000000000)"],
  ],
});

differential("datetime: timezone", {
  jsSetup: setup,
  pySetup,
  rows: [
    ["pyTuple(utc, pyStr(utc), utc.utcoffset(null), utc.tzname(null))", "(utc, str(utc), utc.utcoffset(None), utc.tzname(None))"],
    ["((z) => pyTuple(z, pyStr(z), z.tzname(null)))(new timezone(new timedelta({ hours: -5, minutes: -30 })))",
      "(lambda z: (z, str(z), z.tzname(None)))(timezone(timedelta(hours=-5, minutes=-30)))"],
    ["((z) => pyTuple(z, pyStr(z)))(new timezone(new timedelta({ hours: 1 }), 'CET'))",
      "(lambda z: (z, str(z)))(timezone(timedelta(hours=1), 'CET'))"],
    ["new timezone(new timedelta(0))", "timezone(timedelta(0))"],
    ["pyTuple(pyEq(new timezone(new timedelta({ hours: 1 })), new timezone(new timedelta({ minutes: 60 }))), pyEq(utc, new timezone(new timedelta({ hours: 1 }))))",
      "(timezone(timedelta(hours=1)) == timezone(timedelta(minutes=60)), utc == timezone(timedelta(hours=1)))"],
    ["new timezone(new timedelta({ hours: 24 }))", "timezone(timedelta(hours=24))"],
  ],
});

differential("datetime: date", {
  jsSetup: setup,
  pySetup,
  rows: [
    ["pySub(new date(2024, 3, 1), new timedelta({ days: 1 }))", "date(2024, 3, 1) - timedelta(days=1)"],
    ["pyTuple(new date(2024, 3, 1), pyStr(new date(2024, 3, 1)), new date(5, 1, 9).isoformat())",
      "(date(2024, 3, 1), str(date(2024, 3, 1)), date(5, 1, 9).isoformat())"],
    ["[new date(2024, 1, 1), new date(1, 1, 1), new date(1900, 3, 1), new date(2000, 2, 29), new date(9999, 12, 31)].map((d) => pyTuple(d.weekday(), d.isoweekday(), d.ctime()))",
      "[(d.weekday(), d.isoweekday(), d.ctime()) for d in [date(2024, 1, 1), date(1, 1, 1), date(1900, 3, 1), date(2000, 2, 29), date(9999, 12, 31)]]"],
    ["pyTuple(pySub(new date(2024, 3, 11), new date(2024, 3, 10)), pySub(new date(2000, 1, 1), new date(2024, 12, 25)))",
      "(date(2024, 3, 11) - date(2024, 3, 10), date(2000, 1, 1) - date(2024, 12, 25))"],
    ["pyTuple(pyAdd(new date(2023, 12, 31), new timedelta({ hours: 49 })), pyAdd(new timedelta(366), new date(2024, 1, 1)), pySub(new date(2024, 3, 1), new timedelta({ seconds: 1 })))",
      "(date(2023, 12, 31) + timedelta(hours=49), timedelta(366) + date(2024, 1, 1), date(2024, 3, 1) - timedelta(seconds=1))"],
    ["pySub(new date(1, 1, 1), new timedelta(1))", "date(1, 1, 1) - timedelta(1)"],
    ["pyTuple(new date(2024, 5, 17).replace({ day: 1 }), new date(2024, 5, 17).replace(2025), date.fromisoformat('2024-02-29'))",
      "(date(2024, 5, 17).replace(day=1), date(2024, 5, 17).replace(2025), date.fromisoformat('2024-02-29'))"],
    ["new date({ year: 2024, month: 2, day: 3 })", "date(year=2024, month=2, day=3)"],
    ["date.fromisoformat('2024-1-5')", "date.fromisoformat('2024-1-5')"],
    ["new date(2023, 2, 29)", "date(2023, 2, 29)"],
    ["new date(2023, 13, 1)", "date(2023, 13, 1)"],
    ["new date(0, 1, 1)", "date(0, 1, 1)"],
    ["new date(2023, 1.5, 1)", "date(2023, 1.5, 1)"],
    ["new date(2024, 5, 17).replace({ month: 2, day: 30 })", "date(2024, 5, 17).replace(month=2, day=30)"],
    ["((a, b) => pyTuple(pyEq(a, b), pyLt(a, b), pyGe(a, b), pyEq(a, new date(2024, 1, 2)), pyEq(a, '2024-01-02')))(new date(2024, 1, 2), new date(2024, 2, 1))",
      "(lambda a, b: (a == b, a < b, a >= b, a == date(2024, 1, 2), a == '2024-01-02'))(date(2024, 1, 2), date(2024, 2, 1))"],
    ["pySorted([new date(2024, 3, 1), new date(2023, 12, 31), new date(2024, 1, 15)])",
      "sorted([date(2024, 3, 1), date(2023, 12, 31), date(2024, 1, 15)])"],
    ["pyLt(new date(2024, 1, 1), 3)", "date(2024, 1, 1) < 3"],
    ["new date(2016, 7, 4).strftime('%Y/%m/%d %A %a %B %b %w %j %H:%M:%S %I %p %y %% %Q')",
      "date(2016, 7, 4).strftime('%Y/%m/%d %A %a %B %b %w %j %H:%M:%S %I %p %y %% %Q')"],
  ],
});

differential("datetime: time", {
  jsSetup: setup,
  pySetup,
  rows: [
    ["[new time(), new time(13, 5), new time(13, 5, 1), new time(13, 5, 0, 5), new time({ minute: 7 })].map((t) => pyTuple(t, pyStr(t), t.isoformat()))",
      "[(t, str(t), t.isoformat()) for t in [time(), time(13, 5), time(13, 5, 1), time(13, 5, 0, 5), time(minute=7)]]"],
    ["pyTuple(pyEq(new time(1, 2), new time(1, 2)), pyLt(new time(1, 2), new time(1, 2, 0, 1)), pyGe(new time(3), new time(2, 59)))",
      "(time(1, 2) == time(1, 2), time(1, 2) < time(1, 2, 0, 1), time(3) >= time(2, 59))"],
    ["new time(24)", "time(24)"],
    ["new time(0, 0, 0, 1000000)", "time(0, 0, 0, 1000000)"],
  ],
});

differential("datetime: datetime", {
  jsSetup: setup,
  pySetup,
  rows: [
    ["new datetime(2020, 1, 1, { tzinfo: utc }).isoformat()", "datetime(2020, 1, 1, tzinfo=utc).isoformat()"],
    ["[new datetime(2020, 1, 1), new datetime(2020, 1, 1, 9, 5, 7), new datetime(2020, 1, 1, 0, 0, 0, 12), new datetime(2020, 1, 1, 0, 0, 0, 0, utc), new datetime(2020, 1, 1, { minute: 3, tzinfo: new timezone(new timedelta({ hours: -3 })) })].map((d) => pyTuple(d, pyStr(d), d.isoformat(), d.isoformat(' ')))",
      "[(d, str(d), d.isoformat(), d.isoformat(' ')) for d in [datetime(2020, 1, 1), datetime(2020, 1, 1, 9, 5, 7), datetime(2020, 1, 1, 0, 0, 0, 12), datetime(2020, 1, 1, 0, 0, 0, 0, utc), datetime(2020, 1, 1, minute=3, tzinfo=timezone(timedelta(hours=-3)))]]"],
    ["new datetime(2016, 1, 1).ctime()", "datetime(2016, 1, 1).ctime()"],
    ["datetime.strptime('2024-02-29 13:05', '%Y-%m-%d %H:%M')", "datetime.strptime('2024-02-29 13:05', '%Y-%m-%d %H:%M')"],
    ["datetime.strptime('24/7/4 5.25 100%', '%y/%m/%d %S.%f %%')", "datetime.strptime('24/7/4 5.25 100%', '%y/%m/%d %S.%f %%')"],
    ["datetime.strptime('99', '%y')", "datetime.strptime('99', '%y')"],
    ["datetime.strptime('2024-02-30', '%Y-%m-%d')", "datetime.strptime('2024-02-30', '%Y-%m-%d')"],
    ["datetime.strptime('2024/02/29', '%Y-%m-%d')", "datetime.strptime('2024/02/29', '%Y-%m-%d')"],
    ["datetime.strptime('(1.5)', '(%H.%M)')", "datetime.strptime('(1.5)', '(%H.%M)')"],
    ["((a, b) => pyTuple(pyEq(a, b), pyLt(a, b), pySub(a, b)))(new datetime(2020, 1, 1, 12, { tzinfo: utc }), new datetime(2020, 1, 1, 14, { tzinfo: new timezone(new timedelta({ hours: 2 })) }))",
      "(lambda a, b: (a == b, a < b, a - b))(datetime(2020, 1, 1, 12, tzinfo=utc), datetime(2020, 1, 1, 14, tzinfo=timezone(timedelta(hours=2))))"],
    ["((a, b) => pyTuple(pyLt(a, b), pyGe(a, b), pySub(b, a), pySub(a, b)))(new datetime(2024, 2, 28, 23, 30), new datetime(2024, 3, 1, 0, 15, 0, 1))",
      "(lambda a, b: (a < b, a >= b, b - a, a - b))(datetime(2024, 2, 28, 23, 30), datetime(2024, 3, 1, 0, 15, 0, 1))"],
    ["pyTuple(pyEq(new datetime(2020, 1, 1), new datetime(2020, 1, 1, { tzinfo: utc })), pyEq(new datetime(2020, 1, 1), new date(2020, 1, 1)))",
      "(datetime(2020, 1, 1) == datetime(2020, 1, 1, tzinfo=utc), datetime(2020, 1, 1) == date(2020, 1, 1))"],
    ["pyLt(new datetime(2020, 1, 1), new datetime(2020, 1, 1, { tzinfo: utc }))", "datetime(2020, 1, 1) < datetime(2020, 1, 1, tzinfo=utc)"],
    ["pySub(new datetime(2020, 1, 1), new datetime(2020, 1, 1, { tzinfo: utc }))", "datetime(2020, 1, 1) - datetime(2020, 1, 1, tzinfo=utc)"],
    ["pyLt(new datetime(2020, 1, 1), 1)", "datetime(2020, 1, 1) < 1"],
    ["pyTuple(pyAdd(new datetime(2024, 2, 28, 23, 59, 59, 999999, utc), new timedelta({ microseconds: 1 })), pySub(new datetime(2024, 3, 1), new timedelta({ hours: 0.5 })), pyAdd(new timedelta(-1), new datetime(2024, 1, 1)))",
      "(datetime(2024, 2, 28, 23, 59, 59, 999999, utc) + timedelta(microseconds=1), datetime(2024, 3, 1) - timedelta(hours=0.5), timedelta(-1) + datetime(2024, 1, 1))"],
    ["pyAdd(new datetime(9999, 12, 31, 23), new timedelta({ hours: 1 }))", "datetime(9999, 12, 31, 23) + timedelta(hours=1)"],
    ["((d) => pyTuple(d.replace({ year: 2021, tzinfo: null }), d.replace({ hour: 5 }), d.date(), d.time(), d.weekday(), d.isoweekday(), d.utcoffset(), d.tzname()))(new datetime(2020, 2, 29, 1, 2, 3, 4, new timezone(new timedelta({ hours: 5, minutes: 45 }))))",
      "(lambda d: (d.replace(year=2021, tzinfo=None), d.replace(hour=5), d.date(), d.time(), d.weekday(), d.isoweekday(), d.utcoffset(), d.tzname()))(datetime(2020, 2, 29, 1, 2, 3, 4, timezone(timedelta(hours=5, minutes=45))))"],
    ["new datetime(2020, 2, 29).replace({ year: 2021 })", "datetime(2020, 2, 29).replace(year=2021)"],
    ["((d) => pyTuple(d.astimezone(new timezone(new timedelta({ hours: -8 }))), d.astimezone({ tz: utc }), d.timestamp()))(new datetime(2021, 6, 30, 23, 30, { tzinfo: new timezone(new timedelta({ hours: 2 })) }))",
      "(lambda d: (d.astimezone(timezone(timedelta(hours=-8))), d.astimezone(tz=utc), d.timestamp()))(datetime(2021, 6, 30, 23, 30, tzinfo=timezone(timedelta(hours=2))))"],
    ["pyTuple(new datetime(2016, 12, 31, 13, 4, 5).timetuple().slice(), new datetime(2016, 12, 31, 23, 0, { tzinfo: new timezone(new timedelta({ hours: -2 })) }).utctimetuple().slice())",
      "(list(datetime(2016, 12, 31, 13, 4, 5).timetuple()), list(datetime(2016, 12, 31, 23, 0, tzinfo=timezone(timedelta(hours=-2))).utctimetuple()))"],
    ["new datetime(2016, 12, 31, 13, 4, 5, 60, new timezone(new timedelta({ hours: -2 }), 'X')).strftime('%Y-%m-%dT%H:%M:%S.%f %z %Z %I%p %j')",
      "datetime(2016, 12, 31, 13, 4, 5, 60, timezone(timedelta(hours=-2), 'X')).strftime('%Y-%m-%dT%H:%M:%S.%f %z %Z %I%p %j')"],
    ["pyTuple(new datetime(2016, 1, 1).strftime('%z|%Z'), new datetime(2016, 1, 1, 0).strftime('%I %p'), new datetime(2016, 1, 1, 12).strftime('%I %p'))",
      "(datetime(2016, 1, 1).strftime('%z|%Z'), datetime(2016, 1, 1, 0).strftime('%I %p'), datetime(2016, 1, 1, 12).strftime('%I %p'))"],
    ["['2024-02-29', '2024-02-29T13:05', '2024-02-29 13:05:09.5', '2024-02-29T13:05:09.123456+05:30', '2024-02-29T13:05:09Z', '2024-02-29T13', '2024-02-29T13:05:09-01:00'].map((s) => datetime.fromisoformat(s))",
      "[datetime.fromisoformat(s) for s in ['2024-02-29', '2024-02-29T13:05', '2024-02-29 13:05:09.5', '2024-02-29T13:05:09.123456+05:30', '2024-02-29T13:05:09Z', '2024-02-29T13', '2024-02-29T13:05:09-01:00']]"],
    ["datetime.fromisoformat('2024-02-30')", "datetime.fromisoformat('2024-02-30')"],
    ["datetime.fromisoformat('yesterday')", "datetime.fromisoformat('yesterday')"],
    ["new datetime(2020, 1, 1, 24)", "datetime(2020, 1, 1, 24)"],
    ["new datetime(2020, 1, 1, { tzinfo: 5 })", "datetime(2020, 1, 1, tzinfo=5)"],
    ["datetime.fromtimestamp(86400.25, utc)", "datetime.fromtimestamp(86400.25, utc)"],
    ["datetime.fromtimestamp(-1, { tz: new timezone(new timedelta({ hours: 1 })) })", "datetime.fromtimestamp(-1, tz=timezone(timedelta(hours=1)))"],
    ["pySorted([new datetime(2024, 1, 2), new datetime(2023, 5, 5, 5), new datetime(2024, 1, 1, 23, 59)])",
      "sorted([datetime(2024, 1, 2), datetime(2023, 5, 5, 5), datetime(2024, 1, 1, 23, 59)])"],
  ],
});

// f-strings and format() hand the format spec to __format__: a strftime format,
// or the str form when it is empty.
differential("datetime: format specs", {
  jsSetup: setup,
  pySetup,
  rows: [
    ["pyTuple(pyFormat(new date(2024, 3, 4), '%A %d %B %Y'), pyFormat(new date(2024, 3, 4), ''), pyFormat(new date(2024, 3, 4)))",
      "(format(date(2024, 3, 4), '%A %d %B %Y'), format(date(2024, 3, 4), ''), format(date(2024, 3, 4)))"],
    ["pyTuple(pyFormat(new datetime(2024, 3, 4, 13, 5, 9), '%H:%M'), pyFormat(new datetime(2024, 3, 4, 13, 5, 9, 7), ''), pyFormat(new datetime(2024, 3, 4, 13, 5), '%a %I:%M %p %j'))",
      "(format(datetime(2024, 3, 4, 13, 5, 9), '%H:%M'), format(datetime(2024, 3, 4, 13, 5, 9, 7), ''), format(datetime(2024, 3, 4, 13, 5), '%a %I:%M %p %j'))"],
    ["pyTuple(pyFormat(new time(8, 30), '%H:%M:%S %p'), pyFormat(new time(8, 30, 0, 5), ''), pyFormat(new time(23), '%Y-%m-%d %I'))",
      "(format(time(8, 30), '%H:%M:%S %p'), format(time(8, 30, 0, 5), ''), format(time(23), '%Y-%m-%d %I'))"],
    ["new date(2024, 3, 4).__format__(3)", "date(2024, 3, 4).__format__(3)"],
    ["new datetime(2024, 3, 4).__format__(null)", "datetime(2024, 3, 4).__format__(None)"],
  ],
});

differential("datetime: deliberate differences", {
  jsSetup: setup,
  pySetup,
  rows: [
    // A datetime is not a date.
    { js: "__pyIsInstance(new datetime(2020, 1, 1), date)", py: "isinstance(datetime(2020, 1, 1), date)",
      deviation: "datetime is not a date subclass", expect: "False" },
    // timetuple() is a plain tuple, not a time.struct_time.
    { js: "new datetime(2020, 1, 1).timetuple()", py: "datetime(2020, 1, 1).timetuple()",
      deviation: "timetuple is a tuple", expect: "(2020, 1, 1, 0, 0, 0, 2, 1, -1)" },
    // strptime reads numeric directives only.
    { js: "datetime.strptime('Jan 5', '%b %d')", py: "datetime.strptime('Jan 5', '%b %d')",
      deviation: "strptime without names", expect: ["ValueError", "time data 'Jan 5' does not match format '%b %d'"] },
    // %j is read and ignored.
    { js: "datetime.strptime('100', '%j')", py: "datetime.strptime('100', '%j')", deviation: "day of the year ignored",
      expect: "datetime.datetime(1900, 1, 1, 0, 0)" },
    { js: "new timezone(5)", py: "timezone(5)", deviation: "message wording",
      expect: ["TypeError", "offset must be a timedelta"] },
  ],
});

// Local-time readings run in a child process with a fixed zone, so the
// expected values hold on any machine.
function inZone(tz, body) {
  const url = pathToFileURL(pkgPath("src/stdlib/datetime.js")).href;
  const script = `import * as m from ${JSON.stringify(url)};\nimport { pyRepr } from ${JSON.stringify(pathToFileURL(pkgPath("src/index.js")).href)};\n` +
    `const { timedelta, timezone, date, time, datetime } = m;\nconsole.log(JSON.stringify((() => { ${body} })()));`;
  const saved = process.env.TZ;
  process.env.TZ = tz;
  let r;
  try {
    r = runNode(["--input-type=module", "-"], script);
  } finally {
    if (saved === undefined) delete process.env.TZ;
    else process.env.TZ = saved;
  }
  assert.equal(r.status, 0, r.stderr);
  return JSON.parse(r.stdout);
}

test("datetime: local-time readings follow the zone of the process", () => {
  const got = inZone("America/New_York", `return [
      pyRepr(new datetime(2024, 7, 1, 12).timestamp()),
      pyRepr(new datetime(2024, 1, 1, 0, 0, 0, 250).timestamp()),
      pyRepr(datetime.fromtimestamp(0)),
      pyRepr(new datetime(2024, 7, 1, 12).astimezone()),
      pyRepr(new datetime(2024, 7, 1, 12).astimezone(timezone.utc)),
      pyRepr(new datetime(2024, 3, 11).__sub__(new datetime(2024, 3, 10))),
      pyRepr(new date(2024, 3, 11).__sub__(new date(2024, 3, 10))),
      pyRepr(new datetime(2024, 7, 1, 12, { tzinfo: timezone.utc }).timestamp()),
    ];`);
    assert.deepEqual(got, [
      "1719849600.0",
      "1704085200.00025",
      "datetime.datetime(1969, 12, 31, 19, 0)",
      "datetime.datetime(2024, 7, 1, 12, 0, tzinfo=datetime.timezone(datetime.timedelta(days=-1, seconds=72000)))",
      "datetime.datetime(2024, 7, 1, 16, 0, tzinfo=datetime.timezone.utc)",
      "datetime.timedelta(days=1)",
      "datetime.timedelta(days=1)",
      "1719835200.0",
    ]);
});

test("datetime: the clock readers agree with each other", () => {
  const before = Date.now();
  const aware = dt.datetime.now(dt.timezone.utc);
  const naiveUtc = dt.datetime.utcnow();
  const after = Date.now();
  const ms = (d) => Date.UTC(d.year, d.month - 1, d.day, d.hour, d.minute, d.second) + d.microsecond / 1000;
  for (const d of [aware, naiveUtc]) {
    assert.ok(ms(d) >= before - 1 && ms(d) <= after + 1, `${d} within the call`);
  }
  assert.equal(aware.tzinfo, dt.timezone.utc);
  assert.equal(naiveUtc.tzinfo, null);
  const local = dt.datetime.now();
  const today = dt.date.today();
  assert.equal(local.tzinfo, null);
  assert.ok(Math.abs(dt.date.today().__sub__(today).days) <= 1);
  assert.ok(Math.abs(local.timestamp() * 1 - after / 1000) < 5);
  assert.ok(Math.abs(dt.datetime.today().timestamp() * 1 - after / 1000) < 5);
});

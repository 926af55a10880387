import json
import math
from collections import defaultdict, deque
from datetime import date, timedelta

from stats import mean, modes, stdev

doc = json.loads('{"name": "sensor", "readings": [3, 5, 5, 8, 5, 3, 9], "ok": true}')
readings = doc["readings"]
print(doc["name"], mean(readings), round(stdev(readings), 4), modes(readings))
print(json.dumps({"n": len(readings), "max": max(readings), "ok": doc["ok"]}, sort_keys=True))

groups = defaultdict(list)
for word in ["apple", "avocado", "banana", "blueberry", "cherry"]:
    groups[word[0]].append(word)
print(dict(groups))

window = deque(maxlen=3)
for n in range(6):
    window.append(n)
print(list(window), math.floor(7.9), math.gcd(12, 18), math.isclose(0.1 + 0.2, 0.3))

start = date(2024, 2, 27)
print([(start + timedelta(days=d)).isoformat() for d in range(4)])
print((date(2024, 3, 1) - start).days)

for bad in [-1.0, 0.0]:
    try:
        print(math.log(bad))
    except ValueError as e:
        print("log", bad, "->", e)

// The lowering's name tables: behaviour against the standard tables, entries
// that stay put across inserts, erasing while iterating, copies and moves.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "codegen_js/name_table.h"

namespace norva {
namespace {

// Names of every length the hash reads differently (empty, under four
// bytes, four to seven, whole words, and longer than a string's inline
// buffer), including ones that differ only in the last or a middle byte.
std::string name_for(unsigned n) {
  static const char* const kStems[] = {"", "a", "ab", "abc", "abcd", "abcdefg", "abcdefgh", "abcdefghi",
                                       "a_rather_long_identifier_name"};
  const char* stem = kStems[n % 9];
  return std::string(stem) + std::to_string(n / 9);
}

std::map<std::string, int> as_map(const NameMap<int>& m) {
  std::map<std::string, int> out;
  for (const auto& [k, v] : m) EXPECT_TRUE(out.emplace(k, v).second) << "visited twice: " << k;
  return out;
}

// Random inserts, assignments, erasures (by key and through iterators),
// clears, copies and moves, checked against std::unordered_map after every
// step for size, membership, values and a full iteration.
TEST(NameTables, MapBehavesAsTheStandardMap) {
  std::mt19937 rng(12345);
  NameMap<int> m;
  std::unordered_map<std::string, int> oracle;
  for (int step = 0; step < 40000; ++step) {
    const unsigned op = rng() % 100;
    const std::string key = name_for(rng() % 600);
    const int value = static_cast<int>(rng() % 1000);
    if (op < 40) {
      const bool added = m.try_emplace(key, value).second;
      EXPECT_EQ(added, oracle.try_emplace(key, value).second);
    } else if (op < 55) {
      m[key] += value;
      oracle[key] += value;
    } else if (op < 60) {
      m.insert_or_assign(key, value);
      oracle.insert_or_assign(key, value);
    } else if (op < 80) {
      EXPECT_EQ(m.erase(key), oracle.erase(key));
    } else if (op < 85) {
      auto it = m.find(key);
      ASSERT_EQ(it == m.end(), !oracle.count(key));
      if (it != m.end()) {
        m.erase(it);
        oracle.erase(key);
      }
    } else if (op < 86) {
      NameMap<int> copy(m);
      m = std::move(copy);
      EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from table is empty
    } else if (op < 87 && step % 7 == 0) {
      m.clear();
      oracle.clear();
    } else {
      auto it = m.find(key);
      ASSERT_EQ(it != m.end(), oracle.count(key) == 1);
      if (it != m.end()) {
        EXPECT_EQ(it->second, oracle.at(key));
      }
      EXPECT_EQ(m.contains(key), m.count(key) == 1);
    }
    ASSERT_EQ(m.size(), oracle.size()) << "step " << step;
    if (step % 97 == 0) {
      const std::map<std::string, int> expected(oracle.begin(), oracle.end());
      ASSERT_EQ(as_map(m), expected) << "step " << step;
    }
  }
}

TEST(NameTables, SetBehavesAsTheStandardSet) {
  std::mt19937 rng(777);
  NameSet s;
  std::set<std::string> oracle;
  for (int step = 0; step < 30000; ++step) {
    const std::string key = name_for(rng() % 400);
    switch (rng() % 4) {
      case 0:
      case 1:
        EXPECT_EQ(s.insert(key).second, oracle.insert(key).second);
        break;
      case 2:
        EXPECT_EQ(s.erase(key), oracle.erase(key));
        break;
      default:
        EXPECT_EQ(s.contains(key), oracle.count(key) == 1);
        EXPECT_EQ(s.find(key) != s.end(), oracle.count(key) == 1);
    }
    ASSERT_EQ(s.size(), oracle.size());
  }
  std::set<std::string> seen;
  for (const std::string& name : s) EXPECT_TRUE(seen.insert(name).second) << "visited twice: " << name;
  EXPECT_EQ(seen, oracle);
}

// Callers keep references and iterators to entries while they insert more;
// with a node-based table that was safe, and it must stay so.
TEST(NameTables, EntriesStayPutAcrossInserts) {
  NameMap<std::vector<int>> m;
  std::vector<std::vector<int>*> values;
  std::vector<const Ident*> keys;
  std::vector<NameMap<std::vector<int>>::iterator> its;
  for (unsigned i = 0; i < 5000; ++i) {
    auto [it, added] = m.try_emplace(name_for(i), std::vector<int>{static_cast<int>(i)});
    ASSERT_TRUE(added);
    values.push_back(&it->second);
    keys.push_back(&it->first);
    its.push_back(it);
    // A reference taken before growing the table is written through after.
    if (i > 0) values[i / 2]->push_back(static_cast<int>(i));
  }
  for (unsigned i = 0; i < 5000; ++i) {
    auto it = m.find(name_for(i));
    ASSERT_NE(it, m.end());
    EXPECT_EQ(&it->second, values[i]);
    EXPECT_EQ(&it->first, keys[i]);
    EXPECT_EQ(it, its[i]);
    EXPECT_EQ(it->second.front(), static_cast<int>(i));
  }
  EXPECT_EQ(m.at(name_for(1)), (std::vector<int>{1, 2, 3}));

  NameSet s;
  const Ident* first = &*s.insert("first").first;
  for (unsigned i = 0; i < 3000; ++i) s.insert(name_for(i));
  EXPECT_EQ(&*s.find("first"), first);
  EXPECT_EQ(*first, "first");
}

// Most tables hold a handful of names, and their first cells share one
// block with their first index. Every small size, across the index's
// growth, through copies, moves, swaps, clears and erasures: entries keep
// their places (a move takes them over where they are), and nothing is
// freed twice or kept (the sanitizer build checks both).
TEST(NameTables, SmallTablesKeepTheirCellsThroughEveryChange) {
  for (unsigned n = 0; n <= 40; ++n) {
    NameMap<std::string> m;
    std::vector<const std::string*> places;
    for (unsigned i = 0; i < n; ++i) places.push_back(&m.try_emplace(name_for(i), name_for(i + 1000)).first->second);
    for (unsigned i = 0; i < n; ++i) ASSERT_EQ(&m.at(name_for(i)), places[i]) << n << " entries, entry " << i;

    const NameMap<std::string> copy(m);
    ASSERT_EQ(copy, m) << n;
    NameMap<std::string> moved(std::move(m));
    for (unsigned i = 0; i < n; ++i) ASSERT_EQ(&moved.at(name_for(i)), places[i]) << n;
    EXPECT_TRUE(m.empty());  // NOLINT(bugprone-use-after-move): a moved-from table is empty
    m.try_emplace("again", "kept");  // a moved-from table starts over
    EXPECT_EQ(m.at("again"), "kept");

    NameMap<std::string> other{{Ident("x"), "y"}};
    other.swap(moved);
    ASSERT_EQ(other.size(), n);
    for (unsigned i = 0; i < n; ++i) ASSERT_EQ(&other.at(name_for(i)), places[i]) << n;
    EXPECT_EQ(moved.at("x"), "y");

    for (unsigned i = 0; i < n; i += 2) other.erase(name_for(i));
    other.clear();
    for (unsigned i = 0; i < n; ++i) other[name_for(i)] = "refilled";
    ASSERT_EQ(other.size(), n);

    NameSet set;
    for (unsigned i = 0; i < n; ++i) set.insert(name_for(i));
    NameSet assigned;
    assigned = set;
    EXPECT_EQ(assigned, set);
    assigned = NameSet{};
    EXPECT_TRUE(assigned.empty());
  }
}

// The module's tables hold tens of thousands of names, well past the size
// where chunks stop doubling. Growing, erasing, reusing erased places,
// clearing and refilling (the chunks kept), copying with holes closed up and
// reserving ahead, each checked against the standard map.
TEST(NameTables, LargeTablesKeepEveryEntry) {
  std::mt19937 rng(2024);
  std::unordered_map<std::string, int> oracle;
  NameMap<int> m;
  auto check = [&](const NameMap<int>& table, const char* when) {
    ASSERT_EQ(table.size(), oracle.size()) << when;
    const std::map<std::string, int> expected(oracle.begin(), oracle.end());
    ASSERT_EQ(as_map(table), expected) << when;
  };
  for (unsigned i = 0; i < 30000; ++i) {
    m[name_for(i)] = static_cast<int>(i);
    oracle[name_for(i)] = static_cast<int>(i);
  }
  check(m, "after growing");
  for (unsigned i = 0; i < 30000; i += 3) {
    EXPECT_EQ(m.erase(name_for(i)), oracle.erase(name_for(i)));
  }
  check(m, "after erasing a third");
  // Erased places are reused in a random order of keys.
  for (unsigned n = 0; n < 12000; ++n) {
    const unsigned key = 30000 + static_cast<unsigned>(rng() % 20000);
    EXPECT_EQ(m.try_emplace(name_for(key), static_cast<int>(key)).second,
              oracle.try_emplace(name_for(key), static_cast<int>(key)).second);
  }
  check(m, "after reusing erased places");
  const NameMap<int> copy(m);
  check(copy, "in a copy");
  std::vector<std::string> order_of_m;
  for (const auto& entry : m) order_of_m.push_back(entry.first);
  std::vector<std::string> order_of_copy;
  for (const auto& entry : copy) order_of_copy.push_back(entry.first);
  EXPECT_EQ(order_of_copy, order_of_m);

  m.clear();
  oracle.clear();
  check(m, "after clearing");
  for (unsigned i = 0; i < 40000; i += 2) {
    m[name_for(i)] = -static_cast<int>(i);
    oracle[name_for(i)] = -static_cast<int>(i);
  }
  check(m, "after refilling past the old size");

  NameSet s;
  s.reserve(25000);
  std::set<std::string> names;
  for (unsigned i = 0; i < 25000; ++i) {
    EXPECT_TRUE(s.insert(name_for(i * 7)).second);
    names.insert(name_for(i * 7));
  }
  EXPECT_EQ(std::set<std::string>(s.begin(), s.end()), names);
  for (unsigned i = 0; i < 25000; ++i) ASSERT_TRUE(s.contains(name_for(i * 7))) << i;
  EXPECT_FALSE(s.contains(name_for(1)));
}

TEST(NameTables, ErasingWhileIteratingVisitsEachEntryOnce) {
  NameMap<int> m;
  for (unsigned i = 0; i < 1000; ++i) m[name_for(i)] = static_cast<int>(i);
  std::set<int> visited;
  for (auto it = m.begin(); it != m.end();) {
    EXPECT_TRUE(visited.insert(it->second).second);
    it = it->second % 3 == 0 ? m.erase(it) : std::next(it);
  }
  EXPECT_EQ(visited.size(), 1000u);
  EXPECT_EQ(m.size(), 666u);
  for (unsigned i = 0; i < 1000; ++i) EXPECT_EQ(m.contains(name_for(i)), i % 3 != 0) << i;

  // Places freed by erasing are taken again: a table that keeps a handful of
  // names while many come and go does not grow with the traffic.
  NameSet s;
  for (unsigned round = 0; round < 20000; ++round) {
    s.insert(name_for(round));
    if (round >= 8) s.erase(name_for(round - 8));
  }
  EXPECT_EQ(s.size(), 8u);
  std::vector<std::string> kept(s.begin(), s.end());
  EXPECT_EQ(kept.size(), 8u);
}

// Iteration follows the order of insertion, and a copy keeps it: the order
// depends on the operations only, never on addresses or hash values.
TEST(NameTables, IterationFollowsInsertionAndCopiesKeepIt) {
  const std::vector<std::string> names = {"zeta", "alpha", "mid", "", "a_rather_long_identifier_name", "b"};
  NameSet s(names.begin(), names.end());
  EXPECT_EQ(std::vector<std::string>(s.begin(), s.end()), names);
  s.erase("alpha");
  s.erase("");
  const NameSet copy = s;
  EXPECT_EQ(std::vector<std::string>(copy.begin(), copy.end()),
            (std::vector<std::string>{"zeta", "mid", "a_rather_long_identifier_name", "b"}));
  EXPECT_EQ(copy, s);
  NameSet moved = std::move(s);
  EXPECT_EQ(moved, copy);
  EXPECT_TRUE(s.empty());  // NOLINT(bugprone-use-after-move)
  s.insert("again");       // a moved-from table is usable
  EXPECT_TRUE(s.contains("again"));
}

TEST(NameTables, LookupsTakeEveryStringForm) {
  NameMap<int> m;
  m["plain"] = 1;
  m[std::string("owned")] = 2;
  m[std::string_view("viewed")] = 3;
  const std::string with_nul("nul\0byte", 8);
  m[with_nul] = 4;
  EXPECT_EQ(m.at("plain"), 1);
  EXPECT_EQ(m.at(std::string("owned")), 2);
  EXPECT_EQ(m.at(std::string_view("viewed")), 3);
  EXPECT_EQ(m.at(with_nul), 4);
  EXPECT_FALSE(m.contains("nul"));
  EXPECT_THROW((void)m.at("absent"), std::out_of_range);
  const auto& cm = m;
  EXPECT_EQ(cm.find("absent"), cm.end());
  // try_emplace leaves a present entry alone; insert_or_assign replaces it.
  EXPECT_FALSE(m.try_emplace("plain", 10).second);
  EXPECT_EQ(m.at("plain"), 1);
  EXPECT_FALSE(m.insert_or_assign("plain", 10).second);
  EXPECT_EQ(m.at("plain"), 10);
  EXPECT_FALSE(m.insert({"owned", 20}).second);
  EXPECT_EQ(m.at("owned"), 2);
  // An interned name and its text are one key.
  EXPECT_FALSE(m.try_emplace(Ident("owned"), 30).second);
  EXPECT_TRUE(m.try_emplace(Ident("interned"), 5).second);
  EXPECT_EQ(m.at(std::string("interned")), 5);
}

// An Ident key carries the hash it was interned with and is compared by
// address: it must find exactly the entries its text finds, whichever way
// each entry was inserted (the empty name, names of every tail length, a
// NUL byte, names one byte apart).
TEST(NameTables, IdentKeysAndTextKeysFindTheSameEntries) {
  std::vector<std::string> names = {"", "x", "x1", "x2", "abc", "abcd", "abcdefg", "abcdefgh", "abcdefgh1",
                                    "a_rather_long_name_of_thirty_bytes", std::string("nul\0byte", 8)};
  for (int i = 0; i < 40; ++i) names.push_back("f" + std::to_string(i));
  NameSet set;
  NameMap<std::size_t> map;
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(Ident(names[i]).text_hash(), name_hash(names[i])) << i;
    if (i % 2 == 0) {
      set.insert(names[i]);
      map.try_emplace(names[i], i);
    } else {
      set.insert(Ident(names[i]));
      map.try_emplace(Ident(names[i]), i);
    }
  }
  ASSERT_EQ(set.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    const Ident id(names[i]);
    EXPECT_TRUE(set.contains(id)) << i;
    EXPECT_TRUE(set.contains(names[i])) << i;
    EXPECT_EQ(map.at(id), i);
    EXPECT_EQ(map.at(std::string_view(names[i])), i);
    EXPECT_FALSE(set.insert(id).second) << i;
    EXPECT_FALSE(set.insert(names[i]).second) << i;
  }
  EXPECT_FALSE(set.contains(Ident("x3")));
  EXPECT_FALSE(set.contains(Ident("abcdefgh2")));
  EXPECT_EQ(set.erase(Ident("abcd")), 1u);
  EXPECT_FALSE(set.contains("abcd"));
  EXPECT_EQ(map.erase("x1"), 1u);
  EXPECT_EQ(map.find(Ident("x1")), map.end());
}

// A key is held as its interned copy: the text it was given as may change or
// go away at once, and the entry still reads and is found as that text.
TEST(NameTables, KeysOutliveTheTextTheyWereGivenAs) {
  NameSet s;
  NameMap<int> m;
  {
    std::string scratch = "scratch_name_of_some_length";
    s.insert(scratch);
    m[scratch] = 1;
    s.insert(std::string_view(scratch).substr(0, 7));
    scratch.assign("overwritten");
  }
  EXPECT_TRUE(s.contains("scratch_name_of_some_length"));
  EXPECT_TRUE(s.contains("scratch"));
  EXPECT_FALSE(s.contains("overwritten"));
  EXPECT_EQ(m.at("scratch_name_of_some_length"), 1);
  EXPECT_EQ(*s.begin(), "scratch_name_of_some_length");
  EXPECT_EQ(s.begin()->size(), 27u);
  EXPECT_EQ(m.begin()->first, "scratch_name_of_some_length");
  EXPECT_FALSE(s.insert(Ident("scratch")).second);
  const NameSet copy = s;
  s.clear();
  EXPECT_TRUE(copy.contains("scratch"));
}

}  // namespace
}  // namespace norva

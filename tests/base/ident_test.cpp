/*
 * Tests a name type that keeps one shared copy of each distinct text, so that equal names have the
 * same key. The tests look at that sharing, at use as ordinary text, at ordering and hashing, and
 * at several threads creating the same names at once.
 */
#include "base/ident.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace norva {
namespace {

TEST(Ident, EqualTextsShareOneCopy) {
  const std::string built = std::string("fo") + "o";
  const Ident a("foo");
  const Ident b(built);
  // This view is followed by "bar" in memory, so the constructor has to respect its length and not
  // read on to a terminator.
  const Ident c(std::string_view("foobar").substr(0, 3));
  EXPECT_EQ(a.key(), b.key());
  EXPECT_EQ(a.key(), c.key());
  EXPECT_EQ(&a.str(), &c.str());
  EXPECT_NE(Ident("foo").key(), Ident("fob").key());
  // The empty name is the default one.
  EXPECT_EQ(Ident("").key(), Ident().key());
  EXPECT_TRUE(Ident().empty());
}

TEST(Ident, ReadsAndComparesAsItsText) {
  const Ident id("__init__");
  const std::string& text = id;
  const std::string_view view = id;
  EXPECT_EQ(text, "__init__");
  EXPECT_EQ(view, "__init__");
  EXPECT_EQ(id.size(), 8u);
  EXPECT_TRUE(id.starts_with("__"));
  EXPECT_TRUE(id == "__init__");
  EXPECT_TRUE("__init__" == id);
  EXPECT_TRUE(id == std::string("__init__"));
  EXPECT_TRUE(id != std::string_view("__init"));
  EXPECT_EQ(id + "_x", "__init___x");
  EXPECT_EQ("self." + id, "self.__init__");
  EXPECT_EQ(fmt::format("<{}>", id), "<__init__>");
  // Ordered by text, not by address: sorted names read alphabetically.
  std::map<Ident, int> sorted{{Ident("b"), 2}, {Ident("a"), 1}, {Ident("c"), 3}};
  std::string order;
  for (const auto& [name, n] : sorted) order += name.str();
  EXPECT_EQ(order, "abc");
  EXPECT_TRUE(Ident("a") < "b");
}

TEST(Ident, HashesByIdentity) {
  std::unordered_set<Ident> names;
  names.insert(Ident("x"));
  names.insert(Ident(std::string("x")));
  names.insert(Ident("y"));
  EXPECT_EQ(names.size(), 2u);
}

TEST(Ident, ThreadsInterningTheSameNamesAgree) {
  // Many threads intern overlapping names while the table grows: each text
  // must still end up with exactly one address.
  constexpr int kThreads = 8;
  constexpr int kNames = 5000;
  std::vector<std::vector<const void*>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &seen] {
      for (int i = 0; i < kNames; ++i) {
        // Each thread uses its own stride. Thread 0 visits 0, 1, 2 and so on; thread 1 visits 0,
        // 2, 4 and wraps to 0 at i = 2500, meeting its names twice.
        const int n = (i * (t + 1)) % kNames;
        // No lock is needed for seen: the outer vector has its full size beforehand and each
        // thread appends only to its own element.
        seen[t].push_back(Ident("thread_name_" + std::to_string(n)).key());
      }
    });
  }
  // The results may be read only after every thread has been joined.
  for (std::thread& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kNames; ++i) {
      const int n = (i * (t + 1)) % kNames;
      EXPECT_EQ(seen[t][i], Ident("thread_name_" + std::to_string(n)).key()) << t << " " << i;
    }
  }
}

}  // namespace
}  // namespace norva

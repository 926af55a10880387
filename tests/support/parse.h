#pragma once

// Parses a module a test needs to parse: on errors the test fails with their
// debug form and the source, and an empty module comes back.

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "parser/parser.h"

namespace norva::testing {

inline Module parse_ok(std::string_view source) {
  ParseResult r = parse(source);
  if (!r.ok()) {
    ADD_FAILURE() << "does not parse: " << debug_string(r.errors()) << "\n" << source;
    return Module{};
  }
  return std::move(r).value();
}

}  // namespace norva::testing
